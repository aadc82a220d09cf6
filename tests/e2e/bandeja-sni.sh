#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The tray icon as a StatusNotifierItem, the way KDE Plasma, GNOME (AppIndicator) and Xfce
# show it: under Xfce's panel and its status tray (a real StatusNotifierWatcher and host) on a
# session bus of the test's own, the icon registers, its tooltip follows the call, its menu
# "Princi" works through com.canonical.dbusmenu, a double click (two clicks the host passes
# on) shows the window, and the messages the icon sends on the bus are counted: none while
# idle, and only the picture's and the tooltip's own changes during a call.
source "$(dirname "${BASH_SOURCE[0]}")/comun.sh"
e2e_bus_privado "$@"
E2E_SIN_TRAYER=1
e2e_preparar "$@"
e2e_requerir dbus-monitor

e2e_iniciar_bandeja_sni

e2e_arrancar
e2e_esperar 60 "el icono se registra como StatusNotifierItem" sni elemento
elemento="$(sni elemento)"
e2e_info "icono registrado: $elemento"
e2e_esperar 30 "el consejo del icono espera la conexión" eval '[ "$(sni consejo)" = "Esperando conexión" ]'
menu="$(sni menu)"
[ "$menu" = "$(printf 'Iniciar\t-\tAbrir Tarimetro\t-\tNinguna opción\tCerrar Tarimetro')" ] ||
    e2e_fallar "el menú del icono es «$menu»"
e2e_info "menú: ${menu//$'\t'/ · }"

# The messages the icon's owner sends on the bus.
propietario="$(dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.GetNameOwner string:"${elemento%%/*}" | sed -n 's/^ *string "\(.*\)"/\1/p')"
[ -n "$propietario" ] || e2e_fallar "nadie es dueño de ${elemento%%/*} en el bus"
# contar SEGUNDOS ARCHIVO: what the owner sends meanwhile, one header line a message (the
# monitor's own NameAcquired and NameLost left out).
contar()
{
    local segundos=$1 archivo=$2
    timeout "$segundos" dbus-monitor --session "sender='$propietario'" 2>/dev/null |
        grep -E "^(signal|method call|method return|error) .* sender=$propietario " >"$archivo" || true
}
contar 5 "$E2E_DIR/reposo.txt"
reposo="$(wc -l <"$E2E_DIR/reposo.txt")"
sni pulsar Iniciar || e2e_fallar "«Iniciar» del menú no responde por el anfitrión"
e2e_esperar 30 "el consejo del icono sigue la llamada" eval '[[ "$(sni consejo)" == Conectado:* ]]'
primero="$(sni consejo)"
contar 6 "$E2E_DIR/llamada.txt"
segundo="$(sni consejo)"
[ "$primero" != "$segundo" ] || e2e_fallar "el consejo no cambia durante la llamada: «$segundo»"
e2e_info "consejo durante la llamada: «$segundo»"
llamada="$(wc -l <"$E2E_DIR/llamada.txt")"
iconos="$(grep -c 'member=NewIcon$' "$E2E_DIR/llamada.txt" || true)"
consejos="$(grep -c 'member=NewToolTip$' "$E2E_DIR/llamada.txt" || true)"
respuestas="$(grep -c '^method return' "$E2E_DIR/llamada.txt" || true)"
otros=$((llamada - iconos - consejos - respuestas))
e2e_info "mensajes del icono en el bus: $reposo en 5 s en reposo; en 6 s de llamada $llamada" \
    "($iconos NewIcon, $consejos NewToolTip, $respuestas respuestas al anfitrión que los lee," \
    "$otros otros: $(awk -v n="$llamada" 'BEGIN { printf "%.1f", n / 6 }') por segundo)"
[ "$reposo" -eq 0 ] || { cat "$E2E_DIR/reposo.txt" >&2; e2e_fallar "el icono envía $reposo mensajes en reposo"; }
# The picture blinks every 500 ms and the tooltip changes each second: at most 12 and 6 in 6 s
# (one more of each for a tick at the window's edge), each read once by the host, and nothing
# else.
[ "$iconos" -le 13 ] && [ "$consejos" -le 7 ] && [ "$respuestas" -le $((iconos + consejos)) ] &&
    [ "$otros" -eq 0 ] || {
    sed 's/.*member=//; s/^method return.*/method return/' "$E2E_DIR/llamada.txt" | sort | uniq -c | sort -rn >&2
    e2e_fallar "durante la llamada el icono envía más de lo que cambian su imagen y su consejo"
}
sni pulsar Parar || e2e_fallar "«Parar» del menú no responde por el anfitrión"
e2e_esperar 30 "el consejo vuelve a esperar la conexión" eval '[ "$(sni consejo)" = "Esperando conexión" ]'

# A double click, as the host passes it on (two clicks), shows the window; one does not.
e2e_sin_ventanas || e2e_fallar "hay ventanas antes del doble clic: $(e2e_ventanas)"
sni activar 1
sleep 1
e2e_sin_ventanas || e2e_fallar "un solo clic en el icono muestra una ventana"
sleep 1
sni activar 2
e2e_esperar 30 "el doble clic en el icono muestra la ventana principal" e2e_hay_ventana "$TITULO"

sni pulsar "Cerrar Tarimetro" || e2e_fallar "«Cerrar Tarimetro» del menú no responde por el anfitrión"
e2e_esperar_fin 30
[ "$E2E_SALIDA" -eq 0 ] || e2e_fallar "tarimetro terminó con el código $E2E_SALIDA tras «Cerrar Tarimetro»"
e2e_info "correcto"
