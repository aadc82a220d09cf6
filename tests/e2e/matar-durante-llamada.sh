#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# kill -9 during a call found by automatic detection: the next start stores the call as it
# stood at its last second, tells so once, and the log holds it once, within 2 s of its
# real length.
source "$(dirname "${BASH_SOURCE[0]}")/comun.sh"
e2e_preparar "$@"
e2e_red_ppp0

e2e_primera_ejecucion
e2e_fijar_ajuste Opciones AutoSINO 1
e2e_fijar_ajuste Opciones NoAceptar 0
negociacion="$(e2e_ajuste Opciones Negociacion)"
llamadas="$(e2e_llamadas)"
respaldo="$(dirname "$llamadas")/llamada-en-curso"

e2e_arrancar ip netns exec "$E2E_NETNS"
e2e_esperar 60 "el icono aparece en la bandeja" e2e_hay_icono

red ip link set enlace0 up
red ip link set ppp0 up
t0="$(e2e_ahora)"
e2e_esperar 30 "la llamada empieza sola: la ventana minimizada muestra las cifras en su título" \
    e2e_hay_ventana_patron "$E2E_TITULO_LLAMADA"
[ -f "$respaldo" ] || e2e_fallar "la llamada en curso no tiene su respaldo $respaldo"
sleep 12

kill -KILL "$E2E_PID"
t1="$(e2e_ahora)"
wait "$E2E_PID" 2>/dev/null || true
E2E_PID=""
red ip link set ppp0 down
[ "$(e2e_lineas "$llamadas")" -eq 0 ] || e2e_fallar "$llamadas ya tiene la llamada antes de arrancar otra vez"
[ -f "$respaldo" ] || e2e_fallar "kill -9 no dejó el respaldo $respaldo"

e2e_arrancar ip netns exec "$E2E_NETNS"
e2e_esperar 60 "aparece el aviso de la llamada recuperada (una ventana «Tarimetro»)" e2e_hay_ventana Tarimetro
aviso="$(e2e_ventana Tarimetro)"
e2e_captura aviso-recuperada "$aviso" >/dev/null
[ "$(e2e_lineas "$llamadas")" -eq 1 ] || e2e_fallar "$llamadas tiene $(e2e_lineas "$llamadas") líneas tras recuperar la llamada, se esperaba una"
[ ! -e "$respaldo" ] || e2e_fallar "el respaldo $respaldo sigue ahí tras guardar la llamada"
e2e_tecla "$aviso" Return
e2e_esperar 30 "el aviso se cierra con Intro" eval '! e2e_hay_ventana Tarimetro'
e2e_esperar 60 "el icono aparece en la bandeja" e2e_hay_icono

transcurrido="$(e2e_restar "$t1" "$t0")"
real="$(awk -v t="$transcurrido" -v n="$negociacion" 'BEGIN { printf "%.3f\n", t + n }')"
minima="$(awk -v r="$real" 'BEGIN { printf "%d\n", int(r) - 2 }')"
maxima="$(awk -v r="$real" 'BEGIN { printf "%d\n", int(r) + 2 }')"
linea="$(head -n 1 "$llamadas")"
e2e_comprobar_llamada "$linea" "$minima" "$maxima"
guardada="$(e2e_segundos "$(cut -d, -f3 <<<"$linea" | tr -d '#')")"
e2e_info "segundos perdidos: $(awk -v r="$real" -v g="$guardada" 'BEGIN { printf "%.3f\n", r - g }') (duración real $real s, guardada $guardada s)"

# Once only: a further start finds nothing to recover.
kill -TERM "$E2E_PID"
e2e_esperar_fin 30
e2e_arrancar ip netns exec "$E2E_NETNS"
e2e_esperar 60 "el icono aparece en la bandeja" e2e_hay_icono
e2e_sin_ventanas || e2e_fallar "el segundo arranque muestra ventanas: $(e2e_ventanas | cut -f2 | paste -sd ',')"
[ "$(e2e_lineas "$llamadas")" -eq 1 ] || e2e_fallar "$llamadas tiene $(e2e_lineas "$llamadas") líneas tras otro arranque, se esperaba una"
e2e_info "correcto"
