// plugin_loader.h - loading a plug-in library and resolving its exports, as a host does.
#pragma once

#include <string>

#define QUORVEL_NO_PROTOTYPES
#include "quorvel.h"

namespace quorvel::probe {

struct LoadedPlugin {
  std::string path;  // what was loaded
  QuorvelFieldGetter GetTitle = nullptr;
  QuorvelFieldGetter GetMaker = nullptr;
  QuorvelFieldGetter GetGenre = nullptr;
  QuorvelFieldGetter GetPrice = nullptr;
  QuorvelFieldGetter GetSaleDate = nullptr;
  QuorvelFieldGetter GetCountry = nullptr;
  QuorvelFieldGetter GetImgNum = nullptr;
  QuorvelFieldGetter GetYear = nullptr;
  QuorvelStringGetter GetPluginInfo = nullptr;
  QuorvelVersionGetter GetPluginVersion = nullptr;
};

// The plain library in the folder of the running program: libQuorvel.so natively,
// Quorvel.dll on Windows.
std::string DefaultPluginPath();

// Loads the library (dlopen natively, LoadLibrary on Windows) and resolves the exports
// by name. The library stays loaded until the process ends, as in a host. False, with
// a message, if the library cannot be loaded or lacks an export.
bool LoadPlugin(const std::string &path, LoadedPlugin *plugin, std::string *error);

// The plug-in's description (GetPluginInfo), code page 932; empty if it gives none.
std::string PluginDescription(const LoadedPlugin &plugin);

// The library's name without folder, "lib" prefix and extension: the same for
// libQuorvel.so and Quorvel.dll.
std::string PluginName(const std::string &path);

}  // namespace quorvel::probe
