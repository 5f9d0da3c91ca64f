/*
 * Opens the blocks on a contest's log, score, worked-grid and details files through one loop over
 * a table of block, extension and layout. The entry points differ only in the flags they pass and
 * the files they name, and the first status other than 0 ends the run.
 */
#include "contest/logbook/logbook_files.h"

#include "contest/core/contest_file_specs.h"
#include "contest/core/wrappers.h"

namespace kelvor {

namespace {

struct Keyed {
  FileRef file;
  const char* extension;
  std::string layout;
};

int16_t Open(LogbookContext& book, std::span<Keyed> files, int16_t flags) {
  for (Keyed& k : files) {
    // A block that has a handle is skipped, so a call repeated after a failure goes on with the
    // files still closed.
    if (k.file.position.handle >= 0) continue;
    const int16_t st = OpenFile(book.records, k.file, book.contestName, k.extension, k.layout,
                                int16_t(k.file.buffer.size()), flags);
    if (st != status::kOk) return st;
  }
  return status::kOk;
}

int16_t OpenAll(LogbookContext& book, int16_t flags) {
  Keyed files[] = {
      {book.files.log, "DT2", LogFileSpec()},
      {book.files.score, "DT3", ScoreFileSpec()},
      {book.files.grids, "DT4", GridFileSpec()},
  };
  // A contest of an earlier version has no details file: it gets one.
  Keyed details[] = {{book.files.details, "DT7", DetailsFileSpec()}};
  // The details file is created only once the other three are open.
  const int16_t st = Open(book, files, flags);
  return st == status::kOk ? Open(book, details, storeflag::kCreateIfMissing) : st;
}

}  // namespace

int16_t OpenLogbookFiles(LogbookContext& book) { return OpenAll(book, 0); }

int16_t CreateLogbookFiles(LogbookContext& book) {
  return OpenAll(book, storeflag::kCreateIfMissing);
}

int16_t OpenLogFileAlone(LogbookContext& book) {
  Keyed log[] = {{book.files.log, "DT2", LogFileSpec()}};
  return Open(book, log, 0);
}

}  // namespace kelvor
