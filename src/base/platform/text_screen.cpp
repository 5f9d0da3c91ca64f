/*
 * Keeps the bounds check in Put and At, which Write and RowText go through, so text running off
 * the screen needs no check of its own.
 */
#include "base/platform/text_screen.h"

namespace kelvor {

void TextScreen::Put(int row, int col, uint8_t ch, uint8_t attr) {
  if (row < 1 || row > kRows || col < 1 || col > kCols) return;
  cells_[row - 1][col - 1] = Cell{ch, attr};
}

Cell TextScreen::At(int row, int col) const {
  if (row < 1 || row > kRows || col < 1 || col > kCols) return Cell{};
  return cells_[row - 1][col - 1];
}

void TextScreen::Clear(uint8_t attr) {
  for (auto& r : cells_)
    for (auto& c : r) c = Cell{' ', attr};
}

// Dropped characters count too: "abc" at column 79 shows two and returns 82.
int TextScreen::Write(int row, int col, const std::string& text, uint8_t attr) {
  for (unsigned char ch : text) {
    Put(row, col, ch, attr);
    ++col;
  }
  return col;
}

std::string TextScreen::RowText(int row, int from, int to) const {
  std::string s;
  for (int c = from; c <= to; ++c) s += char(At(row, c).ch);
  return s;
}

}  // namespace kelvor
