#!/usr/bin/env bash
# Installs, on Debian 12, every package needed to build, run and test Tarimetro.
# Only the packages that are missing are installed. Runs as root or through sudo.
set -euo pipefail

# Besides the libraries, every program that the build, the tests and the packaging call:
# cpack needs file and dpkg-shlibdeps (dpkg-dev), the package test dpkg-deb, the listing
# test pdftotext (poppler-utils), the e2e tests Xvfb, xdotool, trayer, xwininfo and xprop
# (x11-utils), import and convert (imagemagick), the connection test ip (iproute2), the
# notices' test a private session bus (dbus-run-session and dbus-monitor from dbus-bin, the
# daemon, and dbus-user-session so that dunst's need of a session bus is met without
# dbus-x11, whose autolaunch would give the other tests a bus) and a notification server
# (dunst, with dunstctl).
# The reader's benchmark needs python3 (its yardstick is Python's csv module).
paquetes=(
    build-essential cmake ninja-build pkg-config git python3
    file dpkg-dev coreutils findutils diffutils util-linux mawk
    qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-translations-l10n qt6-l10n-tools
    libqt6svg6 qt6-svg-dev qt6-image-formats-plugins
    libgl-dev
    libbenchmark-dev clang libclang-rt-dev clang-format
    xvfb xauth xdotool trayer x11-utils x11-apps imagemagick poppler-utils
    x11-xserver-utils
    iproute2 procps tzdata
    dbus-bin dbus-daemon dbus-user-session dunst
    desktop-file-utils
    appstream groff-base
    fonts-dejavu-core
)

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
