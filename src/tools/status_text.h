// A record-manager status in the words of a tool's one-line error.
#pragma once
#include <cstdint>
#include <string>

namespace kelvor {

// What the tool was doing: a few statuses mean something else to the
// export, which reads one contest's log, than to the import, which copies
// every keyed file onto a server.
enum class ToolWork { kReadingLog, kImporting };

// The words for status; a status without words of its own is named by
// its number ("record manager status 9").
std::string StatusText(int16_t status, ToolWork work);

}  // namespace kelvor
