#!/usr/bin/env bash
# Reproducibility: builds the release Translator.exe twice (preset
# win32-release), from the sources here and from a copy of them in another
# folder, into two build folders of different names, at different times; the
# two exes must be byte for byte the same, hold no path of either build, and
# carry no time stamp in their PE header. The zips packed from the two builds
# must be the same too.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

root="$PWD/build/repro"
rm -rf "$root"
mkdir -p "$root"
copy="$root/sources-elsewhere"
first="$root/first"
second="$root/second-build-folder"

# The work tree's files as git sees them (tracked and new, not ignored).
mkdir -p "$copy"
git ls-files -z --cached --others --exclude-standard |
  tar --null -T - --ignore-failed-read -cf - 2>/dev/null | tar -xf - -C "$copy"

# The exe must not need SOURCE_DATE_EPOCH (GNU ld would take it for the PE
# time stamp); the zip's file times do (scripts/package.sh sets it).
zip_epoch="${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 315532800)}"
unset SOURCE_DATE_EPOCH
build() { # <sources> <build folder>
  cmake -S "$1" --preset win32-release -B "$2" >"$2.log" 2>&1 &&
    cmake --build "$2" -j"${JOBS:-2}" --target Translator >>"$2.log" 2>&1 &&
    SOURCE_DATE_EPOCH="$zip_epoch" TZ=UTC \
      cpack --config "$2/CPackConfig.cmake" -B "$2/package" >>"$2.log" 2>&1 || {
    tail -30 "$2.log"
    echo "reproducible: the build in $2 failed"
    exit 1
  }
}
build "$PWD" "$first"
build "$copy" "$second"

faults=()
exe_a="$first/bin/Translator.exe"
exe_b="$second/bin/Translator.exe"
hash_a="$(sha256sum "$exe_a" | cut -d' ' -f1)"
hash_b="$(sha256sum "$exe_b" | cut -d' ' -f1)"
echo "Translator.exe SHA-256: $hash_a ($first)"
echo "Translator.exe SHA-256: $hash_b ($second)"
[ "$hash_a" = "$hash_b" ] || faults+=("the two Translator.exe differ: $(cmp "$exe_a" "$exe_b" | head -1)")

for exe in "$exe_a" "$exe_b"; do
  # 8-bit and UTF-16 strings; any trace of the folders of either build.
  found="$({ strings -a "$exe"; strings -a -el "$exe"; } |
    grep -F -e "$PWD" -e "$root" -e sources-elsewhere -e second-build-folder -e build/repro || true)"
  [ -z "$found" ] || faults+=("$exe holds build paths: $(head -3 <<<"$found" | tr '\n' ' ')")
  stamp="$(x86_64-w64-mingw32-objdump -f -p "$exe" | awk -F'\t+' '/^Time\/Date/ {print $2}')"
  [ "$stamp" = "Thu Jan  1 00:00:00 1970" ] || faults+=("$exe has the time stamp $stamp")
done

zip_a="$(sha256sum "$first"/package/*.zip | cut -d' ' -f1)"
zip_b="$(sha256sum "$second"/package/*.zip | cut -d' ' -f1)"
echo "zip SHA-256: $zip_a, $zip_b"
[ "$zip_a" = "$zip_b" ] || faults+=("the two zips differ")

if [ ${#faults[@]} -gt 0 ]; then
  printf 'reproducible: %s\n' "${faults[@]}"
  exit 1
fi
echo "reproducible: two builds in two folders gave the same Translator.exe ($hash_a) and the same zip"
