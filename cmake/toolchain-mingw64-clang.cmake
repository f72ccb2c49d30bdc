# Cross-compiling the Windows program with Debian's clang, against the
# headers and libraries of Debian's MinGW-w64 GCC (posix threads), linked by
# lld. windres of MinGW-w64 compiles the resources.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER clang)
set(CMAKE_C_COMPILER_TARGET ${triple})
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_CXX_COMPILER_TARGET ${triple})
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${triple})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# clang looks for GCC's libstdc++ in /usr/lib/gcc/<triple>/<version>, but
# Debian names that folder "12-posix", which clang does not take for a
# version: name its headers and libraries here.
file(GLOB gcc_dirs LIST_DIRECTORIES true /usr/lib/gcc/${triple}/*-posix)
list(SORT gcc_dirs COMPARE NATURAL ORDER DESCENDING)
list(GET gcc_dirs 0 gcc_dir)
if(NOT EXISTS ${gcc_dir}/include/c++)
  message(FATAL_ERROR "No MinGW-w64 GCC (posix threads) in /usr/lib/gcc/${triple}: "
    "install g++-mingw-w64-x86-64-posix")
endif()
string(CONCAT CMAKE_CXX_FLAGS_INIT
  "-isystem ${gcc_dir}/include/c++ -isystem ${gcc_dir}/include/c++/${triple} "
  "-isystem ${gcc_dir}/include/c++/backward")
# lld, and winpthread named: libgcc_eh of the posix-threads GCC needs it, and
# clang's driver does not add it. (GNU ld would want it after libgcc_eh, which
# the driver puts last; lld finds it wherever it stands.)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld -L${gcc_dir} -lpthread")

# CTest would run the test programs through Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
