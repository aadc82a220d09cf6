#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Each image button of the main window's toolbar opens its window, in the order
# "Opciones", "Llamadas", "Periodo", "Tarifas", "Sobre ..."; each is shown, kept
# as a screenshot and closed with Escape.
source "$(dirname "${BASH_SOURCE[0]}")/comun.sh"
e2e_preparar "$@"
e2e_requerir convert

e2e_primera_ejecucion
printf '#%s#,#09:12:30#,#00:04:10#,250,28.34,"Metropolitana"\r\n#%s#,#19:40:05#,#00:21:45#,1305,96.5,"Metropolitana"\r\n#%s#,#22:03:00#,#00:55:20#,3320,131.12,"Metropolitana"\r\n' \
    "$(date -d '-2 days' +%Y-%m-%d)" "$(date -d '-1 days' +%Y-%m-%d)" "$(date +%Y-%m-%d)" >"$(e2e_llamadas)"

e2e_arrancar
e2e_esperar 60 "el icono aparece en la bandeja" e2e_hay_icono
principal="$(e2e_mostrar_principal)"
e2e_geometria "$principal"
x0=$X y0=$Y
mapfile -t columnas < <(e2e_botones_barra "$principal")
e2e_info "botones de la barra en x = ${columnas[*]}"

esperados=("Opciones" "Llamadas registradas" "Periodo de fechas" "Tarifas" "Acerca de ...")
nombres=(opciones llamadas periodo tarifas acerca)
[ "${#columnas[@]}" -eq "${#esperados[@]}" ] ||
    e2e_fallar "la barra muestra ${#columnas[@]} botones con imagen, se esperaban ${#esperados[@]}"

nueva_ventana() { e2e_ventanas | awk -F '\t' -v p="$principal" '$1 != p { print; exit }'; }
hay_nueva_ventana() { [ -n "$(nueva_ventana)" ]; }

# The call log window: its image buttons 8 ("Regularidad") and 9 ("Importe por
# hora y día") show the charts under the grid; each click changes the window.
graficos_de_llamadas()
{
    local ventana=$1 boton antes="$E2E_DIR/antes.png" ahora="$E2E_DIR/ahora.png"
    local -a botones
    mapfile -t botones < <(e2e_botones_barra "$ventana")
    [ "${#botones[@]}" -ge 9 ] || e2e_fallar "la ventana de llamadas muestra ${#botones[@]} botones con imagen, se esperaban al menos 9"
    e2e_geometria "$ventana"
    for boton in 8:regularidad 9:importes; do
        import -silent -window "$ventana" "$antes"
        xdotool mousemove "$((X + botones[${boton%%:*} - 1]))" "$((Y + ${E2E_FILA_ICONOS:-8} + 8))" click 1
        cambiada() { import -silent -window "$ventana" "$ahora" && ! cmp -s <(convert "$antes" rgb:-) <(convert "$ahora" rgb:-); }
        e2e_esperar 30 "el botón ${boton%%:*} de «Llamadas registradas» muestra un gráfico (${boton#*:})" cambiada
        e2e_captura "llamadas-${boton#*:}" "$ventana" >/dev/null
    done
}

for i in "${!columnas[@]}"; do
    xdotool mousemove "$((x0 + columnas[i]))" "$((y0 + ${E2E_FILA_ICONOS:-8} + 8))" click 1
    e2e_esperar 30 "el botón $((i + 1)) de la barra abre «${esperados[i]}»" hay_nueva_ventana
    IFS=$'\t' read -r id titulo <<<"$(nueva_ventana)"
    [ "$titulo" = "${esperados[i]}" ] ||
        e2e_fallar "el botón $((i + 1)) de la barra abre «$titulo», se esperaba «${esperados[i]}»"
    e2e_info "botón $((i + 1)): «$titulo»"
    e2e_captura "${nombres[i]}" "$id" >/dev/null
    e2e_captura "${nombres[i]}-pantalla" >/dev/null
    [ "${nombres[i]}" = llamadas ] && graficos_de_llamadas "$id"
    e2e_cerrar_con_escape "$id"
done
e2e_info "correcto"
