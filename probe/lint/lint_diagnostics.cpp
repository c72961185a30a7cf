// lint_diagnostics.cpp - from entries as the plug-in sees them to messages for the maintainer.
#include "lint/lint_diagnostics.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "text/cp932_to_utf8.h"
#include "lint/lint_columns.h"
#include "lint/lint_reader.h"
#include "lint/lint_text.h"
#include "host/list_scan.h"
#include "platform/codepage.h"
#include "platform/cp932.h"

namespace quorvel::probe::lint {
namespace {

constexpr const char *kNoCrc = "-";
constexpr size_t kCrcLabelLimit = 24;  // bytes of a CRC shown in the CRC slot

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string Trim(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsSpace(text[begin])) ++begin;
  while (end > begin && IsSpace(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

// The first code point of well-formed UTF-8 at text[i], and its length.
char32_t CodePointAt(std::string_view text, size_t i, size_t *length) {
  const auto lead = static_cast<unsigned char>(text[i]);
  *length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  char32_t cp = *length == 1 ? lead : lead & (0x7F >> *length);
  for (size_t k = 1; k < *length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  return cp;
}

std::string CodePointName(char32_t cp) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
  return name;
}

class Linter {
 public:
  explicit Linter(std::string_view text) : text_(text) {}

  LintResult Run(std::string_view bytes);

 private:
  void Add(size_t line, bool error, const std::string &crc, std::string message) {
    result_.diagnostics.push_back({line, error, crc, std::move(message)});
  }
  std::string Show(std::string_view raw) const { return ShowText(raw, utf8_); }
  std::string Quote(std::string_view raw) const { return QuoteValue(raw, utf8_); }
  std::string Raw(size_t begin, size_t end) const { return std::string(text_.substr(begin, end - begin)); }

  void CheckEntry(const Entry &entry);
  void CheckKeys(const Entry &entry, const std::string &crc);
  void CheckElements(const Entry &entry, const std::string &crc);
  void CheckValue(size_t e, const Element &element, const std::string &crc);
  void CheckCodePage(const char *name, std::string_view raw, size_t line, const std::string &crc);

  std::string_view text_;
  bool utf8_ = false;            // values are UTF-8 (declared, or plainly so)
  size_t lastExactMarker_ = 0;   // line of the latest "<GAME>", 0 before the first
  std::unordered_map<std::string, size_t> firstHolder_;  // CRC (upper case) -> its entry's line
  LintResult result_;
};

void Linter::CheckEntry(const Entry &entry) {
  std::string crc = kNoCrc;
  if (!entry.keys.empty()) {
    const Key &key = entry.keys.front();
    const std::string label = Trim(text_.substr(key.begin, key.end - key.begin));
    if (!label.empty()) crc = Show(label.substr(0, kCrcLabelLimit));
  }
  if (!entry.hasMarker) {
    // Key elements before any marker: the plug-in finds the key and then no entry.
    for (const Key &key : entry.keys) {
      Add(key.line, true, Show(Trim(text_.substr(key.begin, key.end - key.begin))),
          "ROMCRC stands before the first entry marker <GAME>: the host finds this CRC but no "
          "entry, and every column shows FieldNotFound; put <GAME> before it");
    }
    return;
  }
  if (entry.markerExact) {
    ++result_.entries;
  } else {
    std::string message = "entry marker " + Show(entry.markerText) +
                          " is not exactly <GAME>: the host starts no entry here, so ";
    if (lastExactMarker_ != 0) {
      message += "this entry's elements belong to the entry at line " +
                 std::to_string(lastExactMarker_) + " and this CRC shows that entry's data";
    } else {
      message += "no entry holds this CRC and every column shows FieldNotFound";
    }
    Add(entry.markerLine, true, crc, message + "; write <GAME> (no attributes, no spaces)");
  }
  CheckKeys(entry, crc);
  CheckElements(entry, crc);
  if (entry.markerExact) lastExactMarker_ = entry.markerLine;
}

void Linter::CheckKeys(const Entry &entry, const std::string &crc) {
  if (entry.keys.empty()) {
    if (entry.markerExact) {
      Add(entry.markerLine, true, crc,
          "entry has no ROMCRC element: the host can never find it; expected "
          "<ROMCRC>CRC</ROMCRC> with the ROM's CRC in hexadecimal digits");
    }
    return;
  }
  const char *expected = "; expected the CRC's hexadecimal digits alone, as in <ROMCRC>2D02A028</ROMCRC>";
  for (size_t k = 0; k < entry.keys.size(); ++k) {
    const Key &key = entry.keys[k];
    const std::string_view raw = text_.substr(key.begin, key.end - key.begin);
    const std::string label = Trim(raw).empty() ? kNoCrc : Show(Trim(raw).substr(0, kCrcLabelLimit));
    if (k > 0) {
      Add(key.line, false, label,
          "a second ROMCRC in the entry at line " + std::to_string(entry.markerLine) +
              ": the host shows that entry's data for both CRCs; if this is another game, put "
              "<GAME> before it");
    }
    if (!key.closed) {
      Add(key.line, true, label,
          "ROMCRC " + Quote(raw) + " is not followed by </ROMCRC>: the host can never match "
          "this key" + expected);
      continue;
    }
    if (raw.empty()) {
      Add(key.line, true, label, std::string("ROMCRC is empty: the host can never match it") + expected);
      continue;
    }
    const auto space = std::find_if(raw.begin(), raw.end(), IsSpace);
    if (space != raw.end()) {
      Add(key.line, true, label,
          "ROMCRC " + Quote(raw) + " has white space in it: the host never matches it, since "
          "the key must be exactly the CRC" + expected);
      continue;
    }
    const auto bad = std::find_if(raw.begin(), raw.end(), [](char c) { return !IsHex(c); });
    if (bad != raw.end()) {
      size_t length = 1;
      const size_t at = static_cast<size_t>(bad - raw.begin());
      if (utf8_ && static_cast<unsigned char>(*bad) >= 0x80) CodePointAt(raw, at, &length);
      Add(key.line, true, label,
          "ROMCRC " + Quote(raw) + " holds \"" + Show(raw.substr(at, length)) +
              "\", which is no hexadecimal digit: the host never asks for such a CRC" + expected);
      continue;
    }
    std::string upper(raw);
    for (char &c : upper) c = Upper(c);
    const auto [holder, fresh] = firstHolder_.emplace(std::move(upper), entry.markerLine);
    if (!fresh) {
      Add(key.line, true, label,
          "CRC " + Show(raw) + " is already held by the entry at line " +
              std::to_string(holder->second) +
              ": the host always shows that entry for it, never this one; give each game its "
              "own CRC");
    }
  }
}

void Linter::CheckElements(const Entry &entry, const std::string &crc) {
  std::string missing, columns;
  for (size_t e = 0; e < kElements; ++e) {
    const Element &element = entry.elements[e];
    const char *name = kElementNames[e];
    if (!element.found) {
      if (element.attributedLine != 0) {
        Add(element.attributedLine, true, crc,
            std::string("<") + name + "> carries attributes: the plug-in reads only <" + name +
                "> exactly, so the " + kColumnOf[e] + " shows FieldNotFound; remove them");
      } else {
        missing += missing.empty() ? name : std::string(", ") + name;
        columns += columns.empty() ? kColumnOf[e] : std::string(", ") + kColumnOf[e];
      }
      continue;
    }
    if (!element.closed) {
      Add(element.openLine, true, crc,
          std::string(name) + " is not closed by </" + name + "> before the entry ends: the " +
              kColumnOf[e] + " shows FieldNotFound; close it");
      continue;
    }
    if (element.repeatLine != 0) {
      Add(element.repeatLine, false, crc,
          std::string("a second ") + name + " in this entry is never shown: the host shows the one at line " +
              std::to_string(element.openLine) + "; keep one");
    }
    CheckValue(e, element, crc);
  }
  if (!missing.empty()) {
    Add(entry.markerLine, false, crc,
        "entry has no " + missing + ": the host shows FieldNotFound for its " + columns +
            "; an entry has all eight of PUBLISHER TITLE SOURCEROM IM2CRC IM1CRC LOCATION "
            "RELEASENUMBER SAVETYPE");
  }
}

void Linter::CheckCodePage(const char *name, std::string_view raw, size_t line, const std::string &crc) {
  // Only a character code page 932 lacks, or has only a look-alike for, changes on the way.
  for (size_t i = 0; i < raw.size();) {
    if (static_cast<unsigned char>(raw[i]) < 0x80) {
      ++i;
      continue;
    }
    size_t length = 0;
    const char32_t cp = CodePointAt(raw, i, &length);
    if (cp >= 0x10000 || !platform::Cp932RoundTrips(static_cast<char16_t>(cp))) {
      const std::string_view character = raw.substr(i, length);
      const std::string becomes = Cp932ToUtf8(platform::Utf8ToCp932Portable(character));
      Add(LineOf(text_, static_cast<size_t>(raw.data() - text_.data()), line,
                 static_cast<size_t>(raw.data() - text_.data()) + i),
          false, crc,
          std::string(name) + " " + Quote(raw) + " holds " + Show(character) + " (" +
              CodePointName(cp) + "), which code page 932 lacks: the host shows \"" + becomes +
              "\" for it");
      return;
    }
    i += length;
  }
}

void Linter::CheckValue(size_t e, const Element &element, const std::string &crc) {
  const char *name = kElementNames[e];
  const std::string_view raw = text_.substr(element.valueBegin, element.valueEnd - element.valueBegin);
  auto lineAt = [&](size_t offset) {
    return LineOf(text_, element.valueBegin, element.openLine, element.valueBegin + offset);
  };
  std::string cp932;
  if (utf8_) {
    const size_t bad = FirstInvalidUtf8(raw);
    if (bad != std::string_view::npos) {
      Add(lineAt(bad), true, crc,
          std::string(name) + " " + Quote(raw) + " holds bytes that are not UTF-8 (" +
              HexBytes(raw.substr(bad, 4)) + "...): the host shows \"?\" for them; the list "
              "declares UTF-8, so write it in UTF-8");
    } else {
      CheckCodePage(name, raw, element.openLine, crc);
    }
  }
  std::string_view written;
  const size_t amp = FirstUnknownEntity(raw, &written);
  if (amp != std::string_view::npos) {
    Add(lineAt(amp), false, crc,
        std::string(name) + " " + Quote(raw) + ": \"" + Show(written) +
            "\" is none of the entities the plug-in decodes (&amp; &lt; &gt; &quot; &apos;), so "
            "the host shows it as written; write the character itself, or & as &amp;");
  }
  if (e != kIm1Crc && e != kLocation && e != kReleaseNumber && e != kSaveType) return;
  const std::string value =
      DecodeEntitiesOnce(utf8_ ? platform::Utf8ToCp932Portable(raw) : std::string(raw));
  std::optional<Finding> finding;
  switch (e) {
    case kIm1Crc: finding = JudgeSaleDate(value); break;
    case kLocation: finding = JudgeCountry(value); break;
    case kReleaseNumber: finding = JudgeReleaseNumber(value); break;
    default: finding = JudgeYear(value); break;
  }
  if (finding) Add(element.openLine, finding->error, crc, std::string(name) + " " + Quote(raw) + " " + finding->text);
}

LintResult Linter::Run(std::string_view bytes) {
  const size_t nul = bytes.find('\0');
  const bool blank = std::all_of(text_.begin(), text_.end(), IsSpace);
  if (bytes.empty() || (blank && nul == std::string_view::npos)) {
    Add(1, true, kNoCrc,
        "the list is empty: the host finds no game in it; expected an XML game list of "
        "<GAME> entries");
  } else if (LooksLikeUtf16(bytes)) {
    Add(1, true, kNoCrc,
        "the list is UTF-16: the host reads it only up to its first NUL byte and finds no "
        "game; save it as UTF-8 (with encoding=\"UTF-8\" in its declaration) or as code page 932");
  } else {
    utf8_ = DeclaresUtf8(text_);
    if (!utf8_ && LooksLikeUtf8(text_)) {
      Add(1, false, kNoCrc,
          "the text is UTF-8 but the list does not declare it (no \"UTF-8\" before the first "
          "\"?>\"): the host takes every value as code page 932 and shows Japanese text garbled "
          "and dates as NoValue; begin the list with <?xml version=\"1.0\" encoding=\"UTF-8\"?>");
      utf8_ = true;  // judge the values as they are meant, so that this stays one warning
    }
    ReadEntries(text_, [this](const Entry &entry) { CheckEntry(entry); });
    if (nul != std::string_view::npos) {
      Add(LineOf(bytes, 0, 1, nul), true, kNoCrc,
          std::string("a NUL byte: the file holds binary data, and the host reads the list only "
                      "up to here") +
              (result_.entries == 0 ? ", finding no <GAME> entry before it" : "") +
              "; a game list is text");
    } else if (result_.entries == 0) {
      Add(1, true, kNoCrc,
          "the list has no entry marker <GAME>: the host finds no game in it; each entry "
          "begins with <GAME>");
    }
  }
  std::stable_sort(result_.diagnostics.begin(), result_.diagnostics.end(),
                   [](const Diagnostic &a, const Diagnostic &b) { return a.line < b.line; });
  for (const Diagnostic &d : result_.diagnostics) ++(d.error ? result_.errors : result_.warnings);
  return std::move(result_);
}

}  // namespace

LintResult LintList(std::string_view bytes) {
  // The plug-in is handed a NUL-terminated string: what follows a NUL never reaches it.
  const std::string_view text = bytes.substr(0, bytes.find('\0'));
  return Linter(text).Run(bytes);
}

std::string FormatDiagnostic(const std::string &listName, const Diagnostic &d) {
  return listName + ":" + std::to_string(d.line) + ": " + (d.error ? "error: " : "warning: ") +
         d.crc + ": " + d.message + "\n";
}

std::string LintSummary(const std::string &listName, const LintResult &result) {
  auto count = [](size_t n, const char *one, const char *many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  const std::string entries = count(result.entries, "entry", "entries");
  if (result.errors + result.warnings == 0) return listName + ": no problems found in " + entries + "\n";
  return listName + ": " + count(result.errors, "error", "errors") + ", " +
         count(result.warnings, "warning", "warnings") +
         " in " + entries + "\n";
}

}  // namespace quorvel::probe::lint
