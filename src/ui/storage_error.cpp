#include "ui/storage_error.h"

#include "core/program.h"
#include "core/wrappers.h"
#include "ui/ask_key.h"

namespace kelvor {

void ShowStorageError(Program& p, int16_t st) {
  int16_t answer = 0;
  AskKey(p, StorageMessage(st), "Press  " + kEnterSymbol + " ENTER  to continue. ", "", "", answer);
}

}  // namespace kelvor
