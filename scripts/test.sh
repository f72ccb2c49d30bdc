#!/usr/bin/env bash
# Builds and runs every test: natively under AddressSanitizer and UBSan the
# pure code and the Linux program (GTK, WebKitGTK, X11; each test program on a
# virtual display of its own), the fuzz targets for a bounded time, the
# Windows program and its tests under Wine on a virtual display of their own,
# the .deb and the release zip, two Windows builds compared for
# reproducibility, and the Windows program built with clang.
# Configurations are the presets of CMakePresets.json; warnings are errors.
set -euo pipefail
cd "$(dirname "$0")/.."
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

run_ctest() { # <label> <build dir> [ctest args...]
  local label="$1" dir="$2"
  shift 2
  local log="$dir/ctest.log"
  if ctest --test-dir "$dir" --output-on-failure --no-tests=error "$@" 2>&1 | tee "$log"; then :; else failed=1; fi
  local line
  line="$(grep -E 'tests passed, [0-9]+ tests failed out of' "$log" | tail -1 || true)"
  summary+=("$label: ${line:-no result}")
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

echo "== Native build: the pure code and the Linux program (ASan + UBSan)"
cmake --preset native-sanitize -DTRANSLATOR_WERROR=ON "${addresses[@]}" >/dev/null
cmake --build --preset native-sanitize -j"$JOBS"
run_ctest native build/native -j"$JOBS"

echo "== Fuzzing (${FUZZ_SECONDS} s a target)"
cmake --preset fuzz -DTRANSLATOR_WERROR=ON "${addresses[@]}" >/dev/null
cmake --build --preset fuzz -j"$JOBS"
for fuzzer in build/fuzz/tests/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  name="$(basename "$fuzzer")"
  corpus="build/fuzz/corpus-$name"
  mkdir -p "$corpus"
  if "$fuzzer" -max_total_time="$FUZZ_SECONDS" -print_final_stats=1 "$corpus" tests/fuzz/seeds \
      >"build/fuzz/$name.log" 2>&1; then
    execs="$(grep -E '^stat::number_of_executed_units' "build/fuzz/$name.log" | awk '{print $2}')"
    summary+=("fuzz $name: no crash in ${execs:-?} executions")
  else
    tail -40 "build/fuzz/$name.log"
    summary+=("fuzz $name: CRASH (see build/fuzz/$name.log)")
    failed=1
  fi
done

echo "== Windows build (MinGW-w64)"
cmake --preset win32-tests -DTRANSLATOR_WERROR=ON "${addresses[@]}" >/dev/null
cmake --build --preset win32-tests -j"$JOBS"

echo "== Windows tests under Wine"
source scripts/wine-session.sh
# The tests take the keyboard focus and the foreground: always on a display of their own.
WINE_SESSION_OWN_DISPLAY=1
trap wine_session_stop EXIT
wine_session_start
# One at a time: the tests share the keyboard, the foreground and the clipboard.
run_ctest windows build/win32 -j1
wine_session_stop
trap - EXIT

# A check by a script: one line in the summary, counted as one test.
run_check() { # <label> <command...>
  local label="$1" log
  shift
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

echo "== Linux package (.deb)"
deb_and_check() { scripts/package-deb.sh -DTRANSLATOR_WERROR=ON "${addresses[@]}" && scripts/check-deb.sh; }
run_check deb deb_and_check
# The .deb installed, started, removed and purged in a throw-away Debian 12 root.
run_check deb-install scripts/check-deb-install.sh

echo "== Release zip"
package_and_check() {
  scripts/package.sh -DTRANSLATOR_WERROR=ON "${addresses[@]}" && scripts/check-package.sh
}
run_check package package_and_check

echo "== Reproducibility: two release builds in two folders"
run_check reproducible scripts/check-reproducible.sh

echo "== Windows build with clang (MinGW-w64 headers and libraries, lld)"
clang_build() {
  cmake --preset win32-clang -DTRANSLATOR_WERROR=ON "${addresses[@]}" >/dev/null &&
    cmake --build --preset win32-clang -j"$JOBS" >build/win32-clang.log 2>&1 || {
    cat build/win32-clang.log
    return 1
  }
  # Warnings of the linker are no errors: look for any.
  if grep -i 'warning' build/win32-clang.log; then
    return 1
  fi
  echo "Translator.exe built with $(clang++ --version | head -1), no warnings"
}
run_check clang clang_build

echo
echo "== Summary"
printf '%s\n' "${summary[@]}"
echo "Total: $total_passed passed, $total_failed failed, $total_skipped skipped"
exit "$failed"
