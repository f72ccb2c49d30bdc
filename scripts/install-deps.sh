#!/usr/bin/env bash
# Installs what building, running and testing need on a Debian machine.
# Does nothing when everything is there already.
set -euo pipefail

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO=sudo
updated=""
install() { # <package...>
  echo "Installing: $*"
  if [ -z "$updated" ]; then
    $SUDO apt-get update -q
    updated=1
  fi
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "$@"
}

need=()
have() { command -v "$1" >/dev/null 2>&1; }
# The fuzz targets: clang first, since it tells where its own libFuzzer runtime belongs.
have clang++ || install clang
fuzzer_runtime="$(clang++ -print-file-name=libclang_rt.fuzzer-x86_64.a)"
if [ ! -f "$fuzzer_runtime" ]; then
  # Newer clang keeps its runtimes in a folder per target, without the architecture in the name.
  fuzzer_runtime="$(clang++ -print-runtime-dir)/libclang_rt.fuzzer.a"
fi
[ -f "$fuzzer_runtime" ] || need+=("libclang-rt-$(clang++ -dumpversion | cut -d. -f1)-dev")
have cmake || need+=(cmake)
have g++ || need+=(g++)
# lld links the Windows program built with clang (scripts/test.sh).
have ld.lld || need+=(lld)
[ -d /usr/src/googletest ] || need+=(googletest)
have x86_64-w64-mingw32-g++-posix || need+=(g++-mingw-w64-x86-64-posix)
have x86_64-w64-mingw32-windres || need+=(binutils-mingw-w64-x86-64)
have wine || need+=(wine wine64)
have Xvfb || need+=(xvfb)
# The hotkey's test switches the keyboard layout of its Xvfb.
have setxkbmap || need+=(x11-xkb-utils)
# The hotkey and the selection on X11 and their native tests (on an Xvfb of their own; the
# hotkey's press keys with XTest).
[ -f /usr/include/X11/Xlib.h ] || need+=(libx11-dev)
[ -f /usr/include/X11/extensions/XTest.h ] || need+=(libxtst-dev)
# The program on Linux: GTK 3, WebKitGTK 4.1, found with pkg-config.
have pkg-config || need+=(pkg-config)
pkg-config --exists gtk+-3.0 2>/dev/null || need+=(libgtk-3-dev)
pkg-config --exists webkit2gtk-4.1 2>/dev/null || need+=(libwebkit2gtk-4.1-dev)
have openbox || need+=(openbox)
# The tray icon's tests against real tray hosts on a session bus of their own: a
# StatusNotifierWatcher, a StatusNotifierItem host and an XEmbed system tray.
have status-notifier-watcher || need+=(haskell-status-notifier-item-utils)
have gtk-sni-tray-standalone || need+=(haskell-gtk-sni-tray-utils)
have trayer || need+=(trayer)
have xdotool || need+=(xdotool)
have xprop || need+=(x11-utils)
have import || need+=(imagemagick)
have python3 || need+=(python3)
# The Linux window's font where the desktop has no "MS Sans Serif"; its tests read the window over
# the accessibility bus with Debian's AT-SPI bindings, and set the desktop's text scale through an
# XSETTINGS daemon.
fc-list 2>/dev/null | grep -q "Liberation Sans Narrow" || need+=(fonts-liberation)
/usr/bin/python3 -c "import pyatspi" 2>/dev/null || need+=(python3-pyatspi)
have xsettingsd || need+=(xsettingsd)
# The browser area on Linux and its tests: WebKitGTK's web processes run in bubblewrap; a session
# bus of each test's own.
have bwrap || need+=(bubblewrap)
have dbus-daemon || need+=(dbus-daemon)
# The hotkey through the desktop portal: its tests run the installed front end; the shortcut
# trigger's test checks key names against libxkbcommon.
[ -x /usr/libexec/xdg-desktop-portal ] || need+=(xdg-desktop-portal)
pkg-config --exists xkbcommon || need+=(libxkbcommon-dev)
# The release zip's check and the reproducibility check.
have unzip || need+=(unzip)
have strings || need+=(binutils)
have git || need+=(git)
# The .deb: CPack's dependency list (dpkg-shlibdeps) and its check.
have dpkg-shlibdeps || need+=(dpkg-dev)
have desktop-file-validate || need+=(desktop-file-utils)
have file || need+=(file)
# The .deb's checks (scripts/check-deb.sh, scripts/check-deb-install.sh): lintian, hardening-check
# (devscripts), Debian's AppArmor parser, the AppStream validator and a throw-away Debian root.
have lintian || need+=(lintian)
have hardening-check || need+=(devscripts)
have apparmor_parser || [ -x /sbin/apparmor_parser ] || need+=(apparmor)
have appstreamcli || need+=(appstream)
have mmdebstrap || need+=(mmdebstrap)
# Installed without Recommends: what the tests use that Debian only recommends is named here.
# Debian's Wine fonts, which scripts/wine-session.sh copies into the Wine prefix.
[ -f /usr/share/wine/fonts/tahoma.ttf ] || need+=(fonts-wine)
# GdkPixbuf's SVG loader: GTK's theme draws radio buttons from SVG pictures; the scalable icon.
[ -f /usr/lib/x86_64-linux-gnu/gdk-pixbuf-2.0/2.10.0/loaders/libpixbufloader-svg.so ] ||
  need+=(librsvg2-common)
# The accessibility bus GTK 3 starts on each test's session bus.
[ -x /usr/libexec/at-spi-bus-launcher ] || need+=(at-spi2-core)

if [ ${#need[@]} -gt 0 ]; then
  install "${need[@]}"
fi
