// Placeholder until real tones land: the terminal bell for every tone.
#include <unistd.h>

#include "platform/real/device_factory.h"

namespace kelvor {
namespace {
class BellSpeaker : public Speaker {
 public:
  void Tone(int, double) override { Bell(); }
  void Start(int, double) override { Bell(); }
  void Stop() override {}

 private:
  static void Bell() {
    if (write(STDOUT_FILENO, "\a", 1) < 0) {
    }
  }
};
}  // namespace
std::unique_ptr<Speaker> MakeSpeaker(const std::string&, Clock&) {
  return std::make_unique<BellSpeaker>();
}
}  // namespace kelvor
