#include "core/program.h"

#include "storage/local_backend.h"

namespace kelvor {

Program::Program(Devices devices, ProgramOptions opts)
    : dev(devices),
      options(std::move(opts)),
      records(options.store ? options.store : std::make_shared<LocalBackend>(options.dataDir)) {
  records.SetLoaded(options.recordManagerLoaded);
}

Program::~Program() = default;

std::filesystem::path Program::ContestPath(const std::string& extension) const {
  return options.dataDir / (contestName + extension);
}

void Program::Present() { dev.display->Refresh(screen); }

}  // namespace kelvor
