// The lookups by call (F6) and by grid (F7): prompts, refusals, messages,
// the pages of the list and what the list by grid leaves out.
#include <gtest/gtest.h>

#include "app/logging_script.h"
#include "review/review_fixture.h"
#include "screens/review/grid_map.h"
#include "screens/review/log_review.h"
#include "screens/ui/ask_key.h"

namespace kelvor::test {
namespace {

struct Paging {
  int entries;
  std::string first;
  // Keys and the page after each.
  std::vector<std::pair<uint8_t, std::string>> moves;
  int beeps;
};

void PrintTo(const Paging& paging, std::ostream* os) { *os << paging.entries << " entries"; }

std::string ParamName(const ::testing::TestParamInfo<Paging>& info) {
  return std::to_string(info.param.entries) + "_entries";
}

// The same pages whichever lookup lists them: 11 entries a step.
const Paging kPagings[] = {
    {1, "00 END", {{scan::PgDn, "00 END"}, {scan::PgUp, "00 END"}}, 2},
    {12,
     Range(0, 11),
     {{scan::PgUp, Range(0, 11)},  // beep
      {scan::PgDn, "11 END"},
      {scan::PgDn, "11 END"},  // beep
      {scan::PgUp, Range(0, 11)}},
     2},
    {23,
     Range(0, 11),
     {{scan::PgDn, Range(11, 22)},
      {scan::PgDn, "22 END"},
      {scan::PgUp, Range(11, 22)},
      {scan::PgUp, Range(0, 11)}},
     0},
    {30,
     Range(0, 11),
     {{scan::PgDn, Range(11, 22)},
      {scan::PgDn, Range(22, 29) + " END"},
      {scan::PgDn, Range(22, 29) + " END"},  // beep
      {scan::Down, Range(22, 29) + " END"},  // beep: no highlight to move
      {scan::PgUp, Range(11, 22)},
      {scan::PgUp, Range(0, 11)},
      {scan::PgUp, Range(0, 11)}},  // beep
     3},
};

class Lookup : public ReviewTest {
 protected:
  void Script(const Paging& paging, std::function<std::string()> shown) {
    h.Then([=] { EXPECT_EQ(shown(), paging.first); });
    for (const auto& [key, page] : paging.moves) {
      Ext(key);
      h.Then([=] { EXPECT_EQ(shown(), page) << "after key " << int(key); });
    }
    h.Esc();
  }
  std::string Message() const { return h.Row(25); }
  // Row 25 without the answer field AskKey waits in.
  std::string Prompt() const {
    std::string row = TrimRight(h.Row(25));
    if (!row.empty() && row.back() == '_') row.pop_back();
    return TrimRight(row);
  }
};

// ---- by call ----

class ByCall : public Lookup {
 protected:
  void SetUp() override {
    Lookup::SetUp();
    p->form.lookupCall = "W1AW      ";  // as the logging screen hands it over
  }
  void RunLookup() {
    Run([](Program& q) { FindByCall(q); });
  }
};

TEST_F(ByCall, ListsTheCallFromThisStationGridByBandAndGrid) {
  Log(Qso("FM05", 'B', "FN31", "W1AW", kDay, 1405));
  Log(Qso("FM05", 'A', "FN42", "W1AW", kDay, 1300));
  Log(Qso("FM05", '9', "FN31", "W1AW", kDay + 31, 905));
  Log(Qso("FM05", 'A', "FN31", "W1AW", kDay, 1200));
  Log(Qso("FM06", 'C', "FN31", "W1AW"));   // another station grid
  Log(Qso("FM05", 'B', "FN31", "W1AWA"));  // another call
  Log(Qso("FM05", 'B', "FN31", "W1AV"));
  ShowMapPanel(*p);
  const std::string map = Panel();
  h.Then([&] {
    EXPECT_EQ(h.Text(3, 43, 12), "Enter Call: ");
    EXPECT_EQ(h.Text(3, 55, 10), "W1AW______");
    EXPECT_EQ(h.Row(24).substr(0, 16), "1Help   2       ");
  });
  h.Enter();
  h.Then([&] {
    EXPECT_EQ(h.Text(3, 42, 38), " Call       Band Grid Date     Time   ");
    EXPECT_EQ(h.Text(4, 43, 35), "W1AW       9    FN31 01/01/92 09:05");
    EXPECT_EQ(h.Text(5, 43, 35), "W1AW       A    FN31 12/01/91 12:00");
    EXPECT_EQ(h.Text(6, 43, 35), "W1AW       A    FN42 12/01/91 13:00");
    EXPECT_EQ(h.Text(7, 43, 35), "W1AW       B    FN31 12/01/91 14:05");
    EXPECT_EQ(h.Text(8, 43, 37), "<END OF QSO's>" + std::string(23, ' '));
    EXPECT_EQ(h.Text(9, 43, 37), std::string(37, ' '));
    EXPECT_EQ(h.Attr(4, 43), kValue);
  });
  h.Esc();
  RunLookup();
  EXPECT_EQ(h.Beeps(), 0);
  EXPECT_EQ(Panel(), map);
  EXPECT_EQ(h.Row(24).substr(0, 16), "1Help   2Edit   ");
  EXPECT_EQ(p->form.lookupCall, "W1AW");
}

TEST_F(ByCall, ShortCallsAndFunctionKeysAreRefused) {
  Log(Qso("FM05", 'B', "FN31", "W1AW"));
  h.Type("KA1\r");  // three characters and no 1x1 call: blanked as implausible
  h.Then([&] { EXPECT_EQ(h.Text(3, 55, 10), "__________"); });
  h.Type("W1AW");
  h.Key(FKey(2));  // only Enter looks it up
  h.Then([&] { EXPECT_EQ(h.Text(3, 55, 10), "W1AW______"); });
  h.Esc();
  RunLookup();
  EXPECT_EQ(h.Beeps(), 2);
  EXPECT_EQ(p->form.lookupCall, "W1AW");
}

TEST_F(ByCall, CallOnlyWorkedFromAnotherGridIsToldSo) {
  Log(Qso("FM06", 'B', "FN31", "W9XYZ"));
  Log(Qso("FM05", 'B', "FN31", "W9XYZZ"));
  ShowMapPanel(*p);
  const std::string map = Panel();
  h.Type("W9XYZ\r");
  h.Then([&] {
    EXPECT_EQ(Message().substr(0, 60),
              "There are no QSOs for W9XYZ , press  \x11\xbd ENTER  to continue. ");
    EXPECT_EQ(h.Attr(25, 1), 0x0C);  // element 3
  });
  h.Enter();
  RunLookup();
  EXPECT_EQ(h.Beeps(), 1);  // the message's own beep
  EXPECT_EQ(Panel(), map);
  EXPECT_EQ(Message(), std::string(80, ' '));
}

class ByCallPaging : public ByCall, public ::testing::WithParamInterface<Paging> {};

TEST_P(ByCallPaging, PagesOfTwelveOverlapByOne) {
  const Paging& paging = GetParam();
  for (int i = 0; i < paging.entries; ++i) Log(Qso("FM05", 'B', Numbered("FN", i), "W1AW"));
  Log(Qso("FM05", 'C', "FN00", "W1AWX"));  // sorts right after
  h.Enter();
  Script(paging, [this] { return ListShown(h, 61, 2, "<END OF QSO's>"); });
  RunLookup();
  EXPECT_EQ(h.Beeps(), paging.beeps);
}

INSTANTIATE_TEST_SUITE_P(Entries, ByCallPaging, ::testing::ValuesIn(kPagings), ParamName);

TEST_F(ByCall, ListShrunkByAnotherWorkstationRestartsFromTheFirstPage) {
  for (int i = 0; i < 12; ++i) Log(Qso("FM05", 'B', Numbered("FN", i), "W1AV"));  // right before
  for (int i = 0; i < 30; ++i) Log(Qso("FM05", 'B', Numbered("FN", i), "W1AW"));
  auto shown = [this] { return ListShown(h, 61, 2, "<END OF QSO's>"); };
  h.Enter();
  Ext(scan::PgDn);
  h.Then([&] {
    ASSERT_EQ(shown(), Range(11, 22));
    OtherStation other(h.dir.path());
    PositionInfo pos;
    ASSERT_EQ(other.Open(pos, "TEST.DT2"), 0);
    for (int i = 0; i <= 5; ++i) {
      QsoRecord q = Qso("FM05", 'B', Numbered("FN", i), "W1AW");
      ASSERT_EQ(other.Call(op::kGetEqual, pos, q, Key0(q)), 0);
      ASSERT_EQ(other.Call(op::kDelete, pos, q, ""), 0);
    }
  });
  Ext(scan::PgUp);
  h.Then([&] { EXPECT_EQ(shown(), Range(6, 17)); });
  Ext(scan::PgUp);  // the first page
  h.Esc();
  RunLookup();
  EXPECT_EQ(h.Beeps(), 1);
}

// ---- by grid ----

class ByGrid : public Lookup {
 protected:
  void SetUp() override {
    Lookup::SetUp();
    // A rover that moved from FM05 to FM06.
    Station("FM06");
    p->form.lookupGrid = "FM05";
  }
  void RunLookup() {
    Run([](Program& q) { FindByGrid(q); });
  }
};

TEST_F(ByGrid, LeavesOutStationsAlreadyWorkedFromHere) {
  Log(Qso("FM05", 'B', "FN20", "K2XX", kDay, 1000));
  Log(Qso("FM05", 'B', "FN31", "W1AW", kDay, 1100));
  Log(Qso("FM05", 'C', "FN31", "W1AW", kDay, 1200));
  Log(Qso("FM05", 'B', "FN31", "W2AA", kDay, 1300));
  Log(Qso("FM06", 'B', "FN31", "W1AW", kDay, 1500));  // repeated from here
  Log(Qso("FM06", 'B', "FN32", "W2AA", kDay, 1500));  // another square: not the same
  Log(Qso("FM04", 'B', "FN31", "K0ZZ"));
  h.Then([&] {
    EXPECT_EQ(h.Text(3, 43, 12), "Enter Grid: ");
    EXPECT_EQ(h.Text(3, 55, 4), "FM05");
  });
  h.Enter();
  h.Then([&] {
    EXPECT_EQ(h.Text(3, 43, 35), "Call       Band Grid Date     Time ");
    EXPECT_EQ(h.Text(4, 43, 35), "K2XX       B    FN20 12/01/91 10:00");
    EXPECT_EQ(h.Text(5, 43, 35), "W1AW       C    FN31 12/01/91 12:00");
    EXPECT_EQ(h.Text(6, 43, 35), "W2AA       B    FN31 12/01/91 13:00");
    EXPECT_EQ(h.Text(7, 43, 37), "<END OF FM05>" + std::string(24, ' '));
  });
  h.Esc();
  RunLookup();
  EXPECT_EQ(h.Beeps(), 0);
  EXPECT_EQ(p->form.lookupGrid, "FM05");
}

TEST_F(ByGrid, MessagesForNothingLoggedAndNothingLeft) {
  Log(Qso("FM06", 'B', "FN31", "W1AW"));
  Log(Qso("FM05", 'B', "FN31", "W1AW"));
  Log(Qso("FM06", 'B', "FN31", "K2XX"));
  // The current station grid itself: everything exists from here.
  h.Type("FM06\r");
  h.Then([&] {
    EXPECT_EQ(Prompt(),
              "All QSOs from grid FM06 have been worked, press  \x11\xbd ENTER  to continue.");
  });
  h.Enter();
  RunLookup();
  EXPECT_EQ(p->form.lookupGrid, "FM06");

  h.Type("FN00\r");
  h.Then([&] {
    EXPECT_EQ(Prompt(), "There are no QSOs for FN00, press  \x11\xbd ENTER  to continue.");
  });
  h.Enter();
  RunLookup();
  EXPECT_EQ(h.Beeps(), 2);
}

TEST_F(ByGrid, OnlyGridsAreAccepted) {
  h.Type("FT05\r");  // no latitude field T
  h.Type("FMA5\r");
  h.Type("FM5\r");
  h.Key(FKey(3));
  h.Then([&] { EXPECT_EQ(h.Text(3, 55, 4), "FM05"); });  // offered unchanged
  h.Type("FS05\r");                                      // S is the last latitude field
  h.Then([&] {
    EXPECT_EQ(Prompt(), "There are no QSOs for FS05, press  \x11\xbd ENTER  to continue.");
  });
  h.Enter();
  RunLookup();
  EXPECT_EQ(h.Beeps(), 5);
  EXPECT_EQ(p->form.lookupGrid, "FS05");
}

class ByGridPaging : public ByGrid, public ::testing::WithParamInterface<Paging> {};

TEST_P(ByGridPaging, LeftOutEntriesDoNotBreakThePages) {
  const Paging& paging = GetParam();
  for (int i = 0; i < paging.entries; ++i) {
    Log(Qso("FM05", 'B', "FN31", Numbered("K1A", i)));
    if (i % 3 == 0) {
      // Worked again from here: left out, sorting between the listed ones.
      Log(Qso("FM05", 'B', "FN31", Numbered("K1A", i) + "D"));
      Log(Qso("FM06", 'B', "FN31", Numbered("K1A", i) + "D"));
    }
  }
  // The first candidate of the list is left out too.
  Log(Qso("FM05", 'B', "FN31", "K1A"));
  Log(Qso("FM06", 'B', "FN31", "K1A"));
  h.Enter();
  Script(paging, [this] { return ListShown(h, 46, 7, "<END OF FM05>"); });
  RunLookup();
  EXPECT_EQ(h.Beeps(), paging.beeps);
}

INSTANTIATE_TEST_SUITE_P(Entries, ByGridPaging, ::testing::ValuesIn(kPagings), ParamName);

}  // namespace
}  // namespace kelvor::test
