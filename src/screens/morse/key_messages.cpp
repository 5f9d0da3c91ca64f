#include "screens/morse/key_messages.h"

#include <algorithm>

namespace kelvor {

namespace {
// Where a text longer than a line is cut: after the last blank at or before
// position 38 when that blank is at position 20 or later (the blank is
// dropped), else after 38 characters.
void SplitOff(std::string& line, std::string& rest) {
  rest.clear();
  if (line.size() <= size_t(kEditorLineWidth)) return;
  size_t blank = line.rfind(' ', kEditorLineWidth - 1);
  if (blank != std::string::npos && blank + 1 >= 20) {
    rest = line.substr(blank + 1);
    line.resize(blank);
  } else {
    rest = line.substr(kEditorLineWidth);
    line.resize(kEditorLineWidth);
  }
}
}  // namespace

bool SlotEmpty(const ContestConfig& c, int k) {
  return SlotDescription(c, k) == std::string(kDescriptionWidth, ' ');
}

std::string ExpandPlaceholders(std::string message, const std::array<std::string, 4>& values) {
  for (int n = 0; n < 4; ++n) {
    const std::string mark = {':', char('1' + n)};
    size_t at = message.find(mark);
    if (at != std::string::npos) message.replace(at, mark.size(), TrimRight(values[size_t(n)]));
  }
  return message;
}

std::string ComposeSlot(const std::string& d, const std::string& l1, const std::string& l2,
                        const std::string& l3) {
  std::string slot = d.substr(0, kDescriptionWidth);
  slot.resize(kDescriptionWidth, ' ');
  for (const std::string* line : {&l1, &l2}) {
    // A full line runs on into the next; a line whose 38th character is a
    // blank still needs the blank that its trimming takes away.
    std::string text = TrimRight(*line);
    slot += text;
    if (text.size() != size_t(kEditorLineWidth)) slot += ' ';
  }
  slot += TrimRight(l3);
  slot.resize(kSlotWidth, ' ');
  return slot;
}

void SplitMessage(const std::string& text, std::string& l1, std::string& l2, std::string& l3) {
  l1 = TrimRight(text);
  SplitOff(l1, l2);
  SplitOff(l2, l3);
  if (l3.size() > size_t(kEditorLineWidth)) {
    // Early breaks left more than the last line holds: cut at every 38th
    // character instead, which always fits 114 and loses nothing.
    std::string all = TrimRight(text);
    l1 = all.substr(0, kEditorLineWidth);
    l2 = all.substr(std::min(all.size(), size_t(kEditorLineWidth)), kEditorLineWidth);
    l3 = all.substr(std::min(all.size(), size_t(2 * kEditorLineWidth)));
  }
}

bool WrapLine(std::string& line, std::string& next) {
  if (line.size() < size_t(kEditorLineWidth) || line[kEditorLineWidth - 1] == ' ') return false;
  size_t blank = line.rfind(' ');
  if (blank == std::string::npos || blank + 1 <= 19 || !next.empty()) return false;
  next = line.substr(blank + 1);
  line.resize(blank);
  return true;
}

}  // namespace kelvor
