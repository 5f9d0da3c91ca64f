// The messages the workstations of a contest send each other: one row
// each in kelvor_team_messages, kept for the record, and a notification
// "NAME.MSG" in the same statement, so the others hear of it with its
// commit. Names and text are bytes as the workstations gave them, and go
// only as parameters.
#include <string>

#include "base/storage/pg_backend.h"
#include "base/storage/record_manager.h"

namespace kelvor {
namespace {

using pg::Bytes;
using pg::Result;
using pg::Text;

// Serialises the first creation of the table by several workstations.
constexpr const char* kTeamMessagesLock = "5422818316734349317";

}  // namespace

int16_t PgBackend::EnsureTeamMessages() {
  if (teamMessagesReady_) return status::kOk;
  // The statements of one string are one transaction, which the lock
  // lasts for.
  const int16_t st = session_->RunScript(
      std::string("SELECT pg_advisory_xact_lock(") + kTeamMessagesLock +
      ");"
      "CREATE TABLE IF NOT EXISTS kelvor_team_messages ("
      " id bigserial PRIMARY KEY, contest text NOT NULL,"
      " sent timestamptz NOT NULL DEFAULT now(), sender bytea NOT NULL,"
      " sender_operator bytea NOT NULL, recipient bytea NOT NULL, body bytea NOT NULL);"
      "CREATE INDEX IF NOT EXISTS kelvor_team_messages_contest"
      " ON kelvor_team_messages (contest, id)");
  teamMessagesReady_ = st == status::kOk;
  return st;
}

int16_t PgBackend::SendTeamMessage(const std::string& contest, const TeamMessage& message) {
  int16_t st = EnsureTeamMessages();
  if (st != status::kOk) return st;
  const std::string news = contest + ".MSG";
  return session_->Run(
      "WITH w AS (INSERT INTO kelvor_team_messages"
      " (contest, sender, sender_operator, recipient, body) VALUES ($1, $2, $3, $4, $5)"
      " RETURNING id) SELECT id, pg_notify('" +
          std::string(pg::Session::kChannel) + "', $6) FROM w",
      {Text(contest), Bytes(message.from), Bytes(message.fromOperator), Bytes(message.to),
       Bytes(message.text), Text(news)});
}

int16_t PgBackend::ReadTeamMessages(const std::string& contest, const std::string& workstation,
                                    int64_t after, int limit, std::vector<TeamMessage>& messages) {
  messages.clear();
  Result r;
  const std::string afterText = std::to_string(after), limitText = std::to_string(limit);
  int16_t st = session_->Run(
      "SELECT id, sender, sender_operator, recipient, body, hhmm FROM ("
      " SELECT id, sender, sender_operator, recipient, body,"
      "  convert_to(to_char(sent AT TIME ZONE 'UTC', 'HH24MI'), 'UTF8') AS hhmm"
      " FROM kelvor_team_messages WHERE contest = $1 AND id > $2::bigint"
      "  AND (recipient = ''::bytea OR recipient = $3 OR sender = $3)"
      " ORDER BY id DESC LIMIT $4::int) newest ORDER BY id",
      {Text(contest), Text(afterText), Bytes(workstation), Text(limitText)}, &r, true);
  if (st == status::kFileNotFound) return status::kOk;  // none sent yet
  if (st != status::kOk) return st;
  for (int i = 0; i < r.Rows(); ++i) {
    TeamMessage m;
    m.id = r.Int(i, 0);
    m.from.assign(r.Bytes(i, 1));
    m.fromOperator.assign(r.Bytes(i, 2));
    m.to.assign(r.Bytes(i, 3));
    m.text.assign(r.Bytes(i, 4));
    m.hhmm.assign(r.Bytes(i, 5));
    messages.push_back(std::move(m));
  }
  return status::kOk;
}

int16_t PgBackend::ReadMessageRecipients(const std::string& contest,
                                         std::vector<std::string>& workstations) {
  workstations.clear();
  Result r;
  int16_t st = session_->Run(
      "SELECT convert_to(workstation, 'UTF8') FROM kelvor_workstations WHERE contest = $1"
      " ORDER BY workstation",
      {Text(contest)}, &r, true);
  if (st == status::kFileNotFound) return status::kOk;
  if (st != status::kOk) return st;
  for (int i = 0; i < r.Rows(); ++i) workstations.emplace_back(r.Bytes(i, 0));
  return status::kOk;
}

}  // namespace kelvor
