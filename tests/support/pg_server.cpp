#include "support/pg_server.h"

#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace kelvor::test {
namespace {

const char* const kBin = "/usr/lib/postgresql/15/bin";

std::string BinDir() {
  if (const char* env = std::getenv("KELVOR_PG_BIN")) return env;
  if (std::filesystem::exists(std::string(kBin) + "/initdb")) return kBin;
  // Any other version Debian has installed.
  std::error_code ec;
  for (auto& e : std::filesystem::directory_iterator("/usr/lib/postgresql", ec))
    if (std::filesystem::exists(e.path() / "bin" / "initdb")) return (e.path() / "bin").string();
  return "";
}

int FreePort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  int port = 0;
  if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  if (fd >= 0) close(fd);
  return port ? port : 54321;
}

std::unique_ptr<PgServer>& Instance(bool durable) {
  static std::unique_ptr<PgServer> server, durableServer;
  return durable ? durableServer : server;
}

}  // namespace

PgServer& PgServer::Get() {
  if (!Instance(false)) Instance(false).reset(new PgServer(false));
  return *Instance(false);
}

PgServer& PgServer::Durable() {
  if (!Instance(true)) Instance(true).reset(new PgServer(true));
  return *Instance(true);
}

void PgServer::StopAll() {
  Instance(false).reset();
  Instance(true).reset();
}

std::string PgServer::Run(const std::string& command) const {
  const std::string bin = BinDir();
  std::string line = bin + "/" + command;
  if (geteuid() == 0) line = "runuser -u postgres -- " + line;
  return line;
}

PgServer::PgServer(bool durable) : owner_(getpid()), durable_(durable) {
  if (BinDir().empty())
    throw std::runtime_error("PostgreSQL's programs are missing (Debian package postgresql)");
  // A durable server's files on a real disk, as a station's would be.
  std::string tmpl =
      (durable ? std::filesystem::temp_directory_path().string() : "/tmp") + "/kelvor-pg-XXXXXX";
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  dir_ = tmpl;
  if (geteuid() == 0) {
    passwd* pw = getpwnam("postgres");
    if (!pw || chown(dir_.c_str(), pw->pw_uid, pw->pw_gid) != 0)
      throw std::runtime_error("no postgres user to run the test server as");
  }
  port_ = FreePort();
  if (std::system((Run("initdb -D " + dir_ + "/data -A trust -U postgres -N") + " >" + dir_ +
                   "/initdb.log 2>&1")
                      .c_str()) != 0)
    throw std::runtime_error("initdb failed; see " + dir_ + "/initdb.log");
  Start();
}

void PgServer::Start() {
  // Tests: only the socket in the test's directory, syncs off (which only
  // an operating-system crash would notice). Durable: the loopback
  // interface too, every commit synced, as a station's server runs.
  const std::string options =
      "-k " + dir_ + " -p " + std::to_string(port_) + " -c max_connections=200" +
      (durable_ ? " -c listen_addresses=127.0.0.1" : " -c listen_addresses='' -c fsync=off");
  if (std::system((Run("pg_ctl -D " + dir_ + "/data -w -l " + dir_ + "/server.log -o \"" + options +
                       "\" start") +
                   " >/dev/null")
                      .c_str()) != 0)
    throw std::runtime_error("the test server did not start; see " + dir_ + "/server.log");
  running_ = true;
}

void PgServer::Stop(bool immediate) {
  if (!running_) return;
  std::system(
      (Run("pg_ctl -D " + dir_ + "/data -w -m " + (immediate ? "immediate" : "fast") + " stop") +
       " >/dev/null 2>&1")
          .c_str());
  running_ = false;
}

PgServer::~PgServer() {
  if (getpid() != owner_) return;  // a forked child leaves the server alone
  Stop(false);
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

std::string PgServer::Uri(const std::string& db) const {
  if (durable_) return "postgresql://postgres@127.0.0.1:" + std::to_string(port_) + "/" + db;
  return "postgresql:///" + db + "?host=" + dir_ + "&port=" + std::to_string(port_) +
         "&user=postgres";
}

std::string PgServer::NewDatabase() {
  const std::string name =
      "kelvor_" + std::to_string(getpid()) + "_" + std::to_string(++databases_);
  PGconn* c = PQconnectdb(Uri("postgres").c_str());
  std::string why;
  if (PQstatus(c) != CONNECTION_OK) {
    why = PQerrorMessage(c);
  } else {
    PGresult* r = PQexec(c, ("CREATE DATABASE " + name).c_str());
    if (PQresultStatus(r) != PGRES_COMMAND_OK) why = PQresultErrorMessage(r);
    PQclear(r);
  }
  PQfinish(c);
  if (!why.empty()) throw std::runtime_error("cannot create a test database: " + why);
  return Uri(name);
}

}  // namespace kelvor::test
