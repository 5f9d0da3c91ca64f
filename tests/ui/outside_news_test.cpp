// Outside news reaches the screen while a field that takes idle work waits,
// never in the middle of one that does not, and leaves the field as it was.
#include <gtest/gtest.h>

#include "screens/ui/edit_field.h"
#include "screens/ui/screen_io.h"
#include "support/harness.h"

namespace kelvor {
namespace {

using test::Harness;

constexpr int16_t kIdleField = field::kUpper | field::kIdle;

struct News : ::testing::Test {
  News() {
    id = h.sim.events.Add(-1, [this] {
      ++runs;
      WriteAt(p, 5, 60, "NEWS " + std::to_string(runs));
    });
  }
  Harness h;
  Program& p = h.Make();
  int id = 0;
  int runs = 0;
};

TEST_F(News, ReachesTheScreenWhileAnIdleFieldWaitsAndKeepsWhatIsTyped) {
  h.Type("W1");
  h.Then([&] { h.sim.events.Post(id); });
  h.Then([&] {
    EXPECT_EQ(h.Text(5, 60, 6), "NEWS 1");
    EXPECT_EQ(h.Text(20, 10, 6), "W1____");
    EXPECT_EQ(p.screen.cells.cursor.row, 20);
    EXPECT_EQ(p.screen.cells.cursor.col, 12);
  });
  h.Type("AW\r");
  std::string result;
  int16_t code = -1;
  EditField(p, 20, 10, 6, "", result, kIdleField, "", code);
  EXPECT_EQ(result, "W1AW");
  EXPECT_EQ(code, exitcode::kEnter);
  EXPECT_EQ(runs, 1);
}

TEST_F(News, WaitsForTheNextIdleFieldWhereAFieldDoesNotTakeIdleWork) {
  h.Then([&] { h.sim.events.Post(id); });
  h.Type("y");
  std::string answer;
  int16_t code = -1;
  EditField(p, 25, 10, 1, "", answer, 0x2140, "YyNn", code);  // a question
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(h.Text(5, 60, 6), std::string(6, ' '));

  h.Type("\r");
  EditField(p, 20, 10, 6, "", answer, kIdleField, "", code);
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace kelvor
