#include "screens/ui/storage_error.h"

#include "base/storage/contest_server.h"
#include "contest/core/program.h"
#include "contest/core/wrappers.h"
#include "screens/ui/ask_key.h"
#include "screens/ui/storage_message.h"

namespace kelvor {

// With the contest on a server, the record manager is missing when the
// server cannot be reached: the message says so, and names the server
// when there is room.
std::string StorageErrorText(Program& p, int16_t st) {
  ContestServer* server = p.files.records.Server();
  if (!server || st != status::kNotLoaded) return StorageMessage(st);
  const std::string text = "20) Database server not reachable.";
  const std::string named = "20) Database server " + server->Where() + " not reachable.";
  return named.size() <= 80 ? named : text;
}

void ShowStorageError(Program& p, int16_t st) {
  int16_t answer = 0;
  AskKey(p, StorageErrorText(p, st), "Press  " + kEnterSymbol + " ENTER  to continue. ", "", "",
         answer);
}

}  // namespace kelvor
