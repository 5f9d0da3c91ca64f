// The copy is one transaction on the server: the whole contest arrives, or
// (a failure, a lost server) nothing of it. Every keyed file is created
// with the program's own layout and gets every record of the local file in
// key order; the configuration record and the log text lines as they are.
#include "tools/import_contest.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "base/storage/contest_server.h"
#include "base/storage/record_manager.h"
#include "contest/core/contest_file_check.h"
#include "contest/core/contest_file_specs.h"
#include "contest/core/contest_files.h"
#include "contest/core/records.h"
#include "contest/core/regular_file.h"
#include "contest/core/schedule_record.h"
#include "tools/status_text.h"
#include "tools/tool_args.h"

namespace kelvor {

namespace {

constexpr ToolWork kWork = ToolWork::kImporting;  // statuses in the words of the import

struct KeyedFileKind {
  const char* extension;
  std::string layout;
  int16_t recordLength;
};

// The local configuration file's first block, as the setup left it.
bool ReadConfigBlock(const std::filesystem::path& path, std::string& block, std::string& error) {
  int fd = OpenRegularFile(path, O_RDONLY);
  if (fd < 0) {
    error = "no contest of that name here (" + path.filename().string() + " is missing)";
    return false;
  }
  block.assign(kConfigFileRecord, ' ');
  ssize_t n = pread(fd, block.data(), block.size(), 0);
  close(fd);
  ContestConfig c;
  if (n < ssize_t(sizeof c) ||
      std::memcmp(block.data() + offsetof(ContestConfig, marker), "OK", 2) != 0) {
    error = path.string() + " is not the configuration of a completed contest setup";
    return false;
  }
  block.resize(size_t(kConfigFileRecord));
  return true;
}

// Copies one keyed file, record by record in key 0 order. A local file
// that is not there has nothing to copy; the logger creates it empty.
bool CopyKeyedFile(RecordManager& local, RecordManager& server, const std::string& name,
                   const KeyedFileKind& kind, int& copied, std::string& error) {
  std::string key = name + '\0';
  PositionInfo from, to;
  std::vector<uint8_t> buffer(size_t(kind.recordLength));
  int16_t st = 0, length = kind.recordLength;
  local.BtrieveCall(op::kOpen, st, from, buffer, length, key, 0);
  if (st == status::kFileNotFound) return true;
  if (st != status::kOk) {
    error = "cannot open " + name + ": " + StatusText(st, kWork);
    return false;
  }
  std::string layout = kind.layout;
  std::span<uint8_t> spec(reinterpret_cast<uint8_t*>(layout.data()), layout.size());
  length = int16_t(layout.size());
  key = name + '\0';
  server.BtrieveCall(op::kCreate, st, to, spec, length, key, 0);
  if (st == status::kOk) {
    key = name + '\0';
    length = kind.recordLength;
    server.BtrieveCall(op::kOpen, st, to, buffer, length, key, 0);
  }
  if (st != status::kOk) {
    error = "cannot create " + name + " on the server: " + StatusText(st, kWork);
    return false;
  }
  for (int16_t operation = op::kGetFirst;; operation = op::kGetNext) {
    length = kind.recordLength;
    key.assign(64, ' ');
    local.BtrieveCall(operation, st, from, buffer, length, key, 0);
    if (st == status::kEndOfFile) return true;
    if (st != status::kOk) {
      error = "cannot read " + name + ": " + StatusText(st, kWork);
      return false;
    }
    length = kind.recordLength;
    server.BtrieveCall(op::kInsert, st, to, buffer, length, key, 0);
    if (st != status::kOk) {
      error = "cannot store a record of " + name + " on the server: " + StatusText(st, kWork);
      return false;
    }
    ++copied;
  }
}

// Complete lines of the log text file; none when there is no file.
std::vector<std::string> LogLines(const std::filesystem::path& path) {
  std::vector<std::string> lines;
  std::string text;
  if (!ReadRegularFile(path, text)) return lines;
  for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Looks before anything is written: the contest must be complete here and
// unknown there.
bool MayImport(const std::string& name, ContestServer& server, const std::filesystem::path& dir,
               std::string& block, std::string& error) {
  // Nothing is read while something else stands in a file's place: a
  // FIFO would block the copy, a device feed it without end.
  const ContestFileProblem odd = FindNotAFile(dir, name);
  if (odd.kind != ContestFileProblem::kNone) {
    error = odd.file + " is " + odd.what + ", not a file";
    return false;
  }
  if (!ReadConfigBlock(dir / (name + ".DT0"), block, error)) return false;
  bool holds = false;
  int16_t st = server.HoldsContest(name, holds);
  if (st != status::kOk) {
    error = "cannot ask the server " + server.Where() + ": " + StatusText(st, kWork);
    return false;
  }
  if (holds) {
    error = "the server " + server.Where() + " already holds a contest of that name";
    return false;
  }
  return true;
}

bool Import(const std::string& name, const std::string& block, StoreBackend& store,
            ContestServer& server, const std::filesystem::path& dir, int& records, int& lines,
            std::string& error) {
  int16_t st = status::kOk;
  const KeyedFileKind kinds[] = {
      {"DT1", ScheduleFileSpec(), int16_t(sizeof(ScheduleRecord))},
      {"DT2", LogFileSpec(), int16_t(sizeof(QsoRecord))},
      {"DT3", ScoreFileSpec(), int16_t(sizeof(ScoreRecord))},
      {"DT4", GridFileSpec(), int16_t(sizeof(WorkedGridRecord))},
  };
  RecordManager local(dir);
  std::shared_ptr<StoreBackend> shared(&store, [](StoreBackend*) {});
  RecordManager remote(shared);
  for (const KeyedFileKind& kind : kinds) {
    int copied = 0;
    if (!CopyKeyedFile(local, remote, name + "." + kind.extension, kind, copied, error))
      return false;
    if (std::string(kind.extension) == "DT2") records = copied;
  }
  for (const std::string& line : LogLines(dir / (name + ".DT5"))) {
    st = server.AppendLine(name, line);
    if (st != status::kOk) {
      error = "cannot store the log text on the server: " + StatusText(st, kWork);
      return false;
    }
    ++lines;
  }
  st = server.WriteConfig(name, block);
  if (st != status::kOk) {
    error = "cannot store the contest's record on the server: " + StatusText(st, kWork);
    return false;
  }
  return true;
}

}  // namespace

int RunImport(const std::vector<std::string>& args, std::shared_ptr<StoreBackend> store,
              const std::filesystem::path& dir, std::ostream& out, std::ostream& err) {
  std::string name;
  if (!ContestNameArgument(args, "--import", name, err)) return 2;
  ContestServer* server = store ? store->Server() : nullptr;
  if (!server) {
    err << "kelvor: --import needs the server: --store URI or KELVOR_STORE\n";
    return 2;
  }
  int records = 0, lines = 0;
  std::string error, block;
  if (!MayImport(name, *server, dir, block, error)) {
    err << "kelvor: " << name << ": " << error << "\n";
    return 1;
  }
  // Another workstation importing the same name meanwhile makes the copy
  // fail on the names the server already has, and nothing is kept.
  int16_t st = server->Begin();
  bool done = st == status::kOk && Import(name, block, *store, *server, dir, records, lines, error);
  if (done) {
    st = server->Commit();
    if (st != status::kOk) {
      done = false;
      error = "the server did not keep the contest: " + StatusText(st, kWork);
    }
  } else {
    if (st != status::kOk && error.empty())
      error = "cannot reach the server: " + StatusText(st, kWork);
    server->Rollback();
  }
  if (!done) {
    err << "kelvor: " << name << ": " << error << "\n";
    return 1;
  }
  out << "kelvor: " << name << ": " << records << " contacts and " << lines
      << " log lines copied to " << server->Where() << "\n";
  return 0;
}

}  // namespace kelvor
