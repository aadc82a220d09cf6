#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# "Iniciar", a few seconds, "Parar": one line is appended to "llamadas.rdl" with a
# plausible date, duration, billed seconds, amount and tariff.
source "$(dirname "${BASH_SOURCE[0]}")/comun.sh"
e2e_preparar "$@"

e2e_primera_ejecucion
e2e_fijar_ajuste Opciones NoAceptar 0
negociacion="$(e2e_ajuste Opciones Negociacion)"
llamadas="$(e2e_llamadas)"

e2e_arrancar
e2e_esperar 60 "el icono aparece en la bandeja" e2e_hay_icono
principal="$(e2e_mostrar_principal)"
e2e_captura principal-reposo "$principal" >/dev/null

t0="$(e2e_ahora)"
e2e_pulsar_command1 "$principal"
e2e_esperar 30 "la llamada empieza: la ventana minimizada muestra las cifras en su título" \
    e2e_hay_ventana_patron "$E2E_TITULO_LLAMADA"
sleep 4
en_llamada="$(e2e_ventana_patron "$E2E_TITULO_LLAMADA")"
e2e_info "título durante la llamada: $(xdotool getwindowname "$en_llamada")"
e2e_captura principal-llamada "$en_llamada" >/dev/null
[ "$(e2e_lineas "$llamadas")" -eq 0 ] || e2e_fallar "la llamada en curso ya está en $llamadas"

e2e_pulsar_command1 "$en_llamada"
t1="$(e2e_ahora)"
e2e_esperar 30 "la llamada queda en $llamadas" e2e_hay_lineas "$llamadas" 1
[ "$(e2e_lineas "$llamadas")" -eq 1 ] || e2e_fallar "$llamadas tiene $(e2e_lineas "$llamadas") líneas, se esperaba una"
transcurrido="$(e2e_restar "$t1" "$t0")"
e2e_info "pulsaciones separadas $transcurrido s; negociación $negociacion s"
minima="$(awk -v t="$transcurrido" -v n="$negociacion" 'BEGIN { printf "%d\n", int(t) + n - 2 }')"
maxima="$(awk -v t="$transcurrido" -v n="$negociacion" 'BEGIN { printf "%d\n", int(t) + n + 2 }')"
e2e_comprobar_llamada "$(head -n 1 "$llamadas")" "$minima" "$maxima"

# After the call the window returns to the start-up mode ("Mini Icono": hidden).
e2e_esperar 30 "la ventana se oculta al acabar la llamada (Mini Icono)" e2e_sin_ventanas
e2e_hay_icono || e2e_fallar "el icono ya no está en la bandeja"
e2e_info "correcto"
