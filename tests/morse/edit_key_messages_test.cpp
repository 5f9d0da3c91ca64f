#include <gtest/gtest.h>

#include "base/platform/keys.h"
#include "morse/morse_fixture.h"
#include "screens/morse/key_messages.h"
#include "screens/ui/edit_field.h"

namespace kelvor::test {
namespace {

class EditKeyMessagesTest : public MorseFixture {
 protected:
  EditKeyMessagesTest() {
    p.config.utcTime = int16_t(UtcNowHhmm(p));  // no minute turns over while editing
  }
  int16_t RunEditor() {
    int16_t changed = -1;
    EditKeyMessages(p, changed);
    EXPECT_TRUE(h.sim.keyboard.Done()) << "keys left over";
    return changed;
  }
  void Enter() { h.Enter(); }
  std::string Slot(int k) { return std::string(p.config.keyMessages + (k - 1) * 120, 120); }
  static std::string Padded(std::string s, size_t n = 120) {
    s.resize(n, ' ');
    return s;
  }
};

TEST_F(EditKeyMessagesTest, LongMessageFlowsOverTheLinesAtWordBoundaries) {
  const std::string text =
      "CQ CQ CONTEST DE W4ABC W4ABC W4ABC FM05 FM05 QRZ CONTEST CQ TEST W4ABC W4ABC FM05 K";
  h.Type(text);  // no Enter: full lines move on by themselves
  h.Then([&] {
    EXPECT_EQ(h.Text(19, 42, 38), Padded("CQ CQ CONTEST DE W4ABC W4ABC W4ABC", 38));
    EXPECT_EQ(h.Text(20, 42, 38), Padded("FM05 FM05 QRZ CONTEST CQ TEST W4ABC", 38));
  });
  Enter();         // line 3
  h.Type("CQ");    // description
  Enter();
  Enter();         // store
  h.Key(FKey(3));  // an empty slot: no question
  h.Then([&] {
    EXPECT_EQ(h.Text(19, 42, 38), std::string(38, '_')) << "a fresh message after storing";
  });
  h.Esc();
  EXPECT_EQ(RunEditor(), 1);
  EXPECT_EQ(Slot(3), Padded("CQ    " + text));
  for (int row = 19; row <= 22; ++row) EXPECT_EQ(h.Text(row, 42, 38), std::string(38, ' '));
}

TEST_F(EditKeyMessagesTest, ThreeFullLinesStoreExactly114Characters) {
  const std::string a(38, 'A'), b(38, 'B'), c(37, 'C');
  h.Type(a + b + c + "D");  // lines 1 and 2 fill and move on; line 3 is full
  h.Type("E");              // nothing more fits
  Enter();
  h.Type("FULL");
  Enter();
  Enter();
  h.Key(FKey(1));
  h.Esc();
  EXPECT_EQ(RunEditor(), 1);
  EXPECT_EQ(Slot(1), "FULL  " + a + b + c + "D");
}

TEST_F(EditKeyMessagesTest, LoadedMessageStoredUnderAnotherKeyIsACopy) {
  const std::string source = ComposeSlot("RUN", "CQ TEST DE :1 :1 TEST CONTEST CQ", "K", "");
  StoreSlot(p.config, 2, source);
  h.Key(FKey(2));  // load...
  h.Key(FKey(2));  // ...the message of F2
  h.Then([&] {
    EXPECT_EQ(h.Text(19, 42, 38), "CQ TEST DE :1 :1 TEST CONTEST CQ K____");  // being edited
    EXPECT_EQ(h.Text(22, 62, 6), "RUN   ");
  });
  Enter();
  Enter();
  Enter();
  Enter();         // description kept
  Enter();         // store
  h.Key(FKey(5));
  h.Esc();
  EXPECT_EQ(RunEditor(), 1);
  EXPECT_EQ(Slot(5), Padded("RUN   CQ TEST DE :1 :1 TEST CONTEST CQ K"));
  EXPECT_EQ(Slot(2), source);
}

TEST_F(EditKeyMessagesTest, OverwriteIsAskedOnlyForASlotWithADescription) {
  StoreSlot(p.config, 4, "OLD   OLD TEXT");
  StoreSlot(p.config, 6, "      TEXT WITHOUT A DESCRIPTION");
  h.Type("NEW");
  Enter();
  Enter();
  Enter();
  h.Type("NEW");
  Enter();
  Enter();
  h.Key(FKey(4));
  h.Then([&] {
    EXPECT_EQ(h.Text(25, 1, 50), "Key not blank, do you want to overwrite (Y or N)? ");
  });
  h.Type("n");     // choose again
  h.Key(FKey(6));  // blank description: stored at once
  h.Esc();
  EXPECT_EQ(RunEditor(), 1);
  EXPECT_EQ(Slot(4), Padded("OLD   OLD TEXT"));
  EXPECT_EQ(Slot(6), Padded("NEW   NEW  "));
}

TEST_F(EditKeyMessagesTest, DecliningTheQuestionsStoresNothing) {
  StoreSlot(p.config, 4, "OLD   OLD TEXT");
  h.Type("NEW");
  Enter();
  Enter();
  Enter();
  Enter();
  h.Type("N");  // not stored: back to line 1 with the texts kept
  h.Then([&] { EXPECT_EQ(h.Text(19, 42, 3), "NEW"); });
  Enter();
  Enter();
  Enter();
  Enter();
  Enter();
  h.Key(FKey(4));
  h.Type("y");     // overwrite after all...
  h.Esc();
  EXPECT_EQ(RunEditor(), 1);
  EXPECT_EQ(Slot(4), Padded("      NEW  "));

}

TEST_F(EditKeyMessagesTest, EscWhenChoosingTheKeyKeepsTheTexts) {
  h.Type("X");
  Enter();
  Enter();
  Enter();
  Enter();
  Enter();
  h.Esc();  // no key chosen
  h.Then([&] { EXPECT_EQ(h.Text(19, 42, 1), "X"); });
  h.Esc();
  EXPECT_EQ(RunEditor(), 0);
  EXPECT_EQ(Slot(1), std::string(120, ' '));
}

TEST_F(EditKeyMessagesTest, LineKeysAndCharacterRules) {
  h.Type("CQ:1");
  Enter();
  h.Type("DE");
  h.Key(Key::Ext(scan::Down));  // refused on line 2
  h.Key(Key::Ext(scan::Up));    // back to line 1, "DE" dropped
  h.Then([&] {
    EXPECT_EQ(h.Text(19, 42, 4), "CQ:1");
    EXPECT_EQ(h.Text(20, 42, 2), "  ");
  });
  Enter();
  Enter();
  h.Type("K:%5");  // line 3 takes no colon
  Enter();
  h.Type("D");
  Enter();
  Enter();
  h.Key(FKey(7));
  h.Esc();
  const int beepsBefore = h.Beeps();
  EXPECT_EQ(RunEditor(), 1);
  EXPECT_EQ(Slot(7), Padded("D     CQ:1  K5"));
  // Down, and the store question's own beep.
  EXPECT_EQ(h.Beeps() - beepsBefore, 2);
}

}  // namespace
}  // namespace kelvor::test
