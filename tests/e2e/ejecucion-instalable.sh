#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's run command, in a build folder of its own, builds everything that the install
# step installs: right after it, `cmake --install` of that folder installs the whole set.
# Usage: ejecucion-instalable.sh SOURCE_DIRECTORY
set -euo pipefail
fuente="${1:?falta la carpeta del código}"
compilacion="$(mktemp -d "${TMPDIR:-/tmp}/tarimetro-ejecucion.XXXXXX")"
trap 'rm -rf "$compilacion"' EXIT

fallar() { printf 'FALLO: %s\n' "$*" >&2; exit 1; }

# --version answers and ends, so the run command comes back once it has built; the build
# talks on standard output too, so the program's answer is the last line.
registro="$compilacion/ejecucion.log"
if ! TARIMETRO_COMPILACION="$compilacion" TARIMETRO_HILOS="${TARIMETRO_HILOS:-4}" \
    bash "$fuente/scripts/ejecutar.sh" --version >"$registro" 2>&1 </dev/null; then
    cat "$registro" >&2
    fallar "la orden de ejecución ha fallado"
fi
version="$(tail -n 1 "$registro")"
case "$version" in
"Tarimetro "*) ;;
*) fallar "la orden de ejecución no ha arrancado el programa: «$version»" ;;
esac
bash "$(dirname "${BASH_SOURCE[0]}")/instalacion.sh" "$compilacion"
