#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program takes its libraries from the system's folders, never from the folder it is
# started in: started from a folder that holds files named as Qt's libraries (here not
# libraries at all), it runs as from anywhere else.
# Usage: carpeta-actual.sh TARIMETRO
set -euo pipefail
programa="$(readlink -f "${1:?falta el programa}")"
carpeta="$(mktemp -d "${TMPDIR:-/tmp}/tarimetro-carpeta-actual.XXXXXX")"
trap 'rm -rf "$carpeta"' EXIT

for biblioteca in libQt6Core.so.6 libQt6Gui.so.6 libQt6Widgets.so.6 libc.so.6; do
    echo "no es una biblioteca" >"$carpeta/$biblioteca"
done
salida="$(cd "$carpeta" && "$programa" --version 2>&1)" || {
    printf 'FALLO: el programa no arranca desde una carpeta con archivos de nombre de biblioteca:\n%s\n' "$salida" >&2
    exit 1
}
case "$salida" in
Tarimetro*) ;;
*)
    printf 'FALLO: respuesta inesperada a --version: %s\n' "$salida" >&2
    exit 1
    ;;
esac
