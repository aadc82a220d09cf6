#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix and checks that exactly the program, its
# sound and printing modules, its desktop entry and its icons are installed, and that the entry is valid.
# Usage: instalacion.sh BUILD_DIRECTORY
set -euo pipefail
compilacion="${1:?falta la carpeta de compilación}"
prefijo="$(mktemp -d "${TMPDIR:-/tmp}/tarimetro-instalacion.XXXXXX")"
trap 'rm -rf "$prefijo"' EXIT

fallar() { printf 'FALLO: %s\n' "$*" >&2; exit 1; }

cmake --install "$compilacion" --prefix "$prefijo" >/dev/null
# The modules go in the library folder the build was configured with.
libdir="$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' "$compilacion/CMakeCache.txt")"

esperado="bin/tarimetro
${libdir:-lib}/tarimetro/tarimetro-impresion.so
${libdir:-lib}/tarimetro/tarimetro-sonido.so
share/applications/tarimetro.desktop
share/icons/hicolor/16x16/apps/tarimetro.png
share/icons/hicolor/32x32/apps/tarimetro.png
share/icons/hicolor/48x48/apps/tarimetro.png
share/icons/hicolor/scalable/apps/tarimetro.svg
share/man/man1/tarimetro.1.gz
share/metainfo/es.tarimetro.tarimetro.metainfo.xml"
instalado="$(cd "$prefijo" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)"
if [ "$instalado" != "$esperado" ]; then
    diff <(echo "$esperado") <(echo "$instalado") >&2 || true
    fallar "los archivos instalados no son los esperados (arriba, esperado frente a instalado)"
fi

[ -x "$prefijo/bin/tarimetro" ] || fallar "bin/tarimetro no es ejecutable"
entrada="$prefijo/share/applications/tarimetro.desktop"
for linea in 'Exec=tarimetro' 'Icon=tarimetro' 'Type=Application' 'Name=Tarimetro'; do
    grep -qx "$linea" "$entrada" || fallar "a la entrada de escritorio le falta «$linea»"
done
grep -Eq '^Categories=(.*;)?Network;' "$entrada" || fallar "la entrada de escritorio no está en la categoría Network"
grep -q '^Comment=..' "$entrada" || fallar "la entrada de escritorio no tiene comentario"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entrada" || fallar "desktop-file-validate rechaza la entrada de escritorio"
fi
for lado in 16 32 48; do
    png="$prefijo/share/icons/hicolor/${lado}x${lado}/apps/tarimetro.png"
    # Width and height are the big-endian words at bytes 16 and 20 of a PNG.
    medida="$(od -An -tu1 -j16 -N8 "$png" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }')"
    [ "$medida" = "${lado}x${lado}" ] || fallar "el icono de ${lado}x${lado} mide $medida"
done
grep -q '<svg' "$prefijo/share/icons/hicolor/scalable/apps/tarimetro.svg" || fallar "el icono escalable no es SVG"
# The installed tree as a software centre reads it: the metainfo with the desktop entry it
# launches and the icon.
if command -v appstreamcli >/dev/null; then
    appstreamcli validate-tree --no-net --pedantic "$prefijo" ||
        fallar "appstreamcli validate-tree rechaza la instalación"
fi
echo "instalación correcta: $(echo "$instalado" | wc -l) archivos"
