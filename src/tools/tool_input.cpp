#include "tools/tool_input.h"

#include <system_error>

namespace kelvor {

bool IsContestFile(const std::filesystem::path& out, const std::string& name) {
  std::error_code ec;
  for (const char* ext : {".DT0", ".DT1", ".DT2", ".DT3", ".DT4", ".DT5"}) {
    std::filesystem::path f = name + ext;
    if (std::filesystem::exists(out, ec) && std::filesystem::exists(f, ec) &&
        std::filesystem::equivalent(out, f, ec))
      return true;
  }
  return false;
}

bool ReadToolInput(const std::string& name, const std::string& outFile,
                   const std::shared_ptr<StoreBackend>& store, ContestLog& log,
                   std::ostream& warnings, std::ostream& err) {
  if (!store && !outFile.empty() && IsContestFile(outFile, name)) {
    err << "kelvor: " << outFile << " is one of the contest's own files\n";
    return false;
  }
  std::string error;
  const bool read = store ? ReadContestLog(store, name, log, error, warnings)
                          : ReadContestLog(".", name, log, error, warnings);
  if (!read) err << "kelvor: " << name << ": " << error << "\n";
  return read;
}

}  // namespace kelvor
