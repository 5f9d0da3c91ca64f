#include "contest/core/program.h"

#include "base/storage/contest_server.h"
#include "base/storage/local_backend.h"

namespace kelvor {

Program::Program(Devices devices, ProgramOptions opts)
    : dev(devices),
      options(std::move(opts)),
      logbook(options.store ? options.store : std::make_shared<LocalBackend>(options.dataDir),
              options.dataDir, dev.clock) {
  records.SetLoaded(options.recordManagerLoaded);
  logbook.copyLine = [this](const std::string& line) {
    if (hooks.copyLine) hooks.copyLine(*this, line);
  };
}

Program::~Program() {
  // The server's news must not reach a program that has gone (a test's
  // server outlives it).
  if (ContestServer* server = records.Server()) server->SetNewsListener(nullptr, nullptr);
  if (dev.events)
    for (int id : eventSources) dev.events->Remove(id);
  if (newsSource != 0 && dev.events) dev.events->Remove(newsSource);
}

std::filesystem::path Program::ContestPath(const std::string& extension) const {
  return logbook.ContestPath(extension);
}

void Program::Present() { dev.display->Refresh(screen); }

}  // namespace kelvor
