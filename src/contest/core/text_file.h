// A text file opened for appending or reading, closed when it goes.
#pragma once
#include <cstdio>
#include <filesystem>
#include <string>

namespace kelvor {

class TextFile {
 public:
  TextFile() = default;
  ~TextFile() { Close(); }
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // mode as for fopen ("ab", "rb", "wb"). False when it cannot be opened
  // or is not a regular file.
  bool Open(const std::filesystem::path& path, const char* mode);
  // Writes the line and CR LF; flushes and syncs. False on failure.
  bool WriteLine(const std::string& line);
  // Reads the next line without its CR LF. False at the end.
  bool ReadLine(std::string& line);
  // Flushes, syncs and closes. False when the data may not be on disk.
  bool Close();
  bool IsOpen() const { return f_ != nullptr; }
  // True while the open file is still the one its path names: not removed,
  // nor replaced by another file (a medium changed under it).
  bool StillAtPath() const;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::FILE* f_ = nullptr;
  std::filesystem::path path_;
};

}  // namespace kelvor
