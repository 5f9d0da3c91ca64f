#include "contest/logbook/logbook_files.h"

#include "contest/core/contest_file_specs.h"
#include "contest/core/wrappers.h"

namespace kelvor {

namespace {

int16_t Open(Program& p, int16_t flags) {
  struct Keyed {
    FileRef file;
    const char* extension;
    std::string layout;
  };
  Keyed files[] = {
      {p.logbook.log, "DT2", LogFileSpec()},
      {p.logbook.score, "DT3", ScoreFileSpec()},
      {p.logbook.grids, "DT4", GridFileSpec()},
  };
  for (Keyed& k : files) {
    if (k.file.position.handle >= 0) continue;
    const int16_t st = OpenFile(p.records, k.file, p.contestName, k.extension, k.layout,
                                int16_t(k.file.buffer.size()), flags);
    if (st != status::kOk) return st;
  }
  return status::kOk;
}

}  // namespace

int16_t OpenLogbookFiles(Program& p) { return Open(p, 0); }

int16_t CreateLogbookFiles(Program& p) { return Open(p, storeflag::kCreateIfMissing); }

void CloseLogbookFiles(Program& p) {
  for (FileRef f : {FileRef(p.logbook.log), FileRef(p.logbook.score), FileRef(p.logbook.grids)}) {
    if (f.position.handle < 0) continue;
    [[maybe_unused]] const int16_t st = CloseFile(p.records, f);
  }
}

}  // namespace kelvor
