#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A second start while the first meter is frozen: after its wait it says why it does not
# go on, in a box as well as on stderr (started from the menu, nobody reads stderr), and
# ends; the first one, thawed, goes on alone.
source "$(dirname "${BASH_SOURCE[0]}")/comun.sh"
e2e_preparar "$@"

e2e_primera_ejecucion
e2e_arrancar
e2e_esperar 60 "el icono aparece en la bandeja" e2e_hay_icono

SEGUNDO=""
terminar()
{
    [ -n "$SEGUNDO" ] && kill -KILL "$SEGUNDO" 2>/dev/null
    [ -n "$E2E_PID" ] && kill -CONT "$E2E_PID" 2>/dev/null
    e2e_limpiar
}
trap terminar EXIT

kill -STOP "$E2E_PID"
"${E2E_ESPANOL[@]}" "$TARIMETRO" >"$E2E_DIR/segundo.out" 2>"$E2E_DIR/segundo.err" &
SEGUNDO=$!

caja_del_segundo()
{
    local id
    for id in $(xdotool search --pid "$SEGUNDO" 2>/dev/null); do
        [ "$(xwininfo -id "$id" 2>/dev/null | sed -n 's/^ *Map State: //p')" = "IsViewable" ] || continue
        [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "Tarimetro" ] && { echo "$id"; return 0; }
    done
    return 1
}
hay_caja() { caja_del_segundo >/dev/null; }

e2e_esperar 30 "el segundo arranque muestra una caja" hay_caja
caja="$(caja_del_segundo)"
e2e_captura "caja" "$caja" >/dev/null
grep -qxF "Tarimetro ya está en marcha, pero no responde." "$E2E_DIR/segundo.err" ||
    e2e_fallar "el segundo arranque no lo dice en stderr: $(cat "$E2E_DIR/segundo.err")"
kill -0 "$SEGUNDO" 2>/dev/null || e2e_fallar "el segundo arranque terminó sin esperar a la caja"

e2e_tecla "$caja" Return
segundo_vivo() { kill -0 "$SEGUNDO" 2>/dev/null; }
fin=$((SECONDS + 30))
while segundo_vivo; do
    [ "$SECONDS" -lt "$fin" ] || e2e_fallar "el segundo arranque sigue tras cerrar su caja"
    sleep 0.1
done
salida=0
wait "$SEGUNDO" || salida=$?
SEGUNDO=""
[ "$salida" -eq 0 ] || e2e_fallar "el segundo arranque terminó con el código $salida"

kill -CONT "$E2E_PID"
sleep 1
e2e_vivo || e2e_fallar "el primer Tarimetro ha terminado"
[ "$(e2e_iconos | wc -l)" -eq 1 ] || e2e_fallar "hay $(e2e_iconos | wc -l) iconos de Tarimetro en la bandeja"
e2e_info "correcto"
