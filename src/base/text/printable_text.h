// Text that came from outside the program (another workstation's name or
// message) made safe for a screen row: every byte that is not printable
// ASCII is written as \xHH, and a backslash as \\, so nothing it holds can
// move the cursor, change a colour or pass for something it is not.
#pragma once
#include <string>
#include <string_view>

namespace kelvor {
std::string PrintableText(std::string_view bytes);
}  // namespace kelvor
