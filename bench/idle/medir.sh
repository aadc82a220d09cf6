#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What Tarimetro costs with its window hidden in the notification area, each figure
# measured over the same REPOSO_SEGUNDOS (30 by default) as its yardstick, both
# programs running side by side under the same Xvfb and trayer: context switches of
# all their threads a second (wake-ups) and CPU time from the scheduler as a share of
# one core.
# - Waiting, with automatic detection on and no call, beside a Qt Widgets program that
#   does nothing.
# - During a call detected on a link named ppp0 (the window stays hidden), beside a Qt
#   program whose tray icon blinks every 500 ms and whose tooltip changes every second.
#   It needs root, for a network namespace of Tarimetro's own; the link then comes up
#   REPOSO_ENLACES more times (5 by default) and the time from the link coming up to the
#   call's start (its file beside the log) is printed.
# Usage: medir.sh TARIMETRO MINIMO PARPADEO
set -euo pipefail
minimo="${2:?uso: medir.sh TARIMETRO MINIMO PARPADEO}"
parpadeo="${3:?uso: medir.sh TARIMETRO MINIMO PARPADEO}"
segundos="${REPOSO_SEGUNDOS:-30}"
enlaces="${REPOSO_ENLACES:-5}"
export TITULO="${TITULO:-Tarimetro}"
source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/tests/e2e/comun.sh"
E2E_NOMBRE=reposo
e2e_preparar "$1"

e2e_primera_ejecucion
e2e_fijar_ajuste Opciones AutoSINO 1
e2e_fijar_ajuste Opciones AlAbrir "Mini Icono"
e2e_fijar_ajuste Opciones AlConectar "No Cambiar"
e2e_fijar_ajuste Opciones NoAceptar 0
llamadas="$(e2e_llamadas)"
en_curso="$(dirname "$llamadas")/llamada-en-curso"

red=()
if [ "$(id -u)" -eq 0 ] && command -v ip >/dev/null; then
    E2E_NETNS="tarimetro-reposo-$$"
    # Some machines (a chroot, a container) create the namespace but refuse to enter it
    # or to make a veth pair there: the figures of a call are then left out.
    if ip netns add "$E2E_NETNS" 2>/dev/null &&
        ip netns exec "$E2E_NETNS" ip link add ppp0 type veth peer name enlace0 2>/dev/null &&
        ip netns exec "$E2E_NETNS" ip link set enlace0 up 2>/dev/null; then
        red=(ip netns exec "$E2E_NETNS")
    else
        echo "[reposo] sin espacio de red propio: no se mide la llamada" >&2
        ip netns delete "$E2E_NETNS" 2>/dev/null || true
        E2E_NETNS=""
    fi
fi

# Prints "thread name context-switches nanoseconds-on-cpu", one line per thread of the
# process PID (schedstat counts to the nanosecond, where /proc/PID/stat counts ticks).
contadores()
{
    local pid=$1 t v n c nombre
    for t in /proc/"$pid"/task/*; do
        v="$(sed -n 's/^voluntary_ctxt_switches:[[:space:]]*//p' "$t/status" 2>/dev/null)" || continue
        n="$(sed -n 's/^nonvoluntary_ctxt_switches:[[:space:]]*//p' "$t/status" 2>/dev/null)" || continue
        read -r c _ <"$t/schedstat" 2>/dev/null || continue
        nombre="$(tr -c '[:alnum:]_:.\n-' '_' <"$t/comm" 2>/dev/null)" || continue
        echo "${t##*/} ${nombre:-?} $((${v:-0} + ${n:-0})) $c"
    done
}

# medir_juntos PID_A PID_B: both programs over the same $segundos. Prints
# "wake-ups-a-second core-percent" of A, then of B, and leaves the figures of each
# thread in $E2E_DIR/hilos-a.txt and hilos-b.txt. Threads are matched by id: one that
# ends meanwhile (Qt's pooled threads end after 30 s idle) takes nothing away from the
# sum, one that starts counts whole.
medir_juntos()
{
    sleep 3 # let start-up settle
    contadores "$1" >"$E2E_DIR/antes-a.txt"
    contadores "$2" >"$E2E_DIR/antes-b.txt"
    sleep "$segundos"
    contadores "$1" >"$E2E_DIR/despues-a.txt"
    contadores "$2" >"$E2E_DIR/despues-b.txt"
    local lado
    for lado in a b; do
        awk -v s="$segundos" 'NR == FNR { c[$1] = $3; n[$1] = $4; next }
            { printf "%s %.2f %.4f\n", $2, ($3 - c[$1]) / s, ($4 - n[$1]) / 1e9 / s * 100 }' \
            "$E2E_DIR/antes-$lado.txt" "$E2E_DIR/despues-$lado.txt" >"$E2E_DIR/hilos-$lado.txt"
    done
    awk '{ d += $2; p += $3 } END { printf "%.2f %.4f ", d, p }' "$E2E_DIR/hilos-a.txt"
    awk '{ d += $2; p += $3 } END { printf "%.2f %.4f\n", d, p }' "$E2E_DIR/hilos-b.txt"
}

# The threads that woke, with their wake-ups a second: "name 1.00/s, other 0.03/s".
hilos()
{
    awk '$2 > 0 { printf "%s%s %.2f/s", (n++ ? ", " : ""), $1, $2 } END { if (!n) printf "ninguno" }' "$1"
}

# arrancar_vara PROGRAMA LÍNEA: starts a yardstick and waits for its line; sets VARA_PID.
VARA_PID=""
arrancar_vara()
{
    exec 3< <(exec "${E2E_ESPANOL[@]}" "$1" 2>>"$E2E_DIR/vara.err")
    VARA_PID=$!
    local linea
    IFS= read -r -t 60 linea <&3 || e2e_fallar "$(basename "$1") no escribió su línea en 60 s"
    [ "$linea" = "$2" ] || e2e_fallar "línea inesperada de $(basename "$1"): $linea"
}
parar_vara()
{
    kill "$VARA_PID" 2>/dev/null || true
    wait "$VARA_PID" 2>/dev/null || true
    exec 3<&-
    VARA_PID=""
}
trap '[ -z "$VARA_PID" ] || kill "$VARA_PID" 2>/dev/null || true; e2e_limpiar' EXIT

e2e_arrancar "${red[@]}"
e2e_esperar 60 "el icono aparece en la bandeja" e2e_hay_icono

arrancar_vara "$minimo" reposo-listo
read -r despertares_t cpu_t despertares_m cpu_m < <(medir_juntos "$E2E_PID" "$VARA_PID")
hilos_reposo="$(hilos "$E2E_DIR/hilos-a.txt")"
parar_vara

llamada=""
latencias=()
if [ -n "${E2E_NETNS:-}" ]; then
    e2e_sin_ventanas || e2e_fallar "la ventana se ve antes de la llamada"
    arrancar_vara "$parpadeo" parpadeo-listo
    "${red[@]}" ip link set ppp0 up
    e2e_esperar 10 "la llamada empieza al subir ppp0" test -e "$en_curso"
    read -r despertares_l cpu_l despertares_p cpu_p < <(medir_juntos "$E2E_PID" "$VARA_PID")
    hilos_llamada="$(hilos "$E2E_DIR/hilos-a.txt")"
    hilos_parpadeo="$(hilos "$E2E_DIR/hilos-b.txt")"
    e2e_sin_ventanas || e2e_fallar "la ventana se mostró durante la llamada (AlConectar \"No Cambiar\")"
    parar_vara
    llamada=1

    # The time a link takes to start a call: the call's file beside the log appears.
    for _ in $(seq 0 "$enlaces"); do
        hechas="$(e2e_lineas "$llamadas")"
        "${red[@]}" ip link set ppp0 down
        e2e_esperar 10 "la llamada termina al caer ppp0" e2e_hay_lineas "$llamadas" $((hechas + 1))
        [ "${#latencias[@]}" -lt "$enlaces" ] || break
        sleep 0.5
        "${red[@]}" ip link set ppp0 up
        t0=$EPOCHREALTIME
        until [ -e "$en_curso" ]; do
            awk -v a="$t0" -v b="$EPOCHREALTIME" 'BEGIN { exit !(b - a > 10) }' &&
                e2e_fallar "la llamada no empezó en 10 s tras subir ppp0"
        done
        t1=$EPOCHREALTIME
        latencias+=("$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.0f", (b - a) * 1000 }')")
        sleep 1.2
    done
fi
kill "$E2E_PID" 2>/dev/null || true
wait "$E2E_PID" 2>/dev/null || true
E2E_PID=""

razon() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "-" }'; }

printf 'Ventana oculta, en reposo con la detección automática y sin llamada (%d s, a la vez que un programa que no hace nada):\n' "$segundos"
printf '  despertares: Tarimetro %.2f/s, programa mínimo %.2f/s (objetivo <= 0,1/s)\n' "$despertares_t" "$despertares_m"
printf '  procesador:  Tarimetro %.4f %%, programa mínimo %.4f %% de un núcleo (objetivo < 0,005 %%)\n' "$cpu_t" "$cpu_m"
printf '  hilos de Tarimetro: %s\n' "$hilos_reposo"
if [ -n "$llamada" ]; then
    printf 'Ventana oculta, durante una llamada detectada (%d s, a la vez que un icono que parpadea cada 500 ms con un consejo que cambia cada segundo):\n' "$segundos"
    printf '  despertares: Tarimetro %.2f/s, icono que parpadea %.2f/s, razón %s (objetivo <= 1,1)\n' \
        "$despertares_l" "$despertares_p" "$(razon "$despertares_l" "$despertares_p")"
    printf '  procesador:  Tarimetro %.4f %%, icono que parpadea %.4f %% de un núcleo, razón %s (objetivo <= 1,2)\n' \
        "$cpu_l" "$cpu_p" "$(razon "$cpu_l" "$cpu_p")"
    printf '  hilos de Tarimetro: %s\n' "$hilos_llamada"
    printf '  hilos del icono que parpadea: %s\n' "$hilos_parpadeo"
    printf '  enlace arriba hasta la llamada: %s ms (mediana %s ms; objetivo <= 100 ms)\n' \
        "${latencias[*]}" "$(printf '%s\n' "${latencias[@]}" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')"
else
    echo "  la llamada con la ventana oculta, sin medir (hace falta ser root para un espacio de red)"
fi
