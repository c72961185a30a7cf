// format_sarif.cpp - SARIF 2.1.0, as GitHub code scanning takes it.
//
// One run: the tool with a rule per check (its short description from --help, what the
// host shows as the full description, how to fix it as the help, the severity as the
// default level, the README's table as the help page), then a result per diagnostic:
// rule, level, message, the list's location relative to the working folder (%SRCROOT%,
// the repository's root where a workflow runs) with the span, and a fingerprint.
//
// The fingerprint lets code scanning tell an alert it has seen from a new one across
// runs: a hash of the code, the CRC, the line's text (trimmed) and how many results
// before this one had those three. It holds no line number, so lines added above an
// alert leave it alone, and an edit of the faulty line makes it another alert, as it is.
#include <cstdio>
#include <unordered_map>

#include "formats/diagnostic_writer.h"
#include "formats/json_text.h"
#include "formats/line_texts.h"
#include "formats/sarif_location.h"
#include "messages/check_explanations.h"
#include "text/cp932_to_utf8.h"

#ifndef QUORVEL_HOME_PAGE
#define QUORVEL_HOME_PAGE ""
#endif
#ifndef QUORVEL_VERSION
#define QUORVEL_VERSION "0"
#endif

namespace quorvel::probe {
namespace {

constexpr const char *kSchema = "https://json.schemastore.org/sarif-2.1.0.json";
constexpr const char *kHomePage = QUORVEL_HOME_PAGE;
constexpr const char *kTableAnchor = "#the-checks";
constexpr const char *kFingerprintKey = "quorvelDiagnostic/v1";

// 64-bit FNV-1a: the same number on every machine and build.
class Fnv {
 public:
  void Add(std::string_view bytes) {
    for (char c : bytes) {
      hash_ ^= static_cast<unsigned char>(c);
      hash_ *= 0x100000001B3ull;
    }
    hash_ ^= 0xFF;  // a separator no UTF-8 text holds: "ab"+"c" is not "a"+"bc"
    hash_ *= 0x100000001B3ull;
  }
  uint64_t Value() const { return hash_; }

 private:
  uint64_t hash_ = 0xCBF29CE484222325ull;
};

std::string Hex(uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

std::string_view TrimmedLine(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Markdown that shows the text as it is: the list's own markup (<GAME>, &amp;) is not
// taken for HTML, nor * or _ for emphasis.
std::string MarkdownText(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else if (c == '&') out += "&amp;";
    else if (std::string_view("\\`*_[]#|").find(c) != std::string_view::npos) (out += '\\') += c;
    else out += c;
  }
  return out;
}

std::string Rule(size_t index) {
  const auto check = static_cast<lint::Check>(index);
  const lint::CheckInfo &info = lint::InfoOf(check);
  const msg::CheckExplanation &explanation = msg::ExplanationOf(check);
  const std::string shows = Say(explanation.shows), fix = Say(explanation.fix);
  // Without a home page set at build time there is no page to point to: no link is made up.
  const bool linked = *kHomePage != '\0';
  const std::string helpUri = std::string(kHomePage) + kTableAnchor;
  const std::string text = Say(msg::kExplanationShows) + ": " + shows + "\n" + Say(msg::kExplanationFix) + ": " + fix;
  const std::string markdown = "**" + Say(msg::kExplanationShows) + ":** " + MarkdownText(shows) + "\n\n**" +
                               Say(msg::kExplanationFix) + ":** " + MarkdownText(fix) +
                               (linked ? "\n\n[" + Say(msg::kExplanationTable) + "](" + helpUri + ")" : "");
  const char *level = info.error ? "error" : "warning";
  return std::string("        {\"id\": \"") + info.code + "\", \"shortDescription\": {\"text\": " +
         JsonString(Say(info.help)) + "}, \"fullDescription\": {\"text\": " + JsonString(shows) +
         "}, \"help\": {\"text\": " + JsonString(text) + ", \"markdown\": " + JsonString(markdown) +
         "}" + (linked ? ", \"helpUri\": " + JsonString(helpUri) : std::string()) + ", \"defaultConfiguration\": {\"level\": \"" + level +
         "\"}, \"properties\": {\"tags\": [\"game-list\"], \"precision\": \"very-high\", \"problem.severity\": \"" +
         level + "\"}}";
}

class SarifWriter : public DiagnosticWriter {
 public:
  explicit SarifWriter(const WriterContext &context)
      : location_(SarifArtifactLocation(SanitizeUtf8(context.listPath))), lines_(context.readPath.empty() ? context.listPath : context.readPath) {}

  std::string Begin() override {
    std::string out = std::string("{\"$schema\": \"") + kSchema + "\", \"version\": \"2.1.0\", \"runs\": [{\n" +
                      "  \"tool\": {\"driver\": {\"name\": \"quorvel-probe\", \"version\": " + JsonString(QUORVEL_VERSION) +
                      (*kHomePage != '\0' ? ", \"informationUri\": " + JsonString(kHomePage) : std::string()) + ", \"rules\": [\n";
    for (size_t i = 0; i < static_cast<size_t>(lint::Check::kCount); ++i) {
      out += Rule(i) + (i + 1 < static_cast<size_t>(lint::Check::kCount) ? ",\n" : "\n");
    }
    const char *language = CurrentLanguage() == Language::kJapanese ? "ja-JP" : "en-US";
    return out + "      ]}},\n  \"language\": \"" + language +
           "\", \"columnKind\": \"unicodeCodePoints\",\n  \"results\": [";
  }

  std::string Write(const lint::Diagnostic &d) override {
    const lint::CheckInfo &info = lint::InfoOf(d.check);
    const Span span = SpanOf(d);
    const std::string text = lines_.Text(d.line);
    Fnv key;
    key.Add(info.code);
    key.Add(d.crc);
    key.Add(TrimmedLine(text));
    const size_t occurrence = seen_[key.Value()]++;
    Fnv fingerprint = key;
    fingerprint.Add(std::to_string(occurrence));

    std::string region = "\"startLine\": " + std::to_string(span.line) + ", \"startColumn\": " + std::to_string(span.column);
    if (span.endLine != 0) {
      region += ", \"endLine\": " + std::to_string(span.endLine) + ", \"endColumn\": " + std::to_string(span.endColumn);
    }
    const std::string message = d.crc == "-" ? d.message : d.crc + ": " + d.message;
    std::string out = first_ ? "\n" : ",\n";
    first_ = false;
    return out + "    {\"ruleId\": \"" + info.code + "\", \"ruleIndex\": " + std::to_string(static_cast<size_t>(d.check)) +
           ", \"level\": \"" + (info.error ? "error" : "warning") + "\", \"message\": {\"text\": " +
           JsonString(message) + "}, \"locations\": [{\"physicalLocation\": {\"artifactLocation\": " + location_ +
           ", \"region\": {" + region + "}}}], \"partialFingerprints\": {\"" + kFingerprintKey + "\": \"" +
           Hex(fingerprint.Value()) + "\"}, \"properties\": {\"crc\": " + JsonString(d.crc) + "}}";
  }

  std::string End(const lint::LintCounts &) override { return std::string(first_ ? "" : "\n") + "  ]\n}]}\n"; }

 private:
  std::string location_;
  LineTexts lines_;
  std::unordered_map<uint64_t, size_t> seen_;
  bool first_ = true;
};

}  // namespace

std::unique_ptr<DiagnosticWriter> MakeSarifWriter(const WriterContext &context) {
  return std::make_unique<SarifWriter>(context);
}

}  // namespace quorvel::probe
