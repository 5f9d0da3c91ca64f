// Two workstations starting the same new contest at one moment: the one
// whose create finds the file just made by the other opens that file.
#include <gtest/gtest.h>

#include "base/storage/local_backend.h"
#include "contest/core/contest_file_specs.h"
#include "contest/core/wrappers.h"
#include "support/harness.h"

namespace kelvor::test {
namespace {

// Local files, with another workstation creating the file right after
// this one found it missing.
class RacingBackend final : public StoreBackend {
 public:
  explicit RacingBackend(const std::filesystem::path& dir) : local_(dir), other_(dir) {}
  bool Ready() const override { return true; }
  int16_t Create(const std::string& name, const FileLayout& layout,
                 std::span<const uint8_t> raw) override {
    ++creates;
    other_.Create(name, layout, raw);  // the other one is first
    return local_.Create(name, layout, raw);
  }
  int16_t Open(const std::string& name, std::unique_ptr<RecordStore>& store,
               std::shared_ptr<RecordLocks>& locks) override {
    ++opens;
    return local_.Open(name, store, locks);
  }
  int creates = 0, opens = 0;

 private:
  LocalBackend local_, other_;
};

TEST(OpenRace, TheFileAnotherWorkstationJustMadeIsOpened) {
  Harness h;
  auto backend = std::make_shared<RacingBackend>(h.dir.path());
  h.options.store = backend;
  Program& p = h.Make();
  p.hooks.storageError = [](Program&, int16_t) { ADD_FAILURE() << "a status was shown"; };
  KeyedFile<QsoRecord> log;
  EXPECT_EQ(OpenFile(p, log, "TEST", "DT2", LogFileSpec(), sizeof(QsoRecord), 0x000A), 0);
  EXPECT_EQ(backend->creates, 1);
  EXPECT_EQ(backend->opens, 2);  // missing, then the other's
  EXPECT_GE(log.position.handle, 0);
  SetText(log.record.stationGrid, "FM05");
  std::string key;
  int16_t length = sizeof(QsoRecord);
  EXPECT_EQ(KeyOp(p.files.records, log, op::kInsert, length, key, 0), 0);
}

}  // namespace
}  // namespace kelvor::test
