// plugin_library.cpp - loading a deliverable by name, as a host does.
#include "plugin_library.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace quorvel::test {

namespace {

[[noreturn]] void Fail(const std::string &what) {
  std::fprintf(stderr, "cannot load the plug-in: %s\n", what.c_str());
  std::abort();
}

template <typename Fn>
void Resolve(void *library, const char *symbol, Fn &slot) {
#if defined(_WIN32)
  FARPROC address = GetProcAddress(static_cast<HMODULE>(library), symbol);
#else
  void *address = dlsym(library, symbol);
#endif
  if (address == nullptr) Fail(std::string("missing export ") + symbol);
  // The address is the export itself; FARPROC is only the type GetProcAddress speaks.
  slot = reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(address));
}

#if defined(_WIN32)
// The DLL file to load. A test tree of the shipped DLLs finds them relative to its own
// programs (QUORVEL_PLUGIN_DIR_FROM_PROGRAM); otherwise the DLL sits beside the program,
// where LoadLibrary looks first.
std::string DllPath(const std::string &name) {
#if defined(QUORVEL_PLUGIN_DIR_FROM_PROGRAM)
  char program[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, program, MAX_PATH);
  if (length == 0 || length == MAX_PATH) Fail("the test program's own path");
  std::string path(program, length);
  path.erase(path.find_last_of("\\/") + 1);
  for (char c : std::string(QUORVEL_PLUGIN_DIR_FROM_PROGRAM)) path += c == '/' ? '\\' : c;
  return path + "\\" + name + ".dll";
#else
  return name + ".dll";
#endif
}
#endif

Plugin Load(const std::string &name) {
#if defined(_WIN32)
  const std::string file = DllPath(name);
  void *library = LoadLibraryA(file.c_str());
#else
  const std::string file = std::string(QUORVEL_PLUGIN_DIR) + "/lib" + name + ".so";
  void *library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
  if (library == nullptr) Fail(file);
  Plugin plugin;
  plugin.name = name;
#define QUORVEL_RESOLVE(export_name) Resolve(library, #export_name, plugin.export_name)
  QUORVEL_RESOLVE(GetCountry);
  QUORVEL_RESOLVE(GetGenre);
  QUORVEL_RESOLVE(GetImgNum);
  QUORVEL_RESOLVE(GetMaker);
  QUORVEL_RESOLVE(GetPluginAuthor);
  QUORVEL_RESOLVE(GetPluginInfo);
  QUORVEL_RESOLVE(GetPluginVersion);
  QUORVEL_RESOLVE(GetPrice);
  QUORVEL_RESOLVE(GetSaleDate);
  QUORVEL_RESOLVE(GetTitle);
  QUORVEL_RESOLVE(GetYear);
#undef QUORVEL_RESOLVE
  return plugin;  // never unloaded: the host keeps its plug-in for the whole session
}

}  // namespace

const Plugin &LoadPlugin(const std::string &name) {
  static std::mutex mutex;
  static std::map<std::string, Plugin> loaded;
  std::lock_guard<std::mutex> lock(mutex);
  auto it = loaded.find(name);
  if (it == loaded.end()) it = loaded.emplace(name, Load(name)).first;
  return it->second;
}

}  // namespace quorvel::test
