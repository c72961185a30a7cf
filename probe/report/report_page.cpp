// report_page.cpp - the markup. Every text from the list or the system goes through
// HtmlText or HtmlAttribute; nothing else is written raw but the page's own words.
#include "report/report_page.h"

#include "host/report.h"
#include "messages/report_messages.h"
#include "report/html_text.h"
#include "report/page_assets.h"
#include "text/cp932_to_utf8.h"

namespace quorvel::probe::report {
namespace m = msg::report;
namespace {

std::string Text(const Message &message, std::initializer_list<std::string_view> args = {}) {
  return HtmlText(Say(message, args));
}

std::string N(uint64_t n) { return std::to_string(n); }

const char *SeverityClass(lint::Check check) { return lint::InfoOf(check).error ? "error" : "warning"; }

std::string LanguageCode() { return CurrentLanguage() == Language::kJapanese ? "ja" : "en"; }

// A line of source with the characters [from, to) marked.
std::string MarkedLine(const std::string &utf8, size_t from, size_t to) {
  if (from == 0) return HtmlText(utf8);
  std::string before, marked, after;
  size_t character = 1;
  for (size_t i = 0; i < utf8.size();) {
    size_t length = 1;
    CodePointAt(utf8, i, &length);
    if (length == 0) length = 1;
    std::string &into = character < from ? before : character < to ? marked : after;
    into.append(utf8, i, length);
    i += length;
    ++character;
  }
  if (marked.empty()) return HtmlText(utf8);
  return HtmlText(before) + "<mark>" + HtmlText(marked) + "</mark>" + HtmlText(after);
}

std::string Lines(const std::vector<ChangeLine> &lines, const char *changedClass) {
  std::string out = "<pre>";
  for (const ChangeLine &line : lines) {
    out += std::string("<span class=\"l") + (line.changed ? std::string(" ") + changedClass : "") + "\">";
    out += "<span class=\"n\">" + N(line.number) + "</span>" + HtmlText(line.text) + "</span>";
  }
  return out + "</pre>";
}

std::string ChangeHtml(const Change &change) {
  return "<div class=\"change\"><div><h4>" + Text(m::kBefore) + "</h4>" + Lines(change.before, "del") +
         "</div><div><h4>" + Text(m::kAfter) + "</h4>" + Lines(change.after, "ins") + "</div></div>\n";
}

std::string HostRow(const Row &row) {
  std::string out = "<table><tr>";
  for (const char *name : kColumnNames) out += std::string("<th>") + name + "</th>";
  out += "</tr><tr>";
  for (size_t c = 0; c < kColumns; ++c) {
    const Cell &cell = row.cells[c];
    const bool fails = cell.result < 0;
    out += std::string("<td") + (fails ? " class=\"fail\"" : "") + " data-result=\"" + std::to_string(cell.result) + "\">";
    out += HtmlText(CellText(cell, c)) + "</td>";
  }
  return out + "</tr></table>";
}

}  // namespace

std::string PageStart(const Summary &s) {
  std::string out = "<!DOCTYPE html>\n<html lang=\"" + LanguageCode() + "\">\n<head>\n<meta charset=\"utf-8\">\n";
  out += "<meta http-equiv=\"Content-Security-Policy\" content=\"" + ContentSecurityPolicy() + "\">\n";
  out += "<meta name=\"referrer\" content=\"no-referrer\">\n<meta name=\"viewport\" content=\"width=device-width\">\n";
  out += "<title>" + HtmlText(s.listName) + " - " + Text(m::kTitle) + "</title>\n";
  out += "<style>" + PageStyle() + "</style>\n</head>\n<body>\n<header id=\"summary\">\n";
  out += "<h1>" + Text(m::kTitle) + ": " + HtmlText(s.listName) + "</h1>\n<dl class=\"facts\">\n";
  out += "<dt>" + Text(m::kList) + "</dt><dd class=\"mono\" data-role=\"list-path\">" + HtmlText(s.listPath) + "</dd>\n";
  out += "<dt>" + Text(m::kSize) + "</dt><dd>" + Text(m::kBytes, {N(s.size)}) + "</dd>\n";
  out += "<dt>" + Text(m::kEntries) + "</dt><dd class=\"big\" data-count=\"entries\">" + N(s.entries) + "</dd>\n";
  out += "<dt>" + Text(m::kErrors) + "</dt><dd class=\"big" + (s.errors ? " err" : " ok") + "\" data-count=\"errors\">" + N(s.errors) + "</dd>\n";
  out += "<dt>" + Text(m::kWarnings) + "</dt><dd class=\"big" + (s.warnings ? " warn" : " ok") + "\" data-count=\"warnings\">" + N(s.warnings) + "</dd>\n";
  out += "<dt>" + Text(m::kEncoding) + "</dt><dd data-role=\"encoding\">" + HtmlText(s.encoding) + "</dd>\n";
  out += "<dt>" + Text(m::kPlugin) + "</dt><dd data-role=\"plugin\"><span class=\"big\">" + HtmlText(s.pluginName) + "</span> " +
         Text(m::kVersion, {N(static_cast<uint64_t>(s.pluginVersion))}) + " &mdash; " + HtmlText(s.pluginDescription) +
         " <span class=\"mono note\" data-role=\"plugin-path\">" + HtmlText(s.pluginFile) + "</span></dd>\n";
  out += "<dt>" + Text(m::kWritten) + "</dt><dd><time data-role=\"date\">" + HtmlText(s.date) + "</time></dd>\n</dl>\n";
  if (s.errors + s.warnings > 0) {
    out += "<table class=\"by-code\"><tr><th>" + Text(m::kCode) + "</th><th>" + Text(m::kSeverity) + "</th><th>" +
           Text(m::kCount) + "</th></tr>\n";
    for (size_t i = 0; i < s.byCode.size(); ++i) {
      if (s.byCode[i] == 0) continue;
      const lint::CheckInfo &info = lint::InfoOf(static_cast<lint::Check>(i));
      out += std::string("<tr data-code-count=\"") + info.code + "\"><td><a class=\"mono\" href=\"#code-" + info.code + "\">" +
             info.code + "</a></td><td class=\"sev " + (info.error ? "error\">" + Text(m::kError) : "warning\">" + Text(m::kWarning)) +
             "</td><td>" + N(s.byCode[i]) + "</td></tr>\n";
    }
    out += "</table>\n";
  }
  out += "<div class=\"save\">";
  if (s.fixedEmbedded) {
    out += "<button type=\"button\" data-role=\"fixed-list\">" +
           (s.corrections > 0 ? Text(m::kSaveFixed, {N(s.corrections)}) : Text(m::kSaveUnchanged)) + "</button>";
  } else {
    out += "<p class=\"note\" data-role=\"fixed-list-too-large\">" + Text(m::kFixedTooLarge, {"16"}) + "</p>";
  }
  out += "</div>\n<nav><a href=\"#problems\">" + Text(m::kProblems) + "</a> &middot; <a href=\"#entries\">" + Text(m::kTable) +
         "</a> &middot; <a href=\"#codes\">" + Text(m::kCodes) + "</a></nav>\n</header>\n<main>\n";
  return out;
}

std::string ProblemsStart(bool any) {
  std::string out = "<section id=\"problems\"><h2>" + Text(m::kProblems) + "</h2>\n";
  if (!any) out += "<p class=\"ok\">" + Text(m::kNoProblems) + "</p>\n";
  return out;
}

std::string ArticleHtml(const Article &a) {
  bool error = false;
  for (const lint::Diagnostic &d : a.diagnostics) error |= lint::InfoOf(d.check).error;
  std::string out = "<article class=\"entry" + std::string(error ? " has-error" : "") + "\" id=\"" + a.id + "\">";
  if (!a.rowId.empty()) out += "<a class=\"back\" href=\"#" + a.rowId + "\">" + Text(m::kToTable) + "</a>";
  out += "<h3>" + HtmlText(a.heading) + "</h3>\n<ul class=\"diagnostics\">\n";
  for (size_t i = 0; i < a.diagnostics.size(); ++i) {
    const lint::Diagnostic &d = a.diagnostics[i];
    const lint::CheckInfo &info = lint::InfoOf(d.check);
    const std::string line = N(d.line);
    out += "<li class=\"diagnostic\" id=\"" + a.id + "-d" + N(i) + "\" data-code=\"" + info.code + "\" data-line=\"" + line +
           "\" data-severity=\"" + SeverityClass(d.check) + "\" data-entry-crc=\"" + HtmlAttribute(d.crc) + "\">";
    out += "<a href=\"#" + a.id + "-L" + line + "\">" + Text(m::kLine, {line}) + "</a> ";
    out += std::string("<span class=\"sev ") + SeverityClass(d.check) + "\">" + (info.error ? Text(m::kError) : Text(m::kWarning)) +
           "</span> ";
    out += "<span class=\"message\">" + HtmlText(d.message) + "</span> ";
    out += std::string("<a class=\"code mono\" href=\"#code-") + info.code + "\">[" + info.code + "]</a></li>\n";
  }
  out += "</ul>\n";
  if (!a.source.empty()) {
    out += "<div class=\"src\"><h4>" + Text(m::kSource) + "</h4><pre>";
    for (const SourceLine &line : a.source) {
      if (line.number == 0) {
        out += "<span class=\"l gap\"><span class=\"n\">&hellip;</span></span>";
        continue;
      }
      out += "<span class=\"l" + std::string(line.hit ? " hit" : "") + "\"" +
             (line.anchor.empty() ? "" : " id=\"" + line.anchor + "\"") + "><span class=\"n\">" + N(line.number) +
             "</span>" + MarkedLine(line.text, line.markFrom, line.markTo) + "</span>";
    }
    out += "</pre></div>\n";
  }
  if (a.row) {
    out += "<div class=\"host\"><h4>" + Text(m::kHostShows) + "</h4>" + HostRow(*a.row) + "</div>\n";
  } else if (!a.hasKey && a.id.rfind("entry-", 0) == 0) {
    out += "<p class=\"note\">" + Text(m::kNoKey) + "</p>\n";
  }
  if (!a.fixIts.empty()) {
    out += "<div class=\"fixit\"><h4>" + Text(m::kFixIt) + "</h4>";
    for (const Change &change : a.fixIts) out += ChangeHtml(change);
    out += "</div>\n";
  }
  if (!a.changes.empty() || a.changesCut) {
    out += "<div class=\"fix\"><h4>" + Text(m::kChange) + "</h4>";
    for (const Change &change : a.changes) out += ChangeHtml(change);
    if (a.changesCut) out += "<p class=\"note\">" + Text(m::kChangesNotShown) + "</p>";
    out += "</div>\n";
  }
  return out + "</article>\n";
}

std::string ProblemsEnd(size_t leftOut, size_t shownAtMost) {
  std::string out;
  if (leftOut > 0) out += "<p class=\"note\" data-role=\"diagnostics-left-out\">" + Text(m::kDiagnosticsLeftOut, {N(leftOut), N(shownAtMost)}) + "</p>\n";
  return out + "</section>\n";
}

std::string TableStart(const Summary &s, size_t rows) {
  std::string out = "<section id=\"entries\"><h2>" + Text(m::kTable) + "</h2>\n<div class=\"controls\">";
  out += "<label>" + Text(m::kSearch) + " <input type=\"search\" data-role=\"search\" autocomplete=\"off\"></label>";
  out += "<label>" + Text(m::kShow) + " <select data-role=\"filter\"><option value=\"all\">" + Text(m::kAllEntries) +
         "</option><option value=\"error\">" + Text(m::kWithErrors) + "</option><option value=\"warning\">" +
         Text(m::kWithWarnings) + "</option><option value=\"clean\">" + Text(m::kClean) + "</option>";
  for (size_t i = 0; i < s.byCode.size(); ++i) {
    if (s.byCode[i] == 0) continue;
    const char *code = lint::InfoOf(static_cast<lint::Check>(i)).code;
    out += std::string("<option value=\"code:") + code + "\">" + Text(m::kWithCode, {code}) + "</option>";
  }
  out += "</select></label>";
  out += "<span data-role=\"shown\" data-template=\"" + HtmlAttribute(Say(m::kRowsShown, {"{0}", "{1}"})) + "\">" +
         Text(m::kRowsShown, {N(rows), N(rows)}) + "</span>";
  out += "<span class=\"note\">" + Text(m::kSortHint) + "</span></div>\n";
  out += "<table id=\"entry-table\"><thead><tr><th><button type=\"button\">CRC</button></th>";
  for (size_t c = 0; c < kColumns; ++c) {
    const bool numeric = c == kImgNumColumn || c == kYearColumn;
    out += std::string("<th") + (numeric ? " data-numeric=\"yes\"" : "") + "><button type=\"button\">" + kColumnNames[c] +
           "</button></th>";
  }
  return out + "</tr></thead>\n<tbody>\n";
}

std::string TableRowHtml(const TableRow &r) {
  const std::string crc = CrcText(r.listIsUtf8, r.row->crc);
  std::string codes;
  for (lint::Check check : r.codes) codes += std::string(codes.empty() ? "" : " ") + lint::InfoOf(check).code;
  const char *severity = r.errors ? "error" : r.warnings ? "warning" : "clean";
  std::string out = "<tr id=\"" + r.id + "\" class=\"" + severity + "\" data-crc=\"" + HtmlAttribute(crc) + "\" data-severity=\"" +
                    severity + "\" data-warnings=\"" + (r.warnings ? "yes" : "no") + "\" data-codes=\"" + codes + "\">";
  out += "<td class=\"mono\" data-value=\"" + HtmlAttribute(crc) + "\">";
  out += r.articleId.empty() ? HtmlText(crc) : "<a href=\"#" + r.articleId + "\" title=\"" + Text(m::kToEntry) + "\">" + HtmlText(crc) + "</a>";
  out += "</td>";
  for (size_t c = 0; c < kColumns; ++c) {
    const Cell &cell = r.row->cells[c];
    const bool fails = cell.result < 0;
    const bool number = c == kImgNumColumn || c == kYearColumn;
    const std::string value = fails ? ResultName(cell.result) : number ? std::to_string(cell.result) : Cp932ToUtf8(cell.text);
    out += std::string("<td") + (fails ? " class=\"fail\"" : "") + " data-result=\"" + std::to_string(cell.result) +
           "\" data-value=\"" + HtmlAttribute(value) + "\">" + HtmlText(value) + "</td>";
  }
  return out + "</tr>\n";
}

std::string TableEnd(size_t entries, size_t rows, size_t limit, bool limited) {
  std::string out = "</tbody></table>\n";
  if (limited) {
    out += "<p class=\"note\" data-role=\"rows-left-out\">" +
           Text(m::kRowsLimited, {N(entries), N(rows), N(entries - rows), N(limit)}) + "</p>\n";
  }
  return out + "</section>\n";
}

std::string CodesSection() {
  std::string out = "<section id=\"codes\"><h2>" + Text(m::kCodes) + "</h2><p class=\"note\">" + Text(m::kCodesIntro) +
                    "</p><dl class=\"codes\">\n";
  for (size_t i = 0; i < static_cast<size_t>(lint::Check::kCount); ++i) {
    const lint::CheckInfo &info = lint::InfoOf(static_cast<lint::Check>(i));
    out += std::string("<dt id=\"code-") + info.code + "\" class=\"mono\">" + info.code + " <span class=\"sev " +
           (info.error ? "error\">" + Text(m::kError) : "warning\">" + Text(m::kWarning)) + "</span></dt><dd>" +
           HtmlText(Say(info.help)) + "</dd>\n";
  }
  return out + "</dl></section>\n</main>\n";
}

// A data block: a script element of a type no browser runs, holding base64 only (no '<'
// can end it early); the page's own script decodes it.
std::string FixedDataStart(const std::string &name) {
  return "<script type=\"application/octet-stream\" id=\"fixed-list\" data-name=\"" + HtmlAttribute(name) + "\">";
}

std::string FixedDataEnd() { return "</script>\n"; }

std::string PageEnd() { return "<script>" + PageScript() + "</script>\n</body>\n</html>\n"; }

}  // namespace quorvel::probe::report
