#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up cost: time from process start to the "arranque-listo" line (Tarimetro
# prints it once its tray icon is added, and so does the minimal program, a tray icon
# with no window) and the resident memory at that moment. The two programs run alternately
# under the same Xvfb and trayer; the medians and their ratios are printed.
# Usage: medir.sh TARIMETRO MINIMO   (ARRANQUE_VECES runs each, 15 by default)
set -euo pipefail
minimo="${2:?uso: medir.sh TARIMETRO MINIMO}"
veces="${ARRANQUE_VECES:-15}"
export TITULO="${TITULO:-Tarimetro}"
source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/tests/e2e/comun.sh"
E2E_NOMBRE=arranque
e2e_preparar "$1"

# A start like any after the first: the settings and the log already exist.
e2e_primera_ejecucion

# Prints "microseconds kib" for one start of the program given.
medir_una()
{
    local inicio fin linea pid
    inicio=$EPOCHREALTIME
    exec 3< <(exec "${E2E_ESPANOL[@]}" TARIMETRO_MEDIR_ARRANQUE=1 "$1" 2>>"$E2E_DIR/medir.err")
    pid=$!
    if ! IFS= read -r -t 60 linea <&3; then
        kill "$pid" 2>/dev/null || true
        e2e_fallar "$(basename "$1") no escribió su línea de arranque en 60 s"
    fi
    fin=$EPOCHREALTIME
    exec 3<&-
    [[ "$linea" =~ ^arranque-listo\ rss_kib=([0-9]+)$ ]] || e2e_fallar "línea inesperada de $(basename "$1"): $linea"
    local kib=${BASH_REMATCH[1]}
    wait "$pid" 2>/dev/null || true
    echo "$(( (${fin/./} - ${inicio/./}) )) $kib"
}

mediana() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >"$E2E_DIR/tarimetro.txt"
: >"$E2E_DIR/minimo.txt"
medir_una "$minimo" >/dev/null # warms the file cache for both
medir_una "$TARIMETRO" >/dev/null
for _ in $(seq "$veces"); do
    medir_una "$TARIMETRO" >>"$E2E_DIR/tarimetro.txt"
    medir_una "$minimo" >>"$E2E_DIR/minimo.txt"
done

t_tar="$(cut -d' ' -f1 "$E2E_DIR/tarimetro.txt" | mediana)"
t_min="$(cut -d' ' -f1 "$E2E_DIR/minimo.txt" | mediana)"
m_tar="$(cut -d' ' -f2 "$E2E_DIR/tarimetro.txt" | mediana)"
m_min="$(cut -d' ' -f2 "$E2E_DIR/minimo.txt" | mediana)"
awk -v tt="$t_tar" -v tm="$t_min" -v mt="$m_tar" -v mm="$m_min" -v n="$veces" 'BEGIN {
    printf "Arranque hasta el icono en la bandeja (medianas de %d arranques alternos):\n", n
    printf "  tiempo:  Tarimetro %.1f ms, programa mínimo %.1f ms, razón %.2f (objetivo <= 1,2)\n", tt / 1000, tm / 1000, tt / tm
    printf "  memoria: Tarimetro %.1f MiB, programa mínimo %.1f MiB, diferencia %+.1f MiB (objetivo <= +4)\n", mt / 1024, mm / 1024, (mt - mm) / 1024
}'
