// What the loader says of a library it cannot use: the file and why, the
// first entry it lacks; the entries it binds call the library.
#include "base/loader/shared_library.h"

#include <gtest/gtest.h>

namespace kelvor {
namespace {

TEST(SharedLibrary, AFileThatIsNotThereIsNamed) {
  SharedLibrary lib("libkelvor-not-there.so.9");
  size_t (*length)(const char*) = nullptr;
  lib.Bind(length, "strlen");
  EXPECT_EQ(length, nullptr);
  EXPECT_EQ(lib.Failure().rfind("libkelvor-not-there.so.9: ", 0), 0u) << lib.Failure();
}

TEST(SharedLibrary, TheFirstEntryItLacksIsNamedAndTheOthersWork) {
  SharedLibrary lib("libc.so.6");
  size_t (*length)(const char*) = nullptr;
  void (*none)() = nullptr;
  void (*noneEither)() = nullptr;
  lib.Bind(length, "strlen");
  lib.Bind(none, "kelvor_no_such_entry");
  lib.Bind(noneEither, "kelvor_nor_this_one");
  EXPECT_EQ(lib.Failure(), "libc.so.6 has no kelvor_no_such_entry");
  ASSERT_NE(length, nullptr);
  EXPECT_EQ(length("FN31"), 4u);
  EXPECT_EQ(none, nullptr);
}

}  // namespace
}  // namespace kelvor
