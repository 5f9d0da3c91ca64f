// Contest files are regular files, or links to them. Anything else in
// their place (a FIFO, a directory, a device) is refused before it is
// read or written, so that nothing blocks on it or reads it without end.
#pragma once
#include <sys/types.h>

#include <filesystem>
#include <string>

namespace kelvor {

// What stands at path when it is not a regular file, for a message ("a
// FIFO", "a link to /dev/zero, a character device"); empty for a regular
// file (links followed) and for nothing at all.
std::string NotARegularFile(const std::filesystem::path& path);

// open(2) for regular files only: never blocks on a FIFO or a device and
// never opens a device at all. -1 with errno set (EINVAL: not a regular
// file).
int OpenRegularFile(const std::filesystem::path& path, int flags, mode_t mode = 0644);

// The whole of a small regular file; false when it is missing, not a
// regular file or cannot be read.
bool ReadRegularFile(const std::filesystem::path& path, std::string& bytes);

}  // namespace kelvor
