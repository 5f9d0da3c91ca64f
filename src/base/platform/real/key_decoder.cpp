#include "base/platform/real/key_decoder.h"

#include <vector>

#include "base/platform/real/cp437.h"

namespace kelvor {
namespace {

constexpr char kEscByte = 0x1B;
constexpr int kCapsLockBit = 64;  // in the kitty modifier field

// The parameters of a CSI sequence: fields split by ';', each split into
// sub-fields by ':'. A missing number is -1.
struct Params {
  std::vector<std::vector<int>> fields;

  explicit Params(std::string_view text) {
    fields.emplace_back();
    int value = -1;
    for (char ch : text) {
      if (ch >= '0' && ch <= '9') {
        value = (value < 0 ? 0 : value) * 10 + (ch - '0');
        if (value > 0x10FFFF) value = 0x10FFFF;  // nonsense stays bounded
      } else if (ch == ':' || ch == ';') {
        fields.back().push_back(value);
        value = -1;
        if (ch == ';') fields.emplace_back();
      }
    }
    fields.back().push_back(value);
  }
  // Field f, sub-field s, or def when missing.
  int Get(size_t f, size_t s = 0, int def = -1) const {
    if (f >= fields.size() || s >= fields[f].size() || fields[f][s] < 0) return def;
    return fields[f][s];
  }
};

// Function key numbers of the CSI n ~ forms: F1..F10 as 1..10, the F11..F20
// strings as 11..20; 0 for anything else.
int FunctionKeyOfTilde(int n) {
  switch (n) {
    case 11: return 1;
    case 12: return 2;
    case 13: return 3;
    case 14: return 4;
    case 15: return 5;
    case 17: return 6;
    case 18: return 7;
    case 19: return 8;
    case 20: return 9;
    case 21: return 10;
    case 23: return 11;
    case 24: return 12;
    case 25: return 13;
    case 26: return 14;
    case 28: return 15;
    case 29: return 16;
    case 31: return 17;
    case 32: return 18;
    case 33: return 19;
    case 34: return 20;
    default: return 0;
  }
}

// Editing keys of the CSI n ~ forms (1 and 7 are Home, 4 and 8 End: xterm
// and rxvt differ).
std::optional<uint8_t> EditingKeyOfTilde(int n) {
  switch (n) {
    case 1: case 7: return scan::Home;
    case 2: return scan::Ins;
    case 3: return scan::Del;
    case 4: case 8: return scan::End;
    case 5: return scan::PgUp;
    case 6: return scan::PgDn;
    default: return std::nullopt;
  }
}

std::optional<uint8_t> CursorKeyOfLetter(char final) {
  switch (final) {
    case 'A': return scan::Up;
    case 'B': return scan::Down;
    case 'C': return scan::Right;
    case 'D': return scan::Left;
    case 'H': return scan::Home;
    case 'F': return scan::End;
    default: return std::nullopt;
  }
}

// The kitty protocol's codes for keys that have no Unicode character.
namespace kitty {
constexpr int kCapsLock = 57358;
constexpr int kLastLockOrMedia = 57375;  // caps lock .. menu, F13..
constexpr int kF13 = 57376;
constexpr int kF35 = 57398;
constexpr int kKp0 = 57399;               // .. kKp9 = 57408
constexpr int kKpDecimal = 57409;
constexpr int kKpEnter = 57414;
constexpr int kKpSeparator = 57416;
constexpr int kKpLeft = 57417;
constexpr int kKpBegin = 57427;
constexpr int kLeftShift = 57441;
constexpr int kIsoLevel5Shift = 57454;  // the last modifier key
}  // namespace kitty

}  // namespace

void KeyDecoder::Emit(Key k) { events_.push_back(KeyEvent{KeyEvent::kKey, k, {}}); }

void KeyDecoder::EmitCodePoint(char32_t c) {
  if (auto b = UnicodeToCp437(c)) Emit(Key::Char(*b));
}

void KeyDecoder::SetShift(int bits) {
  ShiftState s{(bits & mod::kCtrl) != 0, (bits & mod::kAlt) != 0};
  if (s == shift_) return;
  shift_ = s;
  events_.push_back(KeyEvent{KeyEvent::kShift, {}, s});
}

std::optional<KeyEvent> KeyDecoder::Next() {
  if (events_.empty()) return std::nullopt;
  KeyEvent e = events_.front();
  events_.pop_front();
  return e;
}

void KeyDecoder::Feed(std::string_view bytes, double now) {
  if (bytes.empty()) return;
  pending_.append(bytes);
  std::string_view in = pending_;
  size_t at = 0;
  while (at < in.size()) {
    size_t used = DecodeOne(in.substr(at));
    if (used == 0) break;  // incomplete: wait for more
    at += used;
  }
  pending_.erase(0, at);
  pendingSince_ = now;
}

void KeyDecoder::Expire(double now) {
  if (pending_.empty() || now < pendingSince_ + kEscTimeout) return;
  std::string rest;
  rest.swap(pending_);
  std::string_view in = rest;
  // Leading ESCs that nothing completed are Esc keys; an ESC with one
  // character after it is Alt and that character; anything longer was a
  // sequence cut short and is dropped.
  while (!in.empty() && in[0] == kEscByte) {
    if (in.size() == 1 || in[1] == kEscByte) {
      Emit(Key::Char(kEsc));
      in.remove_prefix(1);
    } else if (in.size() == 2) {
      DecodePlain(in.substr(1));
      in = {};
    } else {
      in = {};
    }
  }
}

size_t KeyDecoder::DecodeOne(std::string_view in) {
  if (in[0] != kEscByte) return DecodePlain(in);
  if (in.size() < 2) return 0;
  char next = in[1];
  if (next == '[') return DecodeCsi(in, false);
  if (next == 'O') return DecodeSs3(in, false);
  if (next == kEscByte) {
    // ESC before a whole sequence is Alt with that key (rxvt, some xterm
    // settings); ESC ESC alone is Esc twice.
    if (in.size() < 3) return 0;
    if (in[2] == '[' || in[2] == 'O') {
      size_t used = in[2] == '[' ? DecodeCsi(in.substr(1), true) : DecodeSs3(in.substr(1), true);
      return used == 0 ? 0 : used + 1;
    }
    Emit(Key::Char(kEsc));
    return 1;
  }
  // Alt and a character: Alt means nothing with a character here, so the
  // character alone is delivered.
  size_t used = DecodePlain(in.substr(1));
  return used == 0 ? 0 : used + 1;
}

size_t KeyDecoder::DecodePlain(std::string_view in) {
  auto b = uint8_t(in[0]);
  bool cr = false;
  if (b < 0x80) {
    switch (b) {
      case 0x00:
        break;  // Ctrl+Space: nothing of the program's
      case 0x0D:
        Emit(Key::Char(kEnter));
        cr = true;
        break;
      case 0x0A:
        if (!lastWasCr_) Emit(Key::Char(kEnter));  // CR LF is one Enter
        break;
      case 0x7F:
      case 0x08:
        Emit(Key::Char(kBackspace));
        break;
      default:
        Emit(Key::Char(b));
    }
    lastWasCr_ = cr;
    return 1;
  }
  lastWasCr_ = false;
  // UTF-8: typed letters outside ASCII become their code page 437 byte.
  size_t len = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xC2 && b <= 0xDF ? 2 : 0;
  if (len == 0) return 1;  // not a lead byte: dropped
  char32_t c = b & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
  for (size_t i = 1; i < len; ++i) {
    if (i >= in.size()) return 0;
    auto cont = uint8_t(in[i]);
    if ((cont & 0xC0) != 0x80) return i;  // broken: drop what came so far
    c = (c << 6) | (cont & 0x3F);
  }
  EmitCodePoint(c);
  return len;
}

size_t KeyDecoder::DecodeCsi(std::string_view in, bool altPrefix) {
  lastWasCr_ = false;
  size_t j = 2;
  if (j < in.size() && in[j] == '[') {
    // The Linux console's F1..F5: ESC [ [ A .. E.
    if (j + 1 >= in.size()) return 0;
    char f = in[j + 1];
    if (f >= 'A' && f <= 'E') FunctionKey(f - 'A' + 1, altPrefix ? mod::kAlt : 0, altPrefix);
    return j + 2;
  }
  size_t paramStart = j;
  while (j < in.size() && uint8_t(in[j]) >= 0x30 && uint8_t(in[j]) <= 0x3F) ++j;
  std::string_view params = in.substr(paramStart, j - paramStart);
  bool privateParams = !params.empty() && (params[0] < '0' || params[0] > ';');
  // rxvt ends its shifted keys with '$', which is otherwise an
  // intermediate byte.
  if (j < in.size() && in[j] == '$' && !privateParams) {
    Interpret(params, '$', altPrefix);
    return j + 1;
  }
  while (j < in.size() && uint8_t(in[j]) >= 0x20 && uint8_t(in[j]) <= 0x2F) ++j;
  if (j >= in.size()) return j > 64 ? j : 0;  // a runaway sequence is dropped
  auto final = uint8_t(in[j]);
  if (final < 0x40 || final > 0x7E) return j;  // malformed: drop up to here
  if (!privateParams && j == paramStart + params.size()) Interpret(params, char(final), altPrefix);
  // Private replies (the kitty flags, device attributes) and sequences with
  // intermediates are not keys.
  return j + 1;
}

size_t KeyDecoder::DecodeSs3(std::string_view in, bool altPrefix) {
  lastWasCr_ = false;
  size_t j = 2;
  while (j < in.size() && ((in[j] >= '0' && in[j] <= '9') || in[j] == ';')) ++j;
  if (j >= in.size()) return 0;
  Params p(in.substr(2, j - 2));
  // Older forms carry the modifier as the last number: ESC O 2 P, ESC O 1;2 P.
  int m = p.fields.size() > 1 ? p.Get(1) : p.Get(0);
  int bits = (m > 1 ? m - 1 : 0) | (altPrefix ? mod::kAlt : 0);
  char final = in[j];
  if (final >= 'P' && final <= 'S') {
    FunctionKey(final - 'P' + 1, bits, m > 1 || altPrefix);
  } else if (auto k = CursorKeyOfLetter(final)) {
    EditingKey(*k, bits, m > 1 || altPrefix);
  } else if (final == 'M') {
    Emit(Key::Char(kEnter));  // keypad Enter in application mode
  } else if (final >= 'j' && final <= 'y') {
    Emit(Key::Char(uint8_t("*+,-./0123456789"[final - 'j'])));
  }
  return j + 1;
}

void KeyDecoder::FunctionKey(int n, int bits, bool explicitMods) {
  if (!explicitMods && options_.heldModifiers) {
    int held = options_.heldModifiers();
    if (held > 0) bits |= held;
  }
  if (n > 10) {
    // The F11..F20 strings: Shift+F1..F10 where the terminal sends them so.
    if (n <= 12 && !options_.shiftedFKeysAsF11) return;  // F11, F12
    n -= 10;
    bits |= mod::kShift;
  }
  if (n < 1 || n > 10) return;
  uint8_t base = bits & mod::kAlt    ? scan::AltF1
                 : bits & mod::kCtrl ? scan::CtrlF1
                 : bits & mod::kShift ? scan::ShiftF1
                                      : scan::F1;
  Emit(Key::Ext(uint8_t(base + n - 1)));
}

void KeyDecoder::EditingKey(uint8_t k, int bits, bool explicitMods) {
  // Ctrl+End cuts the field; other modifiers leave the keys as they are.
  if (k == scan::End && !explicitMods && options_.heldModifiers) {
    int held = options_.heldModifiers();
    if (held > 0) bits |= held;
  }
  Emit(Key::Ext(k == scan::End && (bits & mod::kCtrl) ? scan::CtrlEnd : k));
}

void KeyDecoder::Interpret(std::string_view text, char final, bool altPrefix) {
  Params p(text);
  int m = p.Get(1, 0, 1);
  int event = p.Get(1, 1, 1);
  int bits = m > 1 ? (m - 1) & 0x3F : 0;  // caps and num lock left out
  bool capsLock = m > 1 && ((m - 1) & 64);
  bool explicitMods = p.Get(1) > 1;
  if (kitty_ && p.fields.size() > 1) SetShift(bits);
  if (event == 3) return;  // a key released: only its modifiers mattered
  if (altPrefix) {
    bits |= mod::kAlt;
    explicitMods = true;
  }

  int n = p.Get(0, 0, 1);
  switch (final) {
    case 'u': {
      int shiftedCode = p.Get(0, 1);
      std::string_view textField;
      if (p.fields.size() > 2) {
        size_t at = 0;
        for (int semis = 0; at < text.size() && semis < 2; ++at)
          if (text[at] == ';') ++semis;
        textField = text.substr(at);
      }
      KittyKey(n, shiftedCode, bits | (capsLock ? kCapsLockBit : 0), textField);
      return;
    }
    case '~':
    case '^':  // rxvt: Ctrl
    case '$':  // rxvt: Shift
    case '@':  // rxvt: Ctrl+Shift
      if (final == '^' || final == '@') bits |= mod::kCtrl;
      if (final == '$' || final == '@') bits |= mod::kShift;
      if (final != '~') explicitMods = true;
      if (int f = FunctionKeyOfTilde(n)) {
        FunctionKey(f, bits, explicitMods);
      } else if (auto k = EditingKeyOfTilde(n)) {
        EditingKey(*k, bits, explicitMods);
      }
      return;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      FunctionKey(final - 'P' + 1, bits, explicitMods);
      return;
    default:
      if (auto k = CursorKeyOfLetter(final)) EditingKey(*k, bits, explicitMods);
      // Everything else (Shift+Tab, focus reports, the cursor-key centre
      // 'E') has no meaning here.
      return;
  }
}

void KeyDecoder::KittyKey(int code, int shiftedCode, int bits, std::string_view text) {
  if (code >= kitty::kLeftShift && code <= kitty::kIsoLevel5Shift) return;  // Ctrl/Alt state done
  if (code >= kitty::kCapsLock && code <= kitty::kLastLockOrMedia) return;
  if (code >= kitty::kF13 && code <= kitty::kF35) return;
  if (code > kitty::kKpBegin) return;  // media keys

  if (code >= kitty::kKp0 && code <= kitty::kKpBegin) {
    if (code == kitty::kKpEnter) return Emit(Key::Char(kEnter));
    if (code >= kitty::kKpLeft) {
      // Keypad editing keys, in kitty's order from KP_LEFT on.
      static constexpr uint8_t kKeypadEdit[] = {scan::Left, scan::Right, scan::Up,  scan::Down,
                                                scan::PgUp, scan::PgDn,  scan::Home, scan::End,
                                                scan::Ins,  scan::Del};
      size_t i = size_t(code - kitty::kKpLeft);
      if (i < sizeof kKeypadEdit) {
        EditingKey(kKeypadEdit[i], bits, true);
      }
      return;
    }
    if (code <= kitty::kKp0 + 9) return Emit(Key::Char(uint8_t('0' + code - kitty::kKp0)));
    if (code <= kitty::kKpSeparator) {
      // KP_DECIMAL .. KP_SEPARATOR
      static constexpr char kKeypadChars[] = "./*-+\r=,";
      return Emit(Key::Char(uint8_t(kKeypadChars[code - kitty::kKpDecimal])));
    }
    return;
  }

  switch (code) {
    case 13: return Emit(Key::Char(kEnter));
    case 9: return Emit(Key::Char(9));
    case 8:
    case 127: return Emit(Key::Char(kBackspace));
    case 27: return Emit(Key::Char(kEsc));
    default: break;
  }
  if (!text.empty()) {
    // The text the key types, as code points separated by ':'.
    Params t(text);
    for (int c : t.fields[0])
      if (c > 0) EmitCodePoint(char32_t(c));
    return;
  }
  if ((bits & mod::kCtrl) && ((code >= 'a' && code <= 'z') || (code >= '@' && code <= '_'))) {
    return Emit(Key::Char(uint8_t(code & 0x1F)));  // as the legacy control characters
  }
  int c = code;
  if ((bits & mod::kShift) && shiftedCode > 0) c = shiftedCode;
  else if (((bits & mod::kShift) != 0) != ((bits & kCapsLockBit) != 0) && c >= 'a' && c <= 'z') c -= 32;
  if (c >= 32) EmitCodePoint(char32_t(c));
}

}  // namespace kelvor
