#include "base/digital/wsjtx_message.h"

#include <cctype>
#include <cstdint>

namespace kelvor {

namespace {

constexpr uint32_t kNullString = 0xffffffff;
constexpr int64_t kMsPerDay = 86'400'000;

// Reads the stream front to back; once a read runs past the end, every
// later one fails too, so a message is checked once at its end.
class StreamReader {
 public:
  explicit StreamReader(std::string_view data) : data_(data) {}

  bool ok() const { return ok_; }

  uint64_t Unsigned(size_t bytes) {
    if (!Have(bytes)) return 0;
    uint64_t v = 0;
    for (size_t i = 0; i < bytes; ++i) v = v << 8 | uint8_t(data_[at_ + i]);
    at_ += bytes;
    return v;
  }
  uint32_t U32() { return uint32_t(Unsigned(4)); }
  int32_t I32() { return int32_t(U32()); }
  int64_t I64() { return int64_t(Unsigned(8)); }

  // A null string reads as an empty one.
  std::string String() {
    const uint32_t n = U32();
    if (!ok_ || n == kNullString) return {};
    if (!Have(n)) return {};
    std::string s(data_.substr(at_, n));
    at_ += n;
    return s;
  }

  // Qt's date and time: the Julian day, the milliseconds of the day and
  // how they are meant (0 local time, 1 UTC, 2 an offset in seconds that
  // follows). The programs keep UTC; the time zone form is not read. A
  // null time (no milliseconds) stays out of every day.
  StreamTime Time() {
    StreamTime t;
    t.julianDay = I64();
    t.msOfDay = U32();
    const uint64_t spec = Unsigned(1);
    if (spec > 2) ok_ = false;
    if (spec != 2) return t;
    t.msOfDay -= int64_t(I32()) * 1000;
    // Across midnight; the days at either end of the range have no
    // neighbour, and no contact is made on them.
    const int64_t day = t.msOfDay < 0 ? -1 : t.msOfDay >= kMsPerDay ? 1 : 0;
    if (day != 0 && (t.julianDay == INT64_MIN || t.julianDay == INT64_MAX)) {
      t.msOfDay = -1;
    } else if (day != 0) {
      t.msOfDay -= day * kMsPerDay;
      t.julianDay += day;
    }
    return t;
  }

 private:
  bool Have(size_t n) {
    if (ok_ && data_.size() - at_ >= n) return true;
    ok_ = false;
    return false;
  }

  std::string_view data_;
  size_t at_ = 0;
  bool ok_ = true;
};

// Magic, schema, type; false for a datagram of no known sender.
bool ReadHeader(StreamReader& in, WsjtxMessage& m) {
  if (in.U32() != wsjtx::kMagic) return false;
  m.schema = in.U32();
  m.type = in.U32();
  return in.ok() && (m.schema == 2 || m.schema == 3);
}

void ReadQsoLogged(StreamReader& in, QsoLogged& q) {
  q.timeOff = in.Time();
  q.dxCall = in.String();
  q.dxGrid = in.String();
  q.hz = in.Unsigned(8);
  q.mode = in.String();
  q.reportSent = in.String();
  q.reportReceived = in.String();
  q.txPower = in.String();
  q.comments = in.String();
  q.name = in.String();
  q.timeOn = in.Time();
  q.operatorCall = in.String();
  q.myCall = in.String();
  q.myGrid = in.String();
}

// The fields up to the DX grid; those between are skipped.
void ReadStatus(StreamReader& in, StatusFields& s) {
  s.dialHz = in.Unsigned(8);
  s.mode = in.String();
  s.dxCall = in.String();
  in.String();     // report
  in.String();     // transmit mode
  in.Unsigned(3);  // transmit enabled, transmitting, decoding
  in.Unsigned(8);  // receive and transmit offsets
  in.String();     // own call
  in.String();     // own grid
  s.dxGrid = in.String();
}

// The fields up to the message's text.
void ReadDecode(StreamReader& in, std::string& text) {
  in.Unsigned(1);  // new
  in.Unsigned(4);  // time of the period
  in.Unsigned(4);  // signal to noise
  in.Unsigned(8);  // time offset
  in.Unsigned(4);  // audio offset
  in.String();     // mode
  text = in.String();
}

bool Known(uint32_t type) {
  return type == wsjtx::kStatus || type == wsjtx::kDecode || type == wsjtx::kQsoLogged ||
         type == wsjtx::kLoggedAdif;
}

}  // namespace

bool PlainAdif(std::string_view datagram) {
  // Text: a message of the program always holds bytes below the blank
  // (its schema number's high bytes), an ADIF record none but line ends.
  for (unsigned char c : datagram)
    if (c < ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  // A record's end tag, in any case: "<eor>".
  for (size_t at = datagram.find('<'); at != std::string_view::npos && at + 5 <= datagram.size();
       at = datagram.find('<', at + 1)) {
    std::string tag(datagram.substr(at, 5));
    for (char& c : tag) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (tag == "<eor>") return true;
  }
  return false;
}

bool MayCarryContact(std::string_view datagram) {
  StreamReader in(datagram);
  WsjtxMessage m;
  if (ReadHeader(in, m)) return m.type == wsjtx::kQsoLogged || m.type == wsjtx::kLoggedAdif;
  return PlainAdif(datagram);
}

bool WorthKeeping(std::string_view datagram) {
  StreamReader in(datagram);
  WsjtxMessage m;
  if (ReadHeader(in, m)) return Known(m.type);
  return PlainAdif(datagram);
}

std::optional<WsjtxMessage> ReadWsjtxMessage(std::string_view datagram) {
  StreamReader in(datagram);
  WsjtxMessage m;
  if (!ReadHeader(in, m)) {
    if (!PlainAdif(datagram)) return std::nullopt;
    // The ADIF text of a program's secondary UDP server: a Logged ADIF
    // without the message around it (and without the sender's name).
    m.type = wsjtx::kLoggedAdif;
    m.adif = std::string(datagram);
    return m;
  }
  if (!Known(m.type)) return std::nullopt;
  m.id = in.String();
  if (m.type == wsjtx::kQsoLogged) ReadQsoLogged(in, m.qso);
  else if (m.type == wsjtx::kStatus)
    ReadStatus(in, m.status);
  else if (m.type == wsjtx::kDecode)
    ReadDecode(in, m.decoded);
  else m.adif = in.String();
  if (!in.ok()) return std::nullopt;
  return m;
}

}  // namespace kelvor
