// message.h - how the probe speaks: every text a person reads comes from the catalog
// (this folder), in English and in Japanese; the language is chosen once per run.
//
// Machine formats never go through here: the `FILE:LINE: error|warning: CRC:` prefix,
// CSV headers, JSON keys, result-code names and exit statuses are the same in both
// languages, so that scripts written against one work with the other.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel::probe {

enum class Language { kEnglish, kJapanese };

// One entry of the catalog: the same message in both languages, UTF-8. "{0}" to "{9}"
// stand for the arguments of Say, in either order.
struct Message {
  const char *en;
  const char *ja;
};

// The language of this run: English until SetLanguage is called.
Language CurrentLanguage();
void SetLanguage(Language language);

// "en" or "ja" (as --lang takes them); nothing for any other name.
std::optional<Language> LanguageNamed(std::string_view name);

// The user's language: on Windows the user's UI language, elsewhere the first of
// LC_ALL, LC_MESSAGES and LANG that is set (ja or ja_JP... means Japanese).
Language LanguageFromEnvironment();

// The one of two forms that a count takes: `one` for 1, `many` otherwise (English has the
// two; the Japanese texts of a pair are the same).
inline const Message &ForCount(size_t n, const Message &one, const Message &many) {
  return n == 1 ? one : many;
}

// The message in the language of this run, its placeholders filled.
std::string Say(const Message &message, std::initializer_list<std::string_view> args = {});

}  // namespace quorvel::probe
