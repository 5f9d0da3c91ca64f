#include <gtest/gtest.h>

#include "morse/morse_fixture.h"
#include "screens/morse/key_messages.h"

namespace kelvor::test {
namespace {

class SendKeyMessageTest : public MorseFixture {
 protected:
  SendKeyMessageTest() {
    SetText(p.form.entry.call, "K1XYZ");
    SetText(p.form.entry.grid, "FN42");
    p.form.helpKey = "CBAND";
  }
};

TEST_F(SendKeyMessageTest, OnlyTheFirstOfEachPlaceholderIsFilledIn) {
  StoreSlot(p.config, 1, "TEST  TEST :1 :1");
  SendKeyMessage(p, 1);
  ASSERT_FALSE(display.frames.empty());
  EXPECT_EQ(display.frames[0].row25.substr(0, 14), "TEST W4ABC :1 ");
  // The second ":1" is a colon (a gap, after the blank's) and a 1.
  EXPECT_EQ(Sent(), "TEST W4ABC  1");
}

TEST_F(SendKeyMessageTest, TypedCallOrGridCountsAndStaysInTheEntry) {
  StoreSlot(p.config, 2, "UR    :3 UR :4 DE :1 :2");
  struct Case {
    const char* helpKey;
    const char* typed;
    const char* sent;
    const char* call;
    const char* grid;
  } cases[] = {
      {"CGRID", "FN3", "K1XYZ UR FN3 DE W4ABC FM05", "K1XYZ     ", "FN3 "},
      {"CCALL", "N2AB", "N2AB UR FN3 DE W4ABC FM05", "N2AB      ", "FN3 "},
      {"CBAND", "X", "N2AB UR FN3 DE W4ABC FM05", "N2AB      ", "FN3 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.helpKey);
    h.sim.keyer.edges.clear();
    p.form.helpKey = c.helpKey;
    p.form.fieldText = c.typed;
    SendKeyMessage(p, 2);
    EXPECT_EQ(Sent(), c.sent);
    EXPECT_EQ(GetText(p.form.entry.call), c.call);
    EXPECT_EQ(GetText(p.form.entry.grid), c.grid);
  }
}

TEST_F(SendKeyMessageTest, EmptySlotSendsNothing) {
  SendKeyMessage(p, 10);
  EXPECT_TRUE(Keyed().empty());
  EXPECT_EQ(h.Row(25), std::string(80, ' '));
}

}  // namespace
}  // namespace kelvor::test
