// Turns the bytes a terminal sends for keys into the program's key codes
// and, where the terminal reports them, Ctrl and Alt presses and releases.
// Knows xterm and what follows it (tmux, VTE, kitty in legacy mode), rxvt,
// the Linux console and the kitty keyboard protocol. Pure: bytes in,
// events out, with the time passed in for the lone-Esc timeout.
#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/platform/keys.h"

namespace kelvor {

struct KeyEvent {
  enum Kind { kKey, kShift } kind = kKey;
  Key key;            // kKey: the key
  ShiftState shift;   // kShift: the Ctrl and Alt state from now on
  bool operator==(const KeyEvent&) const = default;
};

// Modifier bits as xterm counts them (its parameter is 1 + these).
namespace mod {
constexpr int kShift = 1;
constexpr int kAlt = 2;
constexpr int kCtrl = 4;
}  // namespace mod

struct DecoderOptions {
  // Shift+F1..F10 arrive as the F11..F20 strings (Linux console, rxvt), so
  // CSI 23~ and CSI 24~ are Shift+F1 and Shift+F2 rather than F11 and F12.
  bool shiftedFKeysAsF11 = false;
  // The modifier bits held at this moment, where the terminal sends the
  // same bytes with and without them (the Linux console's Ctrl+Fn); -1
  // when they cannot be known. Asked when a function key or End arrives
  // without a modifier parameter.
  std::function<int()> heldModifiers;
};

class KeyDecoder {
 public:
  // How long an ESC may wait for the rest of a sequence before it is the
  // Esc key on its own.
  static constexpr double kEscTimeout = 0.05;

  explicit KeyDecoder(DecoderOptions options = {}) : options_(std::move(options)) {}

  // With the kitty protocol on, modifier fields and modifier-key events
  // set the Ctrl and Alt state.
  void SetKittyProtocol(bool on) { kitty_ = on; }

  // Bytes read from the terminal at `now` (seconds).
  void Feed(std::string_view bytes, double now);
  // Called when nothing more arrived: a sequence left incomplete for
  // kEscTimeout is taken as it stands (a lone ESC is Esc).
  void Expire(double now);
  // The time Expire is due, or a negative number when nothing waits.
  double Deadline() const { return pending_.empty() ? -1.0 : pendingSince_ + kEscTimeout; }

  // The decoded events in order.
  std::optional<KeyEvent> Next();
  bool HasEvents() const { return !events_.empty(); }

  // The Ctrl and Alt state after every event decoded so far.
  ShiftState shift() const { return shift_; }

 private:
  size_t DecodeOne(std::string_view in);
  size_t DecodePlain(std::string_view in);
  size_t DecodeCsi(std::string_view in, bool altPrefix);
  size_t DecodeSs3(std::string_view in, bool altPrefix);
  void Interpret(std::string_view params, char final, bool altPrefix);
  void FunctionKey(int n, int bits, bool explicitMods);
  void EditingKey(uint8_t scanCode, int bits, bool explicitMods);
  void KittyKey(int code, int shiftedCode, int bits, std::string_view text);
  void SetShift(int bits);
  void Emit(Key k);
  void EmitCodePoint(char32_t c);

  DecoderOptions options_;
  bool kitty_ = false;
  std::string pending_;
  double pendingSince_ = 0;
  bool lastWasCr_ = false;
  std::deque<KeyEvent> events_;
  ShiftState shift_;
};

}  // namespace kelvor
