#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SIGTERM while a modal box ("Acerca de ...") is open during a call: the call is stored, the
# box goes and the program ends with 0.
source "$(dirname "${BASH_SOURCE[0]}")/comun.sh"
e2e_preparar "$@"
e2e_requerir convert

e2e_primera_ejecucion
e2e_fijar_ajuste Opciones NoAceptar 0
negociacion="$(e2e_ajuste Opciones Negociacion)"
llamadas="$(e2e_llamadas)"
respaldo="$(dirname "$llamadas")/llamada-en-curso"

# A second start asks the running meter to show its window: unlike a double click on the
# tray icon, it cannot be missed on a loaded machine.
mostrar()
{
    "${E2E_ESPANOL[@]}" "$TARIMETRO" >>"$E2E_DIR/segundo.out" 2>&1 || e2e_fallar "el segundo arranque terminó con $?"
    e2e_esperar 30 "la ventana «$TITULO» aparece al arrancar otra vez" e2e_hay_ventana "$TITULO"
}

e2e_arrancar
e2e_esperar 60 "el icono aparece en la bandeja" e2e_hay_icono
mostrar
principal="$(e2e_ventana "$TITULO")"
e2e_geometria "$principal"
mapfile -t columnas < <(e2e_botones_barra "$principal")
[ "${#columnas[@]}" -ge 5 ] || e2e_fallar "la barra muestra ${#columnas[@]} botones con imagen, se esperaban 5"
t0="$(e2e_ahora)"
e2e_pulsar_command1 "$principal"
e2e_esperar 30 "la llamada empieza: la ventana minimizada muestra las cifras en su título" \
    e2e_hay_ventana_patron "$E2E_TITULO_LLAMADA"
[ -f "$respaldo" ] || e2e_fallar "la llamada en curso no tiene su respaldo $respaldo"

# Back during the call, and "Acerca de ..." opened from the toolbar.
mostrar
[ "$(e2e_ventana "$TITULO")" = "$principal" ] || e2e_fallar "la ventana que vuelve no es la principal"
e2e_geometria "$principal"
xdotool mousemove "$((X + columnas[4]))" "$((Y + ${E2E_FILA_ICONOS:-8} + 8))" click 1
e2e_esperar 30 "el último botón de la barra abre «Acerca de ...»" e2e_hay_ventana "Acerca de ..."
sleep 2

kill -TERM "$E2E_PID"
t1="$(e2e_ahora)"
e2e_esperar_fin 30
[ "$E2E_SALIDA" -eq 0 ] || e2e_fallar "tarimetro terminó con el código $E2E_SALIDA tras SIGTERM"
[ "$(e2e_lineas "$llamadas")" -eq 1 ] || e2e_fallar "$llamadas tiene $(e2e_lineas "$llamadas") líneas tras SIGTERM, se esperaba una"
[ ! -e "$respaldo" ] || e2e_fallar "el respaldo $respaldo sigue ahí con la llamada ya guardada"
transcurrido="$(e2e_restar "$t1" "$t0")"
minima="$(awk -v t="$transcurrido" -v n="$negociacion" 'BEGIN { printf "%d\n", int(t) + n - 2 }')"
maxima="$(awk -v t="$transcurrido" -v n="$negociacion" 'BEGIN { printf "%d\n", int(t) + n + 2 }')"
e2e_comprobar_llamada "$(head -n 1 "$llamadas")" "$minima" "$maxima"
e2e_info "correcto"
