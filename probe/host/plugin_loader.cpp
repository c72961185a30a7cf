// plugin_loader.cpp - dlopen or LoadLibrary, then the exports by their undecorated names.
#include "host/plugin_loader.h"

#include "messages/host_messages.h"
#include "messages/system_reason.h"
#include "text/cp932_to_utf8.h"
#include "text/terminal_text.h"
#include "text/file_names.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#endif

namespace quorvel::probe {
namespace {

#if defined(_WIN32)
// Windows' messages name the file as an insert ("%1 is not a valid Win32 application"),
// which FORMAT_MESSAGE_IGNORE_INSERTS leaves as it is: the file's name goes in here, and
// any other insert, which the loader never fills, is dropped.
std::string FillInserts(const std::string &message, const std::string &file) {
  std::string out;
  for (size_t i = 0; i < message.size(); ++i) {
    if (message[i] == '%' && i + 1 < message.size() && message[i + 1] >= '1' && message[i + 1] <= '9') {
      if (message[i + 1] == '1') out += file;
      ++i;
      while (i + 1 < message.size() && message[i + 1] >= '0' && message[i + 1] <= '9') ++i;
      continue;
    }
    out += message[i];
  }
  return out;
}

// The system's message in the language of this run where Windows has it, else in English;
// as UTF-8 (wide characters asked for), whatever the ANSI code page: this goes to the
// UTF-8 output.
DWORD SystemMessage(DWORD code, wchar_t **wide) {
  const DWORD flags =
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
  if (CurrentLanguage() == Language::kJapanese) {
    const DWORD length = FormatMessageW(flags, nullptr, code,
                                        MAKELANGID(LANG_JAPANESE, SUBLANG_JAPANESE_JAPAN),
                                        reinterpret_cast<wchar_t *>(wide), 0, nullptr);
    if (length > 0) return length;
  }
  return FormatMessageW(flags, nullptr, code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                        reinterpret_cast<wchar_t *>(wide), 0, nullptr);
}

std::string LastErrorText(const std::string &file) {
  const DWORD code = GetLastError();
  // The common reasons from the catalog: Windows (and Wine) may lack the user's language.
  const std::string known = WindowsReasonOrEmpty(code);
  if (!known.empty()) return known;
  wchar_t *wide = nullptr;
  const DWORD length = SystemMessage(code, &wide);
  std::string text = Say(msg::kSystemError, {std::to_string(code)});
  if (length > 0 && wide != nullptr) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(length), nullptr, 0,
                                         nullptr, nullptr);
    std::string message(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(length), message.data(), size, nullptr,
                        nullptr);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.')) {
      message.pop_back();
    }
    // The Japanese messages end in a full stop of their own.
    const std::string fullStop = "\xE3\x80\x82";
    if (message.size() >= 3 && message.compare(message.size() - 3, 3, fullStop) == 0) {
      message.resize(message.size() - 3);
    }
    text += " (" + FillInserts(message, file) + ")";
  }
  if (wide != nullptr) LocalFree(wide);
  return text;
}
#endif

void *Symbol(void *library, const char *name) {
#if defined(_WIN32)
  return reinterpret_cast<void *>(GetProcAddress(static_cast<HMODULE>(library), name));
#else
  return dlsym(library, name);
#endif
}

template <typename Fn>
bool Resolve(void *library, const char *name, Fn *slot, std::string *missing) {
  void *address = Symbol(library, name);
  if (address == nullptr) {
    if (!missing->empty()) *missing += ", ";
    *missing += name;
    return false;
  }
  // The address is the export itself; only its type is restored here.
  *slot = reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(address));
  return true;
}

}  // namespace

std::string DefaultPluginPath() {
#if defined(_WIN32)
  wchar_t buffer[MAX_PATH * 4];
  const DWORD length = GetModuleFileNameW(nullptr, buffer, sizeof buffer / sizeof buffer[0]);
  const std::string path = WideToUtf8(std::wstring_view(buffer, length < sizeof buffer / sizeof buffer[0] ? length : 0));
  const size_t slash = path.find_last_of("\\/");
  return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "Quorvel.dll";
#else
  char buffer[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  std::string path(buffer, length > 0 ? static_cast<size_t>(length) : 0);
  const size_t slash = path.rfind('/');
  return (slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1)) +
         "libQuorvel.so";
#endif
}

bool LoadPlugin(const std::string &path, LoadedPlugin *plugin, std::string *error) {
#if defined(_WIN32)
  void *library = LoadLibraryW(Utf8ToWide(path).c_str());
  if (library == nullptr) {
    const std::string shown = TerminalText(path);
    *error = Say(msg::kCannotLoad, {shown, LastErrorText(shown)});
    return false;
  }
#else
  // A bare file name would send dlopen to the system's library path; mean the file here.
  const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
  void *library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char *reason = dlerror();
    // A file that is not there says so in the user's language; the loader's own texts
    // (a wrong architecture, a missing symbol) are English only.
    if (access(file.c_str(), F_OK) != 0 && errno == ENOENT) {
      *error = Say(msg::kCannotLoad, {TerminalText(path), ErrnoReason(ENOENT)});
      return false;
    }
    *error = Say(msg::kCannotLoad,
                 {TerminalText(path), reason ? EscapeControls(SystemTextToUtf8(reason)) : Say(msg::kUnknownReason)});
    return false;
  }
#endif
  plugin->path = path;
  std::string missing;
  bool complete = true;
  complete &= Resolve(library, "GetTitle", &plugin->GetTitle, &missing);
  complete &= Resolve(library, "GetMaker", &plugin->GetMaker, &missing);
  complete &= Resolve(library, "GetGenre", &plugin->GetGenre, &missing);
  complete &= Resolve(library, "GetPrice", &plugin->GetPrice, &missing);
  complete &= Resolve(library, "GetSaleDate", &plugin->GetSaleDate, &missing);
  complete &= Resolve(library, "GetCountry", &plugin->GetCountry, &missing);
  complete &= Resolve(library, "GetImgNum", &plugin->GetImgNum, &missing);
  complete &= Resolve(library, "GetYear", &plugin->GetYear, &missing);
  complete &= Resolve(library, "GetPluginInfo", &plugin->GetPluginInfo, &missing);
  complete &= Resolve(library, "GetPluginVersion", &plugin->GetPluginVersion, &missing);
  if (!complete) {
    *error = Say(msg::kNotAPlugin, {TerminalText(path), missing});
    return false;
  }
  return true;
}

std::string PluginDescription(const LoadedPlugin &plugin) {
  char *none = nullptr;
  const int32_t size = plugin.GetPluginInfo(&none, 0);
  if (size <= 0) return {};
  std::string buffer(static_cast<size_t>(size), '\0');
  char *out = buffer.data();
  if (plugin.GetPluginInfo(&out, size) < 0) return {};
  return buffer.substr(0, buffer.find('\0'));
}

std::string PluginName(const std::string &path) {
  std::string name = path.substr(path.find_last_of("/\\") + 1);
  if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
  if (name.rfind("lib", 0) == 0 && name.size() > 3) name = name.substr(3);
  return name;
}

}  // namespace quorvel::probe
