// One value from the test's own session on a server, beside the stations'.
#pragma once
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <string>

namespace kelvor::test {

// The first column of the first row ("" when there is none).
inline std::string ServerValue(const std::string& uri, const std::string& sql) {
  PGconn* c = PQconnectdb(uri.c_str());
  EXPECT_EQ(PQstatus(c), CONNECTION_OK) << PQerrorMessage(c);
  PGresult* r = PQexec(c, sql.c_str());
  EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << sql << ": " << PQerrorMessage(c);
  const bool any = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0;
  std::string v = any ? PQgetvalue(r, 0, 0) : "";
  PQclear(r);
  PQfinish(c);
  return v;
}

}  // namespace kelvor::test
