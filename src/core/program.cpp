#include "core/program.h"

namespace kelvor {

Program::Program(Devices devices, ProgramOptions opts)
    : dev(devices), options(std::move(opts)), records(options.dataDir) {
  records.SetLoaded(options.recordManagerLoaded);
}

Program::~Program() {
  if (dev.events)
    for (int id : sources) dev.events->Remove(id);
}

std::filesystem::path Program::ContestPath(const std::string& extension) const {
  return options.dataDir / (contestName + extension);
}

void Program::Present() { dev.display->Refresh(screen); }

}  // namespace kelvor
