// A private PostgreSQL server for one run of the tests: initdb into a
// temporary directory, listening only on a Unix socket there, started at
// the first test that needs it and stopped when the tests end. As root the
// server runs as the unprivileged "postgres" user.
#pragma once
#include <string>

namespace kelvor::test {

class PgServer {
 public:
  // The running server, started on first use. Throws (failing the test)
  // when it cannot be started.
  static PgServer& Get();
  // For measurements: a server on the loopback interface that syncs every
  // commit to a real disk.
  static PgServer& Durable();
  // Stops both (the end of a run).
  static void StopAll();

  // A connection string for the database `db`.
  std::string Uri(const std::string& db) const;
  // A new, empty database of its own: its connection string.
  std::string NewDatabase();

  // Tests of a lost server: stop it ("immediate" is a crash) and start it
  // again on the same socket.
  void Stop(bool immediate);
  void Start();
  const std::string& SocketDir() const { return dir_; }
  int Port() const { return port_; }

  ~PgServer();

 private:
  explicit PgServer(bool durable);
  std::string Run(const std::string& command) const;  // as the server's user

  std::string dir_;
  int port_ = 0;
  int owner_ = 0;  // the process that started it stops it
  bool durable_ = false;
  bool running_ = false;
  int databases_ = 0;
};

}  // namespace kelvor::test
