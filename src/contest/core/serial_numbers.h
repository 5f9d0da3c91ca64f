// The serial numbers a workstation sends, one run of them per band from
// 001. A number once logged is never given again: the log text keeps the
// line of every contact ever logged (a deleted one's ADD line stays with
// its DEL line after it, a correction carries its number over), so the
// highest number it shows on a band is where that band goes on.
//
// On a server the workstations of a band share its numbers, and the
// server decides who sends which: a workstation takes a block of
// kSerialBlock numbers at a time, none of which any other is given, and
// keeps it in its own directory (NAME.SNR: a line "BAND NEXT LAST" per
// band), so that it goes on from the block while the server is away. A
// number of the block the log text shows logged is used, even where the
// run ended before NAME.SNR said so.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "contest/core/bands.h"
#include "contest/core/logbook_context.h"

namespace kelvor {

constexpr int32_t kSerialBlock = 10;

class SerialNumbers {
 public:
  // The numbers of the log text's lines, ADD and DEL alike.
  void Take(const std::vector<std::string>& lines);
  // The workstation's blocks, then the contest's log text: 0, or the
  // server's status.
  [[nodiscard]] int16_t Read(const LogbookContext& book);
  // The number to send next on the band: 0, or the server's status when a
  // new block is needed and cannot be had (`serial` is then 0).
  [[nodiscard]] int16_t Offer(const LogbookContext& book, char band, int32_t& serial);
  // A contact logged with the number.
  void Used(const LogbookContext& book, char band, int32_t serial);

 private:
  struct Block {
    int32_t next = 0, last = -1;  // empty while next > last
  };
  void ReadBlocks(const LogbookContext& book);
  void WriteBlocks(const LogbookContext& book) const;
  std::array<int32_t, kBandCount> highest_{};
  std::array<Block, kBandCount> blocks_{};
};

}  // namespace kelvor
