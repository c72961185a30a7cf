// value_text.h - a value of the list as UTF-8 for the fix-its, and back in the list's bytes.
//
// A fix must write its value in the list's own encoding and leave every byte it did not
// mean to change as it was. Code page 932 has characters that a round trip through
// UTF-16 does not give back byte for byte (﨑 written ED 95 comes back FA B1): so the
// characters before and after what a fix changed keep their own bytes, and only the
// changed middle is converted.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvel::probe::lint {

// A value written in the other encoding than the list's, in the list's: from UTF-8 to
// code page 932 (fromUtf8) or back. Nothing where a character has no form there.
std::optional<std::string> ConvertValue(std::string_view raw, bool fromUtf8);

class ValueText {
 public:
  // The value's bytes, in a list whose values are meant to be UTF-8 or code page 932.
  // Nothing when the value cannot be read with certainty (bytes that form no character
  // of either encoding). `raw` must outlive the ValueText.
  static std::optional<ValueText> Read(std::string_view raw, bool listUtf8);

  const std::string &Utf8() const { return utf8_; }
  // The UTF-8 text handed over for a fix to work on (Write needs it no more): a value of
  // megabytes is then held once while it is corrected, not twice.
  std::string TakeUtf8() { return std::move(utf8_); }

  // The corrected UTF-8 text in the list's bytes; nothing when some character of it has
  // no form there (the value is then left as written).
  std::optional<std::string> Write(std::string_view fixedUtf8) const;
  // The same, taking the text: in a UTF-8 list it is the bytes, and is not copied.
  std::optional<std::string> Write(std::string &&fixedUtf8) const;

 private:
  bool listUtf8_ = false;
  bool ownBytes_ = true;  // false: a stray value in the other encoding, written anew
  std::string utf8_;
  // The value's bytes in the list (code page 932), read a character at a time where a
  // fix is written back: a list of its characters would take 48 bytes for each.
  std::string_view raw_;
};

}  // namespace quorvel::probe::lint
