#include "contest/core/logbook_context.h"

#include "contest/core/wrappers.h"

namespace kelvor {

LogbookContext::LogbookContext(RecordManager& manager, std::filesystem::path directory,
                               Clock* pacing)
    : records(manager), dir(std::move(directory)), clock(pacing) {}

void CloseLogbookFiles(LogbookContext& book) {
  LogbookFiles& own = book.files;
  for (FileRef f : {FileRef(own.log), FileRef(own.score), FileRef(own.grids),
                    FileRef(own.details)}) {
    if (f.position.handle < 0) continue;
    // Nothing is left to be done about a close that fails.
    [[maybe_unused]] const int16_t st = CloseFile(book.records, f);
  }
}

}  // namespace kelvor
