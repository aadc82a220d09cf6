#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The session ends (SIGTERM) while the message of an ended billing period waits:
# the program ends cleanly, and the next start finishes the rollover, so that the
# call of the ended period is in "antiguas.rdl" once and no longer in "llamadas.rdl".
source "$(dirname "${BASH_SOURCE[0]}")/comun.sh"
e2e_preparar "$@"

e2e_primera_ejecucion
e2e_fijar_ajuste Datos FechaInicio 1/3/1999
e2e_fijar_ajuste Datos FechaFinal 31/3/1999
llamadas="$(e2e_llamadas)"
antiguas="$(e2e_antiguas)"
llamada='#1999-03-30#,#23:10:40#,#00:01:02#,62,11.82,"Metropolitana"'
printf '%s\r\n' "$llamada" >"$llamadas"

e2e_arrancar
e2e_esperar 60 "aparece el aviso de periodo concluido (una ventana «Tarimetro»)" e2e_hay_ventana Tarimetro
e2e_captura aviso >/dev/null
kill -TERM "$E2E_PID"
e2e_esperar_fin 30
[ "$E2E_SALIDA" -eq 0 ] || e2e_fallar "tarimetro terminó con el código $E2E_SALIDA tras SIGTERM durante el aviso"
grep -qF "$llamada" "$llamadas" || e2e_fallar "tras SIGTERM durante el aviso la llamada ya no está en $llamadas"

e2e_arrancar
e2e_esperar 60 "el segundo arranque muestra el aviso de periodo concluido" e2e_hay_ventana Tarimetro
aviso="$(e2e_ventana Tarimetro)"
e2e_tecla "$aviso" Return
e2e_esperar 30 "el aviso se cierra con Intro" eval '! e2e_hay_ventana Tarimetro'
e2e_esperar 60 "el icono aparece en la bandeja" e2e_hay_icono

[ -f "$antiguas" ] || e2e_fallar "no se creó $antiguas"
veces="$(grep -cF "$llamada" "$antiguas" || true)"
[ "$veces" -eq 1 ] || e2e_fallar "la llamada del periodo concluido está $veces veces en $antiguas, se esperaba una"
[ "$(e2e_lineas "$antiguas")" -eq 1 ] || e2e_fallar "$antiguas tiene $(e2e_lineas "$antiguas") líneas, se esperaba una"
! grep -qF "$llamada" "$llamadas" || e2e_fallar "la llamada del periodo concluido sigue en $llamadas"
inicio="$(e2e_fecha "$(e2e_ajuste Datos FechaInicio)")" || e2e_fallar "FechaInicio «$(e2e_ajuste Datos FechaInicio)» no es una fecha"
final="$(e2e_fecha "$(e2e_ajuste Datos FechaFinal)")" || e2e_fallar "FechaFinal «$(e2e_ajuste Datos FechaFinal)» no es una fecha"
[ "$inicio" = 1999-04-01 ] || e2e_fallar "el nuevo periodo empieza el $inicio, se esperaba 1999-04-01"
[ "$final" = 1999-04-30 ] || e2e_fallar "el nuevo periodo acaba el $final, se esperaba 1999-04-30"
e2e_info "correcto"
