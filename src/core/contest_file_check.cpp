#include "core/contest_file_check.h"

#include <sys/stat.h>

#include "core/contest_file_specs.h"
#include "core/regular_file.h"

namespace kelvor {

namespace {

struct Keyed {
  const char* extension;
  std::string (*spec)();
};
const Keyed kKeyed[] = {
    {".DT1", ScheduleFileSpec},
    {".DT2", LogFileSpec},
    {".DT3", ScoreFileSpec},
    {".DT4", GridFileSpec},
};

int16_t Open(RecordManager& rm, PositionInfo& pos, const std::string& file) {
  std::string key = file + '\0';
  int16_t st = 0, length = 0;
  rm.BtrieveCall(op::kOpen, st, pos, {}, length, key, 0);
  return st;
}

void Close(RecordManager& rm, PositionInfo& pos) {
  std::string key;
  int16_t st = 0, length = 0;
  rm.BtrieveCall(op::kClose, st, pos, {}, length, key, 0);
}

// The keyed file holds a record (read without a buffer of the record's
// type: one large enough for any of the family).
bool HoldsRecords(RecordManager& rm, const std::string& file) {
  PositionInfo pos;
  if (Open(rm, pos, file) != status::kOk) return false;
  uint8_t buffer[2048];
  std::string key(256, ' ');
  int16_t st = 0, length = int16_t(sizeof buffer);
  rm.BtrieveCall(op::kGetFirst, st, pos, buffer, length, key, 0);
  Close(rm, pos);
  return st == status::kOk;
}

bool NotEmpty(const std::filesystem::path& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

}  // namespace

const std::vector<std::string>& ContestFileExtensions() {
  static const std::vector<std::string> all = {".DT0", ".DT1", ".DT2", ".DT3", ".DT4", ".DT5"};
  return all;
}

ContestFileProblem FindNotAFile(const std::filesystem::path& dir, const std::string& name) {
  ContestFileProblem found;
  for (const std::string& ext : ContestFileExtensions()) {
    std::string what = NotARegularFile(dir / (name + ext));
    if (what.empty()) continue;
    found.kind = ContestFileProblem::kNotAFile;
    found.file = name + ext;
    found.what = what;
    return found;
  }
  return found;
}

int16_t VerifyKeyedFile(RecordManager& rm, PositionInfo& position, std::string spec) {
  std::string key;
  int16_t st = 0, length = int16_t(spec.size());
  rm.BtrieveCall(op::kVerify, st, position, {reinterpret_cast<uint8_t*>(spec.data()), spec.size()},
                 length, key, 0);
  return st;
}

ContestFileProblem FindKeyedFileProblem(RecordManager& rm, const std::filesystem::path& dir,
                                        const std::string& name) {
  ContestFileProblem found;
  bool logMissing = false;
  for (const Keyed& k : kKeyed) {
    const std::string file = name + k.extension;
    PositionInfo pos;
    int16_t st = Open(rm, pos, file);
    if (st == status::kNotLoaded) return {};
    if (st == status::kOk) {
      st = VerifyKeyedFile(rm, pos, k.spec());
      Close(rm, pos);
    }
    if (st == status::kFileNotFound) {
      logMissing = logMissing || std::string(k.extension) == ".DT2";
      continue;
    }
    // Held by another workstation for longer than a read waits: not
    // damage; the opening that follows tells the operator.
    if (st == status::kOk || st == status::kRecordLocked) continue;
    found.kind = ContestFileProblem::kDamaged;
    found.file = file;
    found.status = st;
    return found;
  }
  if (!logMissing) return found;
  // Counts or lines without the log they came from: a new empty log would
  // never match them again.
  for (const char* ext : {".DT3", ".DT4"})
    if (HoldsRecords(rm, name + ext)) found.present.push_back(name + ext);
  if (NotEmpty(dir / (name + ".DT5"))) found.present.push_back(name + ".DT5");
  if (found.present.empty()) return found;
  found.kind = ContestFileProblem::kLogMissing;
  found.file = name + ".DT2";
  return found;
}

bool LogTextCanRebuild(const std::filesystem::path& dir, const std::string& name) {
  return NotEmpty(dir / (name + ".DT5"));
}

}  // namespace kelvor
