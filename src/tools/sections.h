// The ARRL and RAC sections, which ARRL contests take as the Cabrillo
// LOCATION, and the sections of each state and province.
#pragma once
#include <string>
#include <vector>

namespace kelvor {

// True for an ARRL or RAC section abbreviation.
bool IsSection(const std::string& s);

// The sections a two-letter state or province code lies in (one for most,
// several for CA, FL, MA, NJ, NY, PA, TX, WA and ON); empty for a code
// that is none.
std::vector<std::string> SectionsOfState(const std::string& state);

// The sections nearest to a text that is none (fewest letters to change),
// at most `most` of them in the order of the sponsor's list.
std::vector<std::string> NearestSections(const std::string& text, size_t most);

// "NTX, STX or WTX"; with last " and ", "NTX, STX and WTX".
std::string ChoiceList(const std::vector<std::string>& choices, const char* last = " or ");

}  // namespace kelvor
