#include "platform/real/cpu_latency_request.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/real/real_clock.h"
#include "support/harness.h"
#include "support/latency_fifo.h"

namespace kelvor::test {
namespace {

const std::string kZeroMicroseconds(4, '\0');

void ExpectLook(LatencyFifo& fifo, const std::string& bytes, bool held, const char* when) {
  LatencyFifo::Look look = fifo.Take();
  EXPECT_EQ(look.bytes, bytes) << when;
  EXPECT_EQ(look.held, held) << when;
}

TEST(CpuLatencyRequest, AsksForZeroOnceWhileHeldAndWithdrawsWhenReleased) {
  TempDir dir;
  LatencyFifo fifo(dir / "latency");
  {
    CpuLatencyRequest request(fifo.path());
    ExpectLook(fifo, "", false, "made, not asked");
    request.Set(false);
    ExpectLook(fifo, "", false, "released before it was held");

    request.Set(true);
    EXPECT_TRUE(request.Held());
    ExpectLook(fifo, kZeroMicroseconds, true, "held");
    request.Set(true);
    ExpectLook(fifo, "", true, "held again: no second request");
    request.Set(false);
    EXPECT_FALSE(request.Held());
    ExpectLook(fifo, "", false, "released");

    request.Set(true);
    ExpectLook(fifo, kZeroMicroseconds, true, "held a second time");
  }
  ExpectLook(fifo, "", false, "the request went out of scope while held");
}

size_t OpenDescriptors() {
  size_t n = 0;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
    (void)e;
    ++n;
  }
  return n;
}

// Without the device (not permitted, an older kernel) the keyer runs as
// before: no failure, nothing held, no descriptor left behind.
TEST(CpuLatencyRequest, ADeviceThatCannotBeUsedChangesNothing) {
  TempDir dir;
  std::filesystem::create_directory(dir / "a-directory");
  { LatencyFifo fifo(dir / "no-reader"); }
  struct Case {
    const char* what;
    std::filesystem::path device;
  } cases[] = {
      {"no such device", dir / "missing" / "cpu_dma_latency"},
      {"a directory", dir / "a-directory"},
      {"a FIFO nobody reads (open would block)", dir / "no-reader"},
      {"a device that refuses the write", "/dev/full"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t before = OpenDescriptors();
    CpuLatencyRequest request(c.device);
    request.Set(true);
    EXPECT_FALSE(request.Held());
    EXPECT_EQ(OpenDescriptors(), before);
    request.Set(false);
    request.Set(true);
    EXPECT_FALSE(request.Held());
    EXPECT_EQ(OpenDescriptors(), before);
  }
}

TEST(RealClock, PunctualHoldsTheCpuLatencyRequest) {
  TempDir dir;
  LatencyFifo fifo(dir / "latency");
  {
    RealClock clock(fifo.path());
    ExpectLook(fifo, "", false, "a clock that is not punctual asks for nothing");
    clock.Punctual(true);
    ExpectLook(fifo, kZeroMicroseconds, true, "punctual");
    clock.Punctual(false);
    ExpectLook(fifo, "", false, "punctual no more");
    clock.Punctual(true);
    ExpectLook(fifo, kZeroMicroseconds, true, "punctual again");
  }
  ExpectLook(fifo, "", false, "the clock went while punctual");
}

}  // namespace
}  // namespace kelvor::test
