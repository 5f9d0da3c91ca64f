// The 80 x 25 cell buffer every screen of the program writes into.
// Characters are code page 437 bytes; attributes are PC attribute bytes
// (low nibble foreground, high nibble background). The display renders
// this buffer; nothing else talks to the terminal.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace kelvor {

constexpr int kRows = 25;
constexpr int kCols = 80;

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

struct CursorState {
  int row = 1;  // 1-based
  int col = 1;
  bool visible = false;
  bool block = false;  // false: underline (overwrite), true: block (insert)
  bool operator==(const CursorState&) const = default;
};

class TextScreen {
 public:
  TextScreen() { Clear(0x07); }

  // Rows and columns count from 1; writes outside the screen are dropped.
  void Put(int row, int col, uint8_t ch, uint8_t attr);
  Cell At(int row, int col) const;
  void Clear(uint8_t attr);

  // Writes text from (row, col) on without wrapping; returns the column
  // after the last character written.
  int Write(int row, int col, const std::string& text, uint8_t attr);

  // The characters of one row, columns from..to inclusive.
  std::string RowText(int row, int from = 1, int to = kCols) const;

  CursorState cursor;

 private:
  std::array<std::array<Cell, kCols>, kRows> cells_;
};

}  // namespace kelvor
