#include "contest/core/contest_file_specs.h"

#include "base/storage/file_layout.h"
#include "contest/core/records.h"
#include "contest/core/schedule_record.h"

namespace kelvor {
namespace {
constexpr int16_t kMore = 0x10;      // another segment of the key follows
constexpr int16_t kUnsigned = 0x04;  // compared as an unsigned integer
constexpr int16_t kModifiable = 0x02;  // a replace may change the key
}  // namespace

std::string ScheduleFileSpec() {
  return MakeFileSpec(sizeof(ScheduleRecord), 512, 1,
                      {{1, 4, kMore | kUnsigned}, {5, 2, kMore | kUnsigned}, {7, 10, 0}});
}

std::string LogFileSpec() {
  return MakeFileSpec(sizeof(QsoRecord), 512, 2,
                      {{1, 19, 0}, {1, 4, kMore}, {10, 10, kMore}, {5, 5, 0}});
}

std::string ScoreFileSpec() { return MakeFileSpec(sizeof(ScoreRecord), 512, 1, {{1, 4, 0}}); }

std::string GridFileSpec() { return MakeFileSpec(sizeof(WorkedGridRecord), 1536, 1, {{1, 6, 0}}); }

std::string DetailsFileSpec() {
  // The key may change in place: a correction to another key moves its
  // contact's row in one write.
  return MakeFileSpec(sizeof(DetailsRecord), 1024, 1, {{1, 19, kModifiable}});
}

}  // namespace kelvor
