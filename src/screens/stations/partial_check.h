// The partial check of the call field: the known calls that contain what
// is typed, shown in the upper-right panel while the call is typed.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "contest/core/program.h"

namespace kelvor {

// The known stations are in use (--call-history or --scp was given).
bool KnownStationsOn(const Program& p);

// The first `limit` calls (in byte order, each once) of the lists and of
// the log that contain `piece`.
std::vector<std::string> CallsContaining(const Program& p, std::string_view piece, size_t limit);

// The calls of the log, for the partial check, read at the start and again
// on news of another workstation's change: 0 or the status.
[[nodiscard]] int16_t CollectLoggedCalls(Program& p);

// The panel borrowed from the map while two or more characters are typed,
// and given back when fewer are or the field is left. Without the known
// stations it does nothing.
class PartialCheckPanel {
 public:
  static constexpr size_t kLines = 12;

  explicit PartialCheckPanel(Program& p) : p_(p) {}
  // After each key: the calls holding `typed`, those worked on the entry's
  // band from its station grid marked.
  void Show(const std::string& typed);
  void GiveBack();

 private:
  bool Worked(const std::string& call);

  Program& p_;
  bool borrowed_ = false;
};

}  // namespace kelvor
