// Placeholder until the terminal platform lands.
#include "platform/real/real_platform.h"

namespace kelvor {
std::unique_ptr<RealPlatform> MakeRealPlatform(const RealOptions&, std::string& why) {
  why = "the terminal platform is not built yet";
  return nullptr;
}
}  // namespace kelvor
