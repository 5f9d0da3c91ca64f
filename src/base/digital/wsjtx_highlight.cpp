// The one message sent to a digital-mode program, in its data stream.
#include "base/digital/wsjtx_message.h"

namespace kelvor {

namespace {

void Put(std::string& out, uint64_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out += char((v >> (8 * i)) & 0xff);
}

void PutString(std::string& out, const std::string& s) {
  Put(out, s.size(), 4);
  out += s;
}

// Qt's colour: its kind (1 RGB, 0 none), then alpha, red, green, blue and
// a pad, 16 bits each.
void PutColour(std::string& out, const std::optional<HighlightColour>& c) {
  Put(out, c ? 1 : 0, 1);
  for (uint8_t v : {uint8_t(c ? 255 : 0), c ? c->red : uint8_t(0), c ? c->green : uint8_t(0),
                    c ? c->blue : uint8_t(0)})
    Put(out, v * 0x101u, 2);
  Put(out, 0, 2);
}

}  // namespace

std::string HighlightDatagram(const std::string& id, const std::string& call,
                              const std::optional<HighlightColour>& colour) {
  std::string out;
  Put(out, wsjtx::kMagic, 4);
  Put(out, 2, 4);
  Put(out, wsjtx::kHighlight, 4);
  PutString(out, id);
  PutString(out, call);
  PutColour(out, colour);  // background
  PutColour(out, colour ? std::optional<HighlightColour>(HighlightColour{0, 0, 0}) : std::nullopt);
  Put(out, 0, 1);  // every line of the call, not only the last
  return out;
}

}  // namespace kelvor
