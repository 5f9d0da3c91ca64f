// Slot k (1..kMessageSlots) of the stored messages in the configuration
// record: the one place that knows where a slot lies.
#pragma once
#include <string>

#include "contest/core/records.h"

namespace kelvor {
// The description as stored (kDescriptionWidth characters, blanks kept).
std::string SlotDescription(const ContestConfig& c, int k);
// The text without trailing blanks.
std::string SlotText(const ContestConfig& c, int k);
// The whole slot: description and text as one string, cut or blank-filled
// to kSlotWidth.
void StoreSlot(ContestConfig& c, int k, const std::string& slot);
}  // namespace kelvor
