// The EDI (REG1TEST) file of one band, as Region 1 contest managers and
// their checkers read it: header lines from the contest and the
// operator's options, the claimed figures, one line of 15 fields per
// contact, CR LF line ends.
#pragma once
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tools/contest_log.h"

namespace kelvor {

// A header line the operator fills through an option.
struct EdiHeaderOption {
  const char* option;  // "--section"
  const char* key;     // "PSect"
  const char* help;    // what it holds, for --help
  bool mandatory;      // checkers refuse a file without it
};
const std::vector<EdiHeaderOption>& EdiHeaderOptions();

// A band a Region 1 file can be of: the --band name (also the file
// name's), its band index and PBand's text.
struct EdiBand {
  const char* name;   // "144", "1296", "10G"
  int band;           // band index
  const char* pband;  // "144 MHz", "1,3 GHz"
};
// nullptr for a name (or band index) that no Region 1 file takes.
const EdiBand* EdiBandNamed(const std::string& name);
const EdiBand* EdiBandOf(int band);
// "50, 144, 432, 1296, ... or 47G", for messages.
std::string EdiBandChoices();

// The header values by key ("PSect"), as the options gave them.
using EdiHeader = std::map<std::string, std::string>;

// The file of one band. False, with the one-line reason naming the
// option, when a mandatory header value is missing (nothing is written
// then). Contacts the file cannot carry whole are written and told
// about in warnings.
bool WriteEdi(const ContestLog& log, const EdiBand& band, const EdiHeader& header,
              std::string& text, std::string& error, std::ostream& warnings);

// The mode field's code of a contact: 1 SSB, 2 CW, 5 AM, 6 FM; 0 for a
// digital mode, which the format has no code for.
int EdiModeCode(const ExportQso& q);

}  // namespace kelvor
