// What keeps a contest's files from being used, found before the start-up
// writes to any of them: something that is not a file in a file's place,
// a file that may not be read or written, a keyed file that is damaged or
// of another kind, or a log file that is gone while the files made from it
// are still there.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/storage/record_manager.h"

namespace kelvor {

struct ContestFileProblem {
  enum Kind {
    kNone,
    kNotAFile,      // something else stands in the file's place
    kNoPermission,  // the file is there, but may not be read or written
    kDamaged,       // a keyed file that does not read through
    kOtherFile,     // a keyed file that reads, but holds another file's records
    kLogMissing,    // the log is gone while what was made from it is there
  } kind = kNone;
  std::string file;                  // the file's name, e.g. "TEST.DT3"
  std::string what;                  // kNotAFile: what stands there; kNoPermission: "read" or "written"
  int16_t status = 0;                // kDamaged: the record manager's status
  std::vector<std::string> present;  // kLogMissing: the files that are left
};

// The contest's own files by extension, ".DT0" to ".DT5".
const std::vector<std::string>& ContestFileExtensions();

// The first of the contest's files (in dir, named name + extension) that
// is not a regular file.
ContestFileProblem FindNotAFile(const std::filesystem::path& dir, const std::string& name);

// The first of the contest's files that is not a regular file or that the
// program may not read (with `write`: nor write). Opening a file to learn
// this changes nothing in it.
ContestFileProblem FindUnusableFile(const std::filesystem::path& dir, const std::string& name,
                                    bool write);

// The four keyed files: extension, the layout each is made with, and what
// the operator calls it.
struct ContestKeyedFile {
  const char* extension;
  std::string (*spec)();
  const char* role;  // "schedule file", ...
};
const std::vector<ContestKeyedFile>& ContestKeyedFiles();

// One keyed file as the check finds it.
struct KeyedFileState {
  enum State { kMissing, kIntact, kDamaged, kOtherFile, kHeld, kNoStore } state = kMissing;
  int16_t status = 0;  // of the open or the check, when not intact
};
// Opens the file (rm's directory or server), checks that it is of the
// layout `spec` and reads it through once.
KeyedFileState CheckKeyedFile(RecordManager& rm, const std::string& file, const std::string& spec);

// Checks each keyed file there is; then looks for a log file that is
// missing while the score, worked-grid or log text file holds something.
// With the record manager absent nothing is found (opening the files
// reports that).
ContestFileProblem FindKeyedFileProblem(RecordManager& rm, const std::filesystem::path& dir,
                                        const std::string& name);

// Checks one open keyed file against the layout it was created with
// (spec; empty: any layout) and reads it through once: 0, or the record
// manager's status.
[[nodiscard]] int16_t VerifyKeyedFile(RecordManager& rm, PositionInfo& position, std::string spec);

// The log text file is there to rebuild the log from: a regular file
// with at least one line.
bool LogTextCanRebuild(const std::filesystem::path& dir, const std::string& name);

}  // namespace kelvor
