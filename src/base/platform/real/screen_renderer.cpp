#include "base/platform/real/screen_renderer.h"

#include <algorithm>
#include <string_view>

#include "base/platform/real/cp437.h"

namespace kelvor {
namespace {

// PC colour number -> ANSI colour number: the PC counts blue, green, red
// (1 is blue), ANSI counts red, green, blue (1 is red).
constexpr int kAnsiOfPc[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// Characters that show nothing but their background.
bool IsBlank(uint8_t ch) { return ch == ' ' || ch == 0 || ch == 255; }

int Digits(int n) { return n >= 100 ? 3 : n >= 10 ? 2 : 1; }

void AppendNumber(int n, std::string& out) { out += std::to_string(n); }

// CSI n <final>, the count left out when it is 1.
void AppendCsiCount(int n, char final, std::string& out) {
  out += "\x1b[";
  if (n != 1) AppendNumber(n, out);
  out += final;
}

int CsiCountLength(int n) { return 3 + (n != 1 ? Digits(n) : 0); }

// Cursor position, with the parameters that default to 1 left out.
void AppendCup(int row, int col, std::string& out) {
  out += "\x1b[";
  if (row != 1 || col != 1) AppendNumber(row, out);
  if (col != 1) {
    out += ';';
    AppendNumber(col, out);
  }
  out += 'H';
}

}  // namespace

ScreenRenderer::Look ScreenRenderer::LookOf(uint8_t attr) const {
  int fg = attr & 0x0F, bg = attr >> 4;
  if (!style_.colour) {
    // Monochrome: a bright foreground is bold, a lit background reverse.
    return Look{(fg & 8) ? 1 : 0, (bg & 7) ? 1 : 0};
  }
  Look look{kAnsiOfPc[fg], kAnsiOfPc[bg]};
  if (!style_.brightBackground) look.bg &= 7;
  return look;
}

bool ScreenRenderer::SameLook(Cell a, Cell b) const {
  if (a == b) return true;
  if (IsBlank(a.ch) && IsBlank(b.ch)) return LookOf(a.attr).bg == LookOf(b.attr).bg;
  return false;
}

void ScreenRenderer::Clear(std::string& out) {
  out += "\x1b[0m\x1b[2J";
  penKnown_ = false;
  shape_ = visible_ = -1;
  row_ = col_ = 0;
}

void ScreenRenderer::SetPen(uint8_t attr, bool blankOnly, std::string& out) {
  Look want = LookOf(attr);
  if (penKnown_ && (blankOnly ? pen_.bg == want.bg : pen_ == want)) return;
  bool fg = !penKnown_ || (!blankOnly && pen_.fg != want.fg);
  bool bg = !penKnown_ || pen_.bg != want.bg;

  std::string params;
  auto add = [&params](int n) {
    if (!params.empty()) params += ';';
    params += std::to_string(n);
  };
  if (!style_.colour) {
    if (fg) add(want.fg ? 1 : 22);
    if (bg) add(want.bg ? 7 : 27);
  } else if (style_.linuxConsole) {
    // The console takes 90..97 as bold plus 30..37 and keeps the bold
    // afterwards, so intensity is set on its own.
    if (fg) {
      bool bright = want.fg >= 8;
      if (!penKnown_ || (pen_.fg >= 8) != bright) add(bright ? 1 : 22);
      if (!penKnown_ || (pen_.fg & 7) != (want.fg & 7)) add(30 + (want.fg & 7));
    }
    if (bg) add(40 + (want.bg & 7));
  } else {
    if (fg) add(want.fg < 8 ? 30 + want.fg : 90 + want.fg - 8);
    if (bg) add(want.bg < 8 ? 40 + want.bg : 100 + want.bg - 8);
  }
  out += "\x1b[";
  out += params;
  out += 'm';

  if (!penKnown_ || !blankOnly) pen_.fg = want.fg;
  pen_.bg = want.bg;
  penKnown_ = true;
}

void ScreenRenderer::MoveTo(int row, int col, const TextScreen& screen, std::string& out) {
  if (row_ == row && col_ == col) return;
  std::string best;
  AppendCup(row, col, best);
  if (row_ == 0 || col_ == 0) {
    out += best;
    row_ = row;
    col_ = col;
    return;
  }

  // Vertical part: line feeds are one byte each (output processing is off,
  // so they do not return the carriage).
  std::string vertical;
  int dr = row - row_;
  if (dr > 0 && dr <= 3) {
    vertical.assign(size_t(dr), '\n');
  } else if (dr > 0) {
    AppendCsiCount(dr, 'B', vertical);
  } else if (dr < 0) {
    AppendCsiCount(-dr, 'A', vertical);
  }

  // Horizontal part: several ways, the shortest wins.
  std::string horizontal;
  int dc = col - col_;
  if (dc > 0) {
    AppendCsiCount(dc, 'C', horizontal);
    // Rewriting a few unchanged cells can be shorter than a move.
    if (dr == 0 && dc <= 3) {
      std::string cells;
      bool ok = true;
      for (int c = col_; c < col && ok; ++c) {
        Cell cell = shown_[row - 1][c - 1];
        Look look = LookOf(cell.attr);
        ok = penKnown_ && (IsBlank(cell.ch) ? look.bg == pen_.bg : look == pen_) &&
             SameLook(cell, screen.At(row, c));
        AppendCp437AsUtf8(cell.ch, cells);
      }
      if (ok && cells.size() < horizontal.size()) horizontal = cells;
    }
  } else if (dc < 0) {
    if (dc == -1) {
      horizontal = "\b";
    } else {
      AppendCsiCount(-dc, 'D', horizontal);
    }
  }
  if (dc != 0) {
    std::string fromStart = "\r";
    if (col > 1) AppendCsiCount(col - 1, 'C', fromStart);
    if (fromStart.size() < horizontal.size()) horizontal = fromStart;
    std::string absolute = "\x1b[" + std::to_string(col) + "G";
    if (absolute.size() < horizontal.size()) horizontal = absolute;
  }
  if (vertical.size() + horizontal.size() < best.size()) best = horizontal + vertical;
  out += best;
  row_ = row;
  col_ = col;
}

int ScreenRenderer::BlankRun(const TextScreen& screen, int row, int col) const {
  Cell first = screen.At(row, col);
  int bg = LookOf(first.attr).bg;
  int c = col;
  while (c <= kCols) {
    Cell cell = screen.At(row, c);
    if (!IsBlank(cell.ch) || LookOf(cell.attr).bg != bg) break;
    ++c;
  }
  return c - col;
}

void ScreenRenderer::Render(const TextScreen& screen, std::string& out) {
  bool full = !valid_;
  if (full) Clear(out);

  for (int r = 1; r <= kRows; ++r) {
    int c = 1;
    while (c <= kCols) {
      Cell want = screen.At(r, c);
      Cell& shown = shown_[r - 1][c - 1];
      if (!full && SameLook(shown, want)) {
        ++c;
        continue;
      }
      bool blank = IsBlank(want.ch);
      // A long run of blanks is erased in one go (the terminal fills erased
      // cells with the current background); reverse video does not erase.
      if (blank && style_.eraseFillsBackground && (style_.colour || LookOf(want.attr).bg == 0)) {
        int n = BlankRun(screen, r, c);
        int cost = CsiCountLength(n) + (c + n <= kCols ? CsiCountLength(n) : 0);
        if (n > cost) {
          MoveTo(r, c, screen, out);
          SetPen(want.attr, true, out);
          AppendCsiCount(n, 'X', out);
          for (int i = 0; i < n; ++i) shown_[r - 1][c - 1 + i] = screen.At(r, c + i);
          c += n;
          continue;
        }
      }
      MoveTo(r, c, screen, out);
      SetPen(want.attr, blank, out);
      AppendCp437AsUtf8(want.ch, out);
      shown = want;
      if (++col_ > kCols) row_ = col_ = 0;  // where the cursor stands at the margin varies
      ++c;
    }
  }
  DrawCursor(screen, out);
  valid_ = true;
}

void ScreenRenderer::DrawCursor(const TextScreen& screen, std::string& out) {
  const CursorState& want = screen.cursor;
  if (want.visible) {
    MoveTo(std::clamp(want.row, 1, kRows), std::clamp(want.col, 1, kCols), screen, out);
    int shape = want.block ? 1 : 0;
    if (shape_ != shape) {
      if (style_.linuxConsole) {
        out += want.block ? "\x1b[?6c" : "\x1b[?2c";
      } else {
        out += want.block ? "\x1b[2 q" : "\x1b[4 q";
      }
      shape_ = shape;
    }
    if (visible_ != 1) out += "\x1b[?25h";
    visible_ = 1;
  } else {
    if (visible_ != 0) out += "\x1b[?25l";
    visible_ = 0;
  }
}

}  // namespace kelvor
