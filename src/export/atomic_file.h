// Writing an export file so that it is either complete or not there.
#pragma once
#include <filesystem>
#include <string>

namespace kelvor {
// Writes text to a new file beside path, syncs it and renames it over
// path. On failure nothing is left behind and error says why.
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& text,
                         std::string& error);
}  // namespace kelvor
