// libpq, PostgreSQL's client library, loaded when an option reaches a
// server (--store, --import, a tool on a server): a run on local files
// never maps it, nor the TLS and Kerberos libraries it pulls in. Each entry
// is one of libpq's functions under its own name, so a call reads as in
// libpq's documentation: Pq().PQstatus(conn).
#pragma once
#include <libpq-fe.h>

#include <string>

namespace kelvor::pg {

struct PqLibrary {
  // The connection.
  PGconn* (*PQconnectdbParams)(const char* const* keywords, const char* const* values,
                               int expandDbname);
  void (*PQreset)(PGconn* conn);
  void (*PQfinish)(PGconn* conn);
  ConnStatusType (*PQstatus)(const PGconn* conn);
  char* (*PQerrorMessage)(const PGconn* conn);
  char* (*PQhost)(const PGconn* conn);
  char* (*PQport)(const PGconn* conn);
  char* (*PQdb)(const PGconn* conn);
  int (*PQsocket)(const PGconn* conn);
  int (*PQserverVersion)(const PGconn* conn);
  int (*PQbackendPID)(const PGconn* conn);
  PQnoticeProcessor (*PQsetNoticeProcessor)(PGconn* conn, PQnoticeProcessor proc, void* arg);
  PQconninfoOption* (*PQconninfoParse)(const char* conninfo, char** errmsg);
  void (*PQconninfoFree)(PQconninfoOption* options);
  // Statements, sent without waiting for their answers.
  int (*PQsendQuery)(PGconn* conn, const char* query);
  int (*PQsendPrepare)(PGconn* conn, const char* stmtName, const char* query, int nParams,
                       const Oid* paramTypes);
  int (*PQsendQueryPrepared)(PGconn* conn, const char* stmtName, int nParams,
                             const char* const* paramValues, const int* paramLengths,
                             const int* paramFormats, int resultFormat);
  int (*PQflush)(PGconn* conn);
  int (*PQconsumeInput)(PGconn* conn);
  int (*PQisBusy)(PGconn* conn);
  PGresult* (*PQgetResult)(PGconn* conn);
  PGnotify* (*PQnotifies)(PGconn* conn);
  int (*PQsendQueryParams)(PGconn* conn, const char* command, int nParams, const Oid* paramTypes,
                           const char* const* paramValues, const int* paramLengths,
                           const int* paramFormats, int resultFormat);
  // The pipeline: statements sent one after another, answered in order.
  int (*PQenterPipelineMode)(PGconn* conn);
  int (*PQexitPipelineMode)(PGconn* conn);
  int (*PQpipelineSync)(PGconn* conn);
  PGpipelineStatus (*PQpipelineStatus)(const PGconn* conn);
  // Answers.
  ExecStatusType (*PQresultStatus)(const PGresult* res);
  char* (*PQresultErrorField)(const PGresult* res, int fieldcode);
  int (*PQntuples)(const PGresult* res);
  char* (*PQgetvalue)(const PGresult* res, int row, int column);
  int (*PQgetlength)(const PGresult* res, int row, int column);
  void (*PQclear)(PGresult* res);
  void (*PQfreemem)(void* ptr);
};

// libpq for this process, loaded at the first call; null when it cannot
// be, with a line in why that names the library and what went wrong.
const PqLibrary* LoadPq(std::string& why);
// The library, once LoadPq has found it.
const PqLibrary& Pq();

}  // namespace kelvor::pg
