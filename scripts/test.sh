#!/usr/bin/env bash
# Builds and runs the tests, in stages:
#   native        natively under AddressSanitizer and UBSan the pure code and the Linux program
#                 (GTK, WebKitGTK, X11; each test program on a virtual display of its own)
#   fuzz          the fuzz targets for a bounded time (FUZZ_SECONDS a target, 30 by default)
#   windows       the Windows program and its tests under Wine on a virtual display of their own
#   deb           the .deb, built and checked
#   zip           the release zip, built and checked
#   reproducible  two Windows release builds in two folders, compared
#   clang         the Windows program built with clang, with no warning
#   scripts/test.sh [STAGE...]   the stages named, each once and in the order above; all of them
#                                without one (an unknown name ends the script with 2)
# Configurations are the presets of CMakePresets.json; warnings are errors. CTest writes JUnit
# results into each build folder (junit.xml). Ends with a summary and a total; the exit code is
# non-zero when anything failed.

# The stages' functions are called by name, "stage_<name>".
# shellcheck disable=SC2317
set -euo pipefail
cd "$(dirname "$0")/.."

stages=(native fuzz windows deb zip reproducible clang)
one_of() { # <word> <list...>
  local word="$1" item
  shift
  for item in "$@"; do [ "$item" != "$word" ] || return 0; done
  return 1
}
for stage in "$@"; do
  if ! one_of "$stage" "${stages[@]}"; then
    echo "test: no stage \"$stage\"; the stages: ${stages[*]}" >&2
    exit 2
  fi
done
chosen=("$@")
[ $# -gt 0 ] || chosen=("${stages[@]}")

scripts/install-deps.sh

JOBS="$(nproc)"
FUZZ_SECONDS="${FUZZ_SECONDS:-30}"
failed=0
summary=()

# The tests expect the default addresses, whatever an earlier configure set.
addresses=(-DTRANSLATOR_DICTIONARY_BASE_ADDRESS=http://dict.example
  -DTRANSLATOR_HOME_PAGE_ADDRESS=http://www.brindel-tovik.example)

total_passed=0
total_failed=0
total_skipped=0

# CTest in a build folder, its JUnit results in <build folder>/junit.xml.
run_ctest() { # <label> <build folder> [ctest arguments...]
  local label="$1" dir="$2"
  shift 2
  local log="$dir/ctest.log" junit="$dir/junit.xml"
  rm -f "$junit"
  if ctest --test-dir "$dir" --output-on-failure --no-tests=error --output-junit "$PWD/$junit" \
    "$@" 2>&1 | tee "$log"; then :; else failed=1; fi
  local line
  line="$(grep -E 'tests passed, [0-9]+ tests failed out of' "$log" | tail -1 || true)"
  local results="no JUnit results"
  [ ! -f "$junit" ] || results="JUnit: $junit"
  summary+=("$label: ${line:-no result} ($results)")
  if [ -n "$line" ]; then
    local failed_n all_n skipped_n
    failed_n="$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$line")"
    all_n="$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\2/' <<<"$line")"
    # CTest counts a skipped test among the passed ones.
    skipped_n="$(grep -cE '^\s*[0-9]+ - .*\(Skipped\)$' "$log" || true)"
    total_failed=$((total_failed + failed_n))
    total_skipped=$((total_skipped + skipped_n))
    total_passed=$((total_passed + all_n - failed_n - skipped_n))
  else
    failed=1
  fi
}

# A check by a script: one line in the summary, counted as one test.
run_check() { # <label> <command...>
  local label="$1" log
  shift
  mkdir -p build
  log="build/check-$label.log"
  if "$@" 2>&1 | tee "$log"; then
    local last
    last="$(tail -1 "$log")"
    summary+=("$label: ${last#"$label: "}")
    total_passed=$((total_passed + 1))
  else
    summary+=("$label: FAILED (see $log)")
    total_failed=$((total_failed + 1))
    failed=1
  fi
}

# A configure or build step of a stage; when it fails, the stage counts as one failure and the
# remaining stages still run.
build_step() { # <label> <command...>
  local label="$1"
  shift
  if "$@"; then return 0; fi
  summary+=("$label: FAILED to configure or build ($*)")
  total_failed=$((total_failed + 1))
  failed=1
  return 1
}

stage_native() {
  echo "== Native build: the pure code and the Linux program (ASan + UBSan)"
  build_step native cmake --preset native-sanitize -DTRANSLATOR_WERROR=ON "${addresses[@]}" \
    >/dev/null || return 0
  build_step native cmake --build --preset native-sanitize -j"$JOBS" || return 0
  run_ctest native build/native -j"$JOBS"
}

stage_fuzz() {
  echo "== Fuzzing (${FUZZ_SECONDS} s a target)"
  build_step fuzz cmake --preset fuzz -DTRANSLATOR_WERROR=ON "${addresses[@]}" >/dev/null || return 0
  build_step fuzz cmake --build --preset fuzz -j"$JOBS" || return 0
  local fuzzer name corpus execs
  for fuzzer in build/fuzz/tests/fuzz/fuzz_*; do
    [ -x "$fuzzer" ] || continue
    name="$(basename "$fuzzer")"
    corpus="build/fuzz/corpus-$name"
    mkdir -p "$corpus"
    if "$fuzzer" -max_total_time="$FUZZ_SECONDS" -print_final_stats=1 "$corpus" tests/fuzz/seeds \
      >"build/fuzz/$name.log" 2>&1; then
      execs="$(grep -E '^stat::number_of_executed_units' "build/fuzz/$name.log" | awk '{print $2}')"
      summary+=("fuzz $name: no crash in ${execs:-?} executions")
      total_passed=$((total_passed + 1))
    else
      tail -40 "build/fuzz/$name.log"
      summary+=("fuzz $name: CRASH (see build/fuzz/$name.log)")
      total_failed=$((total_failed + 1))
      failed=1
    fi
  done
}

stage_windows() {
  echo "== Windows build (MinGW-w64)"
  build_step windows cmake --preset win32-tests -DTRANSLATOR_WERROR=ON "${addresses[@]}" \
    >/dev/null || return 0
  build_step windows cmake --build --preset win32-tests -j"$JOBS" || return 0

  echo "== Windows tests under Wine"
  # shellcheck source=scripts/wine-session.sh
  source scripts/wine-session.sh
  # The tests take the keyboard focus and the foreground: always on a display of their own.
  WINE_SESSION_OWN_DISPLAY=1
  trap wine_session_stop EXIT
  if ! wine_session_start; then
    summary+=("windows: the Wine session did not start")
    total_failed=$((total_failed + 1))
    failed=1
    wine_session_stop
    trap - EXIT
    return 0
  fi
  # One at a time: the tests share the keyboard, the foreground and the clipboard.
  run_ctest windows build/win32 -j1
  wine_session_stop
  trap - EXIT
}

stage_deb() {
  echo "== Linux package (.deb)"
  deb_and_check() { scripts/package-deb.sh -DTRANSLATOR_WERROR=ON "${addresses[@]}" && scripts/check-deb.sh; }
  run_check deb deb_and_check
  # The .deb installed, started, removed and purged in a throw-away Debian 12 root.
  run_check deb-install scripts/check-deb-install.sh
}

stage_zip() {
  echo "== Release zip"
  zip_and_check() { scripts/package.sh -DTRANSLATOR_WERROR=ON "${addresses[@]}" && scripts/check-package.sh; }
  run_check zip zip_and_check
}

stage_reproducible() {
  echo "== Reproducibility: two release builds in two folders"
  run_check reproducible scripts/check-reproducible.sh
}

stage_clang() {
  echo "== Windows build with clang (MinGW-w64 headers and libraries, lld)"
  clang_build() {
    mkdir -p build
    if ! cmake --preset win32-clang -DTRANSLATOR_WERROR=ON "${addresses[@]}" >/dev/null ||
      ! cmake --build --preset win32-clang -j"$JOBS" >build/win32-clang.log 2>&1; then
      cat build/win32-clang.log
      return 1
    fi
    # Warnings of the linker are no errors: look for any.
    if grep -i 'warning' build/win32-clang.log; then
      return 1
    fi
    echo "Translator.exe built with $(clang++ --version | head -1), no warnings"
  }
  run_check clang clang_build
}

for stage in "${stages[@]}"; do
  if one_of "$stage" "${chosen[@]}"; then "stage_$stage"; fi
done

echo
echo "== Summary"
printf '%s\n' "${summary[@]}"
echo "Total: $total_passed passed, $total_failed failed, $total_skipped skipped"
exit "$failed"
