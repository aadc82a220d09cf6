#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SIGTERM during a call (the session ends): the call is stored and the program exits.
source "$(dirname "${BASH_SOURCE[0]}")/comun.sh"
e2e_preparar "$@"

e2e_primera_ejecucion
e2e_fijar_ajuste Opciones NoAceptar 0
negociacion="$(e2e_ajuste Opciones Negociacion)"
llamadas="$(e2e_llamadas)"

e2e_arrancar
e2e_esperar 60 "el icono aparece en la bandeja" e2e_hay_icono
principal="$(e2e_mostrar_principal)"
t0="$(e2e_ahora)"
e2e_pulsar_command1 "$principal"
e2e_esperar 30 "la llamada empieza: la ventana minimizada muestra las cifras en su título" \
    e2e_hay_ventana_patron "$E2E_TITULO_LLAMADA"
sleep 3

kill -TERM "$E2E_PID"
t1="$(e2e_ahora)"
e2e_esperar_fin 30
[ "$E2E_SALIDA" -eq 0 ] || e2e_fallar "tarimetro terminó con el código $E2E_SALIDA tras SIGTERM"
[ "$(e2e_lineas "$llamadas")" -eq 1 ] || e2e_fallar "$llamadas tiene $(e2e_lineas "$llamadas") líneas tras SIGTERM, se esperaba una"
transcurrido="$(e2e_restar "$t1" "$t0")"
minima="$(awk -v t="$transcurrido" -v n="$negociacion" 'BEGIN { printf "%d\n", int(t) + n - 2 }')"
maxima="$(awk -v t="$transcurrido" -v n="$negociacion" 'BEGIN { printf "%d\n", int(t) + n + 2 }')"
e2e_comprobar_llamada "$(head -n 1 "$llamadas")" "$minima" "$maxima"
e2e_info "correcto"
