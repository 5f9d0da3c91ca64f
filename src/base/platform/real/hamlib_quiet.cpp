#include "base/platform/real/hamlib_quiet.h"

#include <hamlib/rig.h>

#include <cstdarg>

namespace kelvor {

namespace {
int Swallow(enum rig_debug_level_e, rig_ptr_t, const char*, va_list) { return 0; }
}  // namespace

void QuietHamlib() {
  rig_set_debug(RIG_DEBUG_NONE);
  rig_set_debug_callback(Swallow, nullptr);
}

}  // namespace kelvor
