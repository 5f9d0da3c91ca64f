#include "screens/morse/morse_table.h"

namespace kelvor {

namespace {
// Index = character code - 32. Each entry is padded to six characters, as
// the stored table always was; "_" is a dash.
constexpr std::string_view kTable[kMorseLast - kMorseFirst + 1] = {
    "      ",  // blank
    "._... ",  // !  AS
    "      ",  // "
    "_.__. ",  // #  KN
    "..._._",  // $  SK
    "      ",  // %
    "      ",  // &
    "      ",  // '
    "      ",  // (
    "      ",  // )
    "      ",  // *
    "      ",  // +
    "__..__",  // ,
    "_...._",  // -
    "._._._",  // .
    "_.._. ",  // /
    "_____ ",  // 0
    ".____ ",  // 1
    "..___ ",  // 2
    "...__ ",  // 3
    "...._ ",  // 4
    "..... ",  // 5
    "_.... ",  // 6
    "__... ",  // 7
    "___.. ",  // 8
    "____. ",  // 9
    "      ",  // :
    "      ",  // ;
    "      ",  // <
    "_..._ ",  // =  BT
    "      ",  // >
    "..__..",  // ?
    "._._. ",  // @  AR
    "._    ",  // A
    "_...  ",  // B
    "_._.  ",  // C
    "_..   ",  // D
    ".     ",  // E
    ".._.  ",  // F
    "__.   ",  // G
    "....  ",  // H
    "..    ",  // I
    ".___  ",  // J
    "_._   ",  // K
    "._..  ",  // L
    "__    ",  // M
    "_.    ",  // N
    "___   ",  // O
    ".__.  ",  // P
    "__._  ",  // Q
    "._.   ",  // R
    "...   ",  // S
    "_     ",  // T
    ".._   ",  // U
    "..._  ",  // V
    ".__   ",  // W
    "_.._  ",  // X
    "_.__  ",  // Y
    "__..  ",  // Z
};
}  // namespace

std::string_view MorsePattern(unsigned char c) {
  // A message file edited by hand can hold anything: outside the table a
  // character is a gap, never an index past the end.
  if (c < kMorseFirst || c > kMorseLast) return {};
  std::string_view pattern = kTable[c - kMorseFirst];
  size_t end = pattern.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : pattern.substr(0, end + 1);
}

}  // namespace kelvor
