// message.cpp - choosing the language and filling a message's placeholders.
#include "messages/message.h"

#include <cstdlib>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace quorvel::probe {
namespace {
Language g_language = Language::kEnglish;

#if !defined(_WIN32)
bool NamesJapanese(std::string_view locale) {
  return locale.substr(0, 2) == "ja" && (locale.size() == 2 || locale[2] == '_' || locale[2] == '.' ||
                                         locale[2] == '-' || locale[2] == '@');
}
#endif
}  // namespace

Language CurrentLanguage() { return g_language; }
void SetLanguage(Language language) { g_language = language; }

std::optional<Language> LanguageNamed(std::string_view name) {
  if (name == "en") return Language::kEnglish;
  if (name == "ja") return Language::kJapanese;
  return std::nullopt;
}

Language LanguageFromEnvironment() {
#if defined(_WIN32)
  // The primary language of the user's UI language (LANG_JAPANESE is 0x11).
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE ? Language::kJapanese
                                                                    : Language::kEnglish;
#else
  // POSIX order: LC_ALL overrides LC_MESSAGES, which overrides LANG; an empty one is unset.
  for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char *value = std::getenv(name);
    if (value != nullptr && *value != '\0') {
      return NamesJapanese(value) ? Language::kJapanese : Language::kEnglish;
    }
  }
  return Language::kEnglish;
#endif
}

std::string Say(const Message &message, std::initializer_list<std::string_view> args) {
  const std::vector<std::string_view> values(args);
  const std::string_view text = g_language == Language::kJapanese ? message.ja : message.en;
  std::string out;
  out.reserve(text.size() + 32);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{' && i + 2 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '9' &&
        text[i + 2] == '}') {
      const size_t index = static_cast<size_t>(text[i + 1] - '0');
      if (index < values.size()) out.append(values[index]);
      i += 2;
      continue;
    }
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace quorvel::probe
