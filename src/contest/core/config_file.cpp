// The contest configuration record, record 1 of name + ".DT0", or the
// contest's record on the server that holds the contest, with each
// workstation's own copy beside it for the settings that are its own.
#include "contest/core/config_file.h"

#include "contest/core/contact_details.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "base/storage/contest_server.h"
#include "contest/core/regular_file.h"

namespace kelvor {

namespace {

// The file's first block: the record, filled with blanks.
std::string Block(const ContestConfig& c) {
  std::string block(kConfigFileRecord, ' ');
  std::memcpy(block.data(), &c, sizeof c);
  return block;
}

bool Usable(const std::string& bytes, ContestConfig& c) {
  if (bytes.size() < sizeof c) return false;
  std::memcpy(&c, bytes.data(), sizeof c);
  return std::memcmp(c.marker, "OK", 2) == 0;
}

}  // namespace

std::string WorkstationName(const Program& p) {
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) != 0) std::strcpy(host, "localhost");
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::weakly_canonical(p.options.dataDir, ec);
  if (ec) dir = std::filesystem::absolute(p.options.dataDir, ec);
  return std::string(host) + ":" + dir.string();
}

namespace {

// The settings each workstation keeps for itself.
void TakeWorkstationPart(ContestConfig& to, const ContestConfig& from) {
  to.utcOffset = from.utcOffset;
  to.cwSpeed = from.cwSpeed;
  std::memcpy(to.operatorCall, from.operatorCall, sizeof to.operatorCall);
  std::memcpy(to.keyMessages, from.keyMessages, sizeof to.keyMessages);
}

std::string Why(int err) {
  if (err == EACCES || err == EPERM) return "permission";
  std::string why = std::strerror(err);
  if (!why.empty()) why[0] = char(std::tolower(static_cast<unsigned char>(why[0])));
  return why;
}

ConfigRead LoadFromServer(Program& p, ContestServer& server) {
  ConfigRead found;
  std::string bytes;
  int16_t status = server.ReadConfig(p.logbook.contestName, bytes);
  if (status == status::kKeyNotFound) return found;  // new
  ContestConfig c;
  if (status == status::kOk && !Usable(bytes, c)) {
    found.kind = ConfigRead::kNoRecord;
    return found;
  }
  std::string own;
  if (status == status::kOk)
    status = server.ReadWorkstationConfig(p.logbook.contestName, WorkstationName(p), own);
  ContestConfig mine;
  // A workstation new to the contest starts from the contest's settings,
  // but with nobody signed in: the record's operator sits at another PC.
  if (status == status::kOk && Usable(own, mine)) {
    TakeWorkstationPart(c, mine);
  } else {
    std::memset(c.operatorCall, ' ', sizeof c.operatorCall);
  }
  if (status != status::kOk && status != status::kKeyNotFound) {
    // Never a new contest: the server cannot say whether it is one.
    found.kind = ConfigRead::kFailed;
    found.status = status;
    return found;
  }
  p.config = c;
  found.kind = ConfigRead::kKnown;
  return found;
}

void WriteFile(Program& p) {
  int fd = OpenRegularFile(p.ContestPath(".DT0"), O_WRONLY | O_CREAT);
  if (fd < 0) return;
  const std::string block = Block(p.config);
  if (pwrite(fd, block.data(), block.size(), 0) == ssize_t(block.size())) fsync(fd);
  close(fd);
}

}  // namespace

void NewContestConfig(ContestConfig& c) {
  std::memset(&c, ' ', sizeof c);
  c.utcOffset = 0;
  c.utcDate = 0;
  c.utcTime = 0;
  c.cwSpeed = 505;
  c.createdDayA = 0;
  c.createdDayB = 0;
}

bool SameStation(const ContestConfig& a, const ContestConfig& b) {
  return std::memcmp(a.stationGrid, b.stationGrid, sizeof a.stationGrid) == 0 &&
         std::memcmp(a.stationState, b.stationState, sizeof a.stationState) == 0 &&
         std::memcmp(a.stationCall, b.stationCall, sizeof a.stationCall) == 0 &&
         std::memcmp(a.stationSubsquare, b.stationSubsquare, sizeof a.stationSubsquare) == 0;
}

ConfigRead LoadConfig(Program& p) {
  if (ContestServer* server = p.files.records.Server()) return LoadFromServer(p, *server);
  ConfigRead found;
  int fd = OpenRegularFile(p.ContestPath(".DT0"), O_RDONLY);
  if (fd < 0) {
    // Only a file that is not there makes the contest new; one that is
    // there is never written over unread.
    if (errno != ENOENT) {
      found.kind = ConfigRead::kUnreadable;
      found.why = Why(errno);
    }
    return found;
  }
  ContestConfig c;
  ssize_t n = pread(fd, &c, sizeof c, 0);
  const int err = errno;
  close(fd);
  if (n < 0) {
    found.kind = ConfigRead::kUnreadable;
    found.why = Why(err);
  } else if (n != ssize_t(sizeof c) || std::memcmp(c.marker, "OK", 2) != 0) {
    // A completed setup always leaves the whole record with its marker.
    found.kind = ConfigRead::kNoRecord;
  } else {
    p.config = c;
    found.kind = ConfigRead::kKnown;
  }
  return found;
}

// The record's writes report nothing to the operator; a later start finds
// the old record if one did not arrive.
void SaveConfig(Program& p) {
  if (ContestServer* server = p.files.records.Server()) {
    const std::string block = Block(p.config);
    p.outside.stationUnsent = server->WriteConfig(p.logbook.contestName, block) != status::kOk;
    server->WriteWorkstationConfig(p.logbook.contestName, WorkstationName(p), block);
    return;
  }
  WriteFile(p);
}

void SaveWorkstationSettings(Program& p) {
  if (ContestServer* server = p.files.records.Server()) {
    server->WriteWorkstationConfig(p.logbook.contestName, WorkstationName(p), Block(p.config));
    return;
  }
  WriteFile(p);
}

int16_t ReadContestConfig(Program& p, ContestConfig& c) {
  ContestServer* server = p.files.records.Server();
  if (!server) return status::kInvalidOperation;
  std::string bytes;
  int16_t status = server->ReadConfig(p.logbook.contestName, bytes);
  if (status != status::kOk) return status;
  return Usable(bytes, c) ? status::kOk : status::kIoError;
}

std::string SignedInOperator(const ContestConfig& c) {
  // A record of an earlier version may hold NULs where the field is.
  std::string op = GetTrimmed(c.operatorCall);
  op = op.substr(0, op.find('\0'));
  return OperatorCallOf(op).value_or("");
}

}  // namespace kelvor
