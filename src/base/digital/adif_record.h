// One ADIF record as a digital-mode program sends it: an optional header
// ended by <EOH>, then fields <NAME:length>value up to <EOR>. Each value is
// taken by its length count, never by looking for ':' or '<', which a
// value (a comment) may hold. Bytes stay as they came (Latin-1).
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvor {

struct AdifRecord {
  // Names in upper case, in the order given.
  std::vector<std::pair<std::string, std::string>> fields;
  // The record itself: its first field up to and with <EOR>.
  std::string text;

  // The value of the first field of that name (upper case); empty when
  // there is none.
  std::string Get(std::string_view name) const;
};

// The first record of an ADIF text; false when the text is cut short or
// is not ADIF.
bool ReadAdifRecord(std::string_view text, AdifRecord& out);

// One record after another of an ADIF file (its header skipped): the
// record from `at` on, with `at` moved past its <EOR>. A record that
// cannot be read (a tag of no ADIF, a count past the end, no field) is
// damaged, and the next one starts after the next <EOR>.
enum class AdifRead { kRecord, kDamaged, kEnd };
AdifRead NextAdifRecord(std::string_view text, size_t& at, AdifRecord& out);

// "<NAME:length>value " for a record of one's own; nothing for an empty
// value.
std::string AdifField(const std::string& name, const std::string& value);

}  // namespace kelvor
