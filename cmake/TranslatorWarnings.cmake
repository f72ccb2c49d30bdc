# Warning flags for our own C and C++ code, chosen by compiler; the option
# TRANSLATOR_WERROR turns them into errors (CI and scripts/test.sh set it).
option(TRANSLATOR_WERROR "Turn compiler warnings into errors" OFF)

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(translator_warning_flags
    -Wall -Wextra -Wpedantic
    -Wshadow
    -Wconversion
    -Wcast-qual
    -Wformat=2
    -Wundef
    -Wmissing-declarations
    -Wduplicated-cond
    -Wduplicated-branches
    -Wlogical-op)
  set(translator_cxx_warning_flags
    -Woverloaded-virtual
    -Wextra-semi)
elseif(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(translator_warning_flags
    -Wall -Wextra -Wpedantic
    -Wshadow-all
    -Wconversion
    -Wcast-qual
    -Wformat=2
    -Wundef
    -Wmissing-prototypes
    -Wimplicit-fallthrough
    -Wunreachable-code-aggressive
    -Wcomma
    -Wloop-analysis)
  set(translator_cxx_warning_flags
    -Woverloaded-virtual
    -Wextra-semi
    -Wsuggest-override
    -Wrange-loop-analysis)
else()
  message(WARNING "No warning flags known for the ${CMAKE_CXX_COMPILER_ID} compiler")
  set(translator_warning_flags "")
  set(translator_cxx_warning_flags "")
endif()

if(TRANSLATOR_WERROR)
  list(APPEND translator_warning_flags -Werror)
endif()

# Compile options only: the resource compiler gets none of them.
add_compile_options(
  "$<$<COMPILE_LANGUAGE:C,CXX>:${translator_warning_flags}>"
  "$<$<COMPILE_LANGUAGE:CXX>:${translator_cxx_warning_flags}>")
