/*
 * Gathers the details kept beside a logged contact: FormDetails builds on OwnDetails, and
 * TakeOperator writes a given operator into the configuration that OwnDetails reads.
 */
#include "app/contact_origin.h"

#include "contest/core/band_plan.h"
#include "contest/core/config_file.h"
#include "screens/review/main_screen.h"

namespace kelvor {

ContactDetails OwnDetails(const Program& p, ContactSource source) {
  ContactDetails d;
  d.operatorCall = SignedInOperator(p.config);
  if (p.files.records.Server()) d.workstation = WorkstationName(p);
  d.source = source;
  return d;
}

ContactDetails FormDetails(const Program& p, const QsoRecord& q, int seconds) {
  ContactDetails d = OwnDetails(p, ContactSource::kForm);
  const RigReading& rig = p.outside.rig;
  if (rig.answering && rig.hz > 0) {
    const AntennaFrequency air = AntennaFor(rig.hz, p.options.transverters, q.band);
    // A radio on another band says nothing of this contact, so hz then keeps its default.
    if (air.band == q.band) d.hz = air.hz;
  }
  d.seconds = seconds;
  return d;
}

void TakeOperator(Program& p) {
  if (p.options.operatorCall) SetText(p.config.operatorCall, *p.options.operatorCall);
  ShowOperator(p);
}

}  // namespace kelvor
