// The schedule list in the right half of the screen: twelve schedules a
// page in key order, a highlight, Edit (back into the form) and Del.
//
// The alarm may delete schedules while the list waits for a key, so a
// schedule on the page may have left the file. Acting on one that has gone
// (Edit, Del, or a page read starting from it) gives the error beep and
// reads the page again around the nearest schedule still in the file, or
// closes the list when none is left.
#include <array>
#include <optional>

#include "contest/core/wrappers.h"
#include "screens/review/grid_map.h"
#include "screens/schedules/schedule_format.h"
#include "screens/schedules/schedule_key.h"
#include "screens/schedules/schedules.h"
#include "screens/ui/alert.h"
#include "screens/ui/ask_key.h"
#include "screens/ui/colour.h"
#include "screens/ui/command_table.h"
#include "screens/ui/edit_field.h"
#include "screens/ui/help_topics.h"
#include "screens/ui/key_bar.h"
#include "screens/ui/pager.h"
#include "screens/ui/panel.h"
#include "screens/ui/screen_io.h"

namespace kelvor {

namespace {

constexpr int kSlots = kPageLines;
constexpr int kLineWidth = 37;  // columns 43..79, inside the frame

class ScheduleList {
 public:
  explicit ScheduleList(Program& p) : p_(p) {}
  // False when the file has no schedule to show.
  bool Open();
  void Run(KeyedFile<ScheduleRecord>& saved);
  static const KeyBar& Bar() { return kBar; }

 private:
  enum class Result { kStay, kLeave };
  using Handler = Result (ScheduleList::*)(KeyedFile<ScheduleRecord>& saved);

  int16_t Read(int16_t operation, std::string& key);
  bool FindEqual(const ScheduleRecord& r);
  std::string Line(int slot) const;
  void Display();
  bool EarlierRecords() const { return n_ - last_ > 1; }
  bool ReadForwards();
  bool ReadBackwards();
  bool Recover(const ScheduleRecord& near);
  Result Help(KeyedFile<ScheduleRecord>& saved);
  Result Edit(KeyedFile<ScheduleRecord>& saved);
  Result Delete(KeyedFile<ScheduleRecord>& saved);
  void Leave();

  static constexpr auto kCommands = std::to_array<Command<Handler>>({
      {{exitcode::kF1, "Help", help::kScheduleList}, &ScheduleList::Help},
      {{exitcode::kF2, "Edit", help::kScheduleList}, &ScheduleList::Edit},
      {{exitcode::kF3, "Del", help::kScheduleList}, &ScheduleList::Delete},
  });
  static constexpr KeyBar kBar = BarOf<kCommands>(bar::kList);

  Program& p_;
  std::array<ScheduleRecord, kSlots> page_{};
  int last_ = 0;      // L: the last filled slot
  int n_ = 1;         // N: position in key order of slot L (1 = first)
  int current_ = 0;   // C
  int previous_ = -1;  // P: the slot to draw normally again, -1 none
};

int16_t ScheduleList::Read(int16_t operation, std::string& key) {
  int16_t length = kScheduleLength;
  return RecordOp(p_, p_.files.scheduleFile, operation, length, key, 0, 0);
}

bool ScheduleList::FindEqual(const ScheduleRecord& r) {
  std::string key = ScheduleKey(r);
  return Read(op::kGetEqual, key) == status::kOk;
}

bool ScheduleList::Open() {
  std::string key(kScheduleKeyLength, ' ');
  if (Read(op::kGetFirst, key) != status::kOk) return false;
  UseColour(p_, Colour::kLabel);
  ShowKeyBar(p_, kBar);
  p_.map.mapPanelShown = false;
  for (int row = 3; row <= 15; ++row) Blank(p_, row, 42, 38);
  WriteAt(p_, 3, 43, "Date     Time  Call        Frequency");
  page_[0] = p_.files.scheduleFile.record;
  last_ = 0;
  n_ = 1;
  if (ReadForwards() || Recover(page_[0])) return true;
  Leave();
  return false;
}

bool ScheduleList::ReadForwards() {
  if (!FindEqual(page_[size_t(last_)])) return false;
  page_[0] = p_.files.scheduleFile.record;
  last_ = 0;
  std::string key(kScheduleKeyLength, ' ');
  while (last_ < kSlots - 1 && Read(op::kGetNext, key) == status::kOk) {
    page_[size_t(++last_)] = p_.files.scheduleFile.record;
    ++n_;
  }
  previous_ = -1;
  current_ = 0;
  Display();
  return true;
}

bool ScheduleList::ReadBackwards() {
  std::array<ScheduleRecord, kSlots> page = page_;
  if (!FindEqual(page_[0])) return false;
  page[kSlots - 1] = p_.files.scheduleFile.record;
  std::string key(kScheduleKeyLength, ' ');
  for (int slot = kSlots - 2; slot >= 0; --slot) {
    // Fewer earlier schedules than the page counted: some have gone.
    if (Read(op::kGetPrevious, key) != status::kOk) return false;
    page[size_t(slot)] = p_.files.scheduleFile.record;
  }
  page_ = page;
  n_ -= last_;
  last_ = kSlots - 1;
  previous_ = -1;
  current_ = kSlots - 1;
  Display();
  return true;
}

// Reads the page that holds the first schedule at or after `near` (the
// last schedule when none is), with the highlight on it. Pages keep their
// places in the file: they start at positions 1, 12, 23, ...
bool ScheduleList::Recover(const ScheduleRecord& near) {
  std::vector<ScheduleRecord> all;
  std::string key(kScheduleKeyLength, ' ');
  for (int16_t st = Read(op::kGetFirst, key); st == status::kOk; st = Read(op::kGetNext, key))
    all.push_back(p_.files.scheduleFile.record);
  if (all.empty()) return false;
  size_t index = 0;
  while (index + 1 < all.size() && CompareScheduleKeys(all[index], near) < 0) ++index;
  size_t start = (index / (kSlots - 1)) * (kSlots - 1);
  last_ = -1;
  for (size_t i = start; i < all.size() && last_ < kSlots - 1; ++i) page_[size_t(++last_)] = all[i];
  n_ = int(start) + last_ + 1;
  previous_ = -1;
  current_ = int(index - start);
  Display();
  return true;
}

std::string ScheduleList::Line(int slot) const {
  return ScheduleListLine(page_[size_t(slot)]).substr(0, kLineWidth);
}

void ScheduleList::Display() {
  std::vector<std::string> lines;
  for (int slot = 0; slot <= last_; ++slot) lines.push_back(Line(slot));
  DrawPage(p_, lines, "<END OF SCHEDULE FILE>");
}

ScheduleList::Result ScheduleList::Help(KeyedFile<ScheduleRecord>&) {
  ShowHelp(p_, help::kScheduleList);
  return Result::kStay;
}

ScheduleList::Result ScheduleList::Edit(KeyedFile<ScheduleRecord>& saved) {
  const ScheduleRecord chosen = page_[size_t(current_)];
  if (!FindEqual(chosen)) {
    Alert(p_, Beep::kError);
    return Recover(chosen) ? Result::kStay : Result::kLeave;
  }
  saved.record = chosen;
  UseColour(p_, Colour::kValue);
  Blank(p_, 19, 48, 14);  // the form may show a wider, overflowing frequency
  WriteAt(p_, 19, 48, FrequencyDisplay(chosen.frequency));
  WriteAt(p_, 20, 48, GetText(chosen.call));
  WriteAt(p_, 21, 48, GetText(chosen.grid));
  WriteAt(p_, 20, 62, ScheduleDateTime(chosen));
  int16_t length = kScheduleLength;
  [[maybe_unused]] const int16_t deleted =
      DeleteRecord(p_.files.records, p_.files.scheduleFile, length, 0);
  return Result::kLeave;
}

ScheduleList::Result ScheduleList::Delete(KeyedFile<ScheduleRecord>&) {
  int16_t answer = 0;
  UseColour(p_, Colour::kPrompt);
  AskKey(p_, "", "Are you sure (Y or N)? ", "", "NnYy", answer);
  if (answer <= 2) return Result::kStay;
  const ScheduleRecord chosen = page_[size_t(current_)];
  if (!FindEqual(chosen)) {
    Alert(p_, Beep::kError);
    return Recover(chosen) ? Result::kStay : Result::kLeave;
  }
  int16_t length = kScheduleLength;
  [[maybe_unused]] const int16_t deleted =
      DeleteRecord(p_.files.records, p_.files.scheduleFile, length, 0);
  return Result::kLeave;
}

void ScheduleList::Run(KeyedFile<ScheduleRecord>& saved) {
  for (;;) {
    DrawPageLine(p_, current_, Line(current_), true);
    if (previous_ != -1) DrawPageLine(p_, previous_, Line(previous_), false);
    previous_ = -1;
    const int16_t code = WaitForCommandKey(p_);

    // A page read whose starting schedule has gone reads the page around
    // the nearest one instead; with none left the list closes.
    auto page = [&](bool ok, const ScheduleRecord& from) {
      if (ok) return true;
      Alert(p_, Beep::kError);
      return Recover(from);
    };
    bool open = true;
    const PageMove move = PagingKey(code, last_, current_, EarlierRecords());
    switch (move.kind) {
      case PageMove::kNext: {
        const ScheduleRecord from = page_[size_t(last_)];
        open = page(ReadForwards(), from);
        break;
      }
      case PageMove::kPrevious: {
        const ScheduleRecord from = page_[0];
        open = page(ReadBackwards(), from);
        break;
      }
      case PageMove::kHighlight:
        previous_ = current_;
        current_ = move.line;
        break;
      case PageMove::kRefused:
        Alert(p_, Beep::kError);
        break;
      case PageMove::kNone:
        if (const auto* command = FindCommand(kCommands, code)) {
          open = (this->*command->run)(saved) == Result::kStay;
        } else if (code == exitcode::kEsc) {
          open = false;
        } else {
          Alert(p_, Beep::kError);
        }
        break;
    }
    if (!open) break;
  }
  Leave();
}

void ScheduleList::Leave() {
  UseColour(p_, Colour::kLabel);
  for (int row = 3; row <= 15; ++row) Blank(p_, row, 42, 38);
  ShowKeyBar(p_, ScheduleFormKeyBar());
  ShowMapPanel(p_);
}

}  // namespace

void BrowseSchedules(Program& p, KeyedFile<ScheduleRecord>& saved) {
  ScheduleList list(p);
  if (!list.Open()) {
    Alert(p, Beep::kError);
    return;
  }
  list.Run(saved);
}

const KeyBar& ScheduleListKeyBar() { return ScheduleList::Bar(); }

void BrowseSchedules(Program& p) {
  auto saved = p.files.scheduleFile;
  BrowseSchedules(p, saved);
  p.files.scheduleFile = saved;
}

}  // namespace kelvor
