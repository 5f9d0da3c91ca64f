// A contact as a digital-mode program logged it, made ready for the log:
// the call and square, the band of its frequency (through the band plan
// and the transverters, as the radio's is), its own UTC date and time, its
// exact mode; or the reason it cannot go into the log.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/digital/wsjtx_message.h"
#include "contest/core/band_plan.h"
#include "contest/core/contact_details.h"
#include "contest/core/digital_mode.h"
#include "contest/core/program.h"

namespace kelvor {

struct DigitalContact {
  // From the station's grid and state; band 0 where none could be told.
  QsoRecord q{};
  DigitalMode mode;
  // What else it was (the exact mode among it): what of it is sound.
  ContactDetails details;
  // What the program sent that is not (a locator of the wrong shape, a
  // report that is no report): the contact is logged without it, and its
  // record kept for the operator with this note.
  std::string leftOut;
  // The sending program's name, fit for the screen.
  std::string program;
  // The program's own grid square where it differs from the station's
  // (a rover who has not changed grid here yet).
  std::string otherOwnGrid;
  // Why the log cannot take it; empty when it can.
  std::string problem;
  // The contact as an ADIF record, for the operator to log by hand.
  std::string adif;

  // The same for every copy of the contact, whichever message brought
  // it: call, band, date and minute on.
  std::string Key() const;
  // What the try says of the contact: the key, the grid and locator, the
  // exact mode, the reports and why it cannot be logged. The same try
  // twice (a copy, its other message) is one contact; a try that says
  // something else (the grid added, a typo mended) is a try of its own.
  std::string Content() const;
};

// What a contact is judged by here: the station's grid and state, the
// transverters and the band the radio is on (which a frequency of two
// bands means), and what this workstation knows of every contact.
struct DigitalStation {
  std::string grid, state;
  std::vector<Transverter> transverters;
  char currentBand = 0;
  ContactDetails own;
};

// The contact of a Logged ADIF or a QSO Logged message; nullopt when it
// names no call at all (no contact).
std::optional<DigitalContact> ContactOf(const Program& p, const WsjtxMessage& m);
// The contact of one ADIF record (`adif` holds it, with or without a
// header) that `program` logged; nullopt when it names no call or is no
// ADIF.
std::optional<DigitalContact> ContactOfAdif(const DigitalStation& station, std::string_view adif,
                                            const std::string& program);

}  // namespace kelvor
