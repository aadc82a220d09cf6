#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The options of the terminal on a full log (32 766 calls), each a whole process, beside
# Python's csv module reading the same file in a whole process of its own and beside cat:
# --comparar, --exportar csv, --exportar json and --resumen. The runs of all of them are
# interleaved, so that the load of the machine weighs on each alike; the medians and their
# ratios to Python are printed. Nothing is asserted about time.
# Usage: medir.sh TARIMETRO LECTOR_CSV   (TERMINAL_VECES runs each, 15 by default)
set -euo pipefail
tarimetro="${1:?uso: medir.sh TARIMETRO LECTOR_CSV}"
lector="${2:?uso: medir.sh TARIMETRO LECTOR_CSV}"
veces="${TERMINAL_VECES:-15}"
python="$(command -v python3)"
apoyo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../support" && pwd)"

dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
export HOME="$dir" XDG_DATA_HOME="$dir/datos" XDG_CONFIG_HOME="$dir/config"
# As users run it: no TZ, so that the C library looks the zone up as it does for them.
unset TZ
export LANG=es_ES.UTF-8
mkdir -p "$XDG_DATA_HOME/Tarimetro"
registro="$XDG_DATA_HOME/Tarimetro/llamadas.rdl"
# A full log: 300 calls a day from 1 March 1999, random hours and lengths, the three tariffs.
"$python" "$apoyo/registro_lleno.py" "$registro" 1999-03-01 300
# The settings a first start writes, so that no option repairs them while it is timed.
"$tarimetro" --resumen >/dev/null 2>&1 || true

# Microseconds of one whole run of the command given, its output thrown away.
medir_una()
{
    local inicio fin
    inicio=$EPOCHREALTIME
    "$@" >/dev/null 2>&1
    fin=$EPOCHREALTIME
    echo $(( ${fin/./} - ${inicio/./} ))
}
mediana() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

nombres=(python cat comparar csv json resumen)
ordenes=(
    "$python $lector $registro 1"
    "cat $registro"
    "$tarimetro --comparar"
    "$tarimetro --exportar csv"
    "$tarimetro --exportar json"
    "$tarimetro --resumen"
)
for i in "${!nombres[@]}"; do : >"$dir/${nombres[$i]}.txt"; done
for i in "${!ordenes[@]}"; do medir_una ${ordenes[$i]} >/dev/null; done # warms the cache
for _ in $(seq "$veces"); do
    for i in "${!ordenes[@]}"; do
        # shellcheck disable=SC2086
        medir_una ${ordenes[$i]} >>"$dir/${nombres[$i]}.txt"
    done
done
declare -A t
for n in "${nombres[@]}"; do t[$n]="$(mediana <"$dir/$n.txt")"; done
printf 'Órdenes de la terminal sobre un registro lleno (32 766 llamadas), medianas de %d ejecuciones alternas:\n' "$veces"
awk -v p="${t[python]}" -v c="${t[cat]}" 'BEGIN {
    printf "  Python (módulo csv), proceso entero: %.1f ms; cat: %.1f ms\n", p / 1000, c / 1000
}'
for n in comparar csv json resumen; do
    case "$n" in
    comparar) titulo="--comparar" objetivo="0,3" ;;
    csv) titulo="--exportar csv" objetivo="0,4" ;;
    json) titulo="--exportar json" objetivo="0,4" ;;
    resumen) titulo="--resumen" objetivo="" ;;
    esac
    awk -v n="$titulo" -v a="${t[$n]}" -v p="${t[python]}" -v o="$objetivo" 'BEGIN {
        printf "  %-16s %7.1f ms, razón a Python %.2f%s\n", n, a / 1000, a / p, (o == "" ? "" : " (objetivo <= " o ")")
    }'
done
