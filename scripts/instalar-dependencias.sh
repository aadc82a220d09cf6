#!/usr/bin/env bash
# Installs, on Debian 12, the packages Tarimetro needs. Only the packages that are missing
# are installed. Runs as root or through sudo.
#
#   bash scripts/instalar-dependencias.sh            # build, run, install and test (probar.sh)
#   bash scripts/instalar-dependencias.sh ejecucion  # build, run and install only (ejecutar.sh)
#
# Two lists: `ejecucion` holds what building the program, running it, installing it
# (cmake --install) and packaging it (cpack) need; `pruebas` holds everything else that the
# tests, the benchmarks, the fuzzing and the developers' tools call. A package that only a
# test needs goes in `pruebas`, never in `ejecucion`.
set -euo pipefail

case "${1:-todo}" in
todo) con_pruebas=1 ;;
ejecucion) con_pruebas=0 ;;
*)
    echo "uso: $0 [ejecucion]" >&2
    exit 2
    ;;
esac

# The compiler and the build tools; cpack needs file and dpkg-shlibdeps (dpkg-dev). Qt's
# own Spanish texts (qt6-translations-l10n), its SVG plugin for the icons, its Wayland
# platform (qt6-wayland: without it, on a Wayland desktop the program runs through XWayland,
# where there is one, or not at all), the time zones that the bands follow, and a font for
# the windows.
ejecucion=(
    build-essential cmake ninja-build pkg-config
    file dpkg-dev
    qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-translations-l10n
    libqt6svg6 qt6-svg-dev
    qt6-wayland
    libgl-dev
    tzdata
    fonts-dejavu-core
)

# Every program that the tests, the benchmarks and the fuzzing call: the package test
# dpkg-deb (dpkg), the listing test pdftotext (poppler-utils), the e2e tests Xvfb, xdotool,
# trayer, xwininfo and xprop (x11-utils), a window manager (openbox) for the tests of what
# reaches the screen under one, import and convert (imagemagick), the connection
# test ip (iproute2), the notices' test a private session bus (dbus-run-session and
# dbus-monitor from dbus-bin, the daemon, and dbus-user-session so that dunst's need of a
# session bus is met without dbus-x11, whose autolaunch would give the other tests a bus)
# and a notification server (dunst, with dunstctl); the metadata test desktop-file-validate,
# appstreamcli and groff; the screen reader's test an accessibility bus (at-spi-bus-launcher
# and the registry from at-spi2-core) read from Python (python3-gi, gir1.2-atspi-2.0); the
# StatusNotifierItem test a desktop panel whose status tray is a real watcher and host
# (xfce4-panel, with its settings daemon xfconf); the Wayland tests a compositor (weston,
# headless, or on its X11 backend for a keyboard). The
# log reader's benchmark needs python3 (its yardstick is Python's csv
# module); the sanitizer and fuzzing builds clang; the format target git and clang-format.
pruebas=(
    git python3
    coreutils findutils diffutils util-linux mawk
    qt6-l10n-tools qt6-image-formats-plugins
    libbenchmark-dev clang libclang-rt-dev clang-format
    xvfb xauth xdotool trayer x11-utils x11-apps imagemagick poppler-utils openbox
    x11-xserver-utils
    iproute2 procps
    dbus-bin dbus-daemon dbus-user-session dunst
    at-spi2-core python3-gi gir1.2-atspi-2.0
    xfce4-panel xfconf
    weston
    desktop-file-utils
    appstream groff-base
)

paquetes=("${ejecucion[@]}")
if [ "$con_pruebas" -eq 1 ]; then
    paquetes+=("${pruebas[@]}")
fi

faltan=()
for p in "${paquetes[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        faltan+=("$p")
    fi
done

if [ "${#faltan[@]}" -eq 0 ]; then
    exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi

export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${faltan[@]}"
