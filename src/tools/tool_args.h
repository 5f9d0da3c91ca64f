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

// An option that takes a value: its names ("-o", "--output") and where
// the value goes.
struct ToolOption {
  std::vector<std::string> names;
  std::string* value;
  bool given = false;
};

// Reads a tool's arguments: every option at most once, as "NAME VALUE" or
// "--NAME=VALUE"; what does not start with '-' is positional. False with
// the one-line reason (an option unknown, given twice, or without its
// value); the tool then ends with status 2. `tool` names the tool in the
// reason ("export").
bool ReadToolOptions(const std::vector<std::string>& args, const std::string& tool,
                     std::vector<ToolOption>& options, std::vector<std::string>& positional,
                     std::string& error);

// Writes a help or version text to out and flushes it. The exit status:
// 0, or 1 with one line on err where out does not take it (closed, full).
int WriteHelp(const std::string& text, std::ostream& out, std::ostream& err);

// True when the arguments ask for the tool's help.
bool AsksForHelp(const std::vector<std::string>& args);

}  // namespace kelvor
