#include "base/loader/shared_library.h"

#include <dlfcn.h>

namespace kelvor {

SharedLibrary::SharedLibrary(const char* soname) : soname_(soname) {
  // Every entry is looked up now, so a library that lacks one is refused
  // at the start rather than in the middle of a contest.
  handle_ = dlopen(soname, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!handle_) {
    const char* why = dlerror();
    failure_ = why ? why : soname_ + " cannot be loaded";
  }
}

void* SharedLibrary::Find(const char* name) {
  if (!handle_) return nullptr;
  void* entry = dlsym(handle_, name);
  if (!entry && failure_.empty()) failure_ = soname_ + " has no " + name;
  return entry;
}

}  // namespace kelvor
