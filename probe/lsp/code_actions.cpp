// code_actions.cpp - quick fixes, fix all and the ignore comment.
#include "lsp/code_actions.h"

#include <algorithm>

#include "fix/list_fixer.h"
#include "fix/unified_diff.h"
#include "lint/lint_codes.h"
#include "lint/list_stream.h"
#include "lsp/entry_hover.h"
#include "messages/lsp_messages.h"

namespace quorvel::probe::lsp {
namespace {

// Whether a kind asked for covers ours: "source" covers "source.fixAll".
bool Wanted(const std::vector<std::string> &only, const std::string &kind) {
  if (only.empty()) return true;
  for (const std::string &asked : only) {
    if (kind == asked || (kind.size() > asked.size() && kind.compare(0, asked.size(), asked) == 0 &&
                          kind[asked.size()] == '.')) {
      return true;
    }
  }
  return false;
}

Json Action(const std::string &title, const std::string &kind, const std::string &uri, Json edits,
            const std::optional<Json> &diagnostic) {
  Json action;
  action.Set("title", title);
  action.Set("kind", kind);
  if (diagnostic) action.Set("diagnostics", Json(Json::Array{*diagnostic}));
  action.Set("edit", Json().Set("changes", Json().Set(uri, std::move(edits))));
  return action;
}

// The start of the entry marker at or before `offset`, or nothing before the first one.
std::optional<size_t> MarkerBefore(std::string_view bytes, size_t offset) {
  size_t at = std::min(offset + 1, bytes.size());
  while (at > 0) {
    const size_t found = bytes.rfind('<', at - 1);
    if (found == std::string_view::npos) return std::nullopt;
    if (lint::IsMarkerAt(bytes, found)) return found;
    at = found;
  }
  return std::nullopt;
}

std::string LineBreakAfter(std::string_view bytes, size_t from) {
  const size_t end = bytes.find_first_of("\r\n", from);
  if (end == std::string_view::npos) return "\n";
  if (bytes[end] == '\r') return end + 1 < bytes.size() && bytes[end + 1] == '\n' ? "\r\n" : "\r";
  return "\n";
}

// Where to add a code to the "<!-- lint-ignore: ... -->" that is all of the line before
// lineStart (the offset of its " -->"'s "-->", after a space), or nothing where that line
// is anything else or names the code already.
std::optional<size_t> DirectiveEndOnLineBefore(std::string_view bytes, size_t lineStart, std::string_view code) {
  if (lineStart == 0) return std::nullopt;
  size_t end = lineStart;
  if (bytes[end - 1] == '\n') --end;
  if (end > 0 && bytes[end - 1] == '\r') --end;
  size_t start = end;
  while (start > 0 && bytes[start - 1] != '\n' && bytes[start - 1] != '\r') --start;
  std::string_view line = bytes.substr(start, end - start);
  const size_t first = line.find_first_not_of(" \t");
  const size_t last = line.find_last_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  const std::string_view comment = line.substr(first, last - first + 1);
  constexpr std::string_view kOpen = "<!--", kClose = "-->";
  if (comment.size() < kOpen.size() + kClose.size() || comment.substr(0, kOpen.size()) != kOpen ||
      comment.substr(comment.size() - kClose.size()) != kClose) {
    return std::nullopt;
  }
  std::string_view body = comment.substr(kOpen.size(), comment.size() - kOpen.size() - kClose.size());
  if (body.find("--") != std::string_view::npos) return std::nullopt;  // more than one comment
  const size_t directive = body.find_first_not_of(" \t");
  if (directive == std::string_view::npos || body.substr(directive, 12) != "lint-ignore:") return std::nullopt;
  if (body.empty() || (body.back() != ' ' && body.back() != '\t')) return std::nullopt;
  // The codes as the doctor reads them: separated by white space or commas.
  for (size_t i = directive + 12; i < body.size();) {
    while (i < body.size() && (body[i] == ' ' || body[i] == '\t' || body[i] == ',')) ++i;
    const size_t begin = i;
    while (i < body.size() && body[i] != ' ' && body[i] != '\t' && body[i] != ',') ++i;
    if (body.substr(begin, i - begin) == code) return std::nullopt;
  }
  return start + first + comment.size() - kClose.size();
}

bool TouchesLines(const Range &range, const Range &asked) {
  return range.start.line <= asked.end.line && range.end.line >= asked.start.line;
}

// Every edit of one correction, or nothing where any cannot be offered: half of a
// correction is none.
std::optional<Json> TextEditsJson(const std::vector<lint::Edit> &fixes, const ListDocument &document,
                                  PositionEncoding encoding);

}  // namespace

std::optional<Json> TextEditJson(const lint::Edit &edit, const ListDocument &document, PositionEncoding encoding) {
  const std::string &bytes = document.Bytes();
  const uint64_t begin = std::min<uint64_t>(edit.begin, bytes.size());
  const uint64_t end = std::min<uint64_t>(std::max(edit.end, begin), bytes.size());
  uint64_t from = begin, to = end;
  const Position start = document.PositionOfByte(begin, encoding, false, &from);
  const Position stop = document.PositionOfByte(end, encoding, true, &to);
  std::string replacement = bytes.substr(from, begin - from);
  replacement += edit.replacement;
  replacement += bytes.substr(end, to - end);
  std::string text = document.BytesAsText(replacement);
  if (document.TextAsBytes(text) != replacement) return std::nullopt;
  Json json;
  json.Set("range", RangeJson({start, stop}));
  json.Set("newText", std::move(text));
  return json;
}

namespace {
std::optional<Json> TextEditsJson(const std::vector<lint::Edit> &fixes, const ListDocument &document,
                                  PositionEncoding encoding) {
  if (fixes.empty()) return std::nullopt;
  Json edits = Json(Json::Array{});
  for (const lint::Edit &edit : fixes) {
    std::optional<Json> json = TextEditJson(edit, document, encoding);
    if (!json) return std::nullopt;
    edits.Push(std::move(*json));
  }
  return edits;
}
}  // namespace

namespace {

// One run of changed lines, trimmed to the bytes that differ.
lint::Edit Trimmed(std::string_view before, size_t at, std::string_view after) {
  size_t prefix = 0;
  const size_t shorter = std::min(before.size(), after.size());
  while (prefix < shorter && before[prefix] == after[prefix]) ++prefix;
  size_t suffix = 0;
  while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) ++suffix;
  return lint::Edit{at + prefix, at + before.size() - suffix,
                    std::string(after.substr(prefix, after.size() - suffix - prefix))};
}

}  // namespace

std::vector<lint::Edit> FixAllEdits(const ListDocument &document) {
  const std::string &bytes = document.Bytes();
  const std::string fixed = fix::FixText(bytes);
  std::vector<lint::Edit> edits;
  if (fixed == bytes) return edits;
  // The corrections are local (a value, a tag, a line joined): the lines are walked side
  // by side and, where they part, met again at the nearest pair of equal lines. Whatever
  // pairs are chosen, the lines kept are equal and the runs between them replaced, so
  // the edits give the corrected list exactly; a choice far off only makes a run longer.
  const std::vector<std::string_view> old = fix::SplitLines(bytes), now = fix::SplitLines(fixed);
  const auto oldAt = [&](size_t i) { return i < old.size() ? static_cast<size_t>(old[i].data() - bytes.data()) : bytes.size(); };
  const auto nowAt = [&](size_t j) { return j < now.size() ? static_cast<size_t>(now[j].data() - fixed.data()) : fixed.size(); };
  constexpr size_t kReach = 64;  // lines looked ahead on both sides together
  size_t i = 0, j = 0;
  while (i < old.size() || j < now.size()) {
    if (i < old.size() && j < now.size() && old[i] == now[j]) {
      ++i, ++j;
      continue;
    }
    size_t toI = old.size(), toJ = now.size();
    bool met = false;
    for (size_t distance = 1; distance <= kReach && !met; ++distance) {
      for (size_t di = 0; di <= distance; ++di) {
        const size_t a = i + di, b = j + distance - di;
        if (a < old.size() && b < now.size() && old[a] == now[b]) {
          toI = a, toJ = b, met = true;
          break;
        }
      }
    }
    const std::string_view before = std::string_view(bytes).substr(oldAt(i), oldAt(toI) - oldAt(i));
    const std::string_view after = std::string_view(fixed).substr(nowAt(j), nowAt(toJ) - nowAt(j));
    if (before != after) edits.push_back(Trimmed(before, oldAt(i), after));
    i = toI, j = toJ;
  }
  return edits;
}

std::optional<lint::Edit> IgnoreEdit(const lint::Diagnostic &diagnostic, const ListDocument &document) {
  const std::string &bytes = document.Bytes();
  std::optional<size_t> marker;
  if (diagnostic.column > 0) {
    marker = MarkerBefore(bytes, static_cast<size_t>(std::min<uint64_t>(diagnostic.begin, bytes.size())));
  } else {
    // Only the line is known, and a line may hold the end of one entry and the start of
    // another: the last marker on the line whose entry has the diagnostic's CRC ("-": no
    // key), else the entry the line begins in, else the first entry it begins.
    const size_t lineStart = static_cast<size_t>(document.LineStartByte(diagnostic.line));
    const size_t lineEnd = static_cast<size_t>(document.LineStartByte(diagnostic.line + 1));
    const std::optional<size_t> before = lineStart > 0 ? MarkerBefore(bytes, lineStart - 1) : std::nullopt;
    std::optional<size_t> firstOnLine;
    for (std::optional<size_t> m = lineEnd > 0 ? MarkerBefore(bytes, lineEnd - 1) : std::nullopt;
         m && *m >= lineStart; m = *m > 0 ? MarkerBefore(bytes, *m - 1) : std::nullopt) {
      firstOnLine = m;
      if (CrcAt(bytes, *m).value_or("-") == diagnostic.crc) {
        marker = m;
        break;
      }
    }
    if (!marker) marker = before ? before : firstOnLine;
  }
  if (!marker) return std::nullopt;
  const std::string comment = std::string("<!-- lint-ignore: ") + lint::InfoOf(diagnostic.check).code + " -->";
  size_t lineStart = *marker;
  while (lineStart > 0 && bytes[lineStart - 1] != '\n' && bytes[lineStart - 1] != '\r') --lineStart;
  const std::string_view indent = std::string_view(bytes).substr(lineStart, *marker - lineStart);
  if (indent.find_first_not_of(" \t") == std::string_view::npos) {
    // A lint-ignore comment alone on the line above takes the code in, rather than a
    // second comment piling up on every use of the action.
    if (const std::optional<size_t> end = DirectiveEndOnLineBefore(bytes, lineStart, lint::InfoOf(diagnostic.check).code)) {
      return lint::Edit{*end, *end, std::string(lint::InfoOf(diagnostic.check).code) + " "};
    }
    // Its own line, indented as the marker: it stands between the entries and belongs to
    // the one that follows.
    return lint::Edit{lineStart, lineStart, std::string(indent) + comment + LineBreakAfter(bytes, *marker)};
  }
  return lint::Edit{*marker, *marker, comment};
}

Json CodeActions(const CodeActionRequest &request, const std::vector<lint::Diagnostic> &diagnostics,
                 const ListDocument &document, PositionEncoding encoding) {
  Json actions = Json(Json::Array{});
  const bool quickFixes = Wanted(request.only, "quickfix");
  for (const lint::Diagnostic &diagnostic : diagnostics) {
    if (!quickFixes) break;
    if (!TouchesLines(DiagnosticRange(diagnostic, document, encoding), request.range)) continue;
    const Json published = DiagnosticJson(diagnostic, document, encoding);
    const char *code = lint::InfoOf(diagnostic.check).code;
    if (std::optional<Json> edits = TextEditsJson(diagnostic.fixes, document, encoding)) {
      Json action = Action(Say(msg::lsp::kQuickFix, {code}), "quickfix", request.uri, std::move(*edits), published);
      action.Set("isPreferred", true);
      actions.Push(std::move(action));
    }
    if (const std::optional<lint::Edit> ignore = IgnoreEdit(diagnostic, document)) {
      if (std::optional<Json> edits = TextEditsJson({*ignore}, document, encoding)) {
        actions.Push(Action(Say(msg::lsp::kIgnore, {code}), "quickfix", request.uri, std::move(*edits), published));
      }
    }
  }
  if (Wanted(request.only, "source.fixAll")) {
    if (std::optional<Json> edits = TextEditsJson(FixAllEdits(document), document, encoding)) {
      actions.Push(Action(Say(msg::lsp::kFixAll), "source.fixAll", request.uri, std::move(*edits), std::nullopt));
    }
  }
  return actions;
}

}  // namespace quorvel::probe::lsp
