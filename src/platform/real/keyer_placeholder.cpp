// Placeholder until the serial keying line lands: keys nothing.
#include "platform/real/device_factory.h"

namespace kelvor {
namespace {
class NoKeyer : public KeyingLine {
 public:
  void Set(bool) override {}
};
}  // namespace
std::unique_ptr<KeyingLine> MakeKeyingLine(const std::string&, int16_t) {
  return std::make_unique<NoKeyer>();
}
}  // namespace kelvor
