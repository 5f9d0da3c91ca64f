#include "export/tool_args.h"

#include "core/contest_files.h"

namespace kelvor {

std::string UpperCase(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 32);
  return s;
}

bool ContestNameArgument(const std::vector<std::string>& args, const std::string& option,
                         std::string& name, std::ostream& err) {
  if (args.size() != 1) {
    err << "kelvor: " << option << " takes one contest name\n";
    return false;
  }
  name = UpperCase(args[0]);
  if (!ContestNameAccepted(name)) {
    err << "kelvor: '" << args[0] << "' is not a contest name\n";
    return false;
  }
  return true;
}

}  // namespace kelvor
