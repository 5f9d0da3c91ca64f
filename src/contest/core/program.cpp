#include "contest/core/program.h"

#include "base/storage/contest_server.h"
#include "base/storage/local_backend.h"
#include "contest/core/program_exit.h"

namespace kelvor {

Program::Program(Devices devices, ProgramOptions opts)
    : dev(devices),
      options(std::move(opts)),
      files(options.store ? options.store : std::make_shared<LocalBackend>(options.dataDir)),
      logbook(files.records, options.dataDir, dev.clock) {
  files.records.SetLoaded(options.recordManagerLoaded);
  logbook.copyLine = [this](const std::string& line) {
    if (hooks.copyLine) hooks.copyLine(*this, line);
  };
}

Program::~Program() {
  // The server's news must not reach a program that has gone (a test's
  // server outlives it).
  if (ContestServer* server = files.records.Server()) server->SetNewsListener(nullptr, nullptr);
  if (dev.events)
    for (int id : outside.eventSources) dev.events->Remove(id);
  if (outside.newsSource != 0 && dev.events) dev.events->Remove(outside.newsSource);
}

std::filesystem::path Program::ContestPath(const std::string& extension) const {
  return logbook.ContestPath(extension);
}

void Program::Present() {
  dev.display->Refresh(screen.cells);
  // Every wait comes after this, so a terminal too small to show anything
  // is left from wherever the program waits, as F10 would leave it.
  if (dev.keyboard && dev.keyboard->TakeLeave()) ShutDown(*this);
}

}  // namespace kelvor
