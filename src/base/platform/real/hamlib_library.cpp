/*
 * Fills one table of hamlib's functions from the shared library. LoadHamlib and Hamlib both reach
 * it through Bound, so they see the same entries. NeedHamlib turns a failed load into an
 * exception, which lets MakeRig stop before it builds a device.
 */
#include "base/platform/real/hamlib_library.h"

#include <stdexcept>

#include "base/loader/shared_library.h"

namespace kelvor {
namespace {

// A function added to HamlibLibrary needs its line here too, or its pointer is not bound.
void Bind(SharedLibrary& lib, HamlibLibrary& t) {
  KELVOR_BIND_ENTRY(lib, t, rig_set_debug);
  KELVOR_BIND_ENTRY(lib, t, rig_set_debug_callback);
  KELVOR_BIND_ENTRY(lib, t, rig_init);
  KELVOR_BIND_ENTRY(lib, t, rig_token_lookup);
  KELVOR_BIND_ENTRY(lib, t, rig_set_conf);
  KELVOR_BIND_ENTRY(lib, t, rig_open);
  KELVOR_BIND_ENTRY(lib, t, rig_set_cache_timeout_ms);
  KELVOR_BIND_ENTRY(lib, t, rig_get_freq);
  KELVOR_BIND_ENTRY(lib, t, rig_get_mode);
  KELVOR_BIND_ENTRY(lib, t, rig_close);
  KELVOR_BIND_ENTRY(lib, t, rig_cleanup);
  KELVOR_BIND_ENTRY(lib, t, rot_init);
  KELVOR_BIND_ENTRY(lib, t, rot_token_lookup);
  KELVOR_BIND_ENTRY(lib, t, rot_set_conf);
  KELVOR_BIND_ENTRY(lib, t, rot_open);
  KELVOR_BIND_ENTRY(lib, t, rot_set_position);
  KELVOR_BIND_ENTRY(lib, t, rot_get_position);
  KELVOR_BIND_ENTRY(lib, t, rot_close);
  KELVOR_BIND_ENTRY(lib, t, rot_cleanup);
}

const BoundTable<HamlibLibrary>& Bound() { return BindOnce<HamlibLibrary, Bind>("libhamlib.so.4"); }

}  // namespace

const HamlibLibrary* LoadHamlib(std::string& why) {
  return Bound().Found("hamlib (Debian package libhamlib4)", why);
}

// Makes no check of its own: callers rely on an earlier LoadHamlib or NeedHamlib having succeeded.
const HamlibLibrary& Hamlib() { return Bound().entries; }

void NeedHamlib(const std::string& option) {
  std::string why;
  if (!LoadHamlib(why)) throw std::runtime_error(option + ": " + why);
}

}  // namespace kelvor
