// readings_values.cpp - the meanings of values, on their UTF-8 text.
#include "lint/readings_values.h"

#include <array>
#include <cstdint>
#include <vector>

#include "lint/lint_text.h"
#include "lookup/value_handover.h"
#include "platform/cp932.h"
#include "text/cp932_to_utf8.h"

namespace quorvel::probe::lint {
namespace {


bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }
bool IsAsciiAlnum(char c) { return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::u32string Decode(std::string_view text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    size_t length = 0;
    out += CodePointAt(text, i, &length);
    i += length;
  }
  return out;
}

std::string Encode(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) AppendUtf8(out, c);
  return out;
}

// Full-width ASCII (U+FF01-U+FF5E) and the ideographic space as their ASCII selves.
std::u32string Narrow(std::u32string text) {
  for (char32_t &c : text) {
    if (c >= 0xFF01 && c <= 0xFF5E) c -= 0xFEE0;
    else if (c == 0x3000) c = ' ';
  }
  return text;
}

// Whether `name` stands at text[pos]; false past the end.
bool At(const std::string &text, size_t pos, std::string_view name) {
  return pos <= text.size() && std::string_view(text).substr(pos, name.size()) == name;
}

bool IsSpace32(char32_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Spaces pasted from the web or a word processor that show as nothing or as a space:
// no-break space, zero-width space, the byte-order mark U+FEFF.
bool IsInvisibleSpace(char32_t c) { return c == 0x00A0 || c == 0x200B || c == 0xFEFF; }

std::u32string Trim32(std::u32string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && (IsSpace32(text[begin]) || IsInvisibleSpace(text[begin]))) ++begin;
  while (end > begin && (IsSpace32(text[end - 1]) || IsInvisibleSpace(text[end - 1]))) --end;
  return std::u32string(text.substr(begin, end - begin));
}

// Reads 1 to `most` ASCII digits at text[*pos].
bool TakeDigits(std::u32string_view text, size_t *pos, size_t most, int *value) {
  size_t end = *pos;
  int number = 0;
  while (end < text.size() && end - *pos < most && text[end] >= '0' && text[end] <= '9') {
    number = number * 10 + static_cast<int>(text[end++] - '0');
  }
  if (end == *pos || (end < text.size() && text[end] >= '0' && text[end] <= '9')) return false;
  *value = number;
  *pos = end;
  return true;
}

bool TakeChar(std::u32string_view text, size_t *pos, char32_t c) {
  if (*pos >= text.size() || text[*pos] != c) return false;
  ++*pos;
  return true;
}

// Characters are written as escapes, so that any compiler reads this file alike.
constexpr char32_t kYear = U'\u5E74', kMonth = U'\u6708', kDay = U'\u65E5';  // 年 月 日

// A Japanese era's first year in the western count: 平成元年 is 1989.
struct Era {
  std::u32string_view name;
  int first;
  int last;  // its highest year number
};
constexpr std::array<Era, 5> kEras = {{  // 明治 大正 昭和 平成 令和
    {U"\u660E\u6CBB", 1868, 45}, {U"\u5927\u6B63", 1912, 15}, {U"\u662D\u548C", 1926, 64}, {U"\u5E73\u6210", 1989, 31}, {U"\u4EE4\u548C", 2019, 99}}};

// An era year at text[*pos] (平成17年, 令和元年), as the western year; the 年 is taken.
bool TakeEraYear(std::u32string_view text, size_t *pos, int *year) {
  for (const Era &era : kEras) {
    if (text.substr(*pos, era.name.size()) != era.name) continue;
    size_t at = *pos + era.name.size();
    int number = 0;
    if (TakeChar(text, &at, U'\u5143')) number = 1;  // 元年
    else if (!TakeDigits(text, &at, 2, &number)) return false;
    if (number < 1 || number > era.last || !TakeChar(text, &at, kYear)) return false;
    *year = era.first + number - 1;
    *pos = at;
    return true;
  }
  return false;
}

// An era by its initial, as forms and spreadsheets write it: H10 (平成10年), S64, R1.
bool TakeEraInitial(std::u32string_view text, size_t *pos, int *year) {
  static constexpr char32_t kInitials[] = {'M', 'T', 'S', 'H', 'R'};  // in the order of kEras
  if (*pos >= text.size()) return false;
  const char32_t initial = text[*pos] >= 'a' && text[*pos] <= 'z' ? text[*pos] - 0x20 : text[*pos];
  for (size_t e = 0; e < kEras.size(); ++e) {
    if (initial != kInitials[e]) continue;
    size_t at = *pos + 1;
    int number = 0;
    if (!TakeDigits(text, &at, 2, &number) || number < 1 || number > kEras[e].last) return false;
    *year = kEras[e].first + number - 1;
    *pos = at;
    return true;
  }
  return false;
}

// A weekday after the day, as lists write it: (土), (土曜), (土曜日).
size_t WeekdayAt(std::u32string_view text) {
  if (text.empty() || text.back() != ')') return std::u32string_view::npos;
  const size_t open = text.rfind('(');
  if (open == std::u32string_view::npos) return open;
  const std::u32string_view inside = text.substr(open + 1, text.size() - open - 2);
  static constexpr std::u32string_view kDays = U"\u65E5\u6708\u706B\u6C34\u6728\u91D1\u571F";  // 日月火水木金土
  if (inside.empty() || kDays.find(inside[0]) == std::u32string_view::npos) return std::u32string_view::npos;
  const std::u32string_view rest = inside.substr(1);
  if (rest.empty() || rest == U"\u66DC" || rest == U"\u66DC\u65E5") return open;  // 曜, 曜日
  return std::u32string_view::npos;
}

struct Date {
  int year = 0, month = 0, day = 0;  // 0: not written
};

bool Plausible(const Date &date) {
  if (date.year < 1000 || date.year > 9999) return false;
  if (date.month != 0 && (date.month < 1 || date.month > 12)) return false;
  if (date.day != 0 && (date.day < 1 || date.day > 31 || date.month == 0)) return false;
  return true;
}

// YYYY年M月D日, as far as written.
std::string Written(const Date &date) {
  std::string text = std::to_string(date.year) + "\xE5\xB9\xB4";
  if (date.month != 0) text += std::to_string(date.month) + "\xE6\x9C\x88";
  if (date.day != 0) text += std::to_string(date.day) + "\xE6\x97\xA5";
  return text;
}

// YYYY年[M月[D日]] in ASCII digits, nothing around: the form the plug-in rewrites.
bool InPluginForm(std::u32string_view text) {
  size_t pos = 0;
  int number = 0;
  if (!TakeDigits(text, &pos, 4, &number) || pos != 4 || !TakeChar(text, &pos, kYear)) return false;
  if (pos == text.size()) return true;
  if (!TakeDigits(text, &pos, 2, &number) || !TakeChar(text, &pos, kMonth)) return false;
  if (pos == text.size()) return true;
  if (!TakeDigits(text, &pos, 2, &number) || !TakeChar(text, &pos, kDay)) return false;
  return pos == text.size();
}

// Named references as HTML knows them, for the characters code page 932 holds.
constexpr std::pair<std::string_view, char32_t> kNamedReferences[] = {
    {"times", 0x00D7}, {"divide", 0x00F7}, {"plusmn", 0x00B1}, {"deg", 0x00B0}, {"sect", 0x00A7},
    {"para", 0x00B6}, {"acute", 0x00B4}, {"uml", 0x00A8}, {"hellip", 0x2026}, {"lsquo", 0x2018},
    {"rsquo", 0x2019}, {"ldquo", 0x201C}, {"rdquo", 0x201D}, {"larr", 0x2190}, {"uarr", 0x2191},
    {"rarr", 0x2192}, {"darr", 0x2193}, {"dagger", 0x2020}, {"Dagger", 0x2021}, {"permil", 0x2030},
    {"prime", 0x2032}, {"Prime", 0x2033}, {"infin", 0x221E}, {"ne", 0x2260}, {"hearts", 0x2665},
    {"eacute", 0x00E9}, {"nbsp", 0x00A0}, {"copy", 0x00A9}, {"reg", 0x00AE}, {"trade", 0x2122}};

char32_t NamedCharacter(std::string_view name) {
  for (const auto &[known, character] : kNamedReferences) {
    if (known == name) return character;
  }
  return 0;
}

// The length of "&name;" at text[i] when it names a character code page 932 holds; 0
// otherwise (the five entities the plug-in decodes are never touched).
size_t NamedReferenceAt(const std::string &text, size_t i) {
  size_t end = i + 1;
  while (end < text.size() && end - i <= 8 && IsAsciiAlnum(text[end])) ++end;
  if (end == i + 1 || end >= text.size() || text[end] != ';') return 0;
  const char32_t character = NamedCharacter(std::string_view(text).substr(i + 1, end - i - 1));
  if (character == 0 || !platform::Cp932RoundTrips(static_cast<char16_t>(character))) return 0;
  return end + 1 - i;
}

}  // namespace

std::string UnwrapCdata(std::string text) {
  static constexpr std::string_view kOpen = "<![CDATA[", kClose = "]]>";
  for (size_t open = text.find(kOpen); open != std::string::npos; open = text.find(kOpen, open)) {
    const size_t close = text.find(kClose, open + kOpen.size());
    if (close == std::string::npos) break;
    std::string plain;
    for (size_t i = open + kOpen.size(); i < close; ++i) {
      if (text[i] == '&') plain += "&amp;";
      else if (text[i] == '<') plain += "&lt;";
      else plain += text[i];
    }
    text.replace(open, close + kClose.size() - open, plain);
    open += plain.size();
  }
  return text;
}

std::string RepairEntities(std::string text) {
  static constexpr std::string_view kEscaped[] = {"amp;", "lt;", "gt;", "quot;", "apos;"};
  for (size_t i = text.find('&'); i != std::string::npos; i = text.find('&', i + 1)) {
    if (At(text, i, "&amp")) {
      if (i + 4 == text.size() || text[i + 4] != ';') {
        // "&amp" cut short: unless a longer name goes on ("&ampere"), the ';' is missing.
        if (i + 4 == text.size() || !IsAsciiAlnum(text[i + 4])) text.insert(i + 4, ";");
        continue;
      }
      // "&amp;" before an entity's name or "#": escaped once too often.
      bool again = true;
      while (again) {
        again = false;
        for (std::string_view name : kEscaped) {
          if (At(text, i + 5, name)) {
            text.erase(i + 1, 4);
            again = true;
            break;
          }
        }
        if (!again && i + 6 < text.size() && text[i + 5] == '#' &&
            (IsDigit(text[i + 6]) || text[i + 6] == 'x' || text[i + 6] == 'X')) {
          text.erase(i + 1, 4);
        }
      }
    }
    if (const size_t named = NamedReferenceAt(text, i); named != 0) {
      std::string character;
      AppendUtf8(character, NamedCharacter(std::string_view(text).substr(i + 1, named - 2)));
      text.replace(i, named, character);
      i += character.size() - 1;
      continue;
    }
    if (i + 2 < text.size() && text[i + 1] == '#') {
      const bool hex = text[i + 2] == 'x' || text[i + 2] == 'X';
      size_t at = i + (hex ? 3 : 2);
      uint32_t value = 0;
      const size_t digits = at;
      while (at < text.size() && at - digits < 7 && (hex ? IsHexDigit(text[at]) : IsDigit(text[at]))) {
        const char c = text[at++];
        value = value * (hex ? 16 : 10) +
                static_cast<uint32_t>(IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10);
      }
      if (at == digits || at >= text.size() || text[at] != ';') continue;
      std::string character;
      if (value == '&') character = "&amp;";
      else if (value == '<') character = "&lt;";
      else if (value == '>') character = "&gt;";
      else if (value >= 0x20 && value < 0x7F) character = std::string(1, static_cast<char>(value));
      else if (value >= 0xA0 && value <= 0xFFFF && platform::Cp932RoundTrips(static_cast<char16_t>(value))) {
        AppendUtf8(character, value);
      } else {
        continue;  // a control character, or none that code page 932 holds: left as written
      }
      text.replace(i, at + 1 - i, character);
      i += character.size() - 1;
    }
  }
  return text;
}

std::string UseLookAlikes(std::string text) {
  // The characters Windows' conversion turns to '?' or to another character although code
  // page 932 holds one of the same look: the wave dash and its kin.
  static constexpr std::pair<char32_t, char32_t> kLookAlikes[] = {
      {0x301C, 0xFF5E}, {0x2016, 0x2225}, {0x2212, 0xFF0D}, {0x2014, 0x2015},
      {0x00A2, 0xFFE0}, {0x00A3, 0xFFE1}, {0x00AC, 0xFFE2}, {0x00A6, 0xFFE4}};
  if (lookup::IsAscii(text)) return text;
  std::u32string chars = Decode(text);
  bool changed = false;
  for (char32_t &c : chars) {
    for (const auto &[from, to] : kLookAlikes) {
      if (c == from && !platform::Cp932RoundTrips(static_cast<char16_t>(from)) &&
          platform::Cp932RoundTrips(static_cast<char16_t>(to))) {
        c = to;
        changed = true;
      }
    }
  }
  return changed ? Encode(chars) : text;
}

// Pasted spaces in a value's UTF-8 text: a zero-width space or U+FEFF anywhere dropped,
// a no-break space inside a plain one; then those and ideographic spaces around it cut.
std::string WithoutPastedSpaces(std::string text) {
  if (lookup::IsAscii(text)) return text;
  if (FirstInvalidUtf8(text) != std::string_view::npos) {
    std::u32string chars;
    for (char32_t c : Decode(text)) {
      if (c == 0x200B || c == 0xFEFF) continue;
      chars += c == 0x00A0 ? U' ' : c;
    }
    size_t begin = 0, end = chars.size();
    while (begin < end && (IsSpace32(chars[begin]) || chars[begin] == 0x3000)) ++begin;
    while (end > begin && (IsSpace32(chars[end - 1]) || chars[end - 1] == 0x3000)) --end;
    return Encode(std::u32string_view(chars).substr(begin, end - begin));
  }
  // Valid UTF-8 (every value a fix-it reads) in place, by the characters' bytes: a lead
  // byte never continues another character, and a value of megabytes is not widened to
  // four bytes a character.
  constexpr std::string_view kNoBreak = "\xC2\xA0", kZeroWidth = "\xE2\x80\x8B", kByteOrder = "\xEF\xBB\xBF",
                             kIdeographic = "\xE3\x80\x80";
  const std::string_view read = text;
  size_t kept = 0;
  for (size_t i = 0; i < read.size();) {
    if (read.compare(i, 3, kZeroWidth) == 0 || read.compare(i, 3, kByteOrder) == 0) {
      i += 3;
    } else if (read.compare(i, 2, kNoBreak) == 0) {
      text[kept++] = ' ';
      i += 2;
    } else {
      text[kept++] = read[i++];
    }
  }
  text.resize(kept);
  size_t begin = 0, end = text.size();
  for (;;) {
    if (begin < end && IsSpace32(static_cast<unsigned char>(text[begin]))) ++begin;
    else if (end - begin >= 3 && text.compare(begin, 3, kIdeographic) == 0) begin += 3;
    else break;
  }
  for (;;) {
    if (end > begin && IsSpace32(static_cast<unsigned char>(text[end - 1]))) --end;
    else if (end - begin >= 3 && text.compare(end - 3, 3, kIdeographic) == 0) end -= 3;
    else break;
  }
  text.erase(end);
  text.erase(0, begin);
  return text;
}

// In place: the text only shrinks, so what is written never overtakes what is read.
std::string TrimAndJoin(std::string text) {
  text = WithoutPastedSpaces(std::move(text));
  const std::string_view untrimmed = text;
  const std::string_view trimmed = Trim(untrimmed);
  size_t kept = 0;
  char lastKept = 0;  // the byte before a run of spaces, as read (it may be overwritten)
  for (size_t i = 0; i < trimmed.size();) {
    if (!IsXmlSpace(trimmed[i])) {
      lastKept = trimmed[i++];
      text[kept++] = lastKept;
      continue;
    }
    size_t end = i;
    bool lineBreak = false;
    while (end < trimmed.size() && IsXmlSpace(trimmed[end])) {
      lineBreak = lineBreak || trimmed[end] == '\r' || trimmed[end] == '\n';
      ++end;
    }
    if (!lineBreak) {
      for (size_t k = i; k < end; ++k) text[kept++] = trimmed[k];
    } else {
      // Japanese runs on without a space; Latin words keep one between them.
      const bool wideBefore = static_cast<unsigned char>(lastKept) >= 0x80;
      const bool wideAfter = static_cast<unsigned char>(trimmed[end]) >= 0x80;
      if (!(wideBefore && wideAfter)) text[kept++] = ' ';
    }
    i = end;
  }
  text.resize(kept);
  return text;
}

std::optional<std::string> MeantDate(std::string_view text) {
  const std::u32string written = Decode(text);
  if (InPluginForm(written)) return std::nullopt;
  // Full-width digits and brackets as ASCII, and no white space at all: "2005年 3月 5日".
  std::u32string date;
  for (char32_t c : Narrow(written)) {
    if (!IsSpace32(c) && !IsInvisibleSpace(c)) date += c;
  }
  if (const size_t weekday = WeekdayAt(date); weekday != std::u32string::npos) date.resize(weekday);
  Date meant;
  size_t pos = 0;
  const bool era = TakeEraYear(date, &pos, &meant.year);
  if (era || (TakeDigits(date, &pos, 4, &meant.year) && pos == 4 && TakeChar(date, &pos, kYear))) {
    // YYYY年[M月[D日]] once the digits, spaces and era are read
    if (pos < date.size()) {
      if (!TakeDigits(date, &pos, 2, &meant.month) || !TakeChar(date, &pos, kMonth)) return std::nullopt;
      if (pos < date.size() && (!TakeDigits(date, &pos, 2, &meant.day) || !TakeChar(date, &pos, kDay))) {
        return std::nullopt;
      }
    }
  } else if (pos = 0; TakeEraInitial(date, &pos, &meant.year)) {
    // H10.3.19, H10/3/19: an era by its initial, then month and day; one separator throughout.
    if (pos == date.size()) return std::nullopt;  // H10 alone may be anything
    const char32_t separator = date[pos];
    if (separator != '/' && separator != '-' && separator != '.') return std::nullopt;
    ++pos;
    if (!TakeDigits(date, &pos, 2, &meant.month)) return std::nullopt;
    if (pos < date.size() && (!TakeChar(date, &pos, separator) || !TakeDigits(date, &pos, 2, &meant.day))) {
      return std::nullopt;
    }
  } else if (pos = 0; date.size() == 4 && TakeDigits(date, &pos, 4, &meant.year) && pos == 4) {
    // A year alone: the plug-in reads a sale date only with its 年. Years a sale date can
    // be; 1234 may be anything else.
    if (meant.year < 1950 || meant.year > 2060) return std::nullopt;
  } else {
    // 1997/05/09, 1997-05-09, 1997.5.9 and the year and month alone; one separator throughout.
    pos = 0;
    if (!TakeDigits(date, &pos, 4, &meant.year) || pos != 4 || pos == date.size()) return std::nullopt;
    const char32_t separator = date[pos];
    if (separator != '/' && separator != '-' && separator != '.') return std::nullopt;
    ++pos;
    if (!TakeDigits(date, &pos, 2, &meant.month)) return std::nullopt;
    if (pos < date.size() && (!TakeChar(date, &pos, separator) || !TakeDigits(date, &pos, 2, &meant.day))) {
      return std::nullopt;
    }
  }
  if (pos != date.size() || !Plausible(meant)) return std::nullopt;
  return Written(meant);
}

std::optional<std::string> MeantNumber(std::string_view element, std::string_view text) {
  const std::u32string number = Trim32(Narrow(Decode(text)));
  std::u32string meant = number;
  if (element == "SAVETYPE") {
    size_t pos = 0;
    int year = 0;
    if (TakeEraYear(number, &pos, &year) && pos == number.size()) {
      meant = Decode(std::to_string(year));
    } else if (!meant.empty() && meant.back() == kYear) {
      meant.pop_back();
      meant = Trim32(meant);
    }
  }
  if (meant.empty()) return std::nullopt;
  for (char32_t c : meant) {
    const bool allowed = element == "RELEASENUMBER" ? (c < 0x80 && IsAsciiAlnum(static_cast<char>(c)))
                                                    : (c >= '0' && c <= '9');
    if (!allowed) return std::nullopt;
  }
  const std::string fixed = Encode(meant);
  // White space alone around a number reads right: that is no mistake to fix.
  if (fixed == Trim(text)) return std::nullopt;
  return fixed;
}

std::optional<std::string> MeantPrice(std::string_view text) {
  std::string out;
  bool digit = false, fullWidth = false;
  for (char32_t c : Decode(text)) {
    if (c >= U'\uFF10' && c <= U'\uFF19') {  // ０-９
      out += static_cast<char>(c - U'\uFF10' + '0');
      digit = fullWidth = true;
    } else if (c >= '0' && c <= '9') {
      out += static_cast<char>(c);
      digit = true;
    } else if (c == U'\uFF0C' || c == U'\u3001') {  // ，、
      out += ',';
      fullWidth = true;
    } else if (c == U'\uFF0E') {  // ．
      out += '.';
      fullWidth = true;
    } else if (c == ',' || c == '.') {
      out += static_cast<char>(c);
    } else if (c == U'\u5186') {  // 円
      out += "\xE5\x86\x86";
    } else if (c != ' ' && c != U'\u3000') {
      return std::nullopt;  // a yen sign, a word, a bracket: text on purpose
    }
  }
  if (!digit || !fullWidth) return std::nullopt;
  return out;
}

std::optional<std::string> MeantCrc(std::string_view text) {
  std::string crc;
  for (char32_t c : Narrow(Decode(text))) {
    if (IsSpace32(c) || IsInvisibleSpace(c)) continue;
    if (c >= 0x80) return std::nullopt;
    crc += static_cast<char>(c);
  }
  if (crc.size() > 2 && crc[0] == '0' && (crc[1] == 'x' || crc[1] == 'X')) crc.erase(0, 2);
  if (crc.empty() || crc.size() > 8) return std::nullopt;
  for (char c : crc) {
    if (!IsHexDigit(c)) return std::nullopt;
  }
  if (crc == text) return std::nullopt;
  return crc;
}

}  // namespace quorvel::probe::lint
