#!/usr/bin/env bash
# Installs the .deb that scripts/package-deb.sh wrote into a throw-away Debian
# 12 root made by mmdebstrap from Debian's packages, as a user would (apt
# install ./translator_*.deb), starts it from its menu entry and as the
# command on a virtual display of the root's own, removes and purges it, and
# checks that nothing of the package is left but what the user made. Its
# maintainer scripts run three times: without AppArmor 4's setting for user
# namespaces, with it but this Debian's AppArmor 3 parser (which cannot read
# the profile), and with it and an AppArmor 4 stand-in; each time the script
# checks what they put into /etc/apparmor.d. Needs root (mmdebstrap's root
# mode) and Debian's archive. Prints one line per fault and a closing line.
#   scripts/check-deb-install.sh
set -euo pipefail

# Inside mmdebstrap's customize hook: $2 is the root, $3 the .deb.
if [ "${1:-}" = --in-root ]; then
  root="$2"
  deb="$3"
  faults=()
  # The program, like any, needs /proc; mmdebstrap's hooks do not always have it.
  if ! mountpoint -q "$root/proc"; then
    mount -t proc proc "$root/proc"
    trap 'umount "$root/proc"' EXIT
  fi
  in_root() {
    chroot "$root" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
      HOME=/root LC_ALL=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"
  }
  # The root's files and folders, but for the package manager's own records,
  # logs and caches and the kernel's file systems.
  snapshot() {
    (cd "$root" && find . -xdev \( -path ./proc -o -path ./sys -o -path ./dev -o -path ./run \
      -o -path ./tmp -o -path ./var/lib/dpkg -o -path ./var/lib/apt -o -path ./var/cache/apt \
      -o -path ./var/cache/debconf -o -path ./var/log -o -path ./var/cache/ldconfig \) -prune \
      -o -print | LC_ALL=C sort)
  }
  compare() { # compare <what> <expected snapshot> <actual snapshot>
    local differences
    differences="$(diff <(echo "$2") <(echo "$3") | grep '^[<>]' | tr '\n' ' ' || true)"
    [ -z "$differences" ] || faults+=("$1: the root's files differ (<: gone, >: new): $differences")
  }
  apparmor_folder() { (cd "$root/etc/apparmor.d" && find . -maxdepth 1 | LC_ALL=C sort); }

  cp "$deb" "$root/tmp/translator.deb"
  setting=/tmp/apparmor_restrict_unprivileged_userns
  # Dependencies first, so that what the package itself leaves can be told.
  depends="$(dpkg-deb --field "$deb" Depends | tr ',' '\n' | awk '{print $1}')"
  # shellcheck disable=SC2086
  in_root apt-get install -y -q --no-install-recommends $depends >/dev/null
  before="$(snapshot)"
  aa_before="$(apparmor_folder)"
  packages_before="$(in_root dpkg-query -W -f '${Package}\n' | wc -l)"

  # 1. A plain Debian 12: no AppArmor 4 setting. apt installs the .deb and
  # nothing more; AppArmor's folder stays as it was.
  in_root env TRANSLATOR_USERNS_SETTING="$setting" \
    apt-get install -y -q --no-install-recommends /tmp/translator.deb >/dev/null
  packages_after="$(in_root dpkg-query -W -f '${Package}\n' | wc -l)"
  [ "$packages_after" = $((packages_before + 1)) ] ||
    faults+=("apt installed $((packages_after - packages_before)) packages, not the one")
  [ "$(in_root dpkg-query -W -f '${Status}' translator)" = "install ok installed" ] ||
    faults+=("translator is not installed")
  compare "without the setting, /etc/apparmor.d" "$aa_before" "$(apparmor_folder)"
  installed="$(snapshot)"
  for file in /usr/lib/translator/Translator /usr/bin/translator \
    /usr/share/applications/example.brindeltovik.Translator.desktop; do
    [ -e "$root$file" ] || faults+=("installed, the root has no $file")
  done

  # Started from its menu entry (as the desktop's menu starts it) and as the
  # command: its main window comes, of the class the desktop entry names, and
  # is still there 8 s later (a program that ends takes its windows along).
  for how in menu command; do
    case $how in
      menu) start="gio launch /usr/share/applications/example.brindeltovik.Translator.desktop" ;;
      command) start="translator" ;;
    esac
    if ! seen="$(in_root env HOME=/tmp/home xvfb-run -a -s '-screen 0 1024x768x24' sh -c "
        mkdir -p /tmp/home
        $start >/tmp/home/$how.log 2>&1 &
        window='\"Brindel Tovik Translator [^\"]*\": (\"translator\" \"Translator\")'
        for i in \$(seq 100); do
          xwininfo -root -tree | grep -q \"\$window\" && break
          sleep 0.1
        done
        sleep 8
        id=\$(xwininfo -root -tree | grep \"\$window\" | awk '{print \$1}')
        [ -n \"\$id\" ] || { echo 'no main window of class Translator:';
          xwininfo -root -tree | grep '\"' ; cat /tmp/home/$how.log; exit 1; }
        pid=\$(xprop -id \$id _NET_WM_PID | awk '{print \$3}')
        # GTK's theme draws the radio buttons from SVG pictures.
        ! grep 'Could not load a pixbuf' /tmp/home/$how.log || exit 1
        kill \$pid" 2>&1)"; then
      faults+=("started from the $how: $(tr '\n' ' ' <<<"$seen" | cut -c1-600)")
    fi
  done

  # 2. The user's hotkey.txt beside the program stays on remove and goes on
  # purge; nothing else of the package stays.
  echo Ctrl+Alt+T >"$root/usr/lib/translator/hotkey.txt"
  in_root apt-get remove -y -q translator >/dev/null
  compare "removed" "$(printf '%s\n' "$before" ./usr/lib/translator \
    ./usr/lib/translator/hotkey.txt | LC_ALL=C sort)" "$(snapshot)"
  in_root apt-get purge -y -q translator >/dev/null
  compare "purged" "$before" "$(snapshot)"
  [ -z "$(in_root dpkg-query -W -f '${Status}' translator 2>/dev/null)" ] ||
    faults+=("purged, dpkg still knows translator")

  # 3. The setting there, but this Debian's parser cannot read the profile:
  # AppArmor's folder stays as it was.
  echo 1 >"$root$setting"
  in_root env TRANSLATOR_USERNS_SETTING="$setting" \
    apt-get install -y -q --no-install-recommends /tmp/translator.deb >/dev/null
  compare "with the setting and AppArmor 3, /etc/apparmor.d" "$aa_before" "$(apparmor_folder)"
  in_root apt-get purge -y -q translator >/dev/null

  # 4. The setting there and an AppArmor 4 stand-in that accepts the profile
  # and records its calls: the profile is put in place and loaded; removing
  # the package unloads it and takes it away.
  mkdir -p "$root/usr/local/sbin" "$root/usr/local/bin"
  cat >"$root/usr/local/sbin/apparmor_parser" <<'STANDIN'
#!/bin/sh
echo "$*" >>/tmp/apparmor_parser.calls
case "$*" in *--write-cache*) mkdir -p /var/cache/apparmor/0123abcd.0 && touch /var/cache/apparmor/0123abcd.0/translator ;; esac
exit 0
STANDIN
  printf '#!/bin/sh\nexit 0\n' >"$root/usr/local/bin/aa-enabled"
  chmod 755 "$root/usr/local/sbin/apparmor_parser" "$root/usr/local/bin/aa-enabled"
  touch "$root/tmp/apparmor_parser.calls"
  with_standins="$(snapshot)"
  # apt gives dpkg a PATH of its own (DPkg::Path), without /usr/local.
  in_root env TRANSLATOR_USERNS_SETTING="$setting" apt-get install -y -q --no-install-recommends \
    -o DPkg::Path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    /tmp/translator.deb >/dev/null
  compare "with the setting and AppArmor 4, /etc/apparmor.d" \
    "$(printf '%s\n' "$aa_before" ./translator | LC_ALL=C sort)" "$(apparmor_folder)"
  cmp -s "$root/etc/apparmor.d/translator" "$root/usr/share/translator/apparmor/translator" ||
    faults+=("with AppArmor 4, /etc/apparmor.d/translator is not the package's profile")
  grep -qx -- '--replace --write-cache /etc/apparmor.d/translator' "$root/tmp/apparmor_parser.calls" ||
    faults+=("with AppArmor 4, the profile was not loaded: $(tr '\n' ';' <"$root/tmp/apparmor_parser.calls")")
  in_root apt-get remove -y -q -o DPkg::Path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    translator >/dev/null
  grep -qx -- '--remove /etc/apparmor.d/translator' "$root/tmp/apparmor_parser.calls" ||
    faults+=("with AppArmor 4, removing did not unload the profile: $(tr '\n' ';' <"$root/tmp/apparmor_parser.calls")")
  compare "with AppArmor 4, removed, /etc/apparmor.d" "$aa_before" "$(apparmor_folder)"
  in_root apt-get purge -y -q translator >/dev/null
  # The stand-in's cache folder is the stand-in's; its translator file is ours.
  compare "with AppArmor 4, purged" \
    "$(printf '%s\n' "$with_standins" ./var/cache/apparmor/0123abcd.0 | LC_ALL=C sort)" \
    "$(snapshot)"

  if [ ${#faults[@]} -gt 0 ]; then
    printf 'deb-install: %s\n' "${faults[@]}"
    exit 1
  fi
  echo "deb-install: installed with apt on Debian 12, started from the menu and as the command, removed and purged with nothing left; AppArmor's folder untouched without the setting and with AppArmor 3, the profile put in place, loaded, unloaded and taken away with AppArmor 4"
  exit 0
fi

cd "$(dirname "$0")/.."
version="$(sed -n 's/^project(Translator VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)"
deb="$PWD/out/translator_${version}_$(dpkg --print-architecture).deb"
if [ ! -f "$deb" ]; then
  echo "deb-install: no $deb (run scripts/package-deb.sh)"
  exit 1
fi
# mmdebstrap makes the throw-away root as root.
[ "$(id -u)" -eq 0 ] || exec sudo "$0" "$@"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
# The root: apt, Debian's AppArmor (its parser), a virtual display with
# xwininfo, and gio, which starts a desktop entry as the desktop's menu does.
# Written to /dev/null: nothing of it stays.
if mmdebstrap --quiet --variant=apt --include=apparmor,xvfb,xauth,x11-utils,libglib2.0-bin \
  --customize-hook="\"$PWD/scripts/check-deb-install.sh\" --in-root \"\$1\" \"$deb\" >\"$log\" 2>&1" \
  bookworm /dev/null >/dev/null 2>"$log.mmdebstrap"; then
  grep '^deb-install:' "$log"
  rm -f "$log.mmdebstrap"
else
  grep '^deb-install:' "$log" || { tail -20 "$log"; tail -20 "$log.mmdebstrap"; }
  rm -f "$log.mmdebstrap"
  exit 1
fi
