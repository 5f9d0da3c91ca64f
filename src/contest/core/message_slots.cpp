/*
 * Treats keyMessages as one flat array of 120-character slots with no terminators, so every read
 * and write goes by position and width. Slot 2, for example, starts at offset 120. Callers must
 * keep k within 1..kMessageSlots.
 */
#include "contest/core/message_slots.h"

namespace kelvor {

namespace {
// Where slot k begins in keyMessages.
size_t SlotStart(int k) { return size_t(k - 1) * kSlotWidth; }
}  // namespace

std::string SlotDescription(const ContestConfig& c, int k) {
  return std::string(c.keyMessages + SlotStart(k), kDescriptionWidth);
}

std::string SlotText(const ContestConfig& c, int k) {
  return TrimRight(std::string(c.keyMessages + SlotStart(k) + kDescriptionWidth, kMessageWidth));
}

void StoreSlot(ContestConfig& c, int k, const std::string& slot) {
  char* start = c.keyMessages + SlotStart(k);
  for (int i = 0; i < kSlotWidth; ++i) start[i] = size_t(i) < slot.size() ? slot[size_t(i)] : ' ';
}

}  // namespace kelvor
