// The table of rules as --help lists it.
#pragma once
#include <string>

namespace kelvor {
// "Rules (--rules NAME):" and a line or two per row, name first.
std::string RulesHelp();
}  // namespace kelvor
