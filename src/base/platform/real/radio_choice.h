// The radio and rotator options: a hamlib model on a serial port, or a
// hamlib daemon (rigctld, rotctld) on the network.
#pragma once
#include <optional>
#include <string>

namespace kelvor {

struct RadioChoice {
  int model = 0;     // hamlib model number; 0: no device
  std::string path;  // the serial device, or HOST:PORT of the daemon
  int baud = 0;      // 0: the model's own speed
};

// hamlib's model number of its network client (the same for radios and
// rotators).
constexpr int kHamlibNetModel = 2;

// "none", "MODEL[:DEVICE[:BAUD]]" or "DAEMON[:HOST[:PORT]]" (DAEMON is
// "rigctld" or "rotctld", defaultPort its port). nullopt if malformed.
std::optional<RadioChoice> ParseRadioChoice(const std::string& text, const std::string& daemon,
                                            int defaultPort);

}  // namespace kelvor
