/*
 * Turns a contest on a server into one text and back. KeepContestCopy builds the whole text in
 * memory, from the raw bytes of p.config and the records of the keyed files, and hands it to
 * WriteWhole to replace the old copy. ReadContestCopy walks the same lines in the same order and
 * accepts nothing else, so a change to one needs the same change in the other. Blocks and
 * ContestKeyedFiles are paired by index, so their orders must agree too.
 */
#include "contest/core/kept_copy.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "contest/core/contest_file_check.h"

namespace kelvor {

namespace {

constexpr const char* kHeader = "KELVOR-AWAY 1";

// Two lower-case digits a byte, high half first: the byte 0x4B becomes "4b". The cast to unsigned
// keeps bytes above 127 from giving a negative index.
std::string Hex(std::string_view bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text(bytes.size() * 2, '0');
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    text[2 * i] = kDigits[b >> 4];
    text[2 * i + 1] = kDigits[b & 15];
  }
  return text;
}

// The reverse of Hex, taking lower-case digits only. Empty text gives no bytes and true; after a
// false, bytes may be partly overwritten.
bool FromHex(std::string_view text, std::string& bytes) {
  if (text.size() % 2 != 0) return false;
  auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  bytes.resize(text.size() / 2);
  for (size_t i = 0; i < bytes.size(); ++i) {
    const int hi = digit(text[2 * i]), lo = digit(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes[i] = char(hi * 16 + lo);
  }
  return true;
}

// The open block of each keyed file, in the order of ContestKeyedFiles.
std::vector<const PositionInfo*> Blocks(const Program& p) {
  return {&p.files.scheduleFile.position, &p.files.logFile.Position(),
          &p.files.scoreFile.Position(), &p.files.gridFile.Position(),
          &p.files.detailsFile.Position()};
}

bool WriteWhole(const std::filesystem::path& path, const std::string& text) {
  const std::filesystem::path fresh = path.string() + ".new";
  const int fd = open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = true;
  // write may take less than it was given, so each turn goes on from what is done.
  for (size_t done = 0; ok && done < text.size();) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    ok = n > 0;
    if (ok) done += size_t(n);
  }
  // The data must be on the disk before the rename, or a crash could leave the final name on a
  // file without its contents. The close comes first in its condition so that it runs after a
  // failure too.
  ok = ok && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (!ok || std::rename(fresh.c_str(), path.c_str()) != 0) {
    unlink(fresh.c_str());
    return false;
  }
  // The rename itself is on the disk with the directory.
  const int dir = open(path.parent_path().empty() ? "." : path.parent_path().c_str(),
                       O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The new copy is already in place here, so a directory that cannot be opened or synced does not
  // change the result.
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
}

}  // namespace

int16_t KeepContestCopy(Program& p) {
  // A contest without a server keeps no copy, and that counts as success.
  if (!p.files.records.Server()) return status::kOk;
  std::string text = std::string(kHeader) + "\nC " +
                     Hex({reinterpret_cast<const char*>(&p.config), sizeof p.config}) + "\n";
  const std::vector<const PositionInfo*> blocks = Blocks(p);
  for (size_t f = 0; f < blocks.size(); ++f) {
    std::vector<std::string> records;
    // A failed read leaves before anything is written, so the previous copy stays as it was.
    const int16_t st = p.files.records.AllRecords(*blocks[f], 0, records);
    if (st != status::kOk) return st;
    text += "F " + p.logbook.contestName + ContestKeyedFiles()[f].extension + " " +
            std::to_string(records.size()) + "\n";
    for (const std::string& r : records) text += "R " + Hex(r) + "\n";
  }
  text += "END\n";
  return WriteWhole(p.ContestPath(".AWAY"), text) ? status::kOk : status::kIoError;
}

bool HoldsKeptCopies(const std::filesystem::path& dir) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    if (entry.path().extension() == ".AWAY") return true;
  return false;
}

CopyFound ReadContestCopy(Program& p, AwayBackend& away) {
  std::ifstream in(p.ContestPath(".AWAY"), std::ios::binary);
  if (!in) return CopyFound::kNone;
  std::string line, bytes;
  if (!std::getline(in, line) || line != kHeader) return CopyFound::kUnreadable;
  ContestConfig config;
  if (!std::getline(in, line) || line.rfind("C ", 0) != 0 || !FromHex(line.substr(2), bytes) ||
      bytes.size() != sizeof config)
    return CopyFound::kUnreadable;
  std::memcpy(&config, bytes.data(), sizeof config);
  for (const ContestKeyedFile& k : ContestKeyedFiles()) {
    const std::string name = p.logbook.contestName + k.extension;
    if (!std::getline(in, line) || line.rfind("F " + name + " ", 0) != 0)
      return CopyFound::kUnreadable;
    // The 3 is "F " and the blank after the name: with NAME.DT2, 8 characters, the count starts at
    // position 11.
    const std::string count = line.substr(name.size() + 3);
    // Digits only and nine at most, so std::stoul below cannot throw.
    if (count.empty() || count.size() > 9 ||
        count.find_first_not_of("0123456789") != std::string::npos)
      return CopyFound::kUnreadable;
    const std::string spec = k.spec();
    FileLayout layout;
    if (ParseFileLayout({reinterpret_cast<const uint8_t*>(spec.data()), spec.size()}, layout) !=
        status::kOk)
      return CopyFound::kUnreadable;
    std::vector<std::string> records(std::stoul(count));
    for (std::string& r : records)
      if (!std::getline(in, line) || line.rfind("R ", 0) != 0 || !FromHex(line.substr(2), r) ||
          r.size() != size_t(layout.recordLength))
        return CopyFound::kUnreadable;
    // Files are handed over as they are read, so a copy found unreadable further on leaves the
    // earlier ones in away.
    away.Keep(name, layout, std::move(records));
  }
  if (!std::getline(in, line) || line != "END") return CopyFound::kUnreadable;
  // Set only once END is seen: every other outcome leaves p.config alone.
  p.config = config;
  return CopyFound::kRead;
}

}  // namespace kelvor
