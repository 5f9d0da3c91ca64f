// Writing an export to what -o names: a file is replaced whole or not at
// all; a FIFO or a character device (a printer, a terminal) is written in
// place.
#pragma once
#include <filesystem>
#include <string>

namespace kelvor {
// Writes text to a new file beside path, syncs it and renames it over
// path. On failure nothing is left behind and error says why.
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& text,
                         std::string& error);

// Writes text into what path is: a regular file, a link to one, or nothing
// yet is replaced atomically (at the link's target); a FIFO or a character
// device is opened and written as it is. Anything else is refused. False
// with the reason in error when not all of text was written.
bool WriteOutput(const std::filesystem::path& path, const std::string& text, std::string& error);

// False, with the reason WriteOutput would give, when path is something
// WriteOutput refuses (a directory, a block device, a broken chain of
// links); nothing is written.
bool OutputTakes(const std::filesystem::path& path, std::string& error);
}  // namespace kelvor
