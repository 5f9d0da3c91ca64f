#include "screens/morse/morse_table.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvor {
namespace {

// The table as the operator's reference card lists it, dashes written "-".
TEST(MorseTable, EveryCharacterHasItsListedPattern) {
  const char* const listed[][2] = {
      {"!", ".-..."},  {"#", "-.--."},  {"$", "...-.-"}, {",", "--..--"}, {"-", "-....-"},
      {".", ".-.-.-"}, {"/", "-..-."},  {"0", "-----"},  {"1", ".----"},  {"2", "..---"},
      {"3", "...--"},  {"4", "....-"},  {"5", "....."},  {"6", "-...."},  {"7", "--..."},
      {"8", "---.."},  {"9", "----."},  {"=", "-...-"},  {"?", "..--.."}, {"@", ".-.-."},
      {"A", ".-"},     {"B", "-..."},   {"C", "-.-."},   {"D", "-.."},    {"E", "."},
      {"F", "..-."},   {"G", "--."},    {"H", "...."},   {"I", ".."},     {"J", ".---"},
      {"K", "-.-"},    {"L", ".-.."},   {"M", "--"},     {"N", "-."},     {"O", "---"},
      {"P", ".--."},   {"Q", "--.-"},   {"R", ".-."},    {"S", "..."},    {"T", "-"},
      {"U", "..-"},    {"V", "...-"},   {"W", ".--"},    {"X", "-..-"},   {"Y", "-.--"},
      {"Z", "--.."}};
  std::string withPattern;
  for (const auto& [c, dashes] : listed) {
    std::string pattern(MorsePattern(static_cast<unsigned char>(c[0])));
    for (char& e : pattern) e = e == '.' ? '.' : '-';
    EXPECT_EQ(pattern, dashes) << "character " << c;
    withPattern += c;
  }
  // Everything else from the blank to "Z" is a gap.
  for (int c = 32; c <= 90; ++c) {
    if (withPattern.find(char(c)) == std::string::npos) {
      EXPECT_TRUE(MorsePattern(static_cast<unsigned char>(c)).empty()) << "code " << c;
    }
  }
}

TEST(MorseTable, CharactersOutsideTheTableAreGaps) {
  for (int c : {0, 1, 13, 31, 91, 97, 122, 127, 128, 200, 255})
    EXPECT_TRUE(MorsePattern(static_cast<unsigned char>(c)).empty()) << "code " << c;
}

}  // namespace
}  // namespace kelvor
