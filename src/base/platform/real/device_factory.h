// Makers of the real devices, each in the file of its device.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "base/platform/devices.h"
#include "base/platform/real/radio_choice.h"

namespace kelvor {
// device: a path, "none", or empty for the serial port of keyingPort
// (comport::kCom1 .. kCom4 -> the first four serial ports).
std::unique_ptr<KeyingLine> MakeKeyingLine(const std::string& device, int16_t keyingPort);
// audio: empty for the machine's sound, or "wav:FILE".
std::unique_ptr<Speaker> MakeSpeaker(const std::string& audio, Clock& clock);
// choice: a device path or a print command; empty for the default printer.
std::unique_ptr<Printer> MakePrinter(const std::string& choice);
class PrintSpooler;
// The same with the spooler's own calls (tests wait for it to drain), and
// with the time a printer may take nothing before it is not ready.
std::unique_ptr<PrintSpooler> MakePrintSpooler(const std::string& choice);
std::unique_ptr<PrintSpooler> MakePrintSpooler(const std::string& choice, double stallSeconds);
// The user's command interpreter; the display is handed over while it runs.
std::unique_ptr<Shell> MakeShell(Display& display);
// The radio and the rotator through hamlib; null for no device. Throws
// std::runtime_error for a model hamlib does not know.
std::unique_ptr<Rig> MakeRig(const RadioChoice& choice);
std::unique_ptr<Rotator> MakeRotator(const RadioChoice& choice);
}  // namespace kelvor
