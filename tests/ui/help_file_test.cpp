// The help file shipped with the program: its layout, and a topic that
// fits the help window for every field that asks for one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>

#include "app/startup.h"
#include "contest/core/modes.h"
#include "screens/ui/help_topics.h"
#include "screens/ui/key_bar.h"
#include "support/harness.h"
#include "support/screen_key_bars.h"

namespace kelvor {
namespace {

using test::Harness;

constexpr size_t kMaxLines = 17;  // title and 16 body lines
constexpr size_t kMaxWidth = 60;

std::string HelpFileBytes() {
  return test::ReadFile(std::filesystem::path(KELVOR_SOURCE_DIR) / "data" / "KELVOR.HLP");
}

struct HelpFile {
  std::vector<std::string> order;                     // headers as they stand
  std::map<std::string, std::vector<std::string>> text;  // by key, text lines
};

// Reads the file strictly: header, count, exactly that many lines, and the
// next line is the next header. Problems are reported as test failures.
HelpFile Parse(const std::string& bytes) {
  HelpFile f;
  std::vector<std::string> lines;
  size_t at = 0;
  while (at < bytes.size()) {
    size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) {
      ADD_FAILURE() << "the last line does not end in CR LF";
      end = bytes.size();
    }
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    for (char c : lines[i])
      EXPECT_GE(static_cast<unsigned char>(c), 32) << "control character in line " << i + 1;
  }
  size_t i = 0;
  while (i < lines.size()) {
    const std::string& header = lines[i];
    if (header.size() < 2 || header.back() != ':' || header.find(' ') != std::string::npos) {
      ADD_FAILURE() << "line " << i + 1 << " should be a topic header: \"" << header << '"';
      return f;
    }
    const std::string key = header.substr(0, header.size() - 1);
    EXPECT_EQ(f.text.count(key), 0u) << "topic " << key << " twice";
    if (i + 1 >= lines.size()) {
      ADD_FAILURE() << "topic " << key << " has no count line";
      return f;
    }
    const std::string& countLine = lines[i + 1];
    EXPECT_EQ(countLine.find_first_not_of("0123456789"), std::string::npos)
        << key << ": count line \"" << countLine << '"';
    const size_t count = size_t(std::atol(countLine.c_str()));
    EXPECT_GE(count, 1u) << key;
    if (i + 2 + count > lines.size()) {
      ADD_FAILURE() << "topic " << key << " is cut short";
      return f;
    }
    f.order.push_back(key);
    f.text[key].assign(lines.begin() + long(i + 2), lines.begin() + long(i + 2 + count));
    i += 2 + count;
  }
  return f;
}

// What the help window shows for a key, continuations followed as the
// program follows them ("?" is "A" with Alt held).
std::vector<std::string> Display(const HelpFile& f, std::string key, bool alt) {
  std::vector<std::string> shown;
  std::set<std::string> visited;
  for (;;) {
    if (!key.empty() && key[0] == '?') key = alt ? "A" + key.substr(1) : key.substr(1);
    if (!visited.insert(key).second) {
      ADD_FAILURE() << "continuations loop back to " << key;
      return shown;
    }
    auto it = f.text.find(key);
    if (it == f.text.end()) {
      ADD_FAILURE() << "no topic " << key << " (the window would show NONE)";
      return shown;
    }
    std::string next;
    for (const std::string& line : it->second) {
      if (!line.empty() && line[0] == ':') {
        next = line.substr(1);
        break;
      }
      shown.push_back(line);
    }
    if (next.empty()) return shown;
    key = next;
  }
}

TEST(HelpFile, EveryLineEndsInCrLf) {
  const std::string bytes = HelpFileBytes();
  ASSERT_FALSE(bytes.empty()) << "data/KELVOR.HLP missing";
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') {
      ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "bare LF at byte " << i;
    }
    if (bytes[i] == '\r') {
      ASSERT_TRUE(i + 1 < bytes.size() && bytes[i + 1] == '\n') << "bare CR at byte " << i;
    }
  }
}

TEST(HelpFile, NoneIsTheLastTopic) {
  const HelpFile f = Parse(HelpFileBytes());
  ASSERT_FALSE(f.order.empty());
  EXPECT_EQ(f.order.back(), "NONE");
  // The program stops at NONE: whatever it looks for, so no continuation
  // may lead to a topic behind it.
  EXPECT_EQ(std::count(f.order.begin(), f.order.end(), "NONE"), 1);
}

TEST(HelpFile, EveryProgramKeyHasATopicThatFitsTheWindow) {
  const HelpFile f = Parse(HelpFileBytes());
  for (const char* key : help::kFieldTopics) {
    EXPECT_EQ(f.text.count(key), 1u) << "no topic for " << key;
    for (bool alt : {false, true}) {
      SCOPED_TRACE(std::string(key) + (alt ? " with Alt" : ""));
      const std::vector<std::string> shown = Display(f, key, alt);
      ASSERT_FALSE(shown.empty());
      EXPECT_LE(shown.size(), kMaxLines);
      for (const std::string& line : shown) EXPECT_LE(line.size(), kMaxWidth) << '"' << line << '"';
    }
  }
  for (const auto& [key, lines] : f.text)
    for (const std::string& line : lines) EXPECT_LE(line.size(), kMaxWidth) << key << ": " << line;
  const std::vector<std::string> none = Display(f, "NONE", false);
  EXPECT_LE(none.size(), kMaxLines);
}

// Each command's row names the topic that tells of its key.
TEST(HelpFile, EveryCommandsTopicIsInTheFile) {
  const HelpFile f = Parse(HelpFileBytes());
  for (const test::NamedKeyBar& screen : test::ScreenKeyBars()) {
    for (const CommandKey& k : screen.bar.keys) {
      if (k.help.empty()) continue;  // F1 on a screen whose fields have topics of their own
      EXPECT_EQ(f.text.count(std::string(k.help)), 1u)
          << screen.screen << ", key " << k.key << ": no topic " << k.help;
    }
  }
}

TEST(HelpFile, StateTopicListsExactlyTheAcceptedCodes) {
  const HelpFile f = Parse(HelpFileBytes());
  std::set<std::string> listed;
  for (const std::string& line : Display(f, "SSTATE", false)) {
    std::istringstream words(line);
    for (std::string w; words >> w;)
      if (w.size() == 2 && std::isupper(static_cast<unsigned char>(w[0])) &&
          std::isupper(static_cast<unsigned char>(w[1])))
        listed.insert(w);
  }
  std::set<std::string> accepted;
  for (char a = 'A'; a <= 'Z'; ++a)
    for (char b = 'A'; b <= 'Z'; ++b)
      if (StateCodeAccepted(std::string{a, b})) accepted.insert(std::string{a, b});
  EXPECT_EQ(listed, accepted);
}

// The mode field's topic names the modes in the order the space bar steps.
TEST(HelpFile, ModeTopicNamesEveryModeInCycleOrder) {
  const HelpFile f = Parse(HelpFileBytes());
  std::vector<std::string> words;
  for (const std::string& line : Display(f, "CMODE", false)) {
    std::istringstream in(line);
    for (std::string w; in >> w;) {
      while (!w.empty() && std::ispunct(static_cast<unsigned char>(w.back()))) w.pop_back();
      words.push_back(w);
    }
  }
  ptrdiff_t previous = -1;
  for (const Mode& m : kModes) {
    const std::string name = TrimRight(m.screen);
    const auto at = std::find(words.begin(), words.end(), name);
    ASSERT_NE(at, words.end()) << "the CMODE topic does not name " << name;
    EXPECT_GT(at - words.begin(), previous) << name << " out of the cycle's order";
    previous = at - words.begin();
  }
}

// The program's own reader shows every topic: the window's top border
// carries the topic's first line as its title.
TEST(HelpFile, ProgramShowsEveryTopic) {
  const HelpFile f = Parse(HelpFileBytes());
  for (const char* key : help::kFieldTopics) {
    SCOPED_TRACE(key);
    Harness h;
    Program& p = h.Make();
    const std::string title = f.text.count(key) ? f.text.at(key).front() : "?";
    bool seen = false;
    h.Then([&] {
      for (int r = 1; r <= 25; ++r) seen = seen || h.Row(r).find("\xc9 " + title + " \xcd") != std::string::npos;
    });
    h.Type(" ");
    EXPECT_NO_THROW(ShowHelp(p, key));
    EXPECT_TRUE(seen) << "window title \"" << title << "\" not shown";
  }
}

// Alt+F1 in a logging field shows the Alt keys, F1 the plain ones.
TEST(HelpFile, AltChoosesTheAltKeysOfTheLoggingScreen) {
  for (bool alt : {false, true}) {
    SCOPED_TRACE(alt ? "Alt-F1" : "F1");
    Harness h;
    h.Setup();
    if (alt) h.sim.keyboard.Press({false, true});
    h.Key(alt ? AltFKey(1) : FKey(1));
    h.Then([&] {
      std::string screen;
      for (int r = 1; r <= 25; ++r) screen += h.Row(r) + "\n";
      EXPECT_NE(screen.find("\xc9 Band \xcd"), std::string::npos) << screen;
      EXPECT_EQ(screen.find("Alt-F3 printer on/off") != std::string::npos, alt) << screen;
      EXPECT_EQ(screen.find("F3 worked-grid map") != std::string::npos, !alt) << screen;
    });
    h.Type(" ");
    if (alt) h.sim.keyboard.Press({false, false});
    h.Exit();
    h.Run();
  }
}

}  // namespace
}  // namespace kelvor
