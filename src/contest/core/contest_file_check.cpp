/*
 * Finds the first problem with a contest's files and returns it as a ContestFileProblem, whose
 * kind stays kNone when there is none. One path asks the file system whether each name is a
 * regular file that this process can open. The other has the record manager open each keyed file
 * and read it through against its layout, and only after that looks at what a missing log has left
 * behind. The keyed files are reached by bare name through the record manager but the .DT5 text
 * through dir, so both must stand for the same contest.
 */
#include "contest/core/contest_file_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "contest/core/contest_file_specs.h"
#include "contest/core/regular_file.h"

namespace kelvor {

namespace {

// The file name travels in the key buffer, ended by an explicit NUL byte; the data buffer stays
// empty. On kOk the caller owes a Close on the same position block.
int16_t Open(RecordManager& rm, PositionInfo& pos, const std::string& file) {
  std::string key = file + '\0';
  int16_t st = 0, length = 0;
  rm.BtrieveCall(op::kOpen, st, pos, {}, length, key, 0);
  return st;
}

// The close's own status is dropped, so a caller reports what it learned before closing.
void Close(RecordManager& rm, PositionInfo& pos) {
  std::string key;
  int16_t st = 0, length = 0;
  rm.BtrieveCall(op::kClose, st, pos, {}, length, key, 0);
}

// The keyed file holds a record (read without a buffer of the record's
// type: one large enough for any of the family).
bool HoldsRecords(RecordManager& rm, const std::string& file) {
  PositionInfo pos;
  // A file that can't be opened counts as holding nothing, whatever the reason.
  if (Open(rm, pos, file) != status::kOk) return false;
  uint8_t buffer[2048];
  // Room for the key that the read hands back beside the record.
  std::string key(256, ' ');
  int16_t st = 0, length = int16_t(sizeof buffer);
  rm.BtrieveCall(op::kGetFirst, st, pos, buffer, length, key, 0);
  Close(rm, pos);
  return st == status::kOk;
}

// stat follows symbolic links, so a link to a regular file counts; a missing path or a failed stat
// gives false.
bool NotEmpty(const std::filesystem::path& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

}  // namespace

const std::vector<std::string>& ContestFileExtensions() {
  // The order matters to the callers: both file system checks stop at the first extension with a
  // problem.
  static const std::vector<std::string> all = {".DT0", ".DT1", ".DT2", ".DT3", ".DT4", ".DT5", ".DT7"};
  return all;
}

const std::vector<ContestKeyedFile>& ContestKeyedFiles() {
  static const std::vector<ContestKeyedFile> all = {
      {".DT1", ScheduleFileSpec, "schedule file"},
      {".DT2", LogFileSpec, "log file"},
      {".DT3", ScoreFileSpec, "score file"},
      {".DT4", GridFileSpec, "worked-grid file"},
      {".DT7", DetailsFileSpec, "details file"},
  };
  return all;
}

ContestFileProblem FindNotAFile(const std::filesystem::path& dir, const std::string& name) {
  ContestFileProblem found;
  for (const std::string& ext : ContestFileExtensions()) {
    std::string what = NotARegularFile(dir / (name + ext));
    // An empty text means there is nothing to report for this name.
    if (what.empty()) continue;
    found.kind = ContestFileProblem::kNotAFile;
    found.file = name + ext;
    found.what = what;
    return found;
  }
  return found;
}

// The layout is taken by value because the call wants a writable buffer. An empty spec goes out
// with length 0, which asks for the read-through without comparing layouts.
int16_t VerifyKeyedFile(RecordManager& rm, PositionInfo& position, std::string spec) {
  std::string key;
  int16_t st = 0, length = int16_t(spec.size());
  rm.BtrieveCall(op::kVerify, st, position, {reinterpret_cast<uint8_t*>(spec.data()), spec.size()},
                 length, key, 0);
  return st;
}

ContestFileProblem FindUnusableFile(const std::filesystem::path& dir, const std::string& name,
                                    bool write) {
  // Must come first: the trial opens below are meant for regular files, and a wrong kind of file
  // is reported as such, not as a permission problem.
  ContestFileProblem found = FindNotAFile(dir, name);
  if (found.kind != ContestFileProblem::kNone) return found;
  // Tried, not worked out from the mode bits: only the system knows what
  // this process may do (groups, capabilities, a read-only mount).
  auto denied = [](const std::filesystem::path& path, int flags) {
    int fd = OpenRegularFile(path, flags);
    if (fd >= 0) {
      close(fd);
      return false;
    }
    // Only refusals count. Any other failure to open, such as ENOENT for a file removed since the
    // stat, is not a permission problem and gives false.
    return errno == EACCES || errno == EPERM || errno == EROFS;
  };
  for (const std::string& ext : ContestFileExtensions()) {
    const std::filesystem::path path = dir / (name + ext);
    struct stat st {};
    // A file that isn't there is passed over, so a contest with no files yet yields kNone.
    if (stat(path.c_str(), &st) != 0) continue;
    // Reading is tried first, so a file that allows neither is reported as "read"; the write trial
    // runs only when asked for.
    const char* what = denied(path, O_RDONLY)            ? "read"
                       : write && denied(path, O_WRONLY) ? "written"
                                                         : nullptr;
    if (!what) continue;
    found.kind = ContestFileProblem::kNoPermission;
    found.file = name + ext;
    found.what = what;
    return found;
  }
  return found;
}

KeyedFileState CheckKeyedFile(RecordManager& rm, const std::string& file, const std::string& spec) {
  PositionInfo pos;
  KeyedFileState found;
  int16_t st = Open(rm, pos, file);
  if (st == status::kOk) {
    st = VerifyKeyedFile(rm, pos, spec);
    // A file that reads through with any layout but not with its own is
    // another of the family in its place (a copy of the log as the score
    // file).
    if (st == status::kIoError && VerifyKeyedFile(rm, pos, "") == status::kOk) {
      Close(rm, pos);
      return {KeyedFileState::kOtherFile, st};
    }
    Close(rm, pos);
  }
  found.status = st;
  // Statuses of the open and of the check share this mapping; one that is not named here counts as
  // damage.
  found.state = st == status::kOk             ? KeyedFileState::kIntact
                : st == status::kFileNotFound ? KeyedFileState::kMissing
                : st == status::kNotLoaded    ? KeyedFileState::kNoStore
                // Held by another workstation for longer than a read
                // waits: not damage.
                : st == status::kRecordLocked ? KeyedFileState::kHeld
                                              : KeyedFileState::kDamaged;
  return found;
}

ContestFileProblem FindKeyedFileProblem(RecordManager& rm, const std::filesystem::path& dir,
                                        const std::string& name) {
  ContestFileProblem found;
  bool logMissing = false;
  for (const ContestKeyedFile& k : ContestKeyedFiles()) {
    const std::string file = name + k.extension;
    const KeyedFileState state = CheckKeyedFile(rm, file, k.spec());
    switch (state.state) {
      case KeyedFileState::kNoStore:
        return {};
      case KeyedFileState::kMissing:
        // Only the log's absence is remembered; another missing keyed file is no problem by
        // itself.
        logMissing = logMissing || std::string(k.extension) == ".DT2";
        continue;
      case KeyedFileState::kIntact:
      case KeyedFileState::kHeld:  // the opening that follows tells the operator
        continue;
      case KeyedFileState::kDamaged:
      case KeyedFileState::kOtherFile:
        found.kind = state.state == KeyedFileState::kDamaged ? ContestFileProblem::kDamaged
                                                             : ContestFileProblem::kOtherFile;
        found.file = file;
        found.status = state.status;
        return found;
    }
  }
  // Reached only when no keyed file was damaged or of another kind, so those are reported ahead of
  // a missing log.
  if (!logMissing) return found;
  // Counts or lines without the log they came from: a new empty log would
  // never match them again.
  for (const char* ext : {".DT3", ".DT4"})
    if (HoldsRecords(rm, name + ext)) found.present.push_back(name + ext);
  if (NotEmpty(dir / (name + ".DT5"))) found.present.push_back(name + ".DT5");
  // Files that are there but empty don't count. With .DT2 gone, .DT3 and .DT4 without records and
  // a .DT5 of 47 bytes, present holds just the .DT5 name and the kind becomes kLogMissing.
  if (found.present.empty()) return found;
  found.kind = ContestFileProblem::kLogMissing;
  found.file = name + ".DT2";
  return found;
}

bool LogTextCanRebuild(const std::filesystem::path& dir, const std::string& name) {
  return NotEmpty(dir / (name + ".DT5"));
}

}  // namespace kelvor
