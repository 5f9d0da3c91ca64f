/*
 * Hands out serial numbers from two figures kept per band: the highest number seen logged and the
 * block reserved from the server. Without a server the next number is the highest plus one; with
 * one it comes from the block, and a new block is reserved when that is used up. Offer does not
 * use a number up: it gives the same one until Used, or a log line seen by Take, moves past it.
 */
#include "contest/core/serial_numbers.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/storage/contest_server.h"
#include "contest/core/contact_details.h"
#include "contest/core/log_journal.h"
#include "contest/core/log_text.h"

namespace kelvor {

void SerialNumbers::Take(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    QsoRecord q{};
    LineKind kind{};
    std::string contact;
    ContactDetails d;
    bool detailsRead = false;
    if (!ParseLogLine(line.substr(0, 46), q, kind)) continue;
    if (!SplitDetailedLine(line, contact, d, detailsRead) || !detailsRead) continue;
    const int b = BandIndex(q.band);
    if (b < 0 || d.serialSent <= 0) continue;
    if (d.serialSent > highest_[size_t(b)]) highest_[size_t(b)] = d.serialSent;
    Block& block = blocks_[size_t(b)];
    // With a block of 21 to 30 and next at 23, a logged 25 moves next to 26, so 23 and 24 are no
    // longer offered; a logged 30 makes next 31, which empties the block.
    if (d.serialSent >= block.next && d.serialSent <= block.last) block.next = d.serialSent + 1;
  }
}

int16_t SerialNumbers::Read(const LogbookContext& book) {
  // The blocks come first, since Take moves them past the numbers the log text shows.
  if (book.records.Server()) ReadBlocks(book);
  std::vector<std::string> lines;
  const int16_t status = ReadLogText(book, lines);
  if (status == status::kOk) Take(lines);
  return status;
}

int16_t SerialNumbers::Offer(const LogbookContext& book, char band, int32_t& serial) {
  serial = 0;
  const int b = BandIndex(band);
  // An unknown band is no error: the status is kOk and serial stays 0.
  if (b < 0) return status::kOk;
  ContestServer* server = book.records.Server();
  if (!server) {
    serial = highest_[size_t(b)] + 1;
    return status::kOk;
  }
  Block& block = blocks_[size_t(b)];
  if (block.next > block.last) {
    int32_t first = 0;
    const int16_t status = server->ReserveSerials(book.contestName, band, kSerialBlock,
                                                  highest_[size_t(b)] + 1, first);
    if (status != status::kOk) return status;
    // A first of 41 gives the block 41 to 50.
    block = {first, first + kSerialBlock - 1};
    WriteBlocks(book);
  }
  serial = block.next;
  return status::kOk;
}

void SerialNumbers::Used(const LogbookContext& book, char band, int32_t serial) {
  const int b = BandIndex(band);
  if (b < 0) return;
  if (serial > highest_[size_t(b)]) highest_[size_t(b)] = serial;
  Block& block = blocks_[size_t(b)];
  if (serial >= block.next && serial <= block.last) {
    block.next = serial + 1;
    WriteBlocks(book);
  }
}

void SerialNumbers::ReadBlocks(const LogbookContext& book) {
  std::ifstream in(book.ContestPath(".SNR"));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    char band = 0;
    Block block;
    // A line without all three values is skipped and leaves its band's block as it was.
    if (!(words >> band >> block.next >> block.last)) continue;
    if (const int b = BandIndex(band); b >= 0) blocks_[size_t(b)] = block;
  }
}

void SerialNumbers::WriteBlocks(const LogbookContext& book) const {
  // Written whole beside the old file and put in its place: a run that
  // ends meanwhile leaves one or the other.
  const std::filesystem::path path = book.ContestPath(".SNR");
  const std::filesystem::path fresh = book.ContestPath(".SNR.new");
  {
    std::ofstream out(fresh, std::ios::trunc);
    for (int b = 0; b < kBandCount; ++b)
      if (blocks_[size_t(b)].last >= 0)
        out << kBands[b].code << ' ' << blocks_[size_t(b)].next << ' ' << blocks_[size_t(b)].last
            << "\r\n";
    // A failed write returns before the rename, so the old file stays.
    if (!out.flush()) return;
  }
  std::error_code ec;
  std::filesystem::rename(fresh, path, ec);
}

}  // namespace kelvor
