#include "contest/core/program.h"
#include "screens/morse/key_messages.h"
#include "screens/morse/morse.h"
#include "screens/ui/help_topics.h"

namespace kelvor {

void SendKeyMessage(Program& p, int k) {
  if (k < 1 || k > kMessageSlots) return;
  // What the operator has typed in the call or grid field counts, even
  // before it was accepted (and without any check).
  QsoRecord& entry = p.form.entry;
  if (p.form.helpKey == help::kCallField) SetText(entry.call, p.form.fieldText);
  if (p.form.helpKey == help::kGridField) SetText(entry.grid, p.form.fieldText);
  const std::array<std::string, 4> values = {
      GetText(p.config.stationCall), GetText(p.config.stationGrid), GetText(entry.call),
      GetText(entry.grid)};
  SendMorse(p, ExpandPlaceholders(SlotText(p.config, k), values));
}

}  // namespace kelvor
