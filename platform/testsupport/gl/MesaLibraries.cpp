/*
 * Walks the shared objects loaded in the process and takes an extra dlopen reference, not given
 * back, on those whose path names a Mesa driver or GLX library.
 */
#include "testsupport/gl/MesaLibraries.h"

#include <dlfcn.h>
#include <link.h>

#include <cstddef>
#include <string>

namespace gltest {

int HoldMesaLibraries() {
  int held = 0;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* count) {
        const std::string name = info->dlpi_name != nullptr ? info->dlpi_name : "";
        if (name.find("_dri.so") != std::string::npos || name.find("libGLX_mesa") != std::string::npos) {
          // RTLD_NOLOAD finds a library only if it is already in memory.
          if (dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr) ++*static_cast<int*>(count);
        }
        return 0;
      },
      &held);
  return held;
}

}  // namespace gltest
