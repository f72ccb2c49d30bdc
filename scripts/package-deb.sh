#!/usr/bin/env bash
# The .deb for Linux desktops: configures a Release build of the Linux
# program in build/gtk-release, builds it and writes
# out/translator_<version>_<architecture>.deb through CMake's install rules
# and CPack's DEB generator (package/gtk/CMakeLists.txt).
#   scripts/package-deb.sh [-D<variable>=<value> ...]   (passed on to
#   configuring, e.g. the two addresses; see the README's section for packagers)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

# The changelog's date is the last commit's time (SOURCE_DATE_EPOCH).
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH="$(git log -1 --format=%ct 2>/dev/null || echo 315532800)"
fi
export SOURCE_DATE_EPOCH

build=build/gtk-release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTRANSLATOR_TESTS=OFF -DTRANSLATOR_BENCH=OFF \
  "$@" >/dev/null
if [ ! -f "$build/CPackConfig.cmake" ] || ! grep -q '"DEB"' "$build/CPackConfig.cmake"; then
  echo "package-deb: this build has no Translator target for Linux, so no .deb rules"
  exit 1
fi
cmake --build "$build" -j"${JOBS:-2}"
mkdir -p out
out="$PWD/out"
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
rm -rf out/_CPack_Packages

deb="out/translator_$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")_$(dpkg --print-architecture).deb"
echo "Wrote $deb ($(stat -c %s "$deb") bytes)"
