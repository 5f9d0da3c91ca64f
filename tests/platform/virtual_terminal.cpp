#include "platform/virtual_terminal.h"

#include <algorithm>
#include <cstdlib>

#include "base/platform/real/cp437.h"

namespace kelvor::test {
namespace {

std::vector<int> Numbers(std::string_view p) {
  std::vector<int> out;
  int v = -1;
  for (char c : p) {
    if (c >= '0' && c <= '9') {
      v = (v < 0 ? 0 : v) * 10 + (c - '0');
    } else if (c == ';') {
      out.push_back(v);
      v = -1;
    }
  }
  out.push_back(v);
  return out;
}

int Arg(const std::vector<int>& n, size_t i, int def) {
  return i < n.size() && n[i] > 0 ? n[i] : def;
}

}  // namespace

VirtualTerminal::VirtualTerminal(int rows, int cols)
    : rows_(rows), cols_(cols), cells_(size_t(rows * cols)) {}

std::string VirtualTerminal::RowText(int row) const {
  std::string s;
  for (int c = 1; c <= cols_; ++c) AppendUtf8(At(row, c).ch, s);
  return s;
}

void VirtualTerminal::Erase(int row, int from, int to) {
  VtCell blank;
  blank.bg = pen_.bg;  // erased cells take the current background
  for (int c = std::max(from, 1); c <= std::min(to, cols_); ++c)
    cells_[size_t((row - 1) * cols_ + c - 1)] = blank;
}

void VirtualTerminal::Put(char32_t ch) {
  VtCell cell = pen_;
  cell.ch = ch;
  cells_[size_t((cursorRow - 1) * cols_ + cursorCol - 1)] = cell;
  if (cursorCol < cols_) {
    ++cursorCol;
  } else if (autowrap && cursorRow < rows_) {
    // Good enough for these tests: the renderer turns wrapping off.
    cursorCol = 1;
    ++cursorRow;
  }
}

void VirtualTerminal::Sgr(std::string_view params) {
  std::vector<int> n = Numbers(params);
  for (int v : n) {
    if (v <= 0) pen_ = VtCell{};
    else if (v == 1) pen_.bold = true;
    else if (v == 22) pen_.bold = false;
    else if (v == 7) pen_.reverse = true;
    else if (v == 27) pen_.reverse = false;
    else if (v >= 30 && v <= 37) pen_.fg = v - 30;
    else if (v == 39) pen_.fg = -1;
    else if (v >= 40 && v <= 47) pen_.bg = v - 40;
    else if (v == 49) pen_.bg = -1;
    else if (v >= 90 && v <= 97) pen_.fg = v - 90 + 8;
    else if (v >= 100 && v <= 107) pen_.bg = v - 100 + 8;
    else unknown.push_back("SGR " + std::to_string(v));
  }
}

void VirtualTerminal::Csi(std::string_view params, std::string_view inter, char final) {
  std::string whole = std::string(params) + std::string(inter) + final;
  char lead = params.empty() ? 0 : params[0];
  if (lead >= '0' && lead <= ';') lead = 0;  // no private marker
  std::vector<int> n = Numbers(lead ? params.substr(1) : params);
  if (lead == '?') {
    if (final == 'h' || final == 'l') {
      bool on = final == 'h';
      for (int m : n) {
        if (m == 1049) altScreen = on;
        else if (m == 25) cursorVisible = on;
        else if (m == 7) autowrap = on;
        else unknown.push_back(whole);
      }
      modes.push_back(whole);
    } else if (final == 'c') {
      consoleCursor = Arg(n, 0, 0);
      modes.push_back(whole);
    } else if (final == 'u') {
      ++kittyQueries;
    } else {
      unknown.push_back(whole);
    }
    return;
  }
  if (lead == '>' && final == 'u') {
    kittyStack.push_back(Arg(n, 0, 0));
    modes.push_back(whole);
    return;
  }
  if (lead == '<' && final == 'u') {
    int count = Arg(n, 0, 1);
    while (count-- > 0 && !kittyStack.empty()) kittyStack.pop_back();
    modes.push_back(whole);
    return;
  }
  if (lead) {
    unknown.push_back(whole);
    return;
  }
  if (inter == " " && final == 'q') {
    cursorShape = Arg(n, 0, 0);
    if (n.empty() || n[0] < 0) cursorShape = 0;
    return;
  }
  if (!inter.empty()) {
    unknown.push_back(whole);
    return;
  }
  switch (final) {
    case 'H':
    case 'f':
      cursorRow = std::clamp(Arg(n, 0, 1), 1, rows_);
      cursorCol = std::clamp(Arg(n, 1, 1), 1, cols_);
      break;
    case 'A': cursorRow = std::max(1, cursorRow - Arg(n, 0, 1)); break;
    case 'B': cursorRow = std::min(rows_, cursorRow + Arg(n, 0, 1)); break;
    case 'C': cursorCol = std::min(cols_, cursorCol + Arg(n, 0, 1)); break;
    case 'D': cursorCol = std::max(1, cursorCol - Arg(n, 0, 1)); break;
    case 'G': cursorCol = std::clamp(Arg(n, 0, 1), 1, cols_); break;
    case 'X': Erase(cursorRow, cursorCol, cursorCol + Arg(n, 0, 1) - 1); break;
    case 'K': Erase(cursorRow, Arg(n, 0, 0) == 0 ? cursorCol : 1, cols_); break;
    case 'J':
      if (Arg(n, 0, 0) == 2)
        for (int r = 1; r <= rows_; ++r) Erase(r, 1, cols_);
      else
        unknown.push_back(whole);
      break;
    case 'm': Sgr(params); break;
    case 'c': ++attributeQueries; break;
    default: unknown.push_back(whole);
  }
}

void VirtualTerminal::Feed(std::string_view bytes) {
  for (char ch : bytes) {
    auto b = uint8_t(ch);
    if (b == 0x18) {  // CAN ends any sequence
      seq_.clear();
      utf8_.clear();
      continue;
    }
    if (!seq_.empty()) {
      seq_ += ch;
      if (seq_.size() == 2) {
        if (ch != '[') {
          unknown.push_back("ESC " + std::string(1, ch));
          seq_.clear();
        }
        continue;
      }
      if (b >= 0x40 && b <= 0x7E) {
        std::string_view body = std::string_view(seq_).substr(2, seq_.size() - 3);
        size_t p = 0;
        while (p < body.size() && uint8_t(body[p]) >= 0x30 && uint8_t(body[p]) <= 0x3F) ++p;
        Csi(body.substr(0, p), body.substr(p), ch);
        seq_.clear();
      }
      continue;
    }
    if (!utf8_.empty() || b >= 0x80) {
      utf8_ += ch;
      auto lead = uint8_t(utf8_[0]);
      size_t len = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
      if (utf8_.size() < len) continue;
      char32_t c = lead & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
      for (size_t i = 1; i < len; ++i) c = (c << 6) | (uint8_t(utf8_[i]) & 0x3F);
      utf8_.clear();
      Put(c);
      continue;
    }
    switch (b) {
      case 0x1B: seq_ = "\x1b"; break;
      case '\r': cursorCol = 1; break;
      case '\n': cursorRow = std::min(rows_, cursorRow + 1); break;
      case '\b': cursorCol = std::max(1, cursorCol - 1); break;
      case '\a': break;
      default:
        if (b >= 0x20 && b < 0x7F) Put(b);
        else unknown.push_back("C0 " + std::to_string(b));
    }
  }
}

}  // namespace kelvor::test
