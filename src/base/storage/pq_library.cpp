/*
 * Reaches libpq through a table of function pointers filled at run time. LoadPq and Pq both go
 * through Bound, which hands Bind and the library's file name to BindOnce. LoadPq reports whether
 * the library was found, while Pq hands out the entries without asking, so a caller needs a
 * non-null answer from LoadPq before its first use of Pq.
 */
#include "base/storage/pq_library.h"

#include "base/loader/shared_library.h"

namespace kelvor::pg {
namespace {

// A function added to PqLibrary needs its line here as well, or its pointer is never bound.
void Bind(SharedLibrary& lib, PqLibrary& t) {
  KELVOR_BIND_ENTRY(lib, t, PQconnectdbParams);
  KELVOR_BIND_ENTRY(lib, t, PQreset);
  KELVOR_BIND_ENTRY(lib, t, PQfinish);
  KELVOR_BIND_ENTRY(lib, t, PQstatus);
  KELVOR_BIND_ENTRY(lib, t, PQerrorMessage);
  KELVOR_BIND_ENTRY(lib, t, PQhost);
  KELVOR_BIND_ENTRY(lib, t, PQport);
  KELVOR_BIND_ENTRY(lib, t, PQdb);
  KELVOR_BIND_ENTRY(lib, t, PQsocket);
  KELVOR_BIND_ENTRY(lib, t, PQserverVersion);
  KELVOR_BIND_ENTRY(lib, t, PQbackendPID);
  KELVOR_BIND_ENTRY(lib, t, PQsetNoticeProcessor);
  KELVOR_BIND_ENTRY(lib, t, PQconninfoParse);
  KELVOR_BIND_ENTRY(lib, t, PQconninfoFree);
  KELVOR_BIND_ENTRY(lib, t, PQsendQuery);
  KELVOR_BIND_ENTRY(lib, t, PQsendPrepare);
  KELVOR_BIND_ENTRY(lib, t, PQsendQueryPrepared);
  KELVOR_BIND_ENTRY(lib, t, PQflush);
  KELVOR_BIND_ENTRY(lib, t, PQconsumeInput);
  KELVOR_BIND_ENTRY(lib, t, PQisBusy);
  KELVOR_BIND_ENTRY(lib, t, PQgetResult);
  KELVOR_BIND_ENTRY(lib, t, PQnotifies);
  KELVOR_BIND_ENTRY(lib, t, PQsendQueryParams);
  KELVOR_BIND_ENTRY(lib, t, PQenterPipelineMode);
  KELVOR_BIND_ENTRY(lib, t, PQexitPipelineMode);
  KELVOR_BIND_ENTRY(lib, t, PQpipelineSync);
  KELVOR_BIND_ENTRY(lib, t, PQpipelineStatus);
  KELVOR_BIND_ENTRY(lib, t, PQresultStatus);
  KELVOR_BIND_ENTRY(lib, t, PQresultErrorField);
  KELVOR_BIND_ENTRY(lib, t, PQntuples);
  KELVOR_BIND_ENTRY(lib, t, PQgetvalue);
  KELVOR_BIND_ENTRY(lib, t, PQgetlength);
  KELVOR_BIND_ENTRY(lib, t, PQclear);
  KELVOR_BIND_ENTRY(lib, t, PQfreemem);
}

const BoundTable<PqLibrary>& Bound() { return BindOnce<PqLibrary, Bind>("libpq.so.5"); }

}  // namespace

const PqLibrary* LoadPq(std::string& why) {
  // The first argument is the name a user sees in why, with the package to install.
  return Bound().Found("libpq (Debian package libpq5)", why);
}

const PqLibrary& Pq() { return Bound().entries; }

}  // namespace kelvor::pg
