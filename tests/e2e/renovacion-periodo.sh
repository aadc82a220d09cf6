#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A start after the end of the billing period 1/3/1999–31/3/1999: the message is
# shown, the log is set aside as "antiguas.rdl", the current log starts empty and
# the new period is 1/4/1999–30/4/1999.
source "$(dirname "${BASH_SOURCE[0]}")/comun.sh"
e2e_preparar "$@"

e2e_primera_ejecucion
e2e_fijar_ajuste Datos FechaInicio 1/3/1999
e2e_fijar_ajuste Datos FechaFinal 31/3/1999
llamadas="$(e2e_llamadas)"
antiguas="$(e2e_antiguas)"
printf '#1999-03-05#,#20:00:00#,#00:05:23#,323,45.6,"Metropolitana"\r\n#1999-03-30#,#23:10:40#,#00:01:02#,62,11.82,"Metropolitana"\r\n' >"$llamadas"
cp "$llamadas" "$E2E_DIR/periodo-anterior.rdl"

e2e_arrancar
e2e_esperar 60 "aparece el aviso de periodo concluido (una ventana «Tarimetro»)" e2e_hay_ventana Tarimetro
aviso="$(e2e_ventana Tarimetro)"
e2e_captura aviso >/dev/null
e2e_captura aviso-ventana "$aviso" >/dev/null
e2e_tecla "$aviso" Return
e2e_esperar 30 "el aviso se cierra con Intro" eval '! e2e_hay_ventana Tarimetro'
e2e_esperar 60 "el icono aparece en la bandeja" e2e_hay_icono

[ -f "$antiguas" ] || e2e_fallar "no se creó $antiguas"
cmp -s "$antiguas" "$E2E_DIR/periodo-anterior.rdl" || e2e_fallar "$antiguas no es una copia del registro del periodo anterior"
[ -f "$llamadas" ] && [ ! -s "$llamadas" ] || e2e_fallar "$llamadas no quedó vacío"
inicio="$(e2e_fecha "$(e2e_ajuste Datos FechaInicio)")" || e2e_fallar "FechaInicio «$(e2e_ajuste Datos FechaInicio)» no es una fecha"
final="$(e2e_fecha "$(e2e_ajuste Datos FechaFinal)")" || e2e_fallar "FechaFinal «$(e2e_ajuste Datos FechaFinal)» no es una fecha"
[ "$inicio" = 1999-04-01 ] || e2e_fallar "el nuevo periodo empieza el $inicio, se esperaba 1999-04-01"
[ "$final" = 1999-04-30 ] || e2e_fallar "el nuevo periodo acaba el $final, se esperaba 1999-04-30"

# One rollover per start: today is past the new end too, and nothing more happens.
e2e_sin_ventanas || e2e_fallar "tras el aviso quedan ventanas: $(e2e_ventanas | cut -f2 | paste -sd ',')"
e2e_info "correcto"
