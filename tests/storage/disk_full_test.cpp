// A disk that fills up: the insert that does not fit gives 18, everything
// before it is still there, whole, and the file takes records again once
// there is room.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>

#include <fstream>

#include "storage/child_process.h"
#include "storage/storage_support.h"

namespace kelvor::test {
namespace {

constexpr int16_t kNoSmallDisk = -100;

TEST(DiskFull, TheInsertThatDoesNotFitGivesEighteen) {
  TempDir dir;
  // A small file system of its own, seen by the child alone (a mount
  // namespace of its own); where that is not allowed there is no test.
  ChildProcess child([&](ChildProcess& self) {
    if (unshare(CLONE_NEWNS) != 0 ||
        mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", dir.path().c_str(), "tmpfs", 0, "size=256k") != 0) {
      self.Send(kNoSmallDisk);
      self.Hold();
    }
    std::ofstream(dir / "filler") << std::string(64 * 1024, 'x');
    RecordManager rm(dir.path());
    KeyedFile<WorkedGridRecord> f;
    if (CreateFile(rm, "TEST.DT4", GridFileSpec()) != 0 || OpenFile(rm, f, "TEST.DT4") != 0) {
      self.Send(-1);
      self.Hold();
    }
    int16_t stored = 0, status = 0;
    while (status == 0 && stored < 5000) {
      f.record = WorkedGridRecord{};
      SetText(f.record.stationGrid, std::string{'F', char('A' + stored / 676), '0', '5'});
      SetText(f.record.field, std::string{char('A' + stored / 26 % 26), char('A' + stored % 26)});
      f.record.bandMasks[0] = stored;
      status = Call(rm, op::kInsert, f);
      if (status == 0) ++stored;
    }
    self.Send(status);
    self.Send(stored);

    // Read back by another record manager: every record stored, in order.
    RecordManager again(dir.path());
    KeyedFile<WorkedGridRecord> g;
    int16_t st = OpenFile(again, g, "TEST.DT4"), n = 0;
    if (st == 0) st = Call(again, op::kGetFirst, g);
    for (; st == 0; st = Call(again, op::kGetNext, g))
      if (g.record.bandMasks[0] == n) ++n;
    self.Send(st);
    self.Send(n);

    // Room again.
    std::filesystem::remove(dir / "filler");
    f.record = WorkedGridRecord{};
    SetText(f.record.stationGrid, "ZZ99");
    SetText(f.record.field, "AA");
    self.Send(Call(rm, op::kInsert, f));
    self.Hold();
  });
  int16_t status = child.Receive();
  if (status == kNoSmallDisk) GTEST_SKIP() << "no private file system can be mounted here";
  EXPECT_EQ(status, status::kDiskFull);
  int16_t stored = child.Receive();
  EXPECT_GT(stored, 10);
  EXPECT_EQ(child.Receive(), status::kEndOfFile);
  EXPECT_EQ(child.Receive(), stored);
  EXPECT_EQ(child.Receive(), 0);
}

}  // namespace
}  // namespace kelvor::test
