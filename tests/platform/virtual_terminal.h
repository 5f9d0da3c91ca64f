// A small model of an xterm-like terminal for the tests: it interprets the
// bytes the renderer and the session send (cursor moves, erases, SGR
// colours, modes, the kitty keyboard stack) so tests can compare what a
// terminal would show with the cell buffer.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace kelvor::test {

struct VtCell {
  char32_t ch = U' ';
  int fg = -1, bg = -1;  // ANSI colour 0..15, -1 the terminal's default
  bool bold = false, reverse = false;
  bool operator==(const VtCell&) const = default;
};

class VirtualTerminal {
 public:
  explicit VirtualTerminal(int rows = 25, int cols = 80);
  void Feed(std::string_view bytes);

  const VtCell& At(int row, int col) const { return cells_[size_t((row - 1) * cols_ + col - 1)]; }
  std::string RowText(int row) const;  // UTF-8

  int rows() const { return rows_; }
  int cursorRow = 1, cursorCol = 1;
  bool cursorVisible = true;
  int cursorShape = 0;         // DECSCUSR number
  int consoleCursor = 0;       // CSI ? n c
  bool altScreen = false, autowrap = true;
  std::vector<int> kittyStack;  // pushed flags
  int kittyQueries = 0, attributeQueries = 0;
  std::vector<std::string> unknown;  // sequences the model does not know
  // Every mode change in order, e.g. "?1049h", ">31u", "<u".
  std::vector<std::string> modes;

 private:
  void Csi(std::string_view params, std::string_view inter, char final);
  void Sgr(std::string_view params);
  void Put(char32_t c);
  void Erase(int row, int from, int to);

  int rows_, cols_;
  std::vector<VtCell> cells_;
  VtCell pen_;
  std::string seq_;  // an escape sequence in progress
  std::string utf8_;
};

}  // namespace kelvor::test
