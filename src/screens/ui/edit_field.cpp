// The field editor: one single-line field, PC editing keys, per-call
// character rules, and the wait loop that keeps the key bar and the clock
// alive while the operator thinks, and takes outside news (fields with the
// idle flag only).
#include "screens/ui/edit_field.h"

#include <cmath>

#include "contest/core/program.h"
#include "screens/ui/alert.h"
#include "screens/ui/key_bar.h"
#include "screens/ui/screen_io.h"

namespace kelvor {

namespace {

bool Accepts(int16_t flags, const std::string& list, uint8_t c) {
  const int16_t rules = field::kLetters | field::kInList | field::kNotInList;
  if (!(flags & rules)) return c >= 32;
  bool inList = list.find(char(c)) != std::string::npos;
  if ((flags & field::kLetters) && ((c >= 64 && c <= 90) || c == 32)) return true;
  if ((flags & field::kInList) && inList) return true;
  if ((flags & field::kNotInList) && !inList) return true;
  return false;
}

uint8_t Upper(uint8_t c) { return (c >= 'a' && c <= 'z') ? uint8_t(c - 32) : c; }

int32_t NearestSecond(double s) { return int32_t(std::lround(s)); }

class Editor {
 public:
  Editor(Program& p, int16_t row, int16_t col, int16_t width, int16_t flags,
         const std::string& list, const FieldWatch* watch)
      : p_(p), row_(row), col_(col), width_(width), flags_(flags), list_(list), watch_(watch) {}

  int16_t Run(const std::string& initial, std::string& result);

 private:
  void Redraw();
  void Rewrite(size_t from);  // the value from `from` on, then "_" to the end
  void PlaceCursor() { SetCursor(p_, row_, col_ + int(pos_)); }
  void SetShape(bool block) { p_.screen.cells.cursor.block = block; }
  // Returns an exit code, or -1 to go on.
  int Printable(uint8_t c);
  int Control(Key k);
  void WaitForInput();
  void TellWatch();

  Program& p_;
  int16_t row_, col_, width_, flags_;
  const std::string& list_;
  const FieldWatch* watch_;
  bool changed_ = false;  // since the watch was last told
  std::string value_;
  size_t pos_ = 0;
  bool firstKey_ = true;
  bool insert_ = false;
  bool accepted_ = false;
  bool touched_ = false;  // a key was pressed in this field
  ShiftState shift_;
  int32_t idleRef_ = 0;
};

void Editor::Redraw() {
  Rewrite(0);
  PlaceCursor();
  idleRef_ = NearestSecond(p_.dev.clock->Seconds());
}

void Editor::Rewrite(size_t from) {
  std::string s = value_.substr(from);
  s.append(size_t(width_) - value_.size(), '_');
  WriteAt(p_, row_, col_ + int(from), s);
  PlaceCursor();
}

int Editor::Printable(uint8_t c) {
  if (!accepted_) return -1;
  if ((flags_ & field::kRefuseWhenFull) && !firstKey_ &&
      (pos_ == size_t(width_) || (insert_ && value_.size() == size_t(width_)))) {
    Alert(p_, Beep::kError);
    return -1;
  }
  if (pos_ == size_t(width_)) return -1;
  if (pos_ == value_.size()) {
    value_ += char(c);
    WriteAt(p_, row_, col_ + int(pos_), std::string(1, char(c)));
  } else if (insert_) {
    value_ = value_.substr(0, pos_) + char(c) + value_.substr(pos_);
    if (value_.size() > size_t(width_)) value_.resize(size_t(width_));
    WriteAt(p_, row_, col_ + int(pos_), value_.substr(pos_));
  } else {
    value_[pos_] = char(c);
    WriteAt(p_, row_, col_ + int(pos_), std::string(1, char(c)));
  }
  ++pos_;
  PlaceCursor();
  if ((flags_ & field::kEndWhenFull) && value_.size() == size_t(width_)) return exitcode::kFull;
  if (firstKey_) {
    firstKey_ = false;
    value_ = std::string(1, char(c));
    pos_ = 1;
    Redraw();
  }
  return -1;
}

int Editor::Control(Key k) {
  firstKey_ = false;
  const bool nav = flags_ & field::kNavigation;
  const bool fkeys = flags_ & field::kFunctionKeys;
  if (!k.extended) {
    switch (k.code) {
      case kBackspace:
        if (pos_ == 0) return -1;
        --pos_;
        value_.erase(pos_, 1);
        Rewrite(pos_);
        return -1;
      case kEnter:
        if (width_ == 1 && value_.empty() && !accepted_) return -1;
        return exitcode::kEnter;
      case kEsc:
        return exitcode::kEsc;
      default:
        return -1;
    }
  }
  const uint8_t c = k.code;
  if (c >= scan::F1 && c <= scan::F1 + 9) return fkeys ? c - 48 : -1;
  if (c >= scan::ShiftF1 && c <= scan::AltF1 + 9) return fkeys ? c - 63 : -1;
  switch (c) {
    case scan::Del:
      if (pos_ == value_.size()) return -1;
      value_.erase(pos_, 1);
      Rewrite(pos_);
      return -1;
    case scan::Up:
      return nav ? exitcode::kUp : -1;
    case scan::Down:
      return nav ? exitcode::kDown : -1;
    case scan::Home:
      pos_ = 0;
      PlaceCursor();
      return -1;
    case scan::PgUp:
      return (nav && width_ == 0) ? exitcode::kPgUp : -1;
    case scan::PgDn:
      return (nav && width_ == 0) ? exitcode::kPgDn : -1;
    case scan::End:
      pos_ = value_.size();
      PlaceCursor();
      return -1;
    case scan::Right:
      if (nav && width_ == 0) return exitcode::kRight;
      if (pos_ < value_.size()) ++pos_;
      PlaceCursor();
      return -1;
    case scan::Left:
      if (nav && width_ == 0) return exitcode::kLeft;
      if (pos_ > 0) --pos_;
      PlaceCursor();
      return -1;
    case scan::CtrlEnd:
      value_.resize(pos_);
      Redraw();
      return -1;
    case scan::Ins:
      insert_ = !insert_;
      if (width_ > 0) SetShape(insert_);
      return -1;
    default:
      return -1;
  }
}

void Editor::TellWatch() {
  changed_ = false;
  p_.Present();  // the echo first
  const ColourState colour = p_.screen.colour;
  (*watch_)(value_);
  p_.screen.colour = colour;
  if (width_ > 0) {
    PlaceCursor();
    p_.screen.cells.cursor.visible = true;
  }
}

void Editor::WaitForInput() {
  p_.Present();
  double wait = 1.0;
  if (flags_ & field::kIdle) {
    // Wake just after the idle reference passes, so the clock ticks once a
    // second without polling in between.
    wait = std::max(0.001, idleRef_ - p_.dev.clock->Seconds() + 0.01);
  }
  p_.dev.keyboard->Wait(wait);
}

int16_t Editor::Run(const std::string& initial, std::string& result) {
  shift_ = p_.dev.keyboard->Shift();
  if (width_ > 0) {
    p_.screen.cells.cursor.visible = true;
    SetShape(false);
  }
  value_ = initial.substr(0, size_t(width_ < 0 ? 0 : width_));
  if (flags_ & field::kAppend) {
    pos_ = value_.size();
    firstKey_ = false;
  }
  Redraw();
  // The caller shows what the news said before it edits: older news is done.
  if (flags_ & field::kNews) p_.form.newsForField = false;

  int code = -1;
  while (code < 0) {
    if (!(flags_ & field::kNoShiftWatch)) {
      ShiftState now = p_.dev.keyboard->Shift();
      if (now != shift_) {
        shift_ = now;
        ShowKeyBar(p_, bar::kLast);
      }
    }
    if ((flags_ & field::kIdle) && p_.dev.clock->Seconds() > idleRef_) {
      IdleTick(p_, idleRef_);
      if (width_ > 0) {
        PlaceCursor();
        p_.screen.cells.cursor.visible = true;
      }
    }
    if ((flags_ & field::kIdle) && p_.dev.events && p_.dev.events->Dispatch() > 0 &&
        width_ > 0) {
      // Outside news may have drawn elsewhere on the screen.
      PlaceCursor();
      p_.screen.cells.cursor.visible = true;
    }
    if ((flags_ & field::kIdle) && (flags_ & field::kNews) && p_.form.newsForField && !touched_) {
      p_.form.newsForField = false;
      code = exitcode::kNews;
      break;
    }
    std::optional<Key> key = p_.dev.keyboard->Read();
    if (!key) {
      // News posted while a routine ran (it came with the answer to a
      // call, or a routine does its work in turns) is not in the waits: it
      // is dispatched without one, once the screen shows what was typed.
      if ((flags_ & field::kIdle) && p_.dev.events && p_.dev.events->HasNews()) {
        p_.Present();
        continue;
      }
      if (changed_) {
        TellWatch();
        continue;  // keys typed meanwhile come before the wait
      }
      WaitForInput();
      continue;
    }
    touched_ = true;
    const std::string before = watch_ ? value_ : std::string();
    if (!key->extended) {
      uint8_t c = key->code;
      if (flags_ & field::kUpper) c = Upper(c);
      accepted_ = Accepts(flags_, list_, c);
      code = c < 32 ? Control(Key::Char(c)) : Printable(c);
    } else {
      code = Control(*key);
    }
    if (watch_ && value_ != before) changed_ = true;
  }

  if (width_ > 0) {
    p_.screen.cells.cursor.visible = false;
    Blank(p_, row_, col_, width_);
    SetCursor(p_, row_, col_);
  } else {
    SetCursor(p_, row_, col_);
  }
  result = value_;
  return int16_t(code);
}

}  // namespace

void EditField(Program& p, int16_t row, int16_t col, int16_t width, const std::string& initial,
               std::string& result, int16_t flags, const std::string& list, int16_t& exitCode,
               const FieldWatch& watch) {
  exitCode = 0;
  std::string init = initial;  // result may be the same variable
  Editor editor(p, row, col, width, flags, list, watch ? &watch : nullptr);
  exitCode = editor.Run(init, result);
}

void EditField(Program& p, int16_t row, int16_t col, int16_t width, const std::string& initial,
               std::string& result, int16_t flags, const std::string& list, int16_t& exitCode) {
  EditField(p, row, col, width, initial, result, flags, list, exitCode, {});
}

}  // namespace kelvor
