/*
 * Turns hamlib's debug level off and installs a callback that drops messages; the library must
 * already be loaded.
 */
#include "base/platform/real/hamlib_quiet.h"

#include <cstdarg>

#include "base/platform/real/hamlib_library.h"

namespace kelvor {

namespace {
int Swallow(enum rig_debug_level_e, rig_ptr_t, const char*, va_list) { return 0; }
}  // namespace

void QuietHamlib() {
  Hamlib().rig_set_debug(RIG_DEBUG_NONE);
  Hamlib().rig_set_debug_callback(Swallow, nullptr);
}

}  // namespace kelvor
