#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Automatic detection: the program runs in a network namespace of its own; a link
# named ppp0 comes up (a call starts by itself) and goes down (the call is stored).
source "$(dirname "${BASH_SOURCE[0]}")/comun.sh"
e2e_preparar "$@"
e2e_red_ppp0

e2e_primera_ejecucion
e2e_fijar_ajuste Opciones AutoSINO 1
e2e_fijar_ajuste Opciones NoAceptar 0
negociacion="$(e2e_ajuste Opciones Negociacion)"
llamadas="$(e2e_llamadas)"

e2e_arrancar ip netns exec "$E2E_NETNS"
e2e_esperar 60 "el icono aparece en la bandeja" e2e_hay_icono
e2e_sin_ventanas || e2e_fallar "hay ventanas antes de la conexión: $(e2e_ventanas | cut -f2 | paste -sd ',')"

red ip link set enlace0 up
red ip link set ppp0 up
t0="$(e2e_ahora)"
e2e_esperar 30 "la llamada empieza sola: la ventana minimizada muestra las cifras en su título" \
    e2e_hay_ventana_patron "$E2E_TITULO_LLAMADA"
sleep 3
en_llamada="$(e2e_ventana_patron "$E2E_TITULO_LLAMADA")"
e2e_info "título durante la llamada: $(xdotool getwindowname "$en_llamada")"
e2e_captura llamada-detectada "$en_llamada" >/dev/null
[ "$(e2e_lineas "$llamadas")" -eq 0 ] || e2e_fallar "la llamada en curso ya está en $llamadas"

red ip link set ppp0 down
t1="$(e2e_ahora)"
e2e_esperar 30 "la llamada queda en $llamadas al caer ppp0" e2e_hay_lineas "$llamadas" 1
[ "$(e2e_lineas "$llamadas")" -eq 1 ] || e2e_fallar "$llamadas tiene $(e2e_lineas "$llamadas") líneas, se esperaba una"
transcurrido="$(e2e_restar "$t1" "$t0")"
minima="$(awk -v t="$transcurrido" -v n="$negociacion" 'BEGIN { printf "%d\n", int(t) + n - 2 }')"
maxima="$(awk -v t="$transcurrido" -v n="$negociacion" 'BEGIN { printf "%d\n", int(t) + n + 2 }')"
e2e_comprobar_llamada "$(head -n 1 "$llamadas")" "$minima" "$maxima"
e2e_esperar 30 "la ventana se oculta al acabar la llamada (Mini Icono)" e2e_sin_ventanas

# Detection goes on waiting: a second connection is metered too.
red ip link set ppp0 up
e2e_esperar 30 "una segunda conexión empieza otra llamada" e2e_hay_ventana_patron "$E2E_TITULO_LLAMADA"
red ip link set ppp0 down
e2e_esperar 30 "la segunda llamada queda en $llamadas" e2e_hay_lineas "$llamadas" 2
e2e_info "correcto"
