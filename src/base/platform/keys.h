// Key codes as the program sees them: a character (1..255) or a PC
// extended key (scan code). Only the key decoder knows terminal bytes.
#pragma once
#include <cstdint>

namespace kelvor {

struct Key {
  bool extended = false;  // true: code is a PC extended scan code
  uint8_t code = 0;       // character code, or scan code when extended

  static constexpr Key Char(uint8_t c) { return Key{false, c}; }
  static constexpr Key Ext(uint8_t c) { return Key{true, c}; }
  bool operator==(const Key&) const = default;
};

// Extended scan codes of the PC keyboard used by the program.
namespace scan {
constexpr uint8_t F1 = 59;         // F1..F10 = 59..68
constexpr uint8_t ShiftF1 = 84;    // Shift+F1..F10 = 84..93
constexpr uint8_t CtrlF1 = 94;     // Ctrl+F1..F10 = 94..103
constexpr uint8_t AltF1 = 104;     // Alt+F1..F10 = 104..113
constexpr uint8_t Home = 71;
constexpr uint8_t Up = 72;
constexpr uint8_t PgUp = 73;
constexpr uint8_t Left = 75;
constexpr uint8_t Right = 77;
constexpr uint8_t End = 79;
constexpr uint8_t Down = 80;
constexpr uint8_t PgDn = 81;
constexpr uint8_t Ins = 82;
constexpr uint8_t Del = 83;
constexpr uint8_t CtrlEnd = 117;
}  // namespace scan

constexpr uint8_t kBackspace = 8;
constexpr uint8_t kEnter = 13;
constexpr uint8_t kEsc = 27;

// Function key n (1..10) with an optional modifier.
constexpr Key FKey(int n) { return Key::Ext(uint8_t(scan::F1 + n - 1)); }
constexpr Key ShiftFKey(int n) { return Key::Ext(uint8_t(scan::ShiftF1 + n - 1)); }
constexpr Key CtrlFKey(int n) { return Key::Ext(uint8_t(scan::CtrlF1 + n - 1)); }
constexpr Key AltFKey(int n) { return Key::Ext(uint8_t(scan::AltF1 + n - 1)); }

// The Ctrl and Alt state the function-key bar follows.
struct ShiftState {
  bool ctrl = false;
  bool alt = false;
  bool operator==(const ShiftState&) const = default;
};

}  // namespace kelvor
