// Random datagrams, most of them damaged copies of real ones, into the
// readers and into a running program (a bounded loop from a fixed seed, so
// every run sees the same ones; the sanitizer build runs it too). Nothing
// may crash or read out of bounds, nothing unprintable may reach the
// screen, and the log, its text and its counts must stay in step.
#include <gtest/gtest.h>

#include <random>

#include "app/digital_contact.h"
#include "app/digital_contacts.h"
#include "app/logging_script.h"
#include "app/wsjtx_datagrams.h"
#include "base/digital/adif_record.h"
#include "contest/core/digital_mode.h"
#include "contest/core/log_journal.h"
#include "contest/core/log_text.h"
#include "contest/logbook/log_repair.h"
#include "tools/rebuild.h"

namespace kelvor::test {
namespace {

class Mutator {
 public:
  explicit Mutator(uint32_t seed) : random_(seed) {}

  std::string Next() {
    std::string d = Pick();
    const int edits = Below(4);
    for (int i = 0; i < edits && !d.empty(); ++i) Edit(d);
    return d;
  }

 private:
  int Below(int n) { return int(random_() % uint32_t(n)); }

  std::string Pick() {
    Contact c;
    c.call = Below(3) ? "K1ABC" : "W" + std::to_string(Below(10)) + "XY";
    c.grid = Below(5) ? "FN31" : "";
    c.name = Below(2) ? "" : "Ren\xe9 <:>";
    c.freq = Below(6) ? "144.174000" : "28.074000";
    switch (Below(6)) {
      case 0: return QsoLoggedDatagram(c, 2 + uint32_t(Below(2)));
      case 1: {
        std::string d(size_t(Below(300)), '\0');
        for (char& ch : d) ch = char(random_());
        return d;
      }
      case 2: {  // a string count far beyond the datagram
        std::string d = LoggedAdif(c);
        d[21 + size_t(Below(4))] = char(0x7f);
        return d;
      }
      default: return LoggedAdif(c, 2 + uint32_t(Below(2)));
    }
  }

  void Edit(std::string& d) {
    const size_t at = size_t(Below(int(d.size())));
    switch (Below(5)) {
      case 0: d[at] = char(random_()); break;
      case 1: d.resize(at); break;
      case 2: d.insert(at, std::string(size_t(Below(8)), char(random_()))); break;
      case 3: d[at] = "<>:0123456789\0\xff"[Below(15)]; break;
      default: d.erase(at, size_t(Below(16))); break;
    }
  }

  std::mt19937 random_;
};

bool Printable(const std::string& s) {
  for (unsigned char c : s)
    if (c < ' ' || c > '~') return false;
  return true;
}

TEST(DigitalFuzz, ReadersTakeAnyBytes) {
  LogHarness h;
  Program& p = h.Make();
  SetText(p.config.stationGrid, "FM05");
  SetText(p.config.stationState, "NC");
  Mutator m(24);
  int messages = 0;
  for (int i = 0; i < 100'000; ++i) {
    const std::string d = m.Next();
    const std::optional<WsjtxMessage> message = ReadWsjtxMessage(d);
    if (!message) continue;
    ++messages;
    EXPECT_TRUE(MayCarryContact(d));
    AdifRecord r;
    if (ReadAdifRecord(message->adif, r)) {
      EXPECT_NE(message->adif.find(r.text), std::string::npos);
    }
    const std::optional<DigitalContact> c = ContactOf(p, *message);
    if (!c) continue;
    EXPECT_TRUE(Printable(GetText(c->q.call) + GetText(c->q.grid) + c->program + c->problem));
    EXPECT_TRUE(c->mode == DigitalMode{} || FitsLogLine(c->mode));
  }
  // The mutations leave enough whole messages to reach the contact reader.
  EXPECT_GT(messages, 10'000);
}

TEST(DigitalFuzz, ARunningProgramStaysInStep) {
  LogHarness h;
  h.Setup();
  h.Type("B\r\r");
  h.Type("W1A");  // half a call typed
  Mutator m(2237);
  h.Then([&] {
    DigitalDesk desk(*h.program);
    for (int batch = 0; batch < 100; ++batch) {
      std::deque<std::string> news;
      for (int i = 0; i < 20; ++i) news.push_back(m.Next());
      while (desk.TakeNews(news)) news.clear();
      h.sim.clock.Advance(1);
      ASSERT_TRUE(Printable(h.Row(24))) << h.Row(24);
    }
    EXPECT_EQ(h.Text(20, 8, 4), "W1A_");
    LogFindings found;
    ASSERT_EQ(CompareWithLog(h.program->logbook, false, found), 0);
    EXPECT_FALSE(found.counts);
    EXPECT_FALSE(found.lines);
  });
  h.Exit();
  EXPECT_EQ(h.Run(), 0);
  // Every line the run wrote is one the rebuild reads back.
  size_t lines = 0;
  for (const std::string& line : SplitLogText(h.LogText())) {
    QsoRecord q;
    EXPECT_TRUE(ParseLogLine(line, q)) << line;
    ++lines;
  }
  EXPECT_GT(lines, 0u);
}

}  // namespace
}  // namespace kelvor::test
