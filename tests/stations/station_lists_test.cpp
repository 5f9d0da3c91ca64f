#include "screens/stations/station_lists.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/harness.h"

namespace kelvor {
namespace {

// One station as the lists give it: call, grid square, text.
struct Known {
  std::string call, grid, text;
  bool operator==(const Known&) const = default;
};
void PrintTo(const Known& k, std::ostream* os) {
  *os << "{" << k.call << "," << k.grid << "," << k.text << "}";
}

std::vector<Known> All(const KnownStations& known) {
  std::vector<Known> out;
  for (uint32_t id = 0; id < known.calls().size(); ++id)
    out.push_back({std::string(known.calls().Call(id)), std::string(known.GridOf(id)),
                   std::string(known.TextOf(id))});
  return out;
}

struct HistoryCase {
  const char* name;
  std::string text;
  std::vector<Known> stations;  // in call order
  size_t skipped;
};
void PrintTo(const HistoryCase& c, std::ostream* os) { *os << c.name; }

class CallHistoryText : public ::testing::TestWithParam<HistoryCase> {};

TEST_P(CallHistoryText, StationsAndSkippedLines) {
  const HistoryCase& c = GetParam();
  KnownStationsBuilder builder;
  ListCount count{99, 99, {}};
  std::string error;
  ASSERT_TRUE(ReadCallHistory(c.text, builder, count, error)) << error;
  EXPECT_EQ(All(*builder.Finish()), c.stations);
  EXPECT_EQ(count.skipped, c.skipped);
  EXPECT_EQ(count.stations > 0, !c.stations.empty());
}

const HistoryCase kHistory[] = {
    {"order_line_comma",
     "!!Order!!,Call,Name,Loc1,UserText\n"
     "W1AW,Hiram,FN31,ARRL HQ\n"
     "K1ABC,Bob,FN42,\n",
     {{"K1ABC", "FN42", ""}, {"W1AW", "FN31", "ARRL HQ"}},
     0},
    {"order_line_semicolon_columns_in_any_order",
     "!!Order!!;Loc1;Exch1;Call\n"
     "FN31;599;W1AW\n",
     {{"W1AW", "FN31", ""}},
     0},
    {"name_shown_when_there_is_no_user_text",
     "!!Order!!,Call,Name,Loc1\n"
     "W1AW,Hiram,FN31\n",
     {{"W1AW", "FN31", "Hiram"}},
     0},
    {"user_text_before_name",
     "!!Order!!,Name,UserText,Call\n"
     "Hiram,ARRL HQ,W1AW\n",
     {{"W1AW", "", "ARRL HQ"}},
     0},
    {"column_names_in_any_case",
     "!!ORDER!!,call,LOC1\n"
     "W1AW,FN31\n",
     {{"W1AW", "FN31", ""}},
     0},
    {"comma_and_semicolon_lines_under_one_order_line",
     "!!Order!!,Call,Loc1,UserText\n"
     "W1AW,FN31,big gun; 1 kW\n"
     "K1ABC;FN42;Bob, Jr\n"
     "\"N1XYZ;\";FN43\n",  // the quoted field's semicolon is no separator
     {{"K1ABC", "FN42", "Bob, Jr"}, {"W1AW", "FN31", "big gun; 1 kW"}},
     1},
    {"an_exchange_column_gives_grids_where_it_holds_one",
     "!!Order!!;Call;Exch1;UserText\n"
     "W1AW;FN31;HQ\n"
     "K1ABC;599;Bob\n"
     "K2ABC;fn42ab;\n"
     "K3ABC;;\n"
     "K4ABC;FN4;\n",
     {{"K1ABC", "", "Bob"}, {"K2ABC", "FN42", ""}, {"K3ABC", "", ""}, {"K4ABC", "", ""},
      {"W1AW", "FN31", "HQ"}},
     0},
    {"no_order_line_comma", "W1AW,FN31\nK1ABC\n", {{"K1ABC", "", ""}, {"W1AW", "FN31", ""}}, 0},
    {"no_order_line_semicolon", "W1AW;FN31;whatever\n", {{"W1AW", "FN31", ""}}, 0},
    {"comments_and_blank_lines",
     "# exported 2024\n\n   \n!!Order!!,Call,Loc1\n  # indented comment\nW1AW,FN31\n\n",
     {{"W1AW", "FN31", ""}},
     0},
    {"quoted_fields_hold_separators_and_quotes",
     "!!Order!!,Call,Loc1,UserText\n"
     "\"W1AW\",\"FN31\",\"big \"\"gun\"\", 1 kW\"\n",
     {{"W1AW", "FN31", "big \"gun\", 1 kW"}},
     0},
    {"lower_case_calls_and_grids", "w1aw,fn31\nk1abc/r,fn42\n",
     {{"K1ABC/R", "FN42", ""}, {"W1AW", "FN31", ""}}, 0},
    {"six_and_eight_character_grids_give_their_square", "W1AW,FN31pr\nK1ABC,FN42AB12\n",
     {{"K1ABC", "FN42", ""}, {"W1AW", "FN31", ""}}, 0},
    {"blanks_around_fields_and_cr_lf", " W1AW , FN31 \r\nK1ABC,FN42\r\n",
     {{"K1ABC", "FN42", ""}, {"W1AW", "FN31", ""}}, 0},
    {"byte_order_mark", "\xEF\xBB\xBF!!Order!!,Call,Loc1\nW1AW,FN31\n", {{"W1AW", "FN31", ""}},
     0},
    {"malformed_lines_skipped_and_counted",
     "!!Order!!,Call,Loc1\n"
     "W1AW,FN31\n"
     "N0PE,FN3\n"        // a grid of three characters
     "N0PE,ZZ31\n"       // letters outside the grid's fields
     "N0PE,FN31ZZ\n"     // a subsquare past X
     "N0PE,FN31P\n"      // five characters
     "1234,FN31\n"       // no call
     "W1 AW,FN31\n"      // a blank in the call
     "W1-AW,FN31\n"      // no call character
     ",FN31\n"           // no call at all
     "\"W1AB,FN31\n"     // a quote left open
     "\"W1AB\"x,FN31\n"  // text after a closing quote
     "K1ABCDEFGHI,FN31\n",  // longer than the call field
     {{"W1AW", "FN31", ""}},
     11},
    {"a_call_once_its_first_line_wins", "W1AW,FN31\nW1AW,EM12\n", {{"W1AW", "FN31", ""}}, 0},
    {"order_line_later_is_a_line_like_any", "W1AW,FN31\n!!Order!!,Loc1,Call\n",
     {{"W1AW", "FN31", ""}}, 1},
    {"utf8_text_in_the_screen_code_page",
     "!!Order!!,Call,Name\nDL1ABC,J\xC3\xBCrgen \xE2\x82\xAC\n",
     {{"DL1ABC", "", "J\x81rgen ?"}},
     0},
};
INSTANTIATE_TEST_SUITE_P(Lines, CallHistoryText, ::testing::ValuesIn(kHistory),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CallHistory, AnOrderLineWithoutACallColumnIsNoList) {
  KnownStationsBuilder builder;
  ListCount count;
  std::string error;
  EXPECT_FALSE(ReadCallHistory("!!Order!!,Name,Loc1\nHiram,FN31\n", builder, count, error));
  EXPECT_EQ(error, "its !!Order!! line names no Call column");
}

TEST(CheckPartial, OneCallALine) {
  KnownStationsBuilder builder;
  ListCount count;
  ReadCheckPartial("# MASTER.SCP\n\nW1AW\r\n  k1abc  \nnot a call\nW1AW\nVE3/K1XYZ\n", builder,
                   count);
  EXPECT_EQ(All(*builder.Finish()),
            (std::vector<Known>{{"K1ABC", "", ""}, {"VE3/K1XYZ", "", ""}, {"W1AW", "", ""}}));
  EXPECT_EQ(count.skipped, 1u);
  EXPECT_EQ(count.firstSkipped, std::vector<size_t>{5});
}

class StationListFilesTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& text) {
    const std::filesystem::path path = dir / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  test::TempDir dir;
};

TEST_F(StationListFilesTest, TheHistoryWinsOverTheCheckPartialList) {
  StationListFiles files{Write("calls.csv", "W1AW,FN31\nbad,line\n"),
                         Write("MASTER.SCP", "W1AW\nK1ABC\nwhat?\nno way\n")};
  std::string error;
  auto known = ReadStationLists(files, error);
  ASSERT_TRUE(known) << error;
  EXPECT_EQ(All(*known), (std::vector<Known>{{"K1ABC", "", ""}, {"W1AW", "FN31", ""}}));
  EXPECT_EQ(known->skippedHistory, 1u);
  EXPECT_EQ(known->skippedCheckPartial, 2u);
  EXPECT_EQ(known->skippedNote,
            "Skipped as malformed: 1 line of calls.csv (line 2) and 2 lines of MASTER.SCP "
            "(lines 3, 4).");
}

// The note names the first lines skipped, and a list that gives no station
// at all (the wrong file, most likely) is said to hold none.
TEST_F(StationListFilesTest, TheNoteNamesTheFirstLinesSkippedAndAListWithoutStations) {
  struct Case {
    StationListFiles files;
    std::string note;
  } cases[] = {
      {{Write("some.csv", "W1AW,FN31\nbad\n# fine\n1,2\nK1ABC,FN42\nx,y\n-,-\n"), ""},
       "Skipped as malformed: 4 lines of some.csv (lines 2, 4, 6 ...)."},
      {{Write("wrong.csv", "Call Sign\tGrid\nW1 AW\tFN31\n"), Write("m.scp", "W1AW\n")},
       "wrong.csv holds no station. Skipped as malformed: 2 lines of wrong.csv (lines 1, 2)."},
      {{"", Write("empty.scp", "# nothing yet\n")}, "empty.scp holds no station."},
  };
  for (const Case& c : cases) {
    std::string error;
    auto known = ReadStationLists(c.files, error);
    ASSERT_TRUE(known) << error;
    EXPECT_EQ(known->skippedNote, c.note);
  }
}

TEST_F(StationListFilesTest, NothingSkippedNothingSaid) {
  std::string error;
  auto known = ReadStationLists({"", Write("m.scp", "W1AW\n")}, error);
  ASSERT_TRUE(known) << error;
  EXPECT_EQ(known->skippedNote, "");
}

TEST_F(StationListFilesTest, AListThatCannotBeReadIsOneLineNamingIt) {
  const std::string missing = (dir / "none.csv").string();
  const std::string big = Write("big.csv", "");
  // Sparse: the size alone is refused, nothing is read.
  ASSERT_EQ(truncate(big.c_str(), off_t(kMaxListBytes) + (off_t(1) << 20)), 0);
  const std::string bad = Write("bad.csv", "!!Order!!,Loc1\nFN31\n");
  const std::string many = Write("many.scp", std::string(kMaxListLines + 1, '\n'));
  struct Case {
    StationListFiles files;
    std::string error;
  } cases[] = {
      {{missing, ""}, "--call-history " + missing + ": No such file or directory"},
      {{"", missing}, "--scp " + missing + ": No such file or directory"},
      {{dir.path().string(), ""}, "--call-history " + dir.path().string() + ": a directory, not a file"},
      {{big, ""}, "--call-history " + big + ": 97.0 MB, more than the 96 MB a list may have"},
      {{"", many}, "--scp " + many + ": 1200001 lines, more than the 1200000 a list may have"},
      {{bad, ""}, "--call-history " + bad + ": its !!Order!! line names no Call column"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(ReadStationLists(c.files, error), nullptr) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace kelvor
