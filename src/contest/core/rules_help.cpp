/*
 * Builds the help text by walking AllRules() and setting each row in two columns, the padded name
 * and its wrapped description.
 */
#include "contest/core/rules_help.h"

#include "contest/core/logging_rules.h"

namespace kelvor {

namespace {
constexpr size_t kIndent = 12;
constexpr size_t kLineWidth = 79;

// The description from column kIndent, broken at blanks.
std::string Wrapped(const std::string& text) {
  std::string out, line;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    // 79 columns less the indent of 12 leave 67 characters a line; a longer word is not split.
    if (!line.empty() && kIndent + line.size() + 1 + word.size() > kLineWidth) {
      out += line + "\n" + std::string(kIndent, ' ');
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    at = end + 1;
  }
  return out + line + "\n";
}
}  // namespace

std::string RulesHelp() {
  std::string text = "\nRules (--rules NAME):\n";
  for (const LoggingRules& r : AllRules()) {
    std::string name = std::string("  ") + r.name;
    // The two leading blanks count in the 12, so a name of ten characters fills the column.
    name.resize(kIndent, ' ');
    text += name + Wrapped(r.description);
  }
  return text;
}

}  // namespace kelvor
