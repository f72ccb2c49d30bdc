# The Linux program's hardening, as Debian builds its packages: the flags of
# dpkg-buildflags with DEB_BUILD_MAINT_OPTIONS=hardening=+all (position-
# independent executable, full RELRO with BIND_NOW, _FORTIFY_SOURCE, the
# stack protector, format-string checks), for every C and C++ target made
# after this module is included. The optimisation and debugging flags stay
# the build type's: -O and -g are left out. Not for Windows (whose release is
# byte for byte reproducible as it is) nor for the sanitizer and fuzz builds,
# which bring run-time checks of their own; skipped where there is no
# dpkg-buildflags.
if(WIN32 OR TRANSLATOR_SANITIZE OR TRANSLATOR_FUZZ)
  return()
endif()
find_program(TRANSLATOR_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT TRANSLATOR_DPKG_BUILDFLAGS)
  message(STATUS "No dpkg-buildflags: the program is built without Debian's hardening flags")
  return()
endif()

# translator_buildflags(<dpkg-buildflags' variable> <list to set>)
function(translator_buildflags name out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
      ${TRANSLATOR_DPKG_BUILDFLAGS} --get ${name}
    # Its -ffile-prefix-map names the folder it runs in: the sources.
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "dpkg-buildflags --get ${name} failed")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-(O.*|g.*)$")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

translator_buildflags(CPPFLAGS cpp_flags)
translator_buildflags(CFLAGS c_flags)
translator_buildflags(CXXFLAGS cxx_flags)
translator_buildflags(LDFLAGS ld_flags)
message(STATUS "Hardening flags (dpkg-buildflags): ${cpp_flags} ${cxx_flags} ${ld_flags}")
foreach(flag ${cpp_flags})
  add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:${flag}>")
endforeach()
foreach(flag ${c_flags})
  add_compile_options("$<$<COMPILE_LANGUAGE:C>:${flag}>")
endforeach()
foreach(flag ${cxx_flags})
  add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:${flag}>")
endforeach()
add_link_options(${ld_flags})
# PIE: Debian's compilers make position-independent executables by default;
# asked for here as well, for compilers that do not.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()
unset(cpp_flags)
unset(c_flags)
unset(cxx_flags)
unset(ld_flags)
