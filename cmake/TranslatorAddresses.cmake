# The two addresses a packager sets at configure time, their checks, and the
# header that hands them to the code (lookup/addresses.h in the build folder).

set(TRANSLATOR_DICTIONARY_BASE_ADDRESS "http://dict.example" CACHE STRING
  "Scheme and host (and an optional path) of the dictionary service, no trailing /")
set(TRANSLATOR_HOME_PAGE_ADDRESS "http://www.brindel-tovik.example" CACHE STRING
  "The maker's home page: scheme and host only, no path")

# Stops configuring with a message naming the variable when its value is no
# address of the kind: BASE (the dictionary service: an optional path, no
# trailing "/") or HOME (the home page: no path at all). The values go into a
# C++ string literal, so anything that could end one is refused.
function(translator_check_address variable kind)
  set(value "${${variable}}")
  set(prefix "${variable} is \"${value}\":")
  set(example_BASE "http://dict.example")
  set(example_HOME "http://www.brindel-tovik.example")
  set(example "for example -D${variable}=${example_${kind}}")

  if(value STREQUAL "")
    message(FATAL_ERROR "${variable} is empty: it must be an http:// or https:// address, ${example}")
  endif()
  # Printable ASCII only: no blanks, control or non-ASCII characters.
  if(value MATCHES "[^!-~]")
    message(FATAL_ERROR "${prefix} it contains a blank, a control character or a non-ASCII "
      "character; an address has none of them (${example})")
  endif()
  if(value MATCHES "[\"\\\\<>{}|^`]")
    message(FATAL_ERROR "${prefix} it contains one of \" \\ < > { } | ^ ` which have no place "
      "in an address (${example})")
  endif()
  if(NOT value MATCHES "^https?://")
    message(FATAL_ERROR "${prefix} it must start with http:// or https:// (${example})")
  endif()
  string(REGEX REPLACE "^https?://" "" rest "${value}")
  if(rest STREQUAL "" OR rest MATCHES "^[/?#]")
    message(FATAL_ERROR "${prefix} it names no host (${example})")
  endif()
  string(REGEX MATCH "^[^/?#]+" authority "${rest}")
  string(LENGTH "${authority}" authority_length)
  string(SUBSTRING "${rest}" ${authority_length} -1 path)
  # A host name or IPv4 address, or an IPv6 address in brackets; then an
  # optional port. No user name or password.
  set(label "[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?")
  set(port "(:[0-9][0-9]?[0-9]?[0-9]?[0-9]?)?")
  if(NOT authority MATCHES "^${label}(\\.${label})*${port}$"
     AND NOT authority MATCHES "^\\[[0-9A-Fa-f:.]+\\]${port}$")
    message(FATAL_ERROR "${prefix} \"${authority}\" is no host name with an optional port "
      "(${example})")
  endif()

  if(path MATCHES "[?#]")
    message(FATAL_ERROR "${prefix} it has a query or a fragment (? or #); the program adds the "
      "query itself (${example})")
  endif()
  if(kind STREQUAL "HOME")
    if(NOT path STREQUAL "")
      message(FATAL_ERROR "${prefix} the home page address has no path, not even a trailing "
        "\"/\": only scheme, host and an optional port (${example})")
    endif()
  elseif(kind STREQUAL "BASE")
    if(path MATCHES "/$")
      message(FATAL_ERROR "${prefix} it ends with \"/\"; give it without the trailing \"/\", "
        "the program adds the rest of the address from \"/\" on (${example})")
    endif()
    if(path MATCHES "//")
      message(FATAL_ERROR "${prefix} its path has an empty segment (\"//\") (${example})")
    endif()
  else()
    message(FATAL_ERROR "translator_check_address: unknown kind ${kind}")
  endif()
endfunction()

translator_check_address(TRANSLATOR_DICTIONARY_BASE_ADDRESS BASE)
translator_check_address(TRANSLATOR_HOME_PAGE_ADDRESS HOME)

configure_file(${PROJECT_SOURCE_DIR}/lookup/addresses.h.in
  ${PROJECT_BINARY_DIR}/generated/lookup/addresses.h @ONLY)
