// What a database server keeps for the workstations that share a contest
// beyond the keyed files: the configuration record, the log text lines,
// and news of what the other workstations wrote. Every call returns a
// record-manager status; 20 while the server cannot be reached.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvor {
class StationBoard;  // station_board.h

// A line one workstation sent to another, or to all of them (`to` empty).
// The names are the workstations' own (WorkstationName), bytes as sent.
struct TeamMessage {
  int64_t id = 0;  // the server's order of arrival
  std::string from, fromOperator, to, text;
  std::string hhmm;  // UTC when the server took it
};

class ContestServer {
 public:
  virtual ~ContestServer() = default;

  // Host, port and database, for messages (never a password).
  virtual std::string Where() const = 0;

  // The contest's configuration record: 0, or 4 when it has none. A write
  // is news ("NAME.DT0") to the other workstations.
  [[nodiscard]] virtual int16_t ReadConfig(const std::string& contest, std::string& record) = 0;
  [[nodiscard]] virtual int16_t WriteConfig(const std::string& contest,
                                            std::string_view record) = 0;
  // One workstation's own copy of the record, for the settings that are
  // its own: 0, or 4 when it has none yet. Nobody else hears of a write.
  [[nodiscard]] virtual int16_t ReadWorkstationConfig(const std::string& contest,
                                                      const std::string& workstation,
                                                      std::string& record) = 0;
  [[nodiscard]] virtual int16_t WriteWorkstationConfig(const std::string& contest,
                                                       const std::string& workstation,
                                                       std::string_view record) = 0;
  // The log text: one line per contact, appended, read back in order.
  [[nodiscard]] virtual int16_t AppendLine(const std::string& contest, const std::string& line) = 0;
  [[nodiscard]] virtual int16_t ReadLines(const std::string& contest,
                                          std::vector<std::string>& lines) = 0;
  // A block of `count` serial numbers of a band that no workstation has
  // had before, none below `atLeast`: its first number. The server keeps
  // only where each band's next block begins.
  [[nodiscard]] virtual int16_t ReserveSerials(const std::string& contest, char band, int32_t count,
                                               int32_t atLeast, int32_t& first) = 0;
  // Whether anything of the contest (its record, a keyed file, a line) is
  // there.
  [[nodiscard]] virtual int16_t HoldsContest(const std::string& contest, bool& holds) = 0;
  // The calls from Begin to Commit (keyed files too) reach the server
  // together or, after a failure or Rollback, not at all.
  [[nodiscard]] virtual int16_t Begin() = 0;
  [[nodiscard]] virtual int16_t Commit() = 0;
  virtual void Rollback() = 0;

  // Team messages, kept with the contest. A sent one is news ("NAME.MSG")
  // to the others.
  [[nodiscard]] virtual int16_t SendTeamMessage(const std::string& contest,
                                                const TeamMessage& message) = 0;
  // The newest `limit` messages after id `after` that `workstation` sent
  // or that were sent to it or to all, oldest first.
  [[nodiscard]] virtual int16_t ReadTeamMessages(const std::string& contest,
                                                 const std::string& workstation, int64_t after,
                                                 int limit, std::vector<TeamMessage>& messages) = 0;
  // The workstations that have a copy of the contest's record, by name.
  [[nodiscard]] virtual int16_t ReadMessageRecipients(const std::string& contest,
                                                      std::vector<std::string>& workstations) = 0;

  // News: the names of the files ("NAME.DT0", "NAME.DT3", "NAME.DT5") other
  // workstations have written. The descriptor becomes readable when news
  // arrives; while the server is lost, when a connection made again in the
  // background is ready (-1 when even that cannot be tried).
  virtual int NewsDescriptor() = 0;
  // Takes what has arrived, without waiting; while the server is lost,
  // takes the connection made again over. False when the connection is
  // (still) lost.
  virtual bool ReadNews(std::vector<std::string>& fileNames) = 0;
  // `waiting`: news came in with the answer to another call and waits for
  // ReadNews (the descriptor will not show it). `changed`: the connection
  // was lost (false) or made again (true); either way the descriptor is
  // another one, and news may have been missed.
  virtual void SetNewsListener(std::function<void()> waiting,
                               std::function<void(bool)> changed) = 0;

  // What the workstations tell of themselves; none where not kept.
  virtual StationBoard* Board() { return nullptr; }

  // While a call waits for the server's answer it also watches `fd` (-1:
  // none) and asks `given` whenever that has input, and once before it
  // waits: true gives the wait up at once, as a lost server (status 20).
  virtual void SetInterrupt(int fd, std::function<bool()> given) {
    (void)fd;
    (void)given;
  }
};

}  // namespace kelvor
