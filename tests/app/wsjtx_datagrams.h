// Datagrams as a digital-mode program sends them, built here from the
// message format (Qt's data stream, big-endian), and a sender of them to
// the program's socket on the loopback.
#pragma once
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "base/digital/wsjtx_message.h"
#include "base/platform/udp_inbox.h"
#include "contest/core/calendar.h"

namespace kelvor::test {

class StreamWriter {
 public:
  StreamWriter& Unsigned(uint64_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out += char((v >> (8 * i)) & 0xff);
    return *this;
  }
  StreamWriter& U32(uint32_t v) { return Unsigned(v, 4); }
  StreamWriter& U64(uint64_t v) { return Unsigned(v, 8); }
  StreamWriter& String(const std::string& s) {
    U32(uint32_t(s.size()));
    out += s;
    return *this;
  }
  StreamWriter& Null() { return U32(0xffffffff); }
  // A QDateTime in UTC (spec 1), or with an offset in seconds (spec 2).
  StreamWriter& Time(int64_t julianDay, uint32_t ms, int spec = 1, int32_t offset = 0) {
    Unsigned(uint64_t(julianDay), 8).U32(ms).Unsigned(uint64_t(spec), 1);
    if (spec == 2) U32(uint32_t(offset));
    return *this;
  }
  std::string out;
};

// One contact as the program knows it.
struct Contact {
  std::string call = "K1ABC";
  std::string grid = "FN31";
  std::string freq = "144.174000";  // MHz, as ADIF writes it
  std::string mode = "FT8", submode;
  std::string date = "19911201";  // YYYYMMDD
  std::string time = "140530";    // HHMMSS
  std::string myGrid = "FM05";
  std::string name;
  std::string band;        // ADIF BAND, written only when given
  bool withFreq = true;
};

inline std::string AdifField(const std::string& name, const std::string& value) {
  return "<" + name + ":" + std::to_string(value.size()) + ">" + value + " ";
}

// The record WSJT-X writes, with its header.
inline std::string AdifText(const Contact& c) {
  std::string r = "\n<adif_ver:5>3.1.0\n<programid:6>WSJT-X\n<EOH>\n";
  r += AdifField("call", c.call) + AdifField("gridsquare", c.grid) + AdifField("mode", c.mode);
  if (!c.submode.empty()) r += AdifField("submode", c.submode);
  r += AdifField("rst_sent", "-07") + AdifField("rst_rcvd", "") + AdifField("qso_date", c.date) +
       AdifField("time_on", c.time) + AdifField("qso_date_off", c.date) +
       AdifField("time_off", c.time);
  if (!c.band.empty()) r += AdifField("band", c.band);
  if (c.withFreq) r += AdifField("freq", c.freq);
  r += AdifField("station_callsign", "W4ABC") + AdifField("my_gridsquare", c.myGrid);
  if (!c.name.empty()) r += AdifField("name", c.name);
  // A comment that a parser splitting on ':' or '<' would cut.
  r += AdifField("comment", "tnx <73>: 10:30 skd");
  return r + "<EOR>";
}

inline std::string Header(uint32_t type, uint32_t schema, const std::string& id = "WSJT-X") {
  StreamWriter w;
  w.U32(wsjtx::kMagic).U32(schema).U32(type).String(id);
  return w.out;
}

inline std::string LoggedAdif(const Contact& c, uint32_t schema = 2,
                              const std::string& id = "WSJT-X") {
  StreamWriter w;
  w.out = Header(wsjtx::kLoggedAdif, schema, id);
  w.String(AdifText(c));
  return w.out;
}

// A Status with the DX call and grid boxes (an unset box is null).
inline std::string StatusDatagram(uint64_t dialHz, const std::string& dxCall,
                                  const std::string& dxGrid) {
  StreamWriter w;
  w.out = Header(wsjtx::kStatus, 2);
  w.U64(dialHz).String("FT8");
  dxCall.empty() ? w.Null() : w.String(dxCall);
  w.String("-07").String("FT8").Unsigned(0x010000, 3).U32(1500).U32(1500);
  w.String("W4ABC").String("FM05");
  dxGrid.empty() ? w.Null() : w.String(dxGrid);
  w.Unsigned(0, 1).String("").Unsigned(0, 1).Unsigned(0, 1);  // fields a newer sender adds
  return w.out;
}

// Julian day of a YYYYMMDD date (1950..2049).
inline int64_t JulianDay(const std::string& yyyymmdd) {
  const int32_t mmddyy =
      std::stoi(yyyymmdd.substr(4, 4)) * 100 + std::stoi(yyyymmdd.substr(2, 2));
  return int64_t(DateToDay(mmddyy)) + 2415020;
}

inline uint32_t Milliseconds(const std::string& hhmmss) {
  return uint32_t(((std::stoi(hhmmss.substr(0, 2)) * 60 + std::stoi(hhmmss.substr(2, 2))) * 60 +
                   std::stoi(hhmmss.substr(4, 2))) *
                  1000);
}

// The end of each field of a QSO Logged datagram, for cutting it short.
struct QsoLoggedBytes {
  std::string bytes;
  std::vector<size_t> fieldEnds;  // after the header and each field in turn
  size_t myGridEnd = 0;           // the last field every sender writes
};

inline QsoLoggedBytes QsoLoggedWithEnds(const Contact& c, uint32_t schema = 2) {
  QsoLoggedBytes q;
  StreamWriter w;
  w.out = Header(wsjtx::kQsoLogged, schema);
  auto mark = [&] { q.fieldEnds.push_back(w.out.size()); };
  mark();
  const uint64_t hz = uint64_t(std::llround(std::stod(c.freq) * 1e6));
  w.Time(JulianDay(c.date), Milliseconds(c.time) + 60'000);  // time off
  mark();
  for (const std::string* s : {&c.call, &c.grid}) {
    w.String(*s);
    mark();
  }
  w.U64(hz);
  mark();
  // Type 5's mode is the name on the air: "FT4" where ADIF says MFSK.
  const std::string mode = c.submode.empty() ? c.mode : c.submode;
  for (const std::string& s : {mode, std::string("-07"), std::string(""), std::string("100"),
                               std::string("tnx"), c.name}) {
    w.String(s);
    mark();
  }
  w.Time(JulianDay(c.date), Milliseconds(c.time));  // time on
  mark();
  for (const std::string& s : {std::string(""), std::string("W4ABC"), c.myGrid}) {
    w.String(s);
    mark();
  }
  q.myGridEnd = w.out.size();
  w.String("FM05").String("FN31").Null();  // exchanges and the propagation mode
  mark();
  q.bytes = w.out;
  return q;
}

inline std::string QsoLoggedDatagram(const Contact& c, uint32_t schema = 2) {
  return QsoLoggedWithEnds(c, schema).bytes;
}

// Sends datagrams from socket `fd` to the inbox on the loopback and waits
// (in real time, generously) until its thread has kept every one it keeps.
inline bool SendFrom(int fd, UdpInbox& inbox, const std::vector<std::string>& datagrams) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(inbox.Port());
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  size_t kept = inbox.Waiting();
  for (const std::string& d : datagrams) {
    if (sendto(fd, d.data(), d.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to) !=
        ssize_t(d.size()))
      return false;
    kept += WorthKeeping(d) && d.size() <= UdpInbox::kLargest ? 1 : 0;
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (inbox.Waiting() < kept) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

inline bool SendTo(UdpInbox& inbox, const std::vector<std::string>& datagrams) {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  const bool sent = SendFrom(fd, inbox, datagrams);
  close(fd);
  return sent;
}

// A digital-mode program's socket that stays open: what the program
// sends back to it waits there to be read.
class ProgramSocket {
 public:
  ProgramSocket() : fd_(socket(AF_INET, SOCK_DGRAM, 0)) {}
  ~ProgramSocket() { close(fd_); }
  ProgramSocket(const ProgramSocket&) = delete;
  ProgramSocket& operator=(const ProgramSocket&) = delete;
  bool Send(UdpInbox& inbox, const std::vector<std::string>& datagrams) {
    return SendFrom(fd_, inbox, datagrams);
  }
  // The datagrams that came back since the last call (a reply is sent on
  // the loopback before the program goes on, so it is here already).
  std::vector<std::string> Received() {
    std::vector<std::string> got;
    char buffer[2048];
    for (ssize_t n; (n = recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT)) >= 0;)
      got.emplace_back(buffer, size_t(n));
    return got;
  }

 private:
  int fd_;
};

}  // namespace kelvor::test
