// A workstation killed while contacts wait for the server: the scenario
// the tests of logging apart and of starting away both begin from.
#pragma once
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "app/workstation.h"
#include "storage/child_process.h"
#include "support/pg_server.h"

namespace kelvor::test {

// The lines of a text, without their ends.
inline std::vector<std::string> JournalLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A workstation that logged K1ABC on the server and then W1AW and N2XX with
// the server stopped, killed (SIGKILL) with the two waiting; the server
// stays stopped.
inline void KilledWithTwoWaiting(LogHarness& h) {
  h.OnServer();
  {
    ChildProcess run([&](ChildProcess& c) {
      h.Setup();
      TypeContact(h, 'B', 0, "K1ABC", "FN31");
      h.Then([&] {
        c.Send(1);
        c.Listen();  // the server is stopped meanwhile
      });
      TypeContact(h, 'B', 0, "W1AW", "FN42");
      TypeContact(h, 'B', 0, "N2XX", "FN20");
      h.Then([&] {
        c.Send(int16_t(h.program->logbook.waiting.size()));
        c.Hold();
      });
      h.Run();
    });
    ASSERT_EQ(run.Receive(), 1);
    PgServer::Get().Stop(true);
    run.Tell(1);
    ASSERT_EQ(run.Receive(), 2);
    run.Kill();
  }
  ASSERT_EQ(JournalLines(ReadFile(h.File("TEST.WAIT"))).size(), 2u);
}

}  // namespace kelvor::test
