#!/usr/bin/env bash
# The release zip: builds the release Translator.exe (preset win32-release)
# and writes out/Translator-<version>-win64.zip with Translator.exe and
# ReadMe.txt, and out/Translator-<version>-win64.zip.sha256, through CMake's
# install rules and CPack's ZIP generator (package/win32/CMakeLists.txt).
#   scripts/package.sh [-D<variable>=<value> ...]   (passed on to configuring,
#   e.g. the two addresses; see the README's section for packagers)
# The zip's file times are the last commit's time (SOURCE_DATE_EPOCH), so
# the same commit gives the same zip.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH="$(git log -1 --format=%ct 2>/dev/null || echo 315532800)"
fi
export SOURCE_DATE_EPOCH
# Zip entries hold local time: the same in every time zone.
export TZ=UTC

cmake --preset win32-release "$@" >/dev/null
cmake --build --preset win32-release -j"${JOBS:-2}"
cpack --preset win32-release >/dev/null
rm -rf out/_CPack_Packages

version="$(sed -n 's/^set(CPACK_PACKAGE_FILE_NAME "Translator-\(.*\)-win64")$/\1/p' build/app/CPackConfig.cmake)"
zip="out/Translator-$version-win64.zip"
echo "Wrote $zip ($(stat -c %s "$zip") bytes) and $zip.sha256:"
cat "$zip.sha256"
