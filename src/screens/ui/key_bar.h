// The function-key bar on row 24 and context help from the help file.
#pragma once
#include <cstdint>
#include <string>

namespace kelvor {
class Program;

namespace bar {
constexpr int16_t kLast = 0;
constexpr int16_t kLogging = 1;
constexpr int16_t kList = 2;
constexpr int16_t kStartup = 4;
constexpr int16_t kEdit = 5;
constexpr int16_t kMap = 6;
constexpr int16_t kEditor = 7;
constexpr int16_t kMessages = 8;
constexpr int16_t kHelpOnly = 99;
}  // namespace bar

void ShowKeyBar(Program& p, int16_t screen);
// The 80-character bar text a screen shows with the given keys held.
std::string KeyBarText(Program& p, int16_t screen, bool ctrl, bool alt);
void ShowHelp(Program& p, const std::string& helpKey);
}  // namespace kelvor
