#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two ended periods in "historial": Ctrl+H on the main window opens "Historial" with both,
# and the terminal lists them too. In "Llamadas registradas" the pointer resting on a bar
# of "Importe por hora y día" shows its values in a tooltip. Both are kept as screenshots.
source "$(dirname "${BASH_SOURCE[0]}")/comun.sh"
e2e_preparar "$@"
e2e_requerir convert

e2e_primera_ejecucion
e2e_fijar_ajuste Opciones Presupuesto 3000
carpeta="$XDG_DATA_HOME/Tarimetro/historial"
[ -d "$carpeta" ] || e2e_fallar "el primer arranque no creó $carpeta"

# periodo DESDE HASTA LLAMADAS: a log of that many calls, one a day from DESDE, of the
# period's days, named as the rollover names it (the dates as offsets from today).
periodo()
{
    local desde=$1 hasta=$2 llamadas=$3 nombre archivo i
    nombre="$(date -d "$desde days" +%Y-%m-%d)_$(date -d "$hasta days" +%Y-%m-%d).rdl"
    archivo="$carpeta/$nombre"
    : >"$archivo"
    for ((i = 0; i < llamadas; i++)); do
        printf '#%s#,#%02d:%02d:00#,#00:%02d:10#,%d,%d.%02d,"Metropolitana"\r\n' \
            "$(date -d "$((desde + i)) days" +%Y-%m-%d)" "$((19 + i % 5))" "$((i * 7 % 60))" \
            "$((5 + i % 40))" "$((310 + i % 40 * 60))" "$((20 + i * 13 % 90))" "$((i * 37 % 100))" \
            >>"$archivo"
    done
    echo "$nombre"
}
primero="$(periodo -122 -62 40)"
segundo="$(periodo -61 -1 55)"
: >"$(e2e_llamadas)"
for ((i = 0; i < 12; i++)); do
    printf '#%s#,#%02d:15:00#,#00:%02d:00#,%d,%d.50,"Metropolitana"\r\n' "$(date +%Y-%m-%d)" \
        "$((8 + i * 7 % 15))" "$((3 + i * 4))" "$((180 + i * 240))" "$((15 + i * 9 % 60))" \
        >>"$(e2e_llamadas)"
done

# The terminal answers with both periods, in order.
salida="$("${E2E_ESPANOL[@]}" "$TARIMETRO" --historial)" || e2e_fallar "tarimetro --historial terminó con error"
e2e_info "tarimetro --historial:"$'\n'"$salida"
for p in "$primero" "$segundo"; do
    inicio="$(date -d "${p:0:10}" +%d/%m/%Y)"
    grep -q "^  $inicio al " <<<"$salida" || e2e_fallar "--historial no muestra el periodo $p"
done
[ "$(grep -c ' al ' <<<"$salida")" -eq 2 ] || e2e_fallar "--historial no muestra dos periodos"
grep -q '^  [0-9]\{4\} \+95 ' <<<"$salida" ||
    grep -q '^Totales por año' <<<"$salida" || e2e_fallar "--historial no da los totales por año"

e2e_arrancar
e2e_esperar 60 "el icono aparece en la bandeja" e2e_hay_icono
principal="$(e2e_mostrar_principal)"
e2e_tecla "$principal" ctrl+h
e2e_esperar 30 "Ctrl+H abre «Historial»" e2e_hay_ventana "Historial"
historial="$(e2e_ventana "Historial")"
sleep 0.5
e2e_captura historial "$historial" >/dev/null
e2e_cerrar_con_escape "$historial"

# "Llamadas registradas" from the toolbar, then its amount charts.
mapfile -t columnas < <(e2e_botones_barra "$principal")
e2e_geometria "$principal"
xdotool mousemove "$((X + columnas[1]))" "$((Y + ${E2E_FILA_ICONOS:-8} + 8))" click 1
e2e_esperar 30 "el botón «Llamadas» abre «Llamadas registradas»" e2e_hay_ventana "Llamadas registradas"
llamadas="$(e2e_ventana "Llamadas registradas")"
mapfile -t botones < <(e2e_botones_barra "$llamadas")
e2e_geometria "$llamadas"
xdotool mousemove "$((X + botones[8]))" "$((Y + ${E2E_FILA_ICONOS:-8} + 8))" click 1
sleep 1
# The bar of 22 h of the chart by hour (the left half), near its foot; then rest there.
x=$((X + (2 * 22 + 1) * WIDTH / 2 / 49 + WIDTH / 2 / 49 / 2))
y=$((Y + HEIGHT - 40))
xdotool mousemove "$((x - 3))" "$y"
sleep 0.2
xdotool mousemove "$x" "$y"
e2e_esperar 30 "el consejo de la barra aparece" e2e_hay_aviso
sleep 0.5
pantalla="$(e2e_captura llamadas-consejo-pantalla)"
# (e2e_avisos ends with the status of its last window, a tooltip or not.)
consejo="$(e2e_avisos || true)"
consejo="${consejo%%$'\n'*}"
[ -n "$consejo" ] || e2e_fallar "el consejo de la barra se ha ido antes de la captura"
eval "$(xdotool getwindowgeometry --shell "$consejo" | sed 's/^/C_/')"
# The window and its tooltip, in one picture.
izquierda=$((X < C_X ? X : C_X))
arriba=$((Y < C_Y ? Y : C_Y))
derecha=$((X + WIDTH > C_X + C_WIDTH ? X + WIDTH : C_X + C_WIDTH))
abajo=$((Y + HEIGHT > C_Y + C_HEIGHT ? Y + HEIGHT : C_Y + C_HEIGHT))
convert "$pantalla" -crop "$((derecha - izquierda))x$((abajo - arriba))+$izquierda+$arriba" +repage \
    "$CAPTURAS/$E2E_NOMBRE-llamadas-consejo.png"
e2e_info "consejo en ($x, $y): ventana $consejo de ${C_WIDTH}x${C_HEIGHT}"
e2e_info "correcto"
