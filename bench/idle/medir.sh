#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Idle cost: Tarimetro with automatic detection on and no call, and a Qt program that
# does nothing, each measured over REPOSO_SEGUNDOS (30 by default) under the same Xvfb
# and trayer: context switches of all their threads a second (wake-ups) and CPU time
# as a share of one core. As root, Tarimetro runs in a network namespace of its own and
# a link named ppp0 comes up REPOSO_ENLACES times (5 by default): the time from the
# link coming up to the call's window being shown is printed.
# Usage: medir.sh TARIMETRO MINIMO
set -euo pipefail
minimo="${2:?uso: medir.sh TARIMETRO MINIMO}"
segundos="${REPOSO_SEGUNDOS:-30}"
enlaces="${REPOSO_ENLACES:-5}"
export TITULO="${TITULO:-Tarimetro}"
source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/tests/e2e/comun.sh"
E2E_NOMBRE=reposo
e2e_preparar "$1"

e2e_primera_ejecucion
e2e_fijar_ajuste Opciones AutoSINO 1
e2e_fijar_ajuste Opciones AlAbrir "Mini Icono"
e2e_fijar_ajuste Opciones AlConectar Normal
e2e_fijar_ajuste Opciones NoAceptar 0

red=()
if [ "$(id -u)" -eq 0 ] && command -v ip >/dev/null; then
    E2E_NETNS="tarimetro-reposo-$$"
    # Some machines (a chroot, a container) create the namespace but refuse to enter it
    # or to make a veth pair there: the link figures are then left out.
    if ip netns add "$E2E_NETNS" 2>/dev/null &&
        ip netns exec "$E2E_NETNS" ip link add ppp0 type veth peer name enlace0 2>/dev/null &&
        ip netns exec "$E2E_NETNS" ip link set enlace0 up 2>/dev/null; then
        red=(ip netns exec "$E2E_NETNS")
    else
        echo "[reposo] sin espacio de red propio: no se mide el tiempo hasta ver el enlace" >&2
        ip netns delete "$E2E_NETNS" 2>/dev/null || true
        E2E_NETNS=""
    fi
fi

# Prints "thread context-switches nanoseconds-on-cpu", one line per thread of the
# process PID (schedstat counts to the nanosecond, where /proc/PID/stat counts ticks).
contadores()
{
    local pid=$1 t v n c
    for t in /proc/"$pid"/task/*; do
        v="$(sed -n 's/^voluntary_ctxt_switches:[[:space:]]*//p' "$t/status" 2>/dev/null)" || continue
        n="$(sed -n 's/^nonvoluntary_ctxt_switches:[[:space:]]*//p' "$t/status" 2>/dev/null)" || continue
        read -r c _ <"$t/schedstat" 2>/dev/null || continue
        echo "${t##*/} $((${v:-0} + ${n:-0})) $c"
    done
}

# Prints "wake-ups-a-second core-percent" of PID over $segundos. Threads are matched by
# id: one that ends meanwhile (Qt's pooled threads end after 30 s idle) takes nothing
# away from the sum, one that starts counts whole.
medir_reposo()
{
    local pid=$1
    sleep 3 # let start-up settle
    contadores "$pid" >"$E2E_DIR/antes.txt"
    sleep "$segundos"
    contadores "$pid" >"$E2E_DIR/despues.txt"
    awk -v s="$segundos" 'NR == FNR { c[$1] = $2; n[$1] = $3; next }
        { cambios += $2 - c[$1]; ns += $3 - n[$1] }
        END { printf "%.2f %.4f\n", cambios / s, ns / 1e9 / s * 100 }' \
        "$E2E_DIR/antes.txt" "$E2E_DIR/despues.txt"
}

e2e_arrancar "${red[@]}"
e2e_esperar 60 "el icono aparece en la bandeja" e2e_hay_icono
read -r despertares_t cpu_t < <(medir_reposo "$E2E_PID")

# The time a link takes to start a call: the call shows the window (AlConectar Normal).
latencias=()
if [ -n "${E2E_NETNS:-}" ]; then
    for _ in $(seq "$enlaces"); do
        "${red[@]}" ip link set ppp0 up
        t0=$EPOCHREALTIME
        # The tray icon is a viewable window of the program too: look for the main one by its caption.
        until xdotool search --all --onlyvisible --pid "$E2E_PID" --name "^($TITULO|$E2E_TITULO_LLAMADA)" >/dev/null 2>&1; do
            awk -v a="$t0" -v b="$EPOCHREALTIME" 'BEGIN { exit !(b - a > 10) }' &&
                e2e_fallar "la llamada no empezó en 10 s tras subir ppp0"
        done
        t1=$EPOCHREALTIME
        latencias+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.0f", (b - a) * 1000 }')")
        sleep 1.2
        "${red[@]}" ip link set ppp0 down
        e2e_esperar 10 "la llamada termina al caer ppp0" e2e_sin_ventanas
        sleep 0.5
    done
fi
kill "$E2E_PID" 2>/dev/null || true
wait "$E2E_PID" 2>/dev/null || true
E2E_PID=""

exec 3< <(exec "${E2E_ESPANOL[@]}" "$minimo" 2>>"$E2E_DIR/minimo.err")
pid_minimo=$!
IFS= read -r -t 60 linea <&3 || e2e_fallar "el programa mínimo no escribió su línea en 60 s"
[ "$linea" = reposo-listo ] || e2e_fallar "línea inesperada del programa mínimo: $linea"
read -r despertares_m cpu_m < <(medir_reposo "$pid_minimo")
kill "$pid_minimo" 2>/dev/null || true
exec 3<&-

printf 'En reposo, con la detección automática y sin llamada (%d s):\n' "$segundos"
awk -v dt="$despertares_t" -v dm="$despertares_m" -v ct="$cpu_t" -v cm="$cpu_m" 'BEGIN {
    printf "  despertares: Tarimetro %.2f/s, programa mínimo %.2f/s, diferencia %+.2f/s (objetivo <= 2/s)\n", dt, dm, dt - dm
    printf "  procesador:  Tarimetro %.4f %%, programa mínimo %.4f %% de un núcleo (objetivo < 0,05 %%)\n", ct, cm
}'
if [ "${#latencias[@]}" -gt 0 ]; then
    printf '  enlace arriba hasta la llamada: %s ms (mediana %s ms; objetivo <= 100 ms)\n' \
        "${latencias[*]}" "$(printf '%s\n' "${latencias[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')"
else
    echo "  enlace arriba hasta la llamada: sin medir (hace falta ser root para un espacio de red)"
fi
