// The contest-log service's part of a run: what it works on, and nothing
// of the screens. The program holds one (Program::logbook) and the
// service's routines take it; a tool that writes a contest's log without
// a program (the rebuild, the import onto a server) makes one of its own.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/platform/devices.h"
#include "base/storage/record_manager.h"
#include "base/storage/store_backend.h"
#include "contest/core/contact_details.h"
#include "contest/core/logged_calls.h"
#include "contest/core/records.h"
#include "contest/core/text_file.h"

namespace kelvor {

// The service's own blocks on the log, score and worked-grid files.
// Contacts go into and out of the log only through them, so what a
// screen reads in the same files (the browser's place in the log, the
// map's record) stays where it was whoever logs meanwhile.
struct LogbookFiles {
  KeyedFile<QsoRecord> log;
  KeyedFile<ScoreRecord> score;
  KeyedFile<WorkedGridRecord> grids;
  // The contacts' details; made where it is missing (a contest of an
  // earlier version, or one that never had any).
  KeyedFile<DetailsRecord> details;
  // An operation broke off with the server lost (or a count that could
  // not be stored), perhaps after the log was changed: the counts are put
  // right from the log before the next one.
  bool brokeOff = false;
  // The start's first look found the log, its text and its counts in step.
  bool inStepAtStart = false;
};

// A contact confirmed while the server could not be reached: kept in the
// workstation's waiting journal (NAME.WAIT) until it goes in.
struct WaitingContact {
  QsoRecord contact{};
  ContactDetails details;
};

struct LogbookContext {
  // The contest's files in `dir` or on a server, through `records`.
  LogbookContext(RecordManager& records, std::filesystem::path dir, Clock* clock = nullptr);

  RecordManager& records;
  std::string contestName;
  std::filesystem::path dir;
  // Paces the tries of a record another workstation holds; none: one try.
  Clock* clock = nullptr;
  // The log's calls: those of each contact logged or corrected are added.
  LoggedCalls calls;
  // The local log text file (.DT5), kept open for appending while the
  // logger runs; on a server the lines are the server's.
  TextFile text;
  // Each line written to the log text, as it is written (the printer and
  // backup copies); none: no copies.
  std::function<void(const std::string& line)> copyLine;
  LogbookFiles files;
  // The contacts of the waiting journal, oldest first, that the server
  // does not have yet (or may have: a change cut off after its commit).
  std::vector<WaitingContact> waiting;
  // The changes of the log this workstation committed in this run: a view
  // kept of the log knows from it whether a change was its own.
  uint64_t commits = 0;

  std::filesystem::path ContestPath(const std::string& extension) const {
    return dir / (contestName + extension);
  }
};

// Closes the service's blocks that are open (the service opens them).
void CloseLogbookFiles(LogbookContext& book);

}  // namespace kelvor
