// hamlib, the radio and rotator library, loaded when --rig or --rotator
// names a device: a run without one never maps it, nor the libraries it
// pulls in. Each entry is one of hamlib's functions under its own name, so
// a call reads as in hamlib's documentation: Hamlib().rig_open(rig).
#pragma once
#include <hamlib/rig.h>
#include <hamlib/rotator.h>

#include <string>

namespace kelvor {

struct HamlibLibrary {
  // hamlib's notes to standard error.
  void (*rig_set_debug)(enum rig_debug_level_e level);
  vprintf_cb_t (*rig_set_debug_callback)(vprintf_cb_t callback, rig_ptr_t arg);
  // The radio.
  RIG* (*rig_init)(rig_model_t model);
  token_t (*rig_token_lookup)(RIG* rig, const char* name);
  int (*rig_set_conf)(RIG* rig, token_t token, const char* value);
  int (*rig_open)(RIG* rig);
  int (*rig_set_cache_timeout_ms)(RIG* rig, hamlib_cache_t selection, int ms);
  int (*rig_get_freq)(RIG* rig, vfo_t vfo, freq_t* freq);
  int (*rig_get_mode)(RIG* rig, vfo_t vfo, rmode_t* mode, pbwidth_t* width);
  int (*rig_close)(RIG* rig);
  int (*rig_cleanup)(RIG* rig);
  // The rotator.
  ROT* (*rot_init)(rot_model_t model);
  token_t (*rot_token_lookup)(ROT* rot, const char* name);
  int (*rot_set_conf)(ROT* rot, token_t token, const char* value);
  int (*rot_open)(ROT* rot);
  int (*rot_set_position)(ROT* rot, azimuth_t azimuth, elevation_t elevation);
  int (*rot_get_position)(ROT* rot, azimuth_t* azimuth, elevation_t* elevation);
  int (*rot_close)(ROT* rot);
  int (*rot_cleanup)(ROT* rot);
};

// hamlib for this process, loaded at the first call; null when it cannot
// be, with a line in why that names the library and what went wrong.
const HamlibLibrary* LoadHamlib(std::string& why);
// The library, once LoadHamlib has found it.
const HamlibLibrary& Hamlib();
// Loads the library for the device that `option` names; throws
// std::runtime_error, the option and why, when it cannot be loaded.
void NeedHamlib(const std::string& option);

}  // namespace kelvor
