/*
 * Splits the option text at its colons, trying "none" first, then the daemon's name, then a model
 * number. Each number passes AllDigits before it is converted, so malformed text ends in nullopt
 * and not in an exception.
 */
#include "base/platform/real/radio_choice.h"

#include <algorithm>

namespace kelvor {

namespace {
bool AllDigits(const std::string& s) {
  // Nine digits at most, since 999999999 still fits a 32-bit int and std::stoi cannot overflow.
  return !s.empty() && s.size() <= 9 &&
         std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}
}  // namespace

std::optional<RadioChoice> ParseRadioChoice(const std::string& text, const std::string& daemon,
                                            int defaultPort) {
  if (text == "none") return RadioChoice{};
  if (text == daemon || text.rfind(daemon + ":", 0) == 0) {
    std::string host = "localhost";
    std::string port = std::to_string(defaultPort);
    if (text.size() > daemon.size()) {
      const std::string rest = text.substr(daemon.size() + 1);
      const size_t colon = rest.find(':');
      host = rest.substr(0, colon);
      if (colon != std::string::npos) port = rest.substr(colon + 1);
    }
    if (host.empty() || !AllDigits(port) || std::stoi(port) < 1 || std::stoi(port) > 65535)
      return std::nullopt;
    return RadioChoice{kHamlibNetModel, host + ":" + port, 0};
  }
  const size_t colon = text.find(':');
  const std::string model = text.substr(0, colon);
  if (!AllDigits(model) || std::stoi(model) < 1) return std::nullopt;
  RadioChoice choice{std::stoi(model), "", 0};
  if (colon == std::string::npos) return choice;
  std::string device = text.substr(colon + 1);
  // The last colon sets off the speed, so "1:/dev/a:b:9600" gives the path /dev/a:b at 9600;
  // without the speed, "b" would be taken for one and refused.
  const size_t last = device.rfind(':');
  if (last != std::string::npos) {
    const std::string baud = device.substr(last + 1);
    if (!AllDigits(baud) || std::stoi(baud) < 1) return std::nullopt;
    choice.baud = std::stoi(baud);
    device.resize(last);
  }
  if (device.empty()) return std::nullopt;
  choice.path = device;
  return choice;
}

}  // namespace kelvor
