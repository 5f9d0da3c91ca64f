# Devices that use libraries the machine may lack. Without libcw (Debian
# libcw-dev) tones fall back to the terminal bell; everything else builds.
find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
  pkg_check_modules(LIBCW QUIET IMPORTED_TARGET libcw)
endif()
if(LIBCW_FOUND)
  target_link_libraries(kelvor_lib PUBLIC PkgConfig::LIBCW)
  target_compile_definitions(kelvor_lib PRIVATE KELVOR_HAVE_LIBCW=1)
else()
  message(STATUS "libcw not found: tones through the terminal bell only")
endif()
