// The keyed files, configuration records and log text of contests on a
// PostgreSQL server that several workstations share.
//
// Tables: kelvor_files names every keyed file (its name, e.g. "FD.DT2",
// and its layout) and gives it a number; the records of file n are in the
// table kelvor_file_n, one row per record with its bytes and one bytea
// column per key under a unique index, so that the index orders keys byte
// by byte as the local files do. kelvor_config holds one configuration
// record per contest, kelvor_workstations each workstation's own copy of
// it (the settings that are the workstation's), kelvor_log_text the log
// text lines in the order they came, kelvor_team_messages the messages the
// workstations sent each other. Table names are made of numbers only; every name and value a
// statement takes travels as a parameter.
// kelvor_glance_stations and kelvor_glance_contacts hold what each
// workstation tells of itself (station_board.h; pg_station_board.cpp).
//
// Record locks are transaction advisory locks on (file number, record id):
// the commit or rollback releases them, and a workstation that ends,
// however it ends, loses its session and with it its transaction and locks. Every write notifies
// the channel "kelvor" with the name of the file written, in the same transaction.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "base/storage/contest_server.h"
#include "base/storage/pg_session.h"
#include "base/storage/station_board.h"
#include "base/storage/store_backend.h"

namespace kelvor {

class PgBackend final : public StoreBackend, public ContestServer, public StationBoard {
 public:
  // Connects to the server named by a libpq connection string or URI.
  // Null on failure, with the server and libpq's reason in error. Nothing
  // is created on the server until something is written. `later`: a
  // server that cannot be reached gives a backend whose every call answers
  // 20 until the connection is made (in the background, or by a call), and
  // the reason in error.
  static std::shared_ptr<PgBackend> Connect(const std::string& conninfo, std::string& error,
                                            bool later = false);

  bool Ready() const override { return true; }
  int16_t Create(const std::string& name, const FileLayout& layout,
                 std::span<const uint8_t> rawLayout) override;
  int16_t Open(const std::string& name, std::unique_ptr<RecordStore>& store,
               std::shared_ptr<RecordLocks>& locks) override;
  ContestServer* Server() override { return this; }

  std::string Where() const override { return session_->Where(); }
  int16_t ReadConfig(const std::string& contest, std::string& record) override;
  int16_t WriteConfig(const std::string& contest, std::string_view record) override;
  int16_t ReadWorkstationConfig(const std::string& contest, const std::string& workstation,
                                std::string& record) override;
  int16_t WriteWorkstationConfig(const std::string& contest, const std::string& workstation,
                                 std::string_view record) override;
  int16_t AppendLine(const std::string& contest, const std::string& line) override;
  int16_t ReserveSerials(const std::string& contest, char band, int32_t count, int32_t atLeast,
                         int32_t& first) override;
  int16_t ReadLines(const std::string& contest, std::vector<std::string>& lines) override;
  int16_t HoldsContest(const std::string& contest, bool& holds) override;
  int16_t SendTeamMessage(const std::string& contest, const TeamMessage& message) override;
  int16_t ReadTeamMessages(const std::string& contest, const std::string& workstation,
                           int64_t after, int limit, std::vector<TeamMessage>& messages) override;
  int16_t ReadMessageRecipients(const std::string& contest,
                                std::vector<std::string>& workstations) override;
  int16_t Begin() override { return session_->Begin(); }
  int16_t Commit() override { return session_->Commit(); }
  void Rollback() override { session_->Rollback(); }
  int NewsDescriptor() override { return session_->Socket(); }
  bool ReadNews(std::vector<std::string>& fileNames) override {
    return session_->ReadNews(fileNames);
  }
  void SetNewsListener(std::function<void()> waiting, std::function<void(bool)> changed) override {
    session_->SetNewsListener(std::move(waiting), std::move(changed));
  }

  StationBoard* Board() override { return this; }
  int16_t PublishStation(const std::string& contest, const StationStatus& s, bool active,
                         bool contact) override;
  int16_t ReadStations(const std::string& contest, std::vector<StationSeen>& stations) override;
  int16_t ServerTimeMs(int64_t& ms) override;
  void SetInterrupt(int fd, std::function<bool()> given) override {
    session_->SetInterrupt(fd, std::move(given));
  }

  pg::Session& Session() { return *session_; }

 private:
  explicit PgBackend(std::unique_ptr<pg::Session> s) : session_(std::move(s)) {}
  int16_t EnsureSchema();
  int16_t EnsureTeamMessages();
  int16_t EnsureBoard();

  std::unique_ptr<pg::Session> session_;
  bool schemaReady_ = false;
  bool teamMessagesReady_ = false;
  bool boardReady_ = false;
  std::map<int32_t, std::weak_ptr<RecordLocks>> locks_;  // by file number
};

}  // namespace kelvor
