// The contest configuration record, record 1 of name + ".DT0", or the
// contest's record on the server that holds the contest.
#include "core/config_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "core/regular_file.h"
#include "storage/contest_server.h"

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

void NewContestConfig(ContestConfig& c) {
  std::memset(&c, ' ', sizeof c);
  c.utcOffset = 0;
  c.utcDate = 0;
  c.utcTime = 0;
  c.cwSpeed = 505;
  c.createdDayA = 0;
  c.createdDayB = 0;
}

bool LoadConfig(Program& p) {
  if (ContestServer* server = p.records.Server()) {
    std::string bytes;
    ContestConfig c;
    if (server->ReadConfig(p.contestName, bytes) != 0 || !Usable(bytes, c)) return false;
    p.config = c;
    return true;
  }
  int fd = OpenRegularFile(p.ContestPath(".DT0"), O_RDONLY);
  if (fd < 0) return false;
  ContestConfig c;
  ssize_t n = pread(fd, &c, sizeof c, 0);
  close(fd);
  // A short, empty or foreign file is a new contest.
  if (n != ssize_t(sizeof c) || std::memcmp(c.marker, "OK", 2) != 0) return false;
  p.config = c;
  return true;
}

void SaveConfig(Program& p) {
  // The record's write reports nothing to the operator; a later start
  // finds the contest new if it did not reach the disk.
  if (ContestServer* server = p.records.Server()) {
    server->WriteConfig(p.contestName, Block(p.config));
    return;
  }
  int fd = OpenRegularFile(p.ContestPath(".DT0"), O_WRONLY | O_CREAT);
  if (fd < 0) return;
  char block[kConfigFileRecord];
  std::memset(block, ' ', sizeof block);
  std::memcpy(block, &p.config, sizeof p.config);
  if (pwrite(fd, block, sizeof block, 0) == ssize_t(sizeof block)) fsync(fd);
  close(fd);
}

}  // namespace kelvor
