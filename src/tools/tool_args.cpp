#include "tools/tool_args.h"

#include <algorithm>

#include "contest/core/contest_files.h"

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

bool ReadToolOptions(const std::vector<std::string>& args, const std::string& tool,
                     std::vector<ToolOption>& options, std::vector<std::string>& positional,
                     std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i], value;
    const size_t equals = name.find('=');
    const bool inlineValue = name.rfind("--", 0) == 0 && equals != std::string::npos;
    if (inlineValue) {
      value = name.substr(equals + 1);
      name.resize(equals);
    }
    ToolOption* option = nullptr;
    for (ToolOption& o : options)
      for (const std::string& n : o.names)
        if (n == name) option = &o;
    if (!option) {
      if (name.size() > 1 && name[0] == '-') {
        error = "unknown " + tool + " option " + name;
        return false;
      }
      positional.push_back(args[i]);
      continue;
    }
    if (!inlineValue) {
      if (i + 1 >= args.size()) {
        error = name + " needs a value";
        return false;
      }
      value = args[++i];
    }
    // The last of two would win unseen: an option given twice is refused.
    if (option->given) {
      error = name + " is given twice ('" + *option->value + "' and '" + value + "'); give it once";
      return false;
    }
    option->given = true;
    *option->value = value;
  }
  return true;
}

int WriteHelp(const std::string& text, std::ostream& out, std::ostream& err) {
  out << text;
  out.flush();
  if (out) return 0;
  err << "kelvor: cannot write to standard output (closed, or a write failed)\n";
  return 1;
}

bool AsksForHelp(const std::vector<std::string>& args) {
  return std::find(args.begin(), args.end(), "--help") != args.end();
}

}  // namespace kelvor
