#!/usr/bin/env bash
# Configure-time addresses. A table of values for TRANSLATOR_DICTIONARY_BASE_ADDRESS
# and TRANSLATOR_HOME_PAGE_ADDRESS: configuring the project takes each good
# one and stops on each bad one with a message naming the variable and the
# fault. Then a non-default pair is built into the lookup library, and the
# addresses it builds at run time are compared.
#   tests/configure/addresses_test.sh <source dir> <scratch dir>
# CMAKE, CC and CXX name the tools (the CTest sets them to the build's own).
set -euo pipefail
src="$(cd "$1" && pwd)"
work="$2"
cmake="${CMAKE:-cmake}"
rm -rf "$work"
mkdir -p "$work"

base_default="http://dict.example"
home_default="http://www.brindel-tovik.example"
BASE=TRANSLATOR_DICTIONARY_BASE_ADDRESS
HOME_=TRANSLATOR_HOME_PAGE_ADDRESS

# The first configure pays for the compiler checks; every case after it
# configures the same folder again, which takes a fraction of a second.
dir="$work/configure"
"$cmake" -S "$src" -B "$dir" -DTRANSLATOR_TESTS=OFF >"$work/first.log" 2>&1 || {
  cat "$work/first.log"
  exit 1
}

passed=0
failed=0
# <variable> <value> <expected: "ok", or a piece of the message>
check() {
  local variable="$1" value="$2" expected="$3"
  local base="$base_default" home="$home_default"
  if [ "$variable" = "$BASE" ]; then base="$value"; else home="$value"; fi
  local out status=0
  out="$("$cmake" -S "$src" -B "$dir" -DTRANSLATOR_TESTS=OFF "-D$BASE=$base" "-D$HOME_=$home" 2>&1)" ||
    status=$?
  # CMake wraps long messages over indented lines: compare them as one line.
  local flat
  flat="$(tr -s ' \n' ' ' <<<"$out")"
  local verdict=""
  if [ "$expected" = ok ]; then
    [ "$status" -eq 0 ] || verdict="configuring failed"
  elif [ "$status" -eq 0 ]; then
    verdict="configuring succeeded"
  elif [[ "$flat" != *"$variable is "* ]]; then
    verdict="the message does not name $variable"
  elif [[ "$flat" != *"$expected"* ]]; then
    verdict="the message does not say: $expected"
  fi
  if [ -z "$verdict" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf 'FAILED: %s=%q: %s\n%s\n\n' "$variable" "$value" "$verdict" "$out"
  fi
}

no_scheme="must start with http:// or https://"
no_host="names no host"
bad_host="is no host name with an optional port"
bad_char="contains a blank, a control character or a non-ASCII character"
breaks_literal="which have no place in an address"
query="has a query or a fragment"

# Dictionary service: scheme, host, optional port and path; no trailing "/".
check $BASE "http://dict.example" ok
check $BASE "https://dict.example" ok
check $BASE "http://dict.example:8080" ok
check $BASE "http://127.0.0.1:8000" ok
check $BASE "http://[::1]:8080" ok
check $BASE "https://woerter.example/de" ok
check $BASE "https://woerter.example/a/b-c_d.e~f" ok
check $BASE "" "is empty"
check $BASE "dict.example" "$no_scheme"
check $BASE "ftp://dict.example" "$no_scheme"
check $BASE "HTTP://dict.example" "$no_scheme"
check $BASE "http:/dict.example" "$no_scheme"
check $BASE "http://" "$no_host"
check $BASE "http:///de" "$no_host"
check $BASE "http://dict.example/" 'ends with "/"'
check $BASE "http://dict.example/de/" 'ends with "/"'
check $BASE "http://dict.example/a//b" "empty segment"
check $BASE "http://dict.example/?search=" "$query"
check $BASE "http://dict.example#top" "$query"
check $BASE "http://user@dict.example" "$bad_host"
check $BASE "http://dict.example:80a" "$bad_host"
check $BASE "http://dict.example:123456" "$bad_host"
check $BASE "http://-dict.example" "$bad_host"
check $BASE "http://dict..example" "$bad_host"
check $BASE "http://dict_example" "$bad_host"
check $BASE 'http://dict.example/a"b' "$breaks_literal"
check $BASE 'http://dict.example/a\b' "$breaks_literal"
check $BASE 'http://dict.example/a\' "$breaks_literal"
check $BASE 'http://dict.example/<b>' "$breaks_literal"
check $BASE "http://dict .example" "$bad_char"
check $BASE " http://dict.example" "$bad_char"
check $BASE $'http://dict.example/a\tb' "$bad_char"
check $BASE $'http://dict.example/a\nb' "$bad_char"
check $BASE $'http://dict.example/a\x01b' "$bad_char"
check $BASE "http://dict.example/Stra$(printf '\xc3\x9f')e" "$bad_char"

# Home page: scheme, host and optional port only.
check $HOME_ "http://www.brindel-tovik.example" ok
check $HOME_ "https://home.example:8443" ok
check $HOME_ "" "is empty"
check $HOME_ "www.brindel-tovik.example" "$no_scheme"
check $HOME_ "javascript:alert(1)" "$no_scheme"
check $HOME_ "http://www.brindel-tovik.example/" "has no path"
check $HOME_ "http://www.brindel-tovik.example/about" "has no path"
check $HOME_ "http://www.brindel-tovik.example?x=1" "$query"
check $HOME_ 'http://www.brindel-tovik.example"' "$breaks_literal"
check $HOME_ "http://www.brindel tovik.example" "$bad_char"

# The last case left a bad value in the cache: the defaults configure again.
check $BASE "$base_default" ok

# A non-default pair reaches what the lookup library builds at run time.
probe="$work/probe"
base="https://woerter.example:8443/api"
home="https://home.example"
if "$cmake" -S "$src/tests/configure/address_probe" -B "$probe" -DTRANSLATOR_SOURCE_DIR="$src" \
  "-D$BASE=$base" "-D$HOME_=$home" >"$work/probe.log" 2>&1 &&
  "$cmake" --build "$probe" -j2 --target print_addresses >>"$work/probe.log" 2>&1; then
  got="$("$probe/print_addresses")"
  want="$(printf '%s\n%s' "$base/?search=Haus" "$home")"
  if [ "$got" = "$want" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf 'FAILED: the built addresses are\n%s\ninstead of\n%s\n' "$got" "$want"
  fi
else
  failed=$((failed + 1))
  echo "FAILED: the probe with non-default addresses did not build:"
  cat "$work/probe.log"
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
