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
  // Whether anything of the contest (its record, a keyed file, a line) is
  // there.
  [[nodiscard]] virtual int16_t HoldsContest(const std::string& contest, bool& holds) = 0;
  // The calls from Begin to Commit (keyed files too) reach the server
  // together or, after a failure or Rollback, not at all.
  [[nodiscard]] virtual int16_t Begin() = 0;
  [[nodiscard]] virtual int16_t Commit() = 0;
  virtual void Rollback() = 0;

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
  // While a call waits for the server's answer it also watches `fd` (-1:
  // none) and asks `given` whenever that has input, and once before it
  // waits: true gives the wait up at once, as a lost server (status 20).
  virtual void SetInterrupt(int fd, std::function<bool()> given) {
    (void)fd;
    (void)given;
  }
};

}  // namespace kelvor
