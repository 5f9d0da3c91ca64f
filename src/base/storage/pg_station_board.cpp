// What each workstation tells of itself, on the server: one row a
// workstation in kelvor_glance_stations, one row a contact logged in
// kelvor_glance_contacts (the counts of the last minutes). Whether a
// workstation is reachable is whether some session holds the advisory
// lock on its row's key: the server lets it go with the session, so a
// killed workstation or a pulled cable shows within the server's
// keepalive time, not when the row says so.
#include <string>

#include "base/storage/pg_backend.h"
#include "base/storage/record_manager.h"

namespace kelvor {
namespace {

using pg::Result;
using pg::Text;

// Serialises the first creation of the board's tables.
constexpr const char* kBoardSchemaLock = "5422818316734349314";
// Presence locks are the single-key advisory locks from here on (a key
// space apart from the record locks' pairs of keys).
constexpr const char* kPresenceBase = "5424313095398211584";

// A presence lock as pg_locks shows a single-key advisory lock.
std::string PresenceHeld(const std::string& who, const std::string& key) {
  return "EXISTS (SELECT 1 FROM pg_locks l WHERE l.locktype = 'advisory' AND l.objsubid = 1"
         " AND l.granted AND ((l.classid::int8 << 32) | l.objid::int8) = " +
         key + who + ")";
}

}  // namespace

int16_t PgBackend::EnsureBoard() {
  if (boardReady_) return status::kOk;
  int16_t st = session_->Begin();
  if (st != status::kOk) return st;
  st = session_->RunScript(
      std::string("SELECT pg_advisory_xact_lock(") + kBoardSchemaLock +
      ");"
      "CREATE TABLE IF NOT EXISTS kelvor_glance_stations ("
      " id bigserial PRIMARY KEY, contest text NOT NULL, workstation bytea NOT NULL,"
      " operator text NOT NULL, band text NOT NULL, mode int4 NOT NULL, hz int8 NOT NULL,"
      " last_call text NOT NULL, last_time text NOT NULL, clock_ms int8,"
      " active_at timestamptz, UNIQUE (contest, workstation));"
      "CREATE TABLE IF NOT EXISTS kelvor_glance_contacts ("
      " contest text NOT NULL, workstation bytea NOT NULL,"
      " at timestamptz NOT NULL DEFAULT clock_timestamp());"
      "CREATE INDEX IF NOT EXISTS kelvor_glance_contacts_at"
      " ON kelvor_glance_contacts (contest, workstation, at)");
  if (st == status::kOk) st = session_->Commit();
  if (st != status::kOk) {
    session_->Rollback();
    return st;
  }
  boardReady_ = true;
  return status::kOk;
}

int16_t PgBackend::PublishStation(const std::string& contest, const StationStatus& s,
                                  bool active, bool contact) {
  int16_t st = EnsureBoard();
  if (st != status::kOk) return st;
  const std::string key = std::string(kPresenceBase) + "::int8 + s.id";
  const std::string mode = std::to_string(s.mode), hz = std::to_string(s.hz);
  const std::string clock = s.clockOffsetMs ? std::to_string(*s.clockOffsetMs) : "";
  const std::string band(1, s.band), news = contest + ".STA";
  return session_->Run(
      "WITH s AS (INSERT INTO kelvor_glance_stations AS t (contest, workstation, operator, band,"
      " mode, hz, last_call, last_time, clock_ms, active_at)"
      " VALUES ($1, $2, $3, $4, $5::int4, $6::int8, $7, $8, NULLIF($9, '')::int8,"
      " CASE WHEN $10::bool THEN clock_timestamp() END)"
      " ON CONFLICT (contest, workstation) DO UPDATE SET operator = EXCLUDED.operator,"
      " band = EXCLUDED.band, mode = EXCLUDED.mode, hz = EXCLUDED.hz,"
      " last_call = EXCLUDED.last_call, last_time = EXCLUDED.last_time,"
      " clock_ms = EXCLUDED.clock_ms, active_at = COALESCE(EXCLUDED.active_at, t.active_at)"
      " RETURNING id),"
      " c AS (INSERT INTO kelvor_glance_contacts (contest, workstation)"
      " SELECT $1, $2 WHERE $11::bool RETURNING 1)"
      " SELECT CASE WHEN " +
          PresenceHeld(" AND l.pid = pg_backend_pid()", key) + " THEN true ELSE pg_try_advisory_lock(" +
          key + ") END, pg_notify('" + pg::Session::kChannel +
          "', $12), (SELECT count(*) FROM c) FROM s",
      {Text(contest), pg::Bytes(s.workstation), Text(s.operatorCall), Text(band), Text(mode),
       Text(hz), Text(s.lastCall), Text(s.lastTime), Text(clock), Text(active ? "t" : "f"),
       Text(contact ? "t" : "f"), Text(news)});
}

int16_t PgBackend::ReadStations(const std::string& contest, std::vector<StationSeen>& stations) {
  stations.clear();
  const std::string key = std::string(kPresenceBase) + "::int8 + s.id";
  const auto counted = [](const char* minutes) {
    return std::string(
               "(SELECT count(*) FROM kelvor_glance_contacts c WHERE c.contest = s.contest"
               " AND c.workstation = s.workstation AND c.at > clock_timestamp() - interval '") +
           minutes + " minutes')";
  };
  Result r;
  int16_t st = session_->Run(
      "SELECT s.workstation, s.operator, s.band, s.mode, s.hz, s.last_call, s.last_time,"
      " s.clock_ms IS NOT NULL, COALESCE(s.clock_ms, 0), " +
          counted("10") + ", " + counted("60") + ", " + PresenceHeld("", key) +
          ", COALESCE(extract(epoch FROM clock_timestamp() - s.active_at)::int8, -1)"
          " FROM kelvor_glance_stations s WHERE s.contest = $1 ORDER BY s.id",
      {Text(contest)}, &r, true);
  if (st == status::kFileNotFound) return status::kOk;  // nobody has told yet
  if (st != status::kOk) return st;
  for (int i = 0; i < r.Rows(); ++i) {
    StationSeen seen;
    StationStatus& s = seen.status;
    s.workstation = r.Bytes(i, 0);
    s.operatorCall = r.Bytes(i, 1);
    const std::string_view band = r.Bytes(i, 2);
    s.band = band.empty() ? ' ' : band[0];
    s.mode = uint8_t(r.Int(i, 3));
    s.hz = r.Int(i, 4);
    s.lastCall = r.Bytes(i, 5);
    s.lastTime = r.Bytes(i, 6);
    if (r.Int(i, 7)) s.clockOffsetMs = r.Int(i, 8);
    seen.contacts10 = int(r.Int(i, 9));
    seen.contacts60 = int(r.Int(i, 10));
    seen.reachable = r.Int(i, 11) != 0;
    seen.idleSeconds = r.Int(i, 12);
    stations.push_back(std::move(seen));
  }
  return status::kOk;
}

int16_t PgBackend::ServerTimeMs(int64_t& ms) {
  Result r;
  const int16_t st =
      session_->Run("SELECT (extract(epoch FROM clock_timestamp()) * 1000)::int8", {}, &r, true);
  if (st != status::kOk) return st;
  if (r.Rows() != 1) return status::kIoError;
  ms = r.Int(0, 0);
  return status::kOk;
}

}  // namespace kelvor
