#!/usr/bin/env bash
# Checks the .deb that scripts/package-deb.sh wrote: lintian (any error or
# warning is a fault), its control fields (name, version, a Depends that names
# the libraries the program links), the exact list of files (nothing under
# /opt), the maintainer scripts; then unpacks it into a scratch root with
# dpkg -x and checks the program's hardening (hardening-check), follows
# /usr/bin/translator to the program, validates the desktop entry
# (desktop-file-validate; its Exec and Icon lead to files of the package) and
# the AppStream metadata (appstreamcli), checks the icons' sizes and the
# AppArmor profile (Debian's apparmor_parser parses it once its two AppArmor
# 4 lines are taken out, and they are there), the read-me. Prints one line per
# fault and a closing line.
set -euo pipefail
cd "$(dirname "$0")/.."

id=example.brindeltovik.Translator
version="$(sed -n 's/^project(Translator VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)"
deb="out/translator_${version}_$(dpkg --print-architecture).deb"
faults=()

if [ ! -f "$deb" ]; then
  echo "deb: no $deb (run scripts/package-deb.sh)"
  exit 1
fi

# lintian's tags: E (error) and W (warning) are faults; I (info) and others
# are shown.
if tags="$(lintian "$deb" 2>&1)"; then :; fi
tags="$(grep -v 'running with root privileges' <<<"$tags" || true)"
grep -vE '^[EW]: ' <<<"$tags" | sed 's/^/deb: lintian: /' || true
while IFS= read -r tag; do
  faults+=("lintian: $tag")
done < <(grep -E '^[EW]: ' <<<"$tags" || true)

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = translator ] || faults+=("Package is \"$(field Package)\", not translator")
[ "$(field Version)" = "$version" ] || faults+=("Version is \"$(field Version)\", not $version")
depends="$(field Depends)"
depended="$(tr ',|' '\n\n' <<<"$depends" | awk '{print $1}')"
# What the program links itself: the toolkit, the web view, Xlib, the C and C++ libraries.
for library in libgtk-3-0 libwebkit2gtk-4.1-0 libx11-6 libglib2.0-0 libc6 libstdc++6; do
  grep -qxF "$library" <<<"$depended" || faults+=("Depends does not name $library: $depends")
done
# A program built with the sanitizers is no release.
! grep -qE '^lib(asan|ubsan)' <<<"$depended" || faults+=("Depends names a sanitizer's library: $depends")

icons=()
for size in 16 22 24 32 48 64 128 256; do
  icons+=("./usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
done
scalable="./usr/share/icons/hicolor/scalable/apps/$id.svg"
metainfo="./usr/share/metainfo/$id.metainfo.xml"
apparmor=./usr/share/translator/apparmor/translator
expected="$(printf '%s\n' ./usr/lib/translator/Translator ./usr/bin/translator \
  "./usr/share/applications/$id.desktop" ./usr/share/doc/translator/ReadMe.txt \
  ./usr/share/doc/translator/copyright ./usr/share/doc/translator/changelog.gz \
  ./usr/share/man/man1/translator.1.gz "${icons[@]}" "$scalable" "$metainfo" "$apparmor" |
  LC_ALL=C sort)"
listing="$(dpkg-deb --contents "$deb")"
in_opt="$(awk '$6 ~ /^\.\/opt(\/|$)/ {print $6}' <<<"$listing" | tr '\n' ' ')"
[ -z "$in_opt" ] || faults+=("entries under /opt: $in_opt")
files="$(awk '$1 !~ /^d/ {print $6}' <<<"$listing" | LC_ALL=C sort)"
if [ "$files" != "$expected" ]; then
  # "<": missing, ">": not expected.
  differences="$(diff <(echo "$expected") <(echo "$files") | grep '^[<>]' | tr '\n' ' ' || true)"
  faults+=("the files differ from the expected ones: $differences")
fi
owners="$(awk '$2 != "root/root"' <<<"$listing")"
[ -z "$owners" ] || faults+=("entries not owned by root: $owners")

root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

# The maintainer scripts: shell scripts that the shell can read.
control="$root/DEBIAN"
dpkg-deb -e "$deb" "$control"
for script in postinst prerm postrm; do
  if [ ! -x "$control/$script" ]; then
    faults+=("the package has no executable $script")
  elif ! sh -n "$control/$script" 2>/dev/null; then
    faults+=("$script is no sound shell script: $(sh -n "$control/$script" 2>&1)")
  fi
done

program="$root/usr/lib/translator/Translator"
if [ ! -x "$program" ] || [ -L "$program" ]; then
  faults+=("/usr/lib/translator/Translator is no executable file")
elif ! file -b "$program" | grep -q '^ELF .* executable\|^ELF .* pie executable\|shared object'; then
  faults+=("/usr/lib/translator/Translator is no ELF program: $(file -b "$program")")
elif ! file -b "$program" | grep -q ', stripped'; then
  faults+=("/usr/lib/translator/Translator still carries its symbols: $(file -b "$program")")
else
  # What dpkg-buildflags' hardening=+all gives on this Debian: PIE, the stack
  # protector, _FORTIFY_SOURCE, RELRO and BIND_NOW. Control-flow protection
  # is not among its flags here.
  hardening="$(hardening-check --nocfprotection "$program" 2>&1)" ||
    faults+=("hardening-check: $(grep -E ': no|not found' <<<"$hardening" | tr -s ' \n' ' ')")
  echo "$hardening" | sed "s|^$root||; s/^/deb: hardening: /"
fi
link="$root/usr/bin/translator"
if [ ! -L "$link" ]; then
  faults+=("/usr/bin/translator is no symbolic link")
elif [ "$(readlink "$link")" != ../lib/translator/Translator ]; then
  faults+=("/usr/bin/translator points to $(readlink "$link"), not ../lib/translator/Translator")
elif [ "$(readlink -f "$link")" != "$(readlink -f "$program")" ]; then
  faults+=("/usr/bin/translator does not lead to the program")
fi

desktop="$root/usr/share/applications/$id.desktop"
if [ -f "$desktop" ]; then
  validation="$(desktop-file-validate "$desktop" 2>&1)" ||
    faults+=("the desktop entry does not validate: $validation")
  # A key of the [Desktop Entry] group (an action's group has keys of the same names).
  entry() {
    awk -v key="$1" '/^\[/ { group = $0 }
      group == "[Desktop Entry]" && index($0, key "=") == 1 { print substr($0, length(key) + 2) }' \
      "$desktop"
  }
  exec_command="$(entry Exec | awk '{print $1}')"
  [ -L "$root/usr/bin/$exec_command" ] || [ -x "$root/usr/bin/$exec_command" ] ||
    faults+=("the desktop entry starts \"$exec_command\", which the package does not put into /usr/bin")
  [ "$(entry Icon)" = "$id" ] || faults+=("the desktop entry's Icon is \"$(entry Icon)\", not $id")
  [ "$(entry Name)" = Translator ] || faults+=("the desktop entry's Name is \"$(entry Name)\"")
  [ "$(entry Categories)" = "Office;Dictionary;" ] ||
    faults+=("the desktop entry's Categories are \"$(entry Categories)\"")
fi

if [ -f "$root/$metainfo" ]; then
  validation="$(appstreamcli validate --no-net "$root/$metainfo" 2>&1)" ||
    faults+=("the AppStream metadata does not validate: $(tr '\n' ' ' <<<"$validation")")
  grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$root/$metainfo" ||
    faults+=("the AppStream metadata does not launch $id.desktop")
fi

# The profile: the AppArmor 4 lines there, and the rest parsed by this
# Debian's AppArmor 3 parser, which knows neither (parse only, no kernel).
profile="$root/$apparmor"
if [ -f "$profile" ]; then
  for line in 'abi <abi/4.0>,' '  userns,'; do
    grep -qxF "$line" "$profile" || faults+=("the AppArmor profile lacks the line \"$line\"")
  done
  grep -vxF -e 'abi <abi/4.0>,' -e '  userns,' "$profile" >"$root/apparmor-3"
  parsed="$(apparmor_parser --skip-kernel-load --skip-cache "$root/apparmor-3" 2>&1)" ||
    faults+=("apparmor_parser rejects the profile: $(tr '\n' ' ' <<<"$parsed")")
  grep -q '^profile translator /usr/lib/translator/Translator ' "$profile" ||
    faults+=("the AppArmor profile does not attach to /usr/lib/translator/Translator")
fi

# A PNG's width and height are the first two numbers of its IHDR chunk.
for icon in "${icons[@]}"; do
  [ -f "$root/$icon" ] || continue
  size="$(sed -E 's|.*/([0-9]+)x[0-9]+/apps/.*|\1|' <<<"$icon")"
  read -r signature width height < <(od -An -tx1 -j0 -N8 "$root/$icon" | tr -d ' \n'
    echo -n " "
    od -An -tu1 -j16 -N8 "$root/$icon" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [ "$signature" = 89504e470d0a1a0a ] && [ "$width" = "$size" ] && [ "$height" = "$size" ] ||
    faults+=("$icon is no PNG of $size x $size (signature $signature, $width x $height)")
done

readme="$root/usr/share/doc/translator/ReadMe.txt"
if [ -f "$readme" ]; then
  [ "$(head -1 "$readme")" = "Brindel Tovik Translator $version" ] ||
    faults+=("ReadMe.txt does not start with the line: Brindel Tovik Translator $version")
  ! grep -q $'\r' "$readme" || faults+=("ReadMe.txt has CR LF line ends")
  ! grep -q '@[A-Z_]*@' "$readme" || faults+=("ReadMe.txt has unreplaced @...@ names")
fi

for packed in usr/share/doc/translator/changelog.gz usr/share/man/man1/translator.1.gz; do
  [ ! -f "$root/$packed" ] || gzip -t "$root/$packed" 2>/dev/null || faults+=("/$packed is no sound gzip file")
done
changelog="$root/usr/share/doc/translator/changelog.gz"
if [ -f "$changelog" ]; then
  [ "$(zcat "$changelog" | head -1)" = "translator ($version) stable; urgency=medium" ] ||
    faults+=("the changelog does not start with version $version")
fi

if [ ${#faults[@]} -gt 0 ]; then
  printf 'deb: %s\n' "${faults[@]}"
  exit 1
fi
echo "deb: $(basename "$deb") ($(stat -c %s "$deb") bytes) holds the program, the link, the menu entry, ${#icons[@]} icons and a drawing, the AppStream metadata, the AppArmor profile and the read-me; lintian: no error or warning; Depends: $depends"
