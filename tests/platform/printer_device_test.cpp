// The real printer: line printer paths and print commands behind the
// spooler's queue, which never holds up its caller, prints each line once
// and in order, and stalls (with news) when the printer takes nothing.
// Waits are generous deadlines: they end as soon as what they wait for
// happens, and a loaded machine only makes them longer.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <thread>

#include "base/platform/real/device_factory.h"
#include "base/platform/real/print_spooler.h"
#include "support/harness.h"

namespace kelvor::test {
namespace {

const std::string kLine = "FM05 NC B 3 FN31 W1AW       12/01/91 14:05 ADD";

// Long enough for anything a working printer does on a loaded machine.
constexpr int kNewsMs = 60000;
constexpr double kDrainSeconds = 60;

bool NewsWithin(Printer& printer, int ms) {
  pollfd p{printer.NewsFd(), POLLIN, 0};
  return poll(&p, 1, ms) == 1;
}

// Waits for news that says printing stopped (news of a line printed is
// passed over).
bool StallWithin(Printer& printer, int ms) {
  while (NewsWithin(printer, ms)) {
    printer.TakeNews();
    if (printer.Stalled()) return true;
  }
  return printer.Stalled();
}

// A FIFO as the printer, with its reader there before the first line.
struct FifoPrinter {
  FifoPrinter() {
    EXPECT_EQ(mkfifo(path.c_str(), 0644), 0);
    reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    EXPECT_GE(reader, 0);
    printer = MakePrintSpooler(path.string());
  }
  ~FifoPrinter() {
    printer.reset();
    if (reader >= 0) close(reader);
  }
  TempDir dir;
  const std::filesystem::path path = dir / "lp";
  int reader = -1;
  std::unique_ptr<PrintSpooler> printer;
};

// What a reader of a FIFO finds now without waiting: the bytes there, and
// whether it is at the end of the file (no writer left).
struct FifoRead {
  std::string bytes;
  bool endOfFile = false;
};
FifoRead ReadNow(int fd) {
  FifoRead r;
  char buf[65536];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) {
      r.bytes.append(buf, size_t(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    r.endOfFile = n == 0;
    return r;
  }
}

TEST(PrinterDevice, CommandGetsEachLineOnItsInputWithCrLf) {
  TempDir dir;
  const std::string out = (dir / "printed.txt").string();
  auto printer = MakePrintSpooler("cat >> '" + out + "'");
  printer->Queue(kLine);
  // Log data is never part of a command line.
  const std::string nasty = "$(touch " + (dir / "ran").string() + "); `touch x` ' \" ;|&";
  printer->Queue(nasty);
  ASSERT_TRUE(printer->Drain(kDrainSeconds));
  EXPECT_EQ(ReadFile(out), kLine + "\r\n" + nasty + "\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "ran"));
  EXPECT_FALSE(printer->Stalled());
  EXPECT_EQ(printer->Waiting(), 0u);
}

// A printer that fails stalls the queue at once and says so; nothing is
// printed until Retry, and Drop forgets what waits.
TEST(PrinterDevice, FailuresStallTheQueue) {
  TempDir dir;
  struct Case {
    const char* what;
    std::string choice;
  };
  const std::vector<Case> cases = {
      {"command fails", "cat > /dev/null; exit 3"},
      {"no such command", "/no/such/print-command"},
      {"no such device", "/dev/kelvor-no-such-lp"},
      {"a FIFO nobody reads", (dir / "fifo").string()},
  };
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto printer = MakePrintSpooler(c.choice);
    printer->Queue(kLine);
    EXPECT_TRUE(NewsWithin(*printer, kNewsMs));
    EXPECT_TRUE(printer->Stalled());
    EXPECT_EQ(printer->Waiting(), 1u);
    EXPECT_FALSE(printer->Drain(0.1));
    printer->TakeNews();
    EXPECT_FALSE(NewsWithin(*printer, 0));
    printer->Drop();
    EXPECT_FALSE(printer->Stalled());
    EXPECT_EQ(printer->Waiting(), 0u);
    EXPECT_TRUE(printer->Drain(1));
  }
  auto fine = MakePrintSpooler("/dev/null");
  fine->Queue(kLine);
  EXPECT_TRUE(fine->Drain(kDrainSeconds));
  EXPECT_FALSE(fine->Stalled());
}

// A command that fails until the printer is back: after Retry every line
// comes once, in order.
TEST(PrinterDevice, RetryGoesOnInOrderWithoutRepeats) {
  TempDir dir;
  const std::string out = (dir / "printed.txt").string(), ready = (dir / "ready").string();
  auto printer = MakePrintSpooler("test -e '" + ready + "' && cat >> '" + out + "'");
  printer->Queue("one");
  printer->Queue("two");
  ASSERT_TRUE(NewsWithin(*printer, kNewsMs));
  printer->Queue("three");
  EXPECT_FALSE(std::filesystem::exists(out));
  std::ofstream(ready).put('\n');
  printer->TakeNews();
  printer->Retry();
  ASSERT_TRUE(printer->Drain(kDrainSeconds));
  EXPECT_EQ(ReadFile(out), "one\r\ntwo\r\nthree\r\n");
}

TEST(PrinterDevice, CommandThatStopsReadingDoesNotEndTheProgram) {
  // More than a pipe holds, to a command that closes its input: the write
  // fails with a broken pipe, which must not take this process down.
  auto printer = MakePrintSpooler("exec 0<&-; exit 0");
  printer->Queue(std::string(1 << 20, 'x'));
  EXPECT_TRUE(NewsWithin(*printer, kNewsMs));
  EXPECT_TRUE(printer->Stalled());
  auto fine = MakePrintSpooler("cat > /dev/null");
  fine->Queue("still here");
  EXPECT_TRUE(fine->Drain(kDrainSeconds));
}

// A print command that reads one byte a second takes a line in longer than
// the stall time, but it takes something every second: it is never "not
// ready", and it gets every byte once.
TEST(PrinterDevice, ACommandThatReadsOneByteASecondIsReady) {
  TempDir dir;
  const std::string out = (dir / "printed.txt").string();
  const std::string line = "abcdef";  // 8 bytes with CR LF: longer than 5 s
  auto printer = MakePrintSpooler("i=0; while [ $i -lt 8 ]; do dd bs=1 count=1 2>/dev/null; "
                                  "sleep 1; i=$((i + 1)); done >> '" + out + "'");
  printer->Queue(line);
  // Drain ends early, false, if printing stalls.
  EXPECT_TRUE(printer->Drain(kDrainSeconds));
  EXPECT_FALSE(printer->Stalled());
  EXPECT_EQ(ReadFile(out), line + "\r\n");
}

// A FIFO as the printer: its reader (a print server, `cat FIFO`) reads one
// stream that ends only when the program lets the printer go, not after
// each line. When the reader goes away the printer is not ready; once a
// reader is back, Retry opens the FIFO again and the line comes once.
TEST(PrinterDevice, AFifoReaderSeesOneStreamUntilTheEnd) {
  FifoPrinter fifo;
  ASSERT_GE(fifo.reader, 0);
  int& reader = fifo.reader;
  auto& printer = fifo.printer;
  for (const std::string line : {"one", "two", "three"}) {
    SCOPED_TRACE(line);
    printer->Queue(line);
    ASSERT_TRUE(printer->Drain(kDrainSeconds));
    FifoRead got = ReadNow(reader);
    EXPECT_EQ(got.bytes, line + "\r\n");
    EXPECT_FALSE(got.endOfFile) << "a reader that stops at the end of the file would stop here";
  }

  close(reader);  // the print server goes away
  reader = -1;
  printer->Queue("four");
  ASSERT_TRUE(StallWithin(*printer, kNewsMs));
  reader = open(fifo.path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  printer->Retry();
  ASSERT_TRUE(printer->Drain(kDrainSeconds));
  EXPECT_EQ(ReadNow(reader).bytes, "four\r\n");

  printer.reset();  // the program lets the printer go: now the file ends
  FifoRead last = ReadNow(reader);
  EXPECT_EQ(last.bytes, "");
  EXPECT_TRUE(last.endOfFile);
}

// A printer that takes nothing is not ready, and the caller never waits
// for it (were Queue to wait, the test would not get past it); once it
// takes data again the line goes on from where it stopped, and every byte
// is printed once.
TEST(PrinterDevice, APrinterThatTakesNothingStallsAndGoesOnWhereItStopped) {
  FifoPrinter fifo;
  ASSERT_GE(fifo.reader, 0);
  const int reader = fifo.reader;
  auto& printer = fifo.printer;
  const std::string big(200000, 'p');  // more than the FIFO holds
  printer->Queue(big);
  printer->Queue(kLine);
  ASSERT_TRUE(StallWithin(*printer, kNewsMs));
  EXPECT_EQ(printer->Waiting(), 2u);

  // The reader reads until the end of the file, which comes only when the
  // printer is let go below, after the queue has drained.
  fcntl(reader, F_SETFL, fcntl(reader, F_GETFL) & ~O_NONBLOCK);
  std::string got;
  std::thread read([&] {
    char buf[65536];
    for (;;) {
      ssize_t n = ::read(reader, buf, sizeof buf);
      if (n > 0)
        got.append(buf, size_t(n));
      else if (n == 0 || errno != EINTR)
        break;
    }
  });
  printer->TakeNews();
  printer->Retry();  // the operator's Enter
  EXPECT_TRUE(printer->Drain(kDrainSeconds));
  printer.reset();
  read.join();
  EXPECT_EQ(got, big + "\r\n" + kLine + "\r\n");
}

}  // namespace
}  // namespace kelvor::test
