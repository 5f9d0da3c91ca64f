// The EDI files of a Region 1 contest, read back by a strict reader
// written from the format's description and the checkers' rules: every
// header key once, the mandatory ones filled, PWWLo and TDate of their
// shapes, the contact lines of 15 fields with reports, serials and
// locators of their shapes, the count of [QSORecords;N], CR LF ends.
#include <gtest/gtest.h>

#include <regex>

#include "export/region1_fixture.h"

namespace kelvor::test {
namespace {

struct EdiFile {
  std::map<std::string, std::string> header;
  std::vector<std::vector<std::string>> qsos;
  std::string end;
};

std::vector<std::string> Split(const std::string& line, char sep) {
  std::vector<std::string> fields(1);
  for (char c : line) {
    if (c == sep)
      fields.emplace_back();
    else
      fields.back() += c;
  }
  return fields;
}

EdiFile ReadEdi(const std::string& text) {
  EdiFile f;
  const std::vector<std::string> lines = Lines(text);
  EXPECT_EQ(text.size() >= 2 ? text.substr(text.size() - 2) : "", "\r\n");
  EXPECT_FALSE(lines.empty());
  if (lines.empty()) return f;
  EXPECT_EQ(lines.front(), "[REG1TEST;1]");
  size_t i = 1;
  for (; i < lines.size() && lines[i].front() != '['; ++i) {
    const size_t eq = lines[i].find('=');
    EXPECT_NE(eq, std::string::npos) << lines[i];
    EXPECT_TRUE(f.header.emplace(lines[i].substr(0, eq), lines[i].substr(eq + 1)).second)
        << "twice: " << lines[i];
  }
  for (const char* key : {"PCall", "PWWLo", "PBand", "PSect", "TDate", "TName"})
    EXPECT_FALSE(f.header[key].empty()) << key;
  EXPECT_TRUE(std::regex_match(f.header["PWWLo"], std::regex("[A-R]{2}[0-9]{2}[A-X]{2}")));
  EXPECT_TRUE(std::regex_match(f.header["TDate"], std::regex("[0-9]{8};[0-9]{8}")));
  EXPECT_LT(i, lines.size());
  EXPECT_EQ(lines[i++], "[Remarks]");
  for (; i < lines.size() && lines[i].rfind("[QSORecords;", 0) != 0; ++i) {
  }
  EXPECT_LT(i, lines.size());
  if (i >= lines.size()) return f;
  const size_t count = std::stoul(lines[i].substr(12));
  EXPECT_EQ(lines[i].back(), ']');
  ++i;
  for (size_t n = 0; n < count && i < lines.size(); ++n, ++i) {
    std::vector<std::string> q = Split(lines[i], ';');
    EXPECT_EQ(q.size(), 15u) << lines[i];
    if (q.size() != 15) continue;
    EXPECT_TRUE(std::regex_match(q[0], std::regex("[0-9]{6}"))) << lines[i];
    EXPECT_TRUE(std::regex_match(q[1], std::regex("[0-9]{4}"))) << lines[i];
    EXPECT_TRUE(std::regex_match(q[3], std::regex("[0-9]"))) << lines[i];
    for (size_t r : {4u, 6u})
      EXPECT_TRUE(std::regex_match(q[r], std::regex("[1-5][1-9][1-9]?[AS]?"))) << lines[i];
    for (size_t s : {5u, 7u})
      EXPECT_TRUE(std::regex_match(q[s], std::regex("[0-9]{1,4}"))) << lines[i];
    EXPECT_LE(q[8].size(), 6u);
    EXPECT_TRUE(std::regex_match(q[9], std::regex("[A-R]{2}[0-9]{2}[A-X]{2}"))) << lines[i];
    EXPECT_TRUE(std::regex_match(q[10], std::regex("[0-9]+"))) << lines[i];
    for (size_t flag : {11u, 12u, 13u}) EXPECT_TRUE(q[flag].empty() || q[flag] == "N") << lines[i];
    EXPECT_TRUE(q[14].empty() || q[14] == "D") << lines[i];
    for (const std::string& field : q) EXPECT_EQ(field.find(' '), std::string::npos) << lines[i];
    f.qsos.push_back(q);
  }
  EXPECT_EQ(f.qsos.size(), count);
  EXPECT_EQ(i + 1, lines.size()) << "lines after the contacts but the end";
  if (i < lines.size()) f.end = lines[i];
  return f;
}

class EdiExport : public Region1Test {
 protected:
  const std::vector<std::string> header_ = {"--contest-name", "IARU R1 UHF", "--section", "SINGLE"};

  Result ExportEdi(std::vector<std::string> args) {
    args.insert(args.begin(), "edi");
    args.insert(args.end(), header_.begin(), header_.end());
    return Export(args);
  }
};

TEST_F(EdiExport, OneBandsFileReadBackFieldByField) {
  MakeRegion1("MAY");
  const Result r = ExportEdi({"MAY", "--band", "144", "--operators", "OK1XYZ OK1QQQ", "--power",
                              "500", "--email", "ok1abc@example.org"});
  ASSERT_EQ(r.code, 0) << r.err;
  const EdiFile f = ReadEdi(r.out);
  const std::map<std::string, std::string> expected = {
      {"TName", "IARU R1 UHF"}, {"TDate", "20250507;20250507"},
      {"PCall", "OK1ABC"},      {"PWWLo", "JO60LJ"},
      {"PSect", "SINGLE"},      {"PBand", "144 MHz"},
      {"RCall", "OK1ABC"},      {"RHBBS", "ok1abc@example.org"},
      {"MOpe1", "OK1XYZ"},      {"MOpe2", "OK1QQQ"},
      {"SPowe", "500"},         {"CQSOs", "2;1"},  // the duplicate is no valid contact
      {"CQSOP", "211"},         {"CWWLs", "2;0;1"},
      {"CToSc", "211"},         {"CODXC", "OK1KKW;JN79ES;122"},
  };
  for (const auto& [key, value] : expected) {
    const auto it = f.header.find(key);
    EXPECT_EQ(it == f.header.end() ? "(none)" : it->second, value) << key;
  }
  const std::vector<std::vector<std::string>> qsos = {
      {"250507", "1400", "OK1KKW", "1", "59", "001", "59", "012", "", "JN79ES", "123", "", "N", "",
       ""},
      {"250507", "1410", "DL0GTH", "2", "599", "002", "599", "007", "", "JO70AA", "88", "", "N", "",
       ""},
      {"250507", "1420", "OK1KKW", "1", "59", "003", "59", "013", "", "JN89AA", "0", "", "", "",
       "D"},
  };
  EXPECT_EQ(f.qsos, qsos);
  EXPECT_EQ(f.end, "[END;KELVOR " KELVOR_VERSION "]");
}

TEST_F(EdiExport, TheClaimedScoreFollowsTheRulesMultipliers) {
  struct Case {
    const char* rules;
    const char* band;
    const char *cqsos, *cqsop, *ctosc, *codxc;
  } cases[] = {
      {"IARU-R1", "432", "2;1", "362", "362", "DF0MU;JO62QM;238"},
      {"R1-BANDS", "432", "2;2", "362", "724", "DF0MU;JO62QM;238"},
      {"R1-BANDS", "1296", "1;3", "354", "1062", "OK2A;JN89WX;353"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "MULT" + std::to_string(++n);
    MakeRegion1(name, c.rules);
    const Result r = ExportEdi({name, "--band", c.band});
    ASSERT_EQ(r.code, 0) << r.err;
    const EdiFile f = ReadEdi(r.out);
    EXPECT_EQ(f.header.at("CQSOs"), c.cqsos) << c.rules << " " << c.band;
    EXPECT_EQ(f.header.at("CQSOP"), c.cqsop) << c.rules << " " << c.band;
    EXPECT_EQ(f.header.at("CToSc"), c.ctosc) << c.rules << " " << c.band;
    EXPECT_EQ(f.header.at("CODXC"), c.codxc) << c.rules << " " << c.band;
  }
}

TEST_F(EdiExport, WithoutABandEachBandWorkedGetsItsFile) {
  MakeRegion1("DIRS");
  std::filesystem::create_directory(dir / "out");
  const Result r = ExportEdi({"DIRS", "-o", "out"});
  ASSERT_EQ(r.code, 0) << r.err;
  std::map<std::string, size_t> found;
  for (const auto& e : std::filesystem::directory_iterator(dir / "out")) {
    const EdiFile f = ReadEdi(ReadFile(e.path()));
    found[e.path().filename().string()] = f.qsos.size();
  }
  const std::map<std::string, size_t> expected = {
      {"DIRS-144.edi", 3}, {"DIRS-432.edi", 2}, {"DIRS-1296.edi", 1}};
  EXPECT_EQ(found, expected);
}

TEST_F(EdiExport, AMissingHeaderValueIsRefusedNamingItsOption) {
  MakeRegion1("REF");
  MakeRegion1("NOSUB", "IARU-R1", "  ");
  MakeRegion1("GRID", "ARRL-VHF");
  struct Case {
    std::vector<std::string> args;
    const char* named;
  } cases[] = {
      {{"edi", "REF", "--band", "144", "-o", "a.edi", "--section", "SINGLE"}, "--contest-name"},
      {{"edi", "REF", "--band", "144", "-o", "a.edi", "--contest-name", "X"}, "--section"},
      {{"edi", "NOSUB", "--band", "144", "-o", "a.edi", "--contest-name", "X", "--section", "S"},
       "--locator"},
      {{"edi", "GRID", "--band", "144", "-o", "a.edi", "--contest-name", "X", "--section", "S"},
       "ARRL-VHF rules, which score no distances"},
  };
  for (const Case& c : cases) {
    const Result r = Export(c.args);
    EXPECT_EQ(r.code, 2) << c.named;
    EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "a.edi")) << c.named;
  }
  // The locator given, the file is written with it.
  const Result given = Export({"edi", "NOSUB", "--band", "144", "--contest-name", "X", "--section",
                               "S", "--locator", "jo60lj"});
  ASSERT_EQ(given.code, 0) << given.err;
  EXPECT_EQ(ReadEdi(given.out).header.at("PWWLo"), "JO60LJ");
}

}  // namespace
}  // namespace kelvor::test
