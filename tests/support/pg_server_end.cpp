// The test run's servers stop after its last test.
#include <gtest/gtest.h>

#include "support/pg_server.h"

namespace kelvor::test {
namespace {

class StopAtEnd : public ::testing::Environment {
 public:
  void TearDown() override { PgServer::StopAll(); }
};
[[maybe_unused]] ::testing::Environment* const kStopAtEnd =
    ::testing::AddGlobalTestEnvironment(new StopAtEnd);

}  // namespace
}  // namespace kelvor::test
