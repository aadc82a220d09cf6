#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Text read from a file reaches a terminal with its control characters written out: a log
# holding "ESC ] 0 ; … BEL ESC [ 2 J" neither retitles nor clears the terminal through any
# option that prints it (a damaged line's reason, a tariff's name). Through a pipe an export
# keeps its bytes as they are.
# Usage: terminal-controles.sh TARIMETRO
set -euo pipefail
tarimetro="${1:?falta el programa}"
command -v script >/dev/null || { echo "SKIPPED: falta script (util-linux)"; exit 77; }
# A root without /dev/pts (a chroot with /dev bound alone) gives no terminal to run in.
script -qec tty /dev/null </dev/null 2>/dev/null | grep -q '^/dev/' ||
    { echo "SKIPPED: esta máquina no da una terminal (pty) en la que probar"; exit 77; }
dir="$(mktemp -d "${TMPDIR:-/tmp}/tarimetro-terminal.XXXXXX")"
trap 'rm -rf "$dir"' EXIT
fallar() { printf 'FALLO: %s\n' "$*" >&2; exit 1; }

export XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/datos" TZ=Europe/Madrid
datos="$XDG_DATA_HOME/Tarimetro"
mkdir -p "$datos/historial" "$XDG_CONFIG_HOME"
hostil=$'\e]0;TITULO\a\e[2J'
# A good call whose tariff is the hostile text, then a damaged line made of it.
printf '#1999-05-23#,#14:05:03#,#00:05:23#,323,45.6,"%s"\r\n' "$hostil" >"$datos/llamadas.rdl"
printf '#1999-05-23#,#14:05:03#,#00:05:23#,323,45.6,"Provincial"\r\n%s\r\n' "$hostil" \
    >"$datos/antiguas.rdl"
cp "$datos/antiguas.rdl" "$datos/historial/1999-04-20_1999-05-19.rdl"
cp "$datos/llamadas.rdl" "$dir/otro $hostil.rdl"

# en_terminal ARGUMENTS…: what the program writes to a terminal (standard output and error).
# The line is quoted for bash ($'…'), so script runs it under bash whatever $SHELL is (a
# POSIX sh would pass "$'…" on as it stands).
en_terminal()
{
    local orden
    printf -v orden '%q ' "$tarimetro" "$@"
    SHELL="$BASH" script -qec "$orden" /dev/null </dev/null
}

for opciones in "--resumen --antiguas" "--historial" "--comparar --antiguas" "--exportar csv" \
    "--exportar json --antiguas" "--top" "--comparar $dir/otro $hostil.rdl"; do
    if [ "$opciones" = "--comparar $dir/otro $hostil.rdl" ]; then
        salida="$(en_terminal --comparar "$dir/otro $hostil.rdl" || true)"
    else
        # shellcheck disable=SC2086
        salida="$(en_terminal $opciones || true)"
    fi
    if LC_ALL=C grep -q $'[\e\a]' <<<"$salida"; then
        fallar "$opciones escribe caracteres de control en la terminal: $(cat -v <<<"$salida" | head -n 5)"
    fi
    grep -qF '\x1b]0;TITULO\x07\x1b[2J' <<<"$salida" ||
        fallar "$opciones no muestra el texto del archivo escapado: $(cat -v <<<"$salida" | head -n 5)"
done

# Through a pipe, the export is data: its bytes are the log's.
"$tarimetro" --exportar csv | LC_ALL=C grep -qF "$hostil" ||
    fallar "la exportación por una tubería no conserva los bytes del registro"
echo "terminal protegida: ninguna opción escribe los controles del archivo"
