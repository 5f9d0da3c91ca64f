#include "app/radio.h"

#include "contest/core/modes.h"
#include "screens/ui/colour.h"
#include "screens/ui/screen_io.h"

namespace kelvor {

namespace {

constexpr int kFrequencyRow = 19;
constexpr int kFrequencyColumn = 32;
constexpr int kFrequencyWidth = 9;

void OnRigNews(Program& p) {
  p.outside.rig = p.dev.rig->Take();
  ShowAntennaFrequency(p);
  p.form.newsForField = true;
}

}  // namespace

void ListenToRadio(Program& p) {
  if (!p.dev.events) return;
  if (p.dev.rig)
    p.outside.eventSources.push_back(
        p.dev.events->Add(p.dev.rig->Descriptor(), [&p] { OnRigNews(p); }));
  if (p.dev.rotator)
    p.outside.eventSources.push_back(p.dev.events->Add(
        p.dev.rotator->Descriptor(), [&p] { p.outside.rotator = p.dev.rotator->Take(); }));
}

bool TakeRadioBandMode(Program& p, QsoRecord& entry) {
  if (!p.dev.rig || !p.outside.rig.answering) return false;
  const AntennaFrequency a = AntennaFor(p.outside.rig.hz, p.options.transverters, entry.band);
  if (a.band) entry.band = a.band;
  if (const Mode* mode = ModeOfRig(p.outside.rig.mode)) entry.mode = mode->number;
  return true;
}

void ShowAntennaFrequency(Program& p) {
  if (!p.dev.rig) return;
  std::string text = "no rig";
  if (p.outside.rig.answering)
    text = MegahertzText(AntennaFor(p.outside.rig.hz, p.options.transverters, p.form.entry.band).hz,
                         kFrequencyWidth);
  text = text.substr(0, kFrequencyWidth);
  const CursorState cursor = p.screen.cells.cursor;
  Colour before = Colour::kValue;
  SetColour(p, before);
  WriteAt(p, kFrequencyRow, kFrequencyColumn,
          std::string(kFrequencyWidth - text.size(), ' ') + text);
  SetColour(p, before);
  p.screen.cells.cursor = cursor;
}

}  // namespace kelvor
