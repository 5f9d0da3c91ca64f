// libFuzzer: any bytes as a datagram of a digital-mode program, through
// the message reader, the ADIF record reader and the making of a contact.
// Build with clang: cmake -DKELVOR_FUZZ=ON -DKELVOR_SANITIZE=ON
//   -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang; run
//   build-fuzz/wsjtx_datagram_fuzz -max_total_time=60
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "app/digital_contact.h"
#include "base/digital/adif_record.h"
#include "base/digital/wsjtx_message.h"

namespace {

// A station on FM05 with a transverter, as the contacts are judged for.
const kelvor::Program& Station() {
  static const std::unique_ptr<kelvor::Program> p = [] {
    kelvor::ProgramOptions options;
    options.transverters = {*kelvor::ParseTransverter("E:144:1152")};
    auto station = std::make_unique<kelvor::Program>(kelvor::Devices{}, options);
    kelvor::SetText(station->config.stationGrid, "FM05");
    kelvor::SetText(station->config.stationState, "NC");
    station->entry.band = 'B';
    return station;
  }();
  return *p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  kelvor::AdifRecord record;
  kelvor::ReadAdifRecord(bytes, record);
  if (std::optional<kelvor::WsjtxMessage> m = kelvor::ReadWsjtxMessage(bytes)) {
    kelvor::ReadAdifRecord(m->adif, record);
    kelvor::ContactOf(Station(), *m);
  }
  return 0;
}
