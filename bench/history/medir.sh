#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A history of HISTORIAL_PERIODOS (240) ended periods, each a full log (32 766 calls), and no
# summary yet, as a history kept before summaries were. Whole processes, run alternately:
#  1. "Historial" opened by Ctrl+H at its first opening: from the start of the process until
#     the window is painted with its rows, beside a Qt program whose Ctrl+H opens one empty
#     dialog (goal: ≤ 1,5×); also from the key alone, and until every period has its figures.
#  2. --historial on that history (its first run, which reads every log and writes their
#     summaries) and again (its next run), beside Python's csv module reading the same
#     files (goal: ≤ 0,02× whatever the history's age).
# The medians and their ratios are printed; nothing is asserted about time.
# Usage: medir.sh TARIMETRO MINIMO HISTORIAL_PY   (HISTORIAL_VECES runs each, 5 by default)
set -euo pipefail
minimo="${2:?uso: medir.sh TARIMETRO MINIMO HISTORIAL_PY}"
historial_py="${3:?uso: medir.sh TARIMETRO MINIMO HISTORIAL_PY}"
veces="${HISTORIAL_VECES:-5}"
periodos="${HISTORIAL_PERIODOS:-240}"
export TITULO="${TITULO:-Tarimetro}"
source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/tests/e2e/comun.sh"
E2E_NOMBRE=historial-procesos
e2e_preparar "$1"
python="$(command -v python3)"
apoyo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../support" && pwd)"

e2e_primera_ejecucion
# The main window shows at start, so that its Ctrl+H can be typed.
e2e_fijar_ajuste Opciones AlAbrir Normal
carpeta="$XDG_DATA_HOME/Tarimetro/historial"
mkdir -p "$carpeta"
# One full log (1100 calls a day, random hours and lengths, the three tariffs), kept as
# monthly periods from January 2000 on.
"$python" "$apoyo/registro_lleno.py" "$carpeta/modelo" 2000-01-01 1100
"$python" - "$carpeta" "$periodos" <<'PY'
import datetime, os, shutil, sys
carpeta, periodos = sys.argv[1], int(sys.argv[2])
modelo = os.path.join(carpeta, "modelo")
for i in range(periodos):
    inicio = datetime.date(2000 + i // 12, i % 12 + 1, 20)
    final = datetime.date(2000 + (i + 1) // 12, (i + 1) % 12 + 1, 19)
    shutil.copyfile(modelo, os.path.join(carpeta, "%s_%s.rdl" % (inicio, final)))
os.remove(modelo)
PY
sin_resumenes() { rm -f "$carpeta"/*.resumen; }
sin_resumenes

ahora() { local t=$EPOCHREALTIME; echo "${t/./}"; }
mediana() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Prints "whole key summarised" in microseconds for one opening: from the start of the
# process (or from the key) until the window is painted with its rows, and until every
# period has its figures.
medir_ventana()
{
    local programa=$1 filas=$2 inicio tecla listo resumido linea pid id="" fin
    inicio="$(ahora)"
    exec 3< <(exec "${E2E_ESPANOL[@]}" TARIMETRO_MEDIR_HISTORIAL=1 "$programa" 2>>"$E2E_DIR/medir.err")
    pid=$!
    IFS= read -r -t 60 linea <&3 || e2e_fallar "$(basename "$programa") no escribió su línea de arranque"
    [[ "$linea" == arranque-listo* ]] || e2e_fallar "línea inesperada de $(basename "$programa"): $linea"
    fin=$((SECONDS + 30))
    while [ -z "$id" ]; do
        [ "$SECONDS" -lt "$fin" ] || e2e_fallar "$(basename "$programa") no mostró su ventana"
        id="$(xdotool search --onlyvisible --pid "$pid" --name '^Tarimetro' 2>/dev/null | head -n 1)" || true
    done
    timeout 10 xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id"
    tecla="$(ahora)"
    xdotool key --clearmodifiers ctrl+h
    IFS= read -r -t 60 linea <&3 || e2e_fallar "$(basename "$programa") no abrió su ventana con Ctrl+H"
    listo="$(ahora)"
    [ "$linea" = "historial-listo filas=$filas" ] || e2e_fallar "línea inesperada de $(basename "$programa"): $linea"
    IFS= read -r -t 120 linea <&3 || e2e_fallar "$(basename "$programa") no acabó de resumir"
    resumido="$(ahora)"
    [ "$linea" = "historial-resumido filas=$filas" ] || e2e_fallar "línea inesperada de $(basename "$programa"): $linea"
    exec 3<&-
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo "$((listo - inicio)) $((listo - tecla)) $((resumido - inicio))"
}

# Microseconds of one whole run of the command given, its output thrown away.
medir_una()
{
    local inicio fin
    inicio="$(ahora)"
    "$@" >/dev/null 2>&1
    fin="$(ahora)"
    echo $((fin - inicio))
}

# Every ended period, the current one and nothing else: the rows the window must show.
filas=$((periodos + 1))
for n in tarimetro minimo primera segunda python; do : >"$E2E_DIR/$n.txt"; done
medir_una "$python" "$historial_py" "$carpeta" >/dev/null # warms the file cache
medir_ventana "$minimo" 0 >/dev/null
sin_resumenes
medir_ventana "$TARIMETRO" "$filas" >/dev/null
for _ in $(seq "$veces"); do
    sin_resumenes
    medir_ventana "$TARIMETRO" "$filas" >>"$E2E_DIR/tarimetro.txt"
    medir_ventana "$minimo" 0 >>"$E2E_DIR/minimo.txt"
    sin_resumenes
    medir_una "${E2E_ESPANOL[@]}" "$TARIMETRO" --historial >>"$E2E_DIR/primera.txt"
    medir_una "${E2E_ESPANOL[@]}" "$TARIMETRO" --historial >>"$E2E_DIR/segunda.txt"
    medir_una "$python" "$historial_py" "$carpeta" >>"$E2E_DIR/python.txt"
done
# The answer itself: every period, once.
cuantos="$("${E2E_ESPANOL[@]}" "$TARIMETRO" --historial | grep -c ' al ')"
[ "$cuantos" -eq "$periodos" ] || e2e_fallar "--historial da $cuantos periodos, no $periodos"

col() { cut -d' ' -f"$2" "$E2E_DIR/$1.txt" | mediana; }
awk -v n="$veces" -v p="$periodos" \
    -v tt="$(col tarimetro 1)" -v tk="$(col tarimetro 2)" -v tr="$(col tarimetro 3)" \
    -v mt="$(col minimo 1)" -v mk="$(col minimo 2)" \
    -v h1="$(col primera 1)" -v h2="$(col segunda 1)" -v py="$(col python 1)" 'BEGIN {
    printf "Historial de %d periodos llenos sin resúmenes, procesos enteros (medianas de %d ejecuciones alternas):\n", p, n
    printf "  Primera apertura con Ctrl+H, del arranque a la ventana pintada con sus filas: Tarimetro %.1f ms, diálogo vacío %.1f ms, razón %.2f (objetivo <= 1,5)\n", tt / 1000, mt / 1000, tt / mt
    printf "    desde la tecla: Tarimetro %.1f ms, diálogo vacío %.1f ms, razón %.2f; todas las cifras, del arranque: %.1f ms\n", tk / 1000, mk / 1000, tk / mk, tr / 1000
    printf "  --historial: Python (módulo csv) %.1f ms; primera vez %.1f ms, razón %.4f; la siguiente %.1f ms, razón %.4f (objetivo <= 0,02)\n", py / 1000, h1 / 1000, h1 / py, h2 / 1000, h2 / py
}'
