#include "app/exit.h"

#include "app/conveniences.h"
#include "screens/ui/ask_key.h"
#include "screens/ui/colour.h"
#include "screens/ui/screen_io.h"

namespace kelvor {

void ConfirmExit(Program& p) {
  Colour e = Colour::kPrompt;
  SetColour(p, e);
  int16_t answer = 0;
  AskKey(p, "", "Exit to DOS (Y or N)? ", "N", "YyNn", answer);
  UseColour(p, Colour::kPrevious);
  if (answer != 1 && answer != 2) return;
  FinishPrinting(p);
  ShutDown(p);
}

namespace {

// The file as the operator knows it: its name alone in the contest's
// directory, else its path, shortened at the front to fit the row.
std::string Shown(const Program& p, const std::filesystem::path& file, size_t room) {
  std::string s = file.parent_path() == p.options.dataDir || file.parent_path().empty() ||
                          file.parent_path() == "."
                      ? file.filename().string()
                      : file.string();
  if (s.size() > room) s = "..." + s.substr(s.size() - (room - 3));
  return s;
}

}  // namespace

void ErrorTrap(Program& p, int number, const std::filesystem::path& file) {
  p.exitStatus = 1;
  UseColour(p, Colour::kPrompt);
  int16_t answer = 0;
  const std::string prompt = "Press  " + kEnterSymbol + " ENTER  to end program. ";
  // The file that could not be used goes on the row below the number, so
  // the operator knows what to put right.
  const std::string line2 =
      file.empty() ? prompt : "File " + Shown(p, file, 80 - prompt.size() - 8) + ".  " + prompt;
  AskKey(p, "A program error has occured. Error # " + std::to_string(number), line2, "", "",
         answer);
  ShutDown(p);
}

}  // namespace kelvor
