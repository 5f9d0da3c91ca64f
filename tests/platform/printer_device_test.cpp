// The real printer: line printer paths and print commands behind the
// spooler's queue, which never holds up its caller, prints each line once
// and in order, and stalls (with news) when the printer takes nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/real/device_factory.h"
#include "platform/real/print_spooler.h"
#include "support/harness.h"

namespace kelvor::test {
namespace {

const std::string kLine = "FM05 NC B 3 FN31 W1AW       12/01/91 14:05 ADD";

bool NewsWithin(Printer& printer, int ms) {
  pollfd p{printer.NewsFd(), POLLIN, 0};
  return poll(&p, 1, ms) == 1;
}

double SecondsOf(std::function<void()> f) {
  auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(PrinterDevice, CommandGetsEachLineOnItsInputWithCrLf) {
  TempDir dir;
  const std::string out = (dir / "printed.txt").string();
  auto printer = MakePrintSpooler("cat >> '" + out + "'");
  printer->Queue(kLine);
  // Log data is never part of a command line.
  const std::string nasty = "$(touch " + (dir / "ran").string() + "); `touch x` ' \" ;|&";
  printer->Queue(nasty);
  ASSERT_TRUE(printer->Drain(10));
  EXPECT_EQ(ReadFile(out), kLine + "\r\n" + nasty + "\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "ran"));
  EXPECT_FALSE(printer->Stalled());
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
    EXPECT_TRUE(NewsWithin(*printer, 5000));
    EXPECT_TRUE(printer->Stalled());
    EXPECT_FALSE(printer->Drain(0.1));
    printer->TakeNews();
    EXPECT_FALSE(NewsWithin(*printer, 0));
    printer->Drop();
    EXPECT_FALSE(printer->Stalled());
    EXPECT_TRUE(printer->Drain(1));
  }
  auto fine = MakePrintSpooler("/dev/null");
  fine->Queue(kLine);
  EXPECT_TRUE(fine->Drain(5));
  EXPECT_FALSE(NewsWithin(*fine, 0));
}

// A command that fails until the printer is back: after Retry every line
// comes once, in order.
TEST(PrinterDevice, RetryGoesOnInOrderWithoutRepeats) {
  TempDir dir;
  const std::string out = (dir / "printed.txt").string(), ready = (dir / "ready").string();
  auto printer = MakePrintSpooler("test -e '" + ready + "' && cat >> '" + out + "'");
  printer->Queue("one");
  printer->Queue("two");
  ASSERT_TRUE(NewsWithin(*printer, 5000));
  printer->Queue("three");
  EXPECT_FALSE(std::filesystem::exists(out));
  std::ofstream(ready).put('\n');
  printer->TakeNews();
  printer->Retry();
  ASSERT_TRUE(printer->Drain(10));
  EXPECT_EQ(ReadFile(out), "one\r\ntwo\r\nthree\r\n");
}

TEST(PrinterDevice, CommandThatStopsReadingDoesNotEndTheProgram) {
  // More than a pipe holds, to a command that closes its input: the write
  // fails with a broken pipe, which must not take this process down.
  auto printer = MakePrintSpooler("exec 0<&-; exit 0");
  printer->Queue(std::string(1 << 20, 'x'));
  EXPECT_TRUE(NewsWithin(*printer, 5000));
  EXPECT_TRUE(printer->Stalled());
  auto fine = MakePrintSpooler("cat > /dev/null");
  fine->Queue("still here");
  EXPECT_TRUE(fine->Drain(5));
}

// A printer that takes nothing for five seconds is not ready, while the
// caller never waits; once it takes data again the line goes on from where
// it stopped, and every byte is printed once.
TEST(PrinterDevice, APrinterThatTakesNothingStallsAndGoesOnWhereItStopped) {
  TempDir dir;
  const std::filesystem::path fifo = dir / "lp";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  auto printer = MakePrintSpooler(fifo.string());
  const std::string big(200000, 'p');  // more than the FIFO holds
  EXPECT_LT(SecondsOf([&] {
              printer->Queue(big);
              printer->Queue(kLine);
            }),
            0.5);
  EXPECT_FALSE(NewsWithin(*printer, 4000));
  EXPECT_TRUE(NewsWithin(*printer, 3000));
  EXPECT_TRUE(printer->Stalled());

  std::string got;
  std::thread read([&] {
    char buf[65536];
    for (;;) {
      pollfd p{reader, POLLIN, 0};
      if (poll(&p, 1, 3000) <= 0) break;
      ssize_t n = ::read(reader, buf, sizeof buf);
      if (n > 0)
        got.append(buf, size_t(n));
      else if (n == 0)
        break;
    }
  });
  printer->TakeNews();
  printer->Retry();  // the operator's Enter
  EXPECT_TRUE(printer->Drain(10));
  read.join();
  close(reader);
  EXPECT_EQ(got, big + "\r\n" + kLine + "\r\n");
}

}  // namespace
}  // namespace kelvor::test
