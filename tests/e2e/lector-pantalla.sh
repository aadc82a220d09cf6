#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a screen reader reads of Tarimetro, through AT-SPI on an accessibility bus of the
# test's own: every window (the main one, the tray menu, Opciones, Llamadas registradas and
# its charts, Cotejo con la factura, Periodo de fechas, Tarifas, Acerca de and Historial) has
# every control named
# and every figure with its caption; while a call runs the program sends the reader nothing
# second by second, and tells it the figures the call ended with.
source "$(dirname "${BASH_SOURCE[0]}")/comun.sh"
e2e_bus_privado "$@"
e2e_preparar "$@"

e2e_iniciar_accesibilidad

# revisar DESCRIPCIÓN: the windows up now, read as a reader reads them.
revisar()
{
    local salida
    if ! salida="$(lector revisar "$TITULO" 2>&1)"; then
        printf '%s\n' "$salida" >&2
        e2e_fallar "el lector de pantalla encuentra faltas en $1"
    fi
    e2e_info "$(head -n 1 <<<"$salida")"
}

# abrir BOTÓN ROL TÍTULO: presses a button through AT-SPI and waits for the window it opens.
abrir()
{
    lector pulsar "push button" "$1" || e2e_fallar "no se puede pulsar «$1» por AT-SPI"
    lector esperar "$2" "$3" || e2e_fallar "«$1» no abre «$3»"
}

# cerrar TÍTULO: Escape on the window, as a keyboard user leaves it.
cerrar()
{
    local id
    e2e_esperar 30 "la ventana «$1» está en la pantalla" e2e_hay_ventana "$1"
    id="$(e2e_ventana "$1")"
    e2e_cerrar_con_escape "$id"
}

e2e_primera_ejecucion
e2e_fijar_ajuste Opciones AlAbrir Normal
e2e_fijar_ajuste Opciones AlConectar "No Cambiar"
# A budget: during the call what is left follows the call in the period bar's tooltip,
# which a reader must not be sent every second.
e2e_fijar_ajuste Opciones Presupuesto 100000
hoy="$(date +%Y-%m-%d)"
mkdir -p "$(dirname "$(e2e_llamadas)")"
printf '#%s#,#00:05:03#,#00:05:23#,323,45.6,"Metropolitana"\r\n#%s#,#00:20:00#,#00:01:00#,60,12.3,"Metropolitana"\r\n' \
    "$hoy" "$hoy" >"$(e2e_llamadas)"

e2e_arrancar
lector esperar frame "$TITULO" || e2e_fallar "la ventana principal no llega al bus de accesibilidad"
revisar "la ventana principal"
importe="$(lector nombre label "Importe en pesetas: ")" || e2e_fallar "no se lee «Importe en pesetas: …»"
[ "$importe" = "Importe en pesetas: 0" ] || e2e_fallar "se lee «$importe» en lugar de «Importe en pesetas: 0»"
periodo="$(lector nombre "progress bar" "Progreso del periodo")" || e2e_fallar "la barra del periodo no tiene nombre"
[[ "$periodo" =~ ^Progreso\ del\ periodo:\ [0-9]+\ %,\ del\ [0-9/]+\ al\ [0-9/]+$ ]] ||
    e2e_fallar "la barra del periodo se lee «$periodo»"
e2e_info "se lee «$importe» y «$periodo»"

abrir Opciones dialog Opciones
revisar "Opciones"
cerrar Opciones
abrir Llamadas dialog "Llamadas registradas"
revisar "Llamadas registradas"
for boton in Regularidad:Regularidad "Importe por hora y día:Importe por día"; do
    lector pulsar "check box" "${boton%%:*}" || e2e_fallar "no se puede pulsar «${boton%%:*}» por AT-SPI"
    e2e_esperar 30 "se ve el gráfico «${boton#*:}»" lector resumen "${boton#*:}" >/dev/null
    revisar "Llamadas registradas, ${boton%%:*}"
    e2e_info "el gráfico «${boton#*:}» se lee «$(lector resumen "${boton#*:}")»"
done
# The bill check, from the call log (Ctrl+K and the bill's name in the file box): one call
# coincides, one differs, one is on the bill alone and a line cannot be read.
factura="$HOME/factura.csv"
dia="$(date +%d/%m/%Y)"
printf 'Fecha;Hora;Duración;Importe (ptas)\r\n%s;00:05:10;00:05:23;45,60\r\n%s;00:20:05;00:01:30;15,00\r\n%s;09:00:00;00:02:00;20,00\r\n%s;25:00:00;00:01:00;11,40\r\n' \
    "$dia" "$dia" "$dia" "$dia" >"$factura"
e2e_tecla "$(e2e_ventana "Llamadas registradas")" ctrl+k
e2e_esperar 30 "Ctrl+K pide la factura" e2e_hay_ventana "Cotejar con la factura"
dialogo="$(e2e_ventana "Cotejar con la factura")"
timeout 10 xdotool windowfocus --sync "$dialogo" 2>/dev/null || true
xdotool type --delay 20 "$factura"
xdotool key --clearmodifiers Return
lector esperar dialog "Cotejo con la factura" || e2e_fallar "la factura no abre «Cotejo con la factura»"
revisar "Cotejo con la factura"
# The totals and the filters' counts are read with their captions.
totales="$(lector contiene label "Diferencia: ")" || e2e_fallar "el cotejo no lee sus totales"
[[ "$totales" =~ ^Factura:\ [0-9.,]+\ pts.*Registro:\ [0-9.,]+\ pts.*Diferencia:\ -?[0-9.,]+\ pts ]] ||
    e2e_fallar "los totales del cotejo se leen «$totales»"
for filtro in "Coinciden (1)" "Difieren (1)" "Solo en la factura (1)" "Solo en el registro (0)"; do
    lector nombre "check box" "$filtro" >/dev/null || e2e_fallar "el cotejo no lee la casilla «$filtro»"
done
e2e_info "en el cotejo se lee «${totales//$'\n'/ | }»"
cerrar "Cotejo con la factura"
cerrar "Llamadas registradas"
abrir Periodo dialog "Periodo de fechas"
revisar "Periodo de fechas"
cerrar "Periodo de fechas"
abrir Tarifas dialog Tarifas
revisar Tarifas
cerrar Tarifas
abrir "Sobre ..." alert "Acerca de ..."
revisar "Acerca de ..."
cerrar "Acerca de ..."
principal="$(e2e_ventana "$TITULO")"
e2e_tecla "$principal" ctrl+h
lector esperar dialog Historial || e2e_fallar "Ctrl+H no abre «Historial»"
revisar Historial
cerrar Historial

icono="$(e2e_iconos | head -n 1)"
[ -n "$icono" ] || e2e_fallar "no hay icono de Tarimetro en la bandeja"
e2e_colocar_icono "$icono"
lector menu 30 >"$E2E_DIR/menu.txt" 2>&1 &
oyente=$!
e2e_esperar 30 "el lector escucha" grep -q LISTO "$E2E_DIR/menu.txt"
xdotool mousemove --window "$icono" 8 8 click 3
e2e_esperar 30 "el clic derecho en el icono abre el menú" eval '[ -n "$(e2e_ventanas)" ]'
xdotool key --clearmodifiers Down
wait "$oyente" || { cat "$E2E_DIR/menu.txt" >&2; e2e_fallar "el lector de pantalla encuentra faltas en el menú del icono"; }
e2e_info "$(grep '^elementos' "$E2E_DIR/menu.txt")"
grep -q '«Cerrar Tarimetro»' "$E2E_DIR/menu.txt" || e2e_fallar "el lector no lee «Cerrar Tarimetro» en el menú"
xdotool key --clearmodifiers Escape

# What the reader is sent: nothing while the window waits (its clock goes on), nothing second
# by second during a call, and the figures the call ended with.
lector eventos 5 >"$E2E_DIR/reposo.txt"
reposo="$(sed -n 's/^TOTAL //p' "$E2E_DIR/reposo.txt")"
lector pulsar "push button" Iniciar || e2e_fallar "no se puede pulsar «Iniciar» por AT-SPI"
sleep 1.5
lector eventos 6 >"$E2E_DIR/llamada.txt"
llamada="$(sed -n 's/^TOTAL //p' "$E2E_DIR/llamada.txt")"
e2e_info "eventos para el lector: $reposo en 5 s en reposo, $llamada en 6 s de llamada" \
    "($(awk -v n="$llamada" 'BEGIN { printf "%.2f", n / 6 }') por segundo)"
cat "$E2E_DIR/reposo.txt" "$E2E_DIR/llamada.txt" | grep '^EVENTO' || true
[ "$reposo" -eq 0 ] || e2e_fallar "en reposo el programa envía $reposo eventos al lector en 5 s"
# A change of band may fall inside the six seconds: it is told by the figures' panel.
demas="$(grep '^EVENTO' "$E2E_DIR/llamada.txt" | grep -cv '«Cifras de la llamada' || true)"
[ "$demas" -eq 0 ] || e2e_fallar "durante la llamada el programa envía $demas eventos al lector en 6 s"

lector eventos 3 >"$E2E_DIR/final.txt" &
oyente=$!
sleep 1
lector pulsar "push button" Parar || e2e_fallar "no se puede pulsar «Parar» por AT-SPI"
wait "$oyente"
grep -q '«Importe en pesetas: [0-9]' "$E2E_DIR/final.txt" || {
    cat "$E2E_DIR/final.txt" >&2
    e2e_fallar "al terminar la llamada no se dice al lector su importe"
}
e2e_info "al terminar: $(grep -o '«Importe en pesetas: [^»]*»' "$E2E_DIR/final.txt" | head -n 1)"
e2e_info "correcto"
