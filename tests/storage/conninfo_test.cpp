// The --store value before it is used: a connection string or not, and
// where its password stands.
#include "base/storage/conninfo.h"

#include <gtest/gtest.h>

namespace kelvor {
namespace {

std::string Blanked(std::string s) {
  for (const auto& [at, length] : PasswordSpans(s)) s.replace(at, length, length, '*');
  return s;
}

TEST(ConnInfo, PasswordsAreFoundWhereverTheyStand) {
  const struct {
    const char* given;
    const char* blanked;
  } cases[] = {
      {"postgresql://kelvor:s3cr@t@shack/contests", "postgresql://kelvor:****@t@shack/contests"},
      {"postgresql://kelvor:pw@shack:5433/contests?sslmode=require",
       "postgresql://kelvor:**@shack:5433/contests?sslmode=require"},
      {"postgres://kelvor@shack/contests?password=pw&user=x",
       "postgres://kelvor@shack/contests?password=**&user=x"},
      {"postgresql://a:one@h/db?password=two", "postgresql://a:***@h/db?password=***"},
      {"postgresql://kelvor@shack/contests", "postgresql://kelvor@shack/contests"},
      {"postgresql:///contests?host=/tmp/x&port=5", "postgresql:///contests?host=/tmp/x&port=5"},
      {"host=shack password=pw dbname=contests", "host=shack password=** dbname=contests"},
      {"host=shack password = 'p w\\'x' dbname=c", "host=shack password = '******' dbname=c"},
      {"dbname=contests", "dbname=contests"},
  };
  for (const auto& c : cases) EXPECT_EQ(Blanked(c.given), c.blanked) << c.given;
}

TEST(ConnInfo, OnlyUrisAndPairsAreConnectionStrings) {
  std::string why;
  for (const char* good : {"postgresql://kelvor@shack/contests", "postgres:///c?host=/tmp",
                           "host=shack dbname=contests", "dbname='a b'"})
    EXPECT_TRUE(ConnInfoWellFormed(good, why)) << good << ": " << why;
  for (const char* bad : {"contests", "shack/contests", "host=shack contests", "dbname='open"}) {
    why.clear();
    EXPECT_FALSE(ConnInfoWellFormed(bad, why)) << bad;
    EXPECT_FALSE(why.empty()) << bad;
  }
}

TEST(ConnInfo, AMissingPasswordSaysWhereItGoes) {
  EXPECT_NE(WithPasswordHint("fe_sendauth: no password supplied").find("~/.pgpass, mode 0600"),
            std::string::npos);
  EXPECT_EQ(WithPasswordHint("Connection refused"), "Connection refused");
}

}  // namespace
}  // namespace kelvor
