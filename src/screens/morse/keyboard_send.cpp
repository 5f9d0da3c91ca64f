// F9: the keyboard as a Morse keyboard, typing running ahead of the sending.
#include "base/platform/keys.h"
#include "contest/core/program.h"
#include "screens/morse/key_line.h"
#include "screens/morse/morse.h"
#include "screens/morse/morse_character.h"
#include "screens/morse/morse_timing.h"
#include "screens/ui/colour.h"
#include "screens/ui/screen_io.h"
#include "screens/ui/wait_key.h"

namespace kelvor {

namespace {
const char* const kPrompt =
    "Push <ESC> to abort XMIT, <F1> to toggle sound, <F2> to send continuos tone.";
const std::string kAccepted = " ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,?/-!@#$=";
constexpr double kCarrierToneLimit = 5460 / 18.2;  // 5460 timer ticks: 5 minutes

class KeyboardSender {
 public:
  explicit KeyboardSender(Program& p)
      : p_(p),
        line_(p),
        counts_(CountsFor(line_.Rate(), TimingFor(p.config.cwSpeed))),
        span_(p) {}

  void Run() {
    UseColour(p_, Colour::kPrompt);
    Blank(p_, 24, 1, 80);
    Blank(p_, 25, 1, 80);
    WriteAt(p_, 24, 1, kPrompt);
    Blank(p_, 25, 1, 80);
    ShowCursorAt(1);
    const std::string problem = p_.dev.keyer->Problem();
    PunctualSpell punctual(p_);
    bool idle = true;
    for (;;) {
      if (send_ > typed_) {  // nothing waiting
        span_.End();  // never held while waiting for typing
        if (Poll()) break;
        if (send_ > typed_) {
          p_.Present();
          p_.dev.keyboard->Wait(1.0);
        }
        idle = true;
        continue;
      }
      if (idle) line_.Resume();
      idle = false;
      SetCursor(p_, 25, send_);
      p_.Present();  // the operator sees which character goes out now
      unsigned char c = static_cast<unsigned char>(text_[taken_]);
      ++taken_;
      ++send_;
      // A gap is not polled: the keyboard is looked at after elements only.
      // The CPU is kept awake from a character's first key-down to its last
      // element's end, and on through the gap only when the next character
      // is typed already (it cannot be taken back: only one behind another
      // can), so typing ahead is one span and the sender waiting for
      // typing holds nothing. Turning it off and on between characters
      // typed ahead would gain nothing (nobody waits) and cost two writes
      // of the CPU's setting and two changes of the thread's CPUs a character.
      const SpanEnd end = send_ <= typed_ ? SpanEnd::kHeldOn : SpanEnd::kAfterCharacter;
      bool stay = SendCharacter(p_, line_, span_, end, counts_, c, [this] { return !Poll(); });
      if (!stay) break;
    }
    Blank(p_, 24, 1, 80);
    Blank(p_, 25, 1, 80);
    ShowNewKeyingProblem(p_, problem);
  }

 private:
  void ShowCursorAt(int col) {
    SetCursor(p_, 25, col);
    ShowCursor(p_, true);
  }

  // Takes every key waiting, also those dropped at the type-ahead limit,
  // so that an Esc typed behind any number of them is seen at once. True
  // when Esc was read.
  bool Poll() {
    bool changed = false;
    bool esc = false;
    while (std::optional<Key> k = p_.dev.keyboard->Read()) {
      if (k->extended) {
        if (k->code == scan::F1) p_.switches.sidetoneOn = !p_.switches.sidetoneOn;
        if (k->code == scan::F1 + 1) Carrier();
        continue;
      }
      if (typed_ == 80 && send_ == 1) {  // 80 waiting: the key is dropped
        esc = k->code == kEsc;
        if (esc) break;
        continue;
      }
      uint8_t c = k->code;
      if (c >= 'a' && c <= 'z') c = uint8_t(c - 32);
      if (c == 127) c = kBackspace;  // what most terminals send for it
      if (c == kEsc) {
        esc = true;
        break;
      }
      if (c == kBackspace) {
        // Only a character still waiting behind another may be taken back.
        if (send_ < typed_) {
          text_.pop_back();
          ShowCursor(p_, false);
          WriteAt(p_, 25, typed_, " ");
          --typed_;
          changed = true;
        }
      } else if (c >= 32 && kAccepted.find(char(c)) != std::string::npos) {
        ShowCursor(p_, false);
        text_ += char(c);
        if (typed_ < 80) {
          ++typed_;
          WriteAt(p_, 25, typed_, std::string(1, char(c)));
        } else {
          WriteAt(p_, 25, 1, text_.substr(text_.size() - 80));
          --send_;
        }
        changed = true;
      } else {
        continue;
      }
      ShowCursorAt(send_);
    }
    if (changed) p_.Present();
    return esc;
  }

  // F2: the carrier until any key, then the character goes on.
  void Carrier() {
    span_.End();  // a steady carrier has no edges to time; its wait may be long
    Blank(p_, 24, 1, 80);
    WriteAt(p_, 24, 1, "Push any key to stop continuos tone.");
    p_.dev.keyer->Set(true);
    bool tone = p_.switches.sidetoneOn;
    if (tone) p_.dev.speaker->Start(kSidetoneHz, kCarrierToneLimit);
    WaitKey(p_);
    p_.dev.keyer->Set(false);
    if (tone) p_.dev.speaker->Stop();
    Blank(p_, 24, 1, 80);
    WriteAt(p_, 24, 1, kPrompt);
    SetCursor(p_, 25, send_);
    // An element keyed right after the carrier would merge with it: leave
    // the gap between elements first.
    line_.Restart(p_.dev.clock->Seconds());
    KeyLine(p_, line_, counts_.dit, kKeyUp);
  }

  Program& p_;
  KeyTimeline line_;
  MorseCounts counts_;
  KeyingSpan span_;
  std::string text_;   // everything typed in this run
  size_t taken_ = 0;   // characters of text_ taken for sending
  int typed_ = 0;      // T: column of the last typed character
  int send_ = 1;       // S: column of the next character to take
};
}  // namespace

void KeyboardSend(Program& p) { KeyboardSender(p).Run(); }

}  // namespace kelvor
