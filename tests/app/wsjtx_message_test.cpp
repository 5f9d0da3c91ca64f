// The digital-mode program's datagrams taken apart: both schemas, fields
// added by newer senders, and every way a datagram can be cut short or be
// foreign.
#include "base/digital/wsjtx_message.h"

#include <gtest/gtest.h>

#include "app/wsjtx_datagrams.h"
#include "base/digital/adif_record.h"

namespace kelvor::test {
namespace {

TEST(WsjtxMessage, ReadsBothContactMessagesInBothSchemas) {
  Contact c;
  c.name = "Ren\xe9";
  for (uint32_t schema : {2u, 3u}) {
    SCOPED_TRACE(schema);
    std::optional<WsjtxMessage> adif = ReadWsjtxMessage(LoggedAdif(c, schema, "JTDX"));
    ASSERT_TRUE(adif);
    EXPECT_EQ(adif->schema, schema);
    EXPECT_EQ(adif->type, wsjtx::kLoggedAdif);
    EXPECT_EQ(adif->id, "JTDX");
    EXPECT_EQ(adif->adif, AdifText(c));

    std::optional<WsjtxMessage> qso = ReadWsjtxMessage(QsoLoggedDatagram(c, schema));
    ASSERT_TRUE(qso);
    EXPECT_EQ(qso->type, wsjtx::kQsoLogged);
    EXPECT_EQ(qso->qso.dxCall, "K1ABC");
    EXPECT_EQ(qso->qso.dxGrid, "FN31");
    EXPECT_EQ(qso->qso.hz, 144'174'000u);
    EXPECT_EQ(qso->qso.mode, "FT8");
    EXPECT_EQ(qso->qso.name, "Ren\xe9");
    EXPECT_EQ(qso->qso.timeOn.julianDay, JulianDay("19911201"));
    EXPECT_EQ(qso->qso.timeOn.msOfDay, (14 * 3600 + 5 * 60 + 30) * 1000);
    EXPECT_EQ(qso->qso.timeOff.msOfDay, (14 * 3600 + 6 * 60 + 30) * 1000);
    EXPECT_EQ(qso->qso.myCall, "W4ABC");
    EXPECT_EQ(qso->qso.myGrid, "FM05");
  }
}

TEST(WsjtxMessage, FieldsAfterTheKnownOnesAreIgnored) {
  Contact c;
  std::optional<WsjtxMessage> adif = ReadWsjtxMessage(LoggedAdif(c) + "\x01\x02 newer fields");
  ASSERT_TRUE(adif);
  EXPECT_EQ(adif->adif, AdifText(c));
  // A QSO Logged that stops after the sender's own grid (JTDX) is whole,
  // and so is one cut anywhere after it.
  const QsoLoggedBytes q = QsoLoggedWithEnds(c);
  for (size_t n = q.myGridEnd; n <= q.bytes.size(); ++n) {
    std::optional<WsjtxMessage> m = ReadWsjtxMessage(q.bytes.substr(0, n));
    ASSERT_TRUE(m) << n;
    EXPECT_EQ(m->qso.myGrid, "FM05") << n;
  }
}

TEST(WsjtxMessage, ADatagramCutShortAnywhereIsNothing) {
  Contact c;
  const std::string adif = LoggedAdif(c);
  for (size_t n = 0; n < adif.size(); ++n)
    EXPECT_FALSE(ReadWsjtxMessage(adif.substr(0, n))) << "Logged ADIF cut at " << n;
  const QsoLoggedBytes q = QsoLoggedWithEnds(c);
  for (size_t n = 0; n < q.myGridEnd; ++n)
    EXPECT_FALSE(ReadWsjtxMessage(q.bytes.substr(0, n))) << "QSO Logged cut at " << n;
}

TEST(WsjtxMessage, ForeignAndOtherDatagramsAreNothing) {
  Contact c;
  std::string wrongMagic = LoggedAdif(c);
  wrongMagic[3] = '\xdb';
  std::string schema1 = LoggedAdif(c), schema4 = LoggedAdif(c);
  schema1[7] = 1;
  schema4[7] = 4;
  StreamWriter heartbeat;
  heartbeat.out = Header(0, 3);
  heartbeat.U32(3).String("2.6.1").String("abc123");
  StreamWriter status;
  status.out = Header(1, 2);
  status.U64(50'313'000).String("FT8").Null().String("-10");
  StreamWriter close;
  close.out = Header(6, 2);
  // A string longer than the datagram, and a time zone form not read.
  StreamWriter tooLong;
  tooLong.out = Header(wsjtx::kLoggedAdif, 2);
  tooLong.U32(1'000'000).out += "<call:5>K1ABC <EOR>";
  StreamWriter zone;
  zone.out = Header(wsjtx::kQsoLogged, 2);
  zone.Time(JulianDay("19911201"), 0, 3);
  zone.out += QsoLoggedDatagram(c).substr(Header(wsjtx::kQsoLogged, 2).size() + 13);
  for (const std::string& d : {wrongMagic, schema1, schema4, heartbeat.out, status.out, close.out,
                               tooLong.out, zone.out, std::string()}) {
    EXPECT_FALSE(ReadWsjtxMessage(d)) << testing::PrintToString(d);
    EXPECT_FALSE(MayCarryContact(d) && ReadWsjtxMessage(d));
  }
  EXPECT_FALSE(MayCarryContact(heartbeat.out));
  EXPECT_FALSE(MayCarryContact(wrongMagic));
  EXPECT_TRUE(MayCarryContact(LoggedAdif(c)));
  EXPECT_TRUE(MayCarryContact(QsoLoggedDatagram(c)));
  // Plain ADIF text, as a program's secondary UDP server sends it: a
  // Logged ADIF from a sender without a name.
  const std::string plain = "<call:5>K1ABC <gridsquare:4>FN31 <eor>\r\n";
  ASSERT_TRUE(MayCarryContact(plain));
  const std::optional<WsjtxMessage> m = ReadWsjtxMessage(plain);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->type, wsjtx::kLoggedAdif);
  EXPECT_EQ(m->adif, plain);
  EXPECT_EQ(m->id, "");
}

TEST(WsjtxMessage, AnOffsetTimeIsBroughtToUtcAcrossMidnight) {
  // 01:30 at UTC+2 on 2 December is 23:30 UTC on 1 December.
  StreamWriter w;
  w.out = Header(wsjtx::kQsoLogged, 2);
  w.Time(JulianDay("19911202"), 90 * 60 * 1000, 2, 7200);
  w.String("K1ABC").String("FN31").U64(144'174'000);
  for (int i = 0; i < 6; ++i) w.String("");
  w.Time(JulianDay("19911202"), 90 * 60 * 1000, 2, 7200);
  w.String("").String("W4ABC").String("FM05");
  std::optional<WsjtxMessage> m = ReadWsjtxMessage(w.out);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->qso.timeOn.julianDay, JulianDay("19911201"));
  EXPECT_EQ(m->qso.timeOn.msOfDay, (23 * 60 + 30) * 60 * 1000);

  // A null date moved across midnight is no moment at all.
  StreamWriter null;
  null.out = Header(wsjtx::kQsoLogged, 2);
  null.Time(INT64_MIN, 0, 2, 3600).String("K1ABC").String("FN31").U64(144'174'000);
  for (int i = 0; i < 6; ++i) null.String("");
  null.Time(INT64_MIN, 0, 2, 3600).String("").String("W4ABC").String("FM05");
  m = ReadWsjtxMessage(null.out);
  ASSERT_TRUE(m);
  EXPECT_FALSE(m->qso.timeOn.Valid());
}

TEST(AdifRecord, ValuesAreTakenByTheirLengthCounts) {
  Contact c;
  c.name = "Ren\xe9 <the> one:";
  AdifRecord r;
  ASSERT_TRUE(ReadAdifRecord(AdifText(c), r));
  EXPECT_EQ(r.Get("CALL"), "K1ABC");
  EXPECT_EQ(r.Get("COMMENT"), "tnx <73>: 10:30 skd");
  EXPECT_EQ(r.Get("NAME"), "Ren\xe9 <the> one:");
  EXPECT_EQ(r.Get("RST_RCVD"), "");
  EXPECT_EQ(r.Get("PROGRAMID"), "") << "a header field is not the record's";
  EXPECT_EQ(r.text.substr(0, 14), "<call:5>K1ABC ");
  EXPECT_EQ(r.text.substr(r.text.size() - 5), "<EOR>");

  // No header, upper case, a data type, and the first record only.
  ASSERT_TRUE(ReadAdifRecord("<CALL:4:S>W1AW<Gridsquare:4>FN31<eor><call:4>N1XX<eor>", r));
  EXPECT_EQ(r.Get("CALL"), "W1AW");
  EXPECT_EQ(r.Get("GRIDSQUARE"), "FN31");
  EXPECT_EQ(r.text, "<CALL:4:S>W1AW<Gridsquare:4>FN31<eor>");
}

TEST(AdifRecord, WhatIsCutShortOrNotAdifIsRefused) {
  const std::string whole = AdifText(Contact{});
  AdifRecord r;
  for (size_t n = 0; n < whole.size(); ++n)
    EXPECT_FALSE(ReadAdifRecord(whole.substr(0, n), r)) << n;
  for (const char* bad : {"<call:5>K1AB", "<call:x>K1ABC <eor>", "<call:>K1ABC<eor>",
                          "<:5>K1ABC<eor>", "<call:99999999999>K1ABC<eor>", "<eor>",
                          "<call 5>K1ABC<eor>", "<call:5>K1ABC"})
    EXPECT_FALSE(ReadAdifRecord(bad, r)) << bad;
}

}  // namespace
}  // namespace kelvor::test
