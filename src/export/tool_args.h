// What the command-line tools share in reading their arguments.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace kelvor {

// Letters a..z made capitals; contest names, formats and fields are
// written in capitals.
std::string UpperCase(std::string s);

// The one contest name a tool takes (`args` is what follows `option`).
// False, with the one-line reason on err, when there is not exactly one or
// it cannot be a contest's name; the tool then ends with status 2.
bool ContestNameArgument(const std::vector<std::string>& args, const std::string& option,
                         std::string& name, std::ostream& err);

}  // namespace kelvor
