// A workstation's name as the screens show it: bytes that are not
// printable text written \xNN (a backslash as \\), and a name longer than
// its room cut at the front, where names of one PC differ least.
#pragma once
#include <cstddef>
#include <string>

namespace kelvor {
std::string ShownStationName(const std::string& name, size_t width);
}  // namespace kelvor
