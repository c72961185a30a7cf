// plugin_library.h - a deliverable loaded the way the host loads it.
#pragma once

#include <string>

#define QUORVEL_NO_PROTOTYPES
#include "quorvel.h"

namespace quorvel::test {

struct Plugin {
  std::string name;  // "Quorvel" or "Quorvel_PriceNumeric"
  QuorvelFieldGetter GetCountry;
  QuorvelFieldGetter GetGenre;
  QuorvelFieldGetter GetImgNum;
  QuorvelFieldGetter GetMaker;
  QuorvelStringGetter GetPluginAuthor;
  QuorvelStringGetter GetPluginInfo;
  QuorvelVersionGetter GetPluginVersion;
  QuorvelFieldGetter GetPrice;
  QuorvelFieldGetter GetSaleDate;
  QuorvelFieldGetter GetTitle;
  QuorvelFieldGetter GetYear;
};

// Loads the library once per process (LoadLibrary + GetProcAddress on Windows, dlopen +
// dlsym elsewhere) and resolves all eleven exports by name; aborts if any is missing.
const Plugin &LoadPlugin(const std::string &name);

// Both deliverables, for tests that must hold for each.
inline const char *const kDeliverables[] = {"Quorvel", "Quorvel_PriceNumeric"};

}  // namespace quorvel::test
