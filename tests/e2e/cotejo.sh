#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A bill against the log: the terminal tells what differs and ends with 3; in "Llamadas
# registradas" Ctrl+K asks for the bill and opens "Cotejo con la factura", kept as a
# screenshot. The bill is left as it was.
source "$(dirname "${BASH_SOURCE[0]}")/comun.sh"
e2e_preparar "$@"

e2e_primera_ejecucion
: >"$(e2e_llamadas)"
dia() { date -d "$1 days" +%Y-%m-%d; }
es() { date -d "$1 days" +%d/%m/%Y; }
for ((i = 0; i < 14; i++)); do
    printf '#%s#,#%02d:%02d:00#,#00:%02d:%02d#,%d,%d.%02d,"Provincial"\r\n' "$(dia $((i / 3 - 6)))" \
        "$((9 + i % 3 * 4))" "$((i * 13 % 60))" "$((2 + i * 3 % 40))" "$((i * 7 % 60))" \
        "$((120 + i * 180))" "$((20 + i * 17 % 300))" "$((i * 29 % 100))" >>"$(e2e_llamadas)"
done
factura="$HOME/factura-telefono.csv"
{
    printf 'Telefónica de España, S.A.\r\nDetalle de llamadas\r\n\r\n'
    printf 'Fecha;Hora;Número llamado;Duración;Importe (ptas)\r\n'
    i=0
    while IFS=, read -r fecha hora duracion _ importe _; do
        f="${fecha//#/}"
        h="${hora//#/}"
        d="${duracion//#/}"
        e="${importe/./,}"
        [[ "$e" == *,* ]] || e="$e,00"
        # The exchange's clock 20 s ahead; one call longer on the bill, one dearer, one left out.
        s=$((10#${h:6:2}))
        h="${h:0:6}$(printf '%02d' $(((s + 20) % 60)))"
        [ "$i" -eq 4 ] && d="${d:0:6}$(printf '%02d' $(((10#${d:6:2} + 9) % 60)))"
        [ "$i" -eq 7 ] && e="$((${e%%,*} + 12)),${e##*,}"
        if [ "$i" -ne 10 ]; then
            printf '%s;%s;9%08d;%s;%s\r\n' "$(date -d "$f" +%d/%m/%Y)" "$h" "$((i * 1234567 % 100000000))" "$d" "$e"
        fi
        i=$((i + 1))
    done <"$(e2e_llamadas)"
    printf '%s;21:30:00;900100200;00:04:10;35,20\r\n' "$(es -4)"
    printf '%s;25:10:00;912000000;00:01:00;11,40\r\n' "$(es -3)"
    printf '\r\nTotal;;;;1.234,56\r\n'
} >"$factura"
antes="$(md5sum <"$factura")"

estado=0
salida="$("${E2E_ESPANOL[@]}" "$TARIMETRO" --cotejar "$factura")" || estado=$?
e2e_info "tarimetro --cotejar:"$'\n'"$salida"
[ "$estado" -eq 3 ] || e2e_fallar "--cotejar terminó con $estado, no con 3"
grep -q '^Llamadas que difieren' <<<"$salida" || e2e_fallar "--cotejar no da las que difieren"
grep -q '^Llamadas que solo están en el registro' <<<"$salida" ||
    e2e_fallar "--cotejar no da la que falta en la factura"
grep -q 'línea .*: La hora «25:10:00» no es una hora.' <<<"$salida" ||
    e2e_fallar "--cotejar no da la línea ilegible"

e2e_arrancar
e2e_esperar 60 "el icono aparece en la bandeja" e2e_hay_icono
principal="$(e2e_mostrar_principal)"
mapfile -t columnas < <(e2e_botones_barra "$principal")
e2e_geometria "$principal"
xdotool mousemove "$((X + columnas[1]))" "$((Y + ${E2E_FILA_ICONOS:-8} + 8))" click 1
e2e_esperar 30 "el botón «Llamadas» abre «Llamadas registradas»" e2e_hay_ventana "Llamadas registradas"
llamadas="$(e2e_ventana "Llamadas registradas")"
sleep 0.5
e2e_tecla "$llamadas" ctrl+k
e2e_esperar 30 "Ctrl+K pide la factura" e2e_hay_ventana "Cotejar con la factura"
dialogo="$(e2e_ventana "Cotejar con la factura")"
sleep 0.5
timeout 10 xdotool windowfocus --sync "$dialogo" 2>/dev/null || true
xdotool type --delay 20 "$factura"
xdotool key --clearmodifiers Return
e2e_esperar 30 "se abre «Cotejo con la factura»" e2e_hay_ventana "Cotejo con la factura"
cotejo="$(e2e_ventana "Cotejo con la factura")"
xdotool windowsize "$cotejo" 960 560 2>/dev/null || true
sleep 1
e2e_captura cotejo "$cotejo" >/dev/null
e2e_cerrar_con_escape "$cotejo"
[ "$(md5sum <"$factura")" = "$antes" ] || e2e_fallar "la factura ha cambiado"
e2e_info "correcto"
