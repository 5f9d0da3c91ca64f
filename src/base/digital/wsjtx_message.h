// The messages a digital-mode program (WSJT-X, JTDX, MSHV) sends over UDP,
// as Qt's data stream writes them: big-endian numbers, strings as a byte
// count and the bytes. Only the two that carry a logged contact are taken
// apart; a datagram that is cut short, foreign or of another type reads as
// nothing.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvor {

namespace wsjtx {
constexpr uint32_t kMagic = 0xadbccbda;
constexpr uint32_t kStatus = 1;      // what the program's operator is working now
constexpr uint32_t kDecode = 2;      // one line the program decoded
constexpr uint32_t kHighlight = 13;  // to the program: a call coloured in its window
constexpr uint32_t kQsoLogged = 5;   // the contact's fields, one by one
constexpr uint32_t kLoggedAdif = 12;  // the contact as an ADIF record
}  // namespace wsjtx

// A moment as the stream carries it, brought to UTC.
struct StreamTime {
  int64_t julianDay = 0;
  int64_t msOfDay = 0;  // 0 .. 86,399,999 when the time is valid
  bool Valid() const { return msOfDay >= 0 && msOfDay < 86'400'000; }
};

// QSO Logged: the fields up to the sender's own grid, the last that every
// sender writes.
struct QsoLogged {
  StreamTime timeOff, timeOn;
  std::string dxCall, dxGrid;
  uint64_t hz = 0;  // the transmit frequency
  std::string mode, reportSent, reportReceived, txPower, comments, name;
  std::string operatorCall, myCall, myGrid;
};

// Status: the dial frequency and the station in the DX call box (null
// call and grid read as empty).
struct StatusFields {
  uint64_t dialHz = 0;
  std::string mode, dxCall, dxGrid;
};

struct WsjtxMessage {
  uint32_t schema = 0;
  uint32_t type = 0;
  std::string id;     // the sending program's name ("WSJT-X", "JTDX" ...)
  QsoLogged qso;      // type 5
  std::string adif;   // type 12: an ADIF header and one record
  StatusFields status;  // type 1
  std::string decoded;  // type 2: the decoded message's text
};

// Whether a datagram may be a contact (the magic and type 5 or 12): what
// the socket's thread keeps.
bool MayCarryContact(std::string_view datagram);

// Whether the desk reads a datagram at all: a contact, a Status or a
// Decode.
bool WorthKeeping(std::string_view datagram);

// Plain ADIF text with a record's end (what a program's secondary UDP
// server sends: text only, no control bytes but line ends) is taken as a
// Logged ADIF from an unnamed sender.
bool PlainAdif(std::string_view datagram);

// The message of a datagram of type 1, 2, 5 or 12; nullopt for anything else.
// Fields after the ones read are ignored (newer senders add some).
std::optional<WsjtxMessage> ReadWsjtxMessage(std::string_view datagram);

// A Highlight Callsign for the program `id`: the call in the colours
// given, or back to its own colours when `colour` is none.
struct HighlightColour {
  uint8_t red, green, blue;
};
std::string HighlightDatagram(const std::string& id, const std::string& call,
                              const std::optional<HighlightColour>& colour);

}  // namespace kelvor
