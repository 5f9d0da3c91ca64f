// The one-key question on rows 24 and 25.
#pragma once
#include <cstdint>
#include <string>

namespace kelvor {
class Program;

// The Enter symbol as the screen shows it (code page 437 bytes 17, 189).
inline const std::string kEnterSymbol = "\x11\xbd";

// Answer: the 1-based position of the key in keys (Enter may be one of
// them as "\r"), or 0 when keys is empty and Enter was pressed.
void AskKey(Program& p, const std::string& line1, const std::string& line2,
            const std::string& defaultAnswer, const std::string& keys, int16_t& answer);
}  // namespace kelvor
