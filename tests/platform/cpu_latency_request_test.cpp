#include "base/platform/real/cpu_latency_request.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/cpu_requests.h"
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

}  // namespace
}  // namespace kelvor::test
