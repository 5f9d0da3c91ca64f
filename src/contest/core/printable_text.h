// A name from outside the program (a workstation's host and directory) as
// the screens, the exports and the report show it: printable ASCII, so a
// control byte never moves the cursor or ends a line, and a byte of
// another character set is seen for what it is.
#pragma once
#include <string>

namespace kelvor {

// `text` with every byte outside " ".."~" written \xHH (upper-case hex)
// and the backslash written \\, so that the escape cannot be mistaken for
// the name's own text.
std::string PrintableText(const std::string& text);

}  // namespace kelvor
