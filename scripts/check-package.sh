#!/usr/bin/env bash
# Checks the release zip that scripts/package.sh wrote: it holds exactly
# Translator.exe and ReadMe.txt, its Translator.exe is the one built in
# build/app, the read-me is CR LF text that names this version, and the sum
# file verifies. Prints one line per fault and a closing line.
set -euo pipefail
cd "$(dirname "$0")/.."

version="$(sed -n 's/^project(Translator VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)"
name="Translator-$version-win64.zip"
zip="out/$name"
built="build/app/bin/Translator.exe"
faults=()

if [ ! -f "$zip" ]; then
  echo "zip: no $zip (run scripts/package.sh)"
  exit 1
fi

unzip -tq "$zip" >/dev/null || faults+=("the zip does not test as sound")

listing="$(unzip -Z1 "$zip" | LC_ALL=C sort | tr '\n' ' ')"
[ "$listing" = "ReadMe.txt Translator.exe " ] ||
  faults+=("the zip holds: $listing; expected: ReadMe.txt Translator.exe")

unzip -p "$zip" Translator.exe | cmp -s - "$built" ||
  faults+=("Translator.exe in the zip differs from $built")

readme="$(unzip -p "$zip" ReadMe.txt)"
[ "$(head -1 <<<"$readme")" = $'Brindel Tovik Translator '"$version"$'\r' ] ||
  faults+=("ReadMe.txt does not start with the line: Brindel Tovik Translator $version")
lines="$(wc -l <<<"$readme")"
crlf="$(grep -c $'\r$' <<<"$readme" || true)"
[ "$lines" -gt 1 ] && [ "$crlf" -eq "$lines" ] ||
  faults+=("ReadMe.txt: $crlf of $lines lines end in CR LF")

if [ ! -f "$zip.sha256" ]; then
  faults+=("no $zip.sha256")
elif ! (cd out && sha256sum --check --status "$name.sha256"); then
  faults+=("$zip.sha256 does not verify")
elif [ "$(awk '{print $2}' "$zip.sha256")" != "$name" ]; then
  faults+=("$zip.sha256 names $(awk '{print $2}' "$zip.sha256"), not $name")
fi

if [ ${#faults[@]} -gt 0 ]; then
  printf 'zip: %s\n' "${faults[@]}"
  exit 1
fi
echo "zip: $name ($(stat -c %s "$zip") bytes) holds ReadMe.txt and the built Translator.exe; its SHA-256 sum verifies"
