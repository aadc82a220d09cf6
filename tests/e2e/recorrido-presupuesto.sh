#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A user with a budget through a few periods, the notices on a real notification server
# (dunst) read off the test's own bus: each 50 %, 80 % and 100 % notice of a period is told
# once, whether it is passed during a call (it says so), at a start, or before the period's
# dates are changed in "Periodo", and the next period tells its own again, also after a
# call that passed a mark was killed and stored at the next start. Then "Historial"
# on a history of old periods without summaries: one of them opened while the rows are
# still summarised opens read-only and keeps its bytes; once the summaries are in, the
# history's figures are those of its logs, and no log has changed. After every step every
# stored call is still there, once and byte for byte.
source "$(dirname "${BASH_SOURCE[0]}")/comun.sh"
e2e_requerir dunst dbus-monitor dbus-send md5sum
e2e_bus_privado "$@"
e2e_preparar "$@"
e2e_red_ppp0

readonly SERVICIO=org.freedesktop.Notifications
bus="$E2E_DIR/bus.log"
dbus-monitor --session "type='method_call',interface='$SERVICIO',member='Notify'" >"$bus" \
    2>"$E2E_DIR/dbus-monitor.err" &
E2E_OTROS+=("$!")
e2e_esperar 30 "dbus-monitor escucha el bus" grep -q '^signal.*member=NameAcquired' "$bus"
: >"$E2E_DIR/dunstrc"
dunst -conf "$E2E_DIR/dunstrc" >"$E2E_DIR/dunst.log" 2>&1 &
E2E_OTROS+=("$!")
e2e_esperar 30 "dunst atiende $SERVICIO en el bus" eval \
    "dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:$SERVICIO 2>/dev/null | grep -q 'boolean true'"

e2e_primera_ejecucion
e2e_fijar_ajuste Opciones AutoSINO 1
e2e_fijar_ajuste Opciones NoAceptar 0
e2e_fijar_ajuste Opciones AlAbrir "Mini Icono"
e2e_fijar_ajuste Opciones AlConectar "No Cambiar"
e2e_fijar_ajuste Opciones Presupuesto 1000
e2e_fijar_ajuste Opciones AvisosPresupuestoSINO 1
# A period that ended ten days ago: the first start rolls it over.
e2e_fijar_ajuste Datos FechaInicio "$(date -d '-40 days' +%-d/%-m/%Y)"
e2e_fijar_ajuste Datos FechaFinal "$(date -d '-10 days' +%-d/%-m/%Y)"
datos="$XDG_DATA_HOME/Tarimetro"
llamadas="$(e2e_llamadas)"
historial="$datos/historial"
en_curso="$datos/llamada-en-curso"
esperadas="$E2E_DIR/esperadas.txt"
: >"$esperadas"
red ip link set enlace0 up

# The budget notices that reached the server: "50", "80" or "100", one a line, with " en
# curso" after those told of the running call.
avisos_presupuesto()
{
    sed -n -e 's/^   string "Se ha llegado al \(50\|80\) % del presupuesto del periodo: .*pts\( con la llamada en curso\)\?\.".*/\1\2/p' \
        -e 's/^   string "Se ha superado el presupuesto del periodo: .*pts\( con la llamada en curso\)\?\.".*/100\1/p' \
        "$bus" | sed 's/ con la llamada en curso/ en curso/'
}
# contados N50 N80 N100: how many of each have come, in all.
contados() { [ "$(avisos_presupuesto | paste -sd ' ')" = "$*" ]; }

# comprobar PASO [AVISOS…]: the stored calls are exactly those metered, and the budget
# notices told so far are AVISOS, in order ("50 en curso", "80", …), each once.
comprobar()
{
    local paso=$1
    shift
    if ! diff <(LC_ALL=C sort "$esperadas") <(e2e_guardadas "$llamadas" "$historial") >"$E2E_DIR/diferencia.txt"; then
        head -n 20 "$E2E_DIR/diferencia.txt" >&2
        e2e_fallar "$paso: las llamadas guardadas no son las medidas (< medidas, > guardadas)"
    fi
    local esperados dados fin
    esperados="$(printf '%s\n' "$@" | grep . | paste -sd ',')" || true
    # A notice of a check just made may still be on its way: it is waited for, and the
    # notices are read again a moment later so that one told twice shows.
    fin=$((SECONDS + 20))
    while dados="$(avisos_presupuesto | paste -sd ',')"; [ "$dados" != "$esperados" ] && [ "$SECONDS" -lt "$fin" ]; do
        sleep 0.2
    done
    sleep 1
    dados="$(avisos_presupuesto | paste -sd ',')"
    [ "$dados" = "$esperados" ] ||
        e2e_fallar "$paso: avisos del presupuesto «$dados», se esperaban «$esperados»"
    e2e_info "$paso: $(wc -l <"$esperadas") llamadas guardadas una vez; avisos «$dados»"
}

# The spend of the current log in pesetas, to the céntimo.
gastado() { awk -F, '{ s += $5 } END { printf "%.2f\n", s }' "$llamadas"; }

# anotar PESETAS: a call of today of that amount, written into the log while the program is
# off, as one stored earlier would be.
anotar()
{
    local linea
    linea="$(printf '#%s#,#00:%02d:00#,#00:05:00#,300,%s,"Metropolitana"\r' "$(date +%Y-%m-%d)" \
        "$(wc -l <"$esperadas" | awk '{ print $1 % 60 }')" "$1")"
    printf '%s\n' "$linea" >>"$llamadas"
    printf '%s\n' "$linea" >>"$esperadas"
}

# The first start rolls the ended period over; the new one starts with nothing spent.
e2e_arrancar_en_red
comprobar "el primer periodo, al arrancar"
e2e_terminar
inicio1="$(e2e_ajuste Datos FechaInicio)"
final1="$(e2e_ajuste Datos FechaFinal)"
e2e_info "periodo en curso: $inicio1 a $final1"

# Just under half the budget spent: the call passes 50 % while it runs, and says so.
anotar 499.00
e2e_arrancar_en_red
comprobar "499 pts gastadas"
e2e_llamada_en_red "$llamadas" "$esperadas" 2
comprobar "la llamada pasa del 50 %" "50 en curso"
e2e_llamada_en_red "$llamadas" "$esperadas" 2
comprobar "otra llamada, aún por debajo del 80 %" "50 en curso"
e2e_terminar
e2e_arrancar_en_red
comprobar "arrancado de nuevo" "50 en curso"
e2e_terminar

# 80 % passed by a call stored while the program was off: told at the start, once.
anotar 300.00
e2e_arrancar_en_red
comprobar "800 pts gastadas" "50 en curso" 80
# "Periodo de fechas": the day picked (today, where the calendar opens) put as the period's
# end with a click on "Fecha Final", accepted. The same period, its notices told already.
principal="$(e2e_mostrar_principal)"
e2e_tecla "$principal" alt+p
e2e_esperar 30 "alt+p abre «Periodo de fechas»" e2e_hay_ventana "Periodo de fechas"
periodo="$(e2e_ventana "Periodo de fechas")"
sleep 0.5
e2e_geometria "$periodo"
# The fields and the button stand at the right, one under another.
xdotool mousemove "$((X + WIDTH - 56))" "$((Y + HEIGHT - 56))" click 1
sleep 0.5
e2e_captura periodo-cambiado "$periodo" >/dev/null
xdotool mousemove "$((X + WIDTH - 56))" "$((Y + HEIGHT - 22))" click 1
e2e_esperar 30 "«Periodo de fechas» se cierra al aceptar" eval '! e2e_hay_ventana "Periodo de fechas"'
e2e_esperar 30 "el periodo acaba hoy" eval \
    '[ "$(e2e_fecha "$(e2e_ajuste Datos FechaFinal)")" = "$(date +%Y-%m-%d)" ]'
[ "$(e2e_ajuste Datos FechaInicio)" = "$inicio1" ] || e2e_fallar "el inicio del periodo ha cambiado"
comprobar "el final del periodo, cambiado en «Periodo de fechas»" "50 en curso" 80
e2e_terminar

# Just under the budget: the call passes it while it runs; a start tells nothing again.
anotar "$(awk -v g="$(gastado)" 'BEGIN { printf "%.2f\n", 999.5 - g }')"
e2e_arrancar_en_red
comprobar "999,50 pts gastadas" "50 en curso" 80
e2e_llamada_en_red "$llamadas" "$esperadas" 2
comprobar "la llamada pasa del presupuesto" "50 en curso" 80 "100 en curso"
e2e_terminar
e2e_arrancar_en_red
comprobar "arrancado tras pasar el presupuesto" "50 en curso" 80 "100 en curso"
e2e_terminar

# The period ended yesterday: the next start rolls it over, and the new period tells its own.
e2e_fijar_ajuste Datos FechaFinal "$(date -d yesterday +%-d/%-m/%Y)"
e2e_arrancar_en_red
comprobar "el periodo siguiente, al arrancar" "50 en curso" 80 "100 en curso"
e2e_terminar
[ "$(e2e_ajuste Datos FechaInicio)" != "$inicio1" ] || e2e_fallar "el periodo no se ha renovado"
anotar 600.00
e2e_arrancar_en_red
comprobar "600 pts del periodo siguiente" "50 en curso" 80 "100 en curso" 50
e2e_terminar

# A call that passes 80 %, killed while it runs: the next start stores it from its backup,
# and the mark it passed stays told.
anotar "$(awk -v g="$(gastado)" 'BEGIN { printf "%.2f\n", 799.5 - g }')"
e2e_arrancar_en_red
antes="$(e2e_lineas "$llamadas")"
red ip link set ppp0 up
e2e_esperar 30 "la llamada empieza sola al subir ppp0" test -e "$en_curso"
comprobar "la llamada pasa del 80 % del periodo siguiente" "50 en curso" 80 "100 en curso" 50 "80 en curso"
kill -KILL "$E2E_PID"
wait "$E2E_PID" 2>/dev/null || true
E2E_PID=""
red ip link set ppp0 down
e2e_arrancar_en_red
e2e_esperar 30 "la llamada cortada queda en el registro" e2e_hay_lineas "$llamadas" "$((antes + 1))"
tail -n 1 "$llamadas" >>"$esperadas"
comprobar "la llamada cortada, recuperada" "50 en curso" 80 "100 en curso" 50 "80 en curso"
e2e_terminar

# An old history: big logs of periods before these, and no summary for any period.
viejo()
{
    local desde=$1 hasta=$2 lineas=$3 nombre
    nombre="$(date -d "$desde days" +%Y-%m-%d)_$(date -d "$hasta days" +%Y-%m-%d).rdl"
    awk -v n="$lineas" -v desde="$desde" -v d="$(date -d "$desde days" +%s)" 'BEGIN {
        for (i = 0; i < n; i++) {
            t = d + int(i * 29 * 86400 / n)
            printf "#%s#,#%02d:%02d:%02d#,#00:%02d:%02d#,%d,%d.%02d,\"Metropolitana\"\r\n",
                strftime("%Y-%m-%d", t), i % 24, i % 60, i % 59, i % 30, i % 60,
                60 + i % 1800, 10 + i % 300, i % 100
        }
    }' >"$historial/$nombre"
    cat "$historial/$nombre" >>"$esperadas"
}
for k in $(seq 6); do viejo "$((-60 - 30 * k))" "$((-31 - 30 * k))" 3000; done
find "$historial" -maxdepth 1 -name '*.resumen' -delete
comprobar "un historial sin resúmenes" "50 en curso" 80 "100 en curso" 50 "80 en curso"
periodos="$(find "$historial" -maxdepth 1 -name '*.rdl' | wc -l)"
huellas="$E2E_DIR/huellas.txt"
(cd "$historial" && md5sum -- *.rdl) >"$huellas"
intactas()
{
    (cd "$historial" && md5sum --quiet -c "$huellas" >"$E2E_DIR/huellas-cambiadas.txt" 2>&1) ||
        { cat "$E2E_DIR/huellas-cambiadas.txt" >&2; e2e_fallar "$1: un archivo del historial ha cambiado"; }
}
resumidos() { find "$historial" -maxdepth 1 -name '*.resumen' | wc -l; }

# The summaries are held back while this file exists, so that the rows are still being
# summarised whatever the machine's speed.
retener="$E2E_DIR/retener-resumenes"
: >"$retener"
e2e_arrancar_en_red TARIMETRO_RETENER_RESUMENES="$retener"
grep -q '^retencion-resumenes activa$' "$E2E_DIR/tarimetro.err" ||
    e2e_fallar "el programa no retiene los resúmenes (TARIMETRO_RETENER_RESUMENES)"
principal="$(e2e_mostrar_principal)"
e2e_tecla "$principal" ctrl+h
e2e_esperar 30 "Ctrl+H abre «Historial»" e2e_hay_ventana "Historial"
ventana_historial="$(e2e_ventana "Historial")"
# The oldest period, the first row, opened with "Abrir" while the rows are summarised.
e2e_tecla "$ventana_historial" ctrl+Home alt+a
e2e_esperar 30 "el periodo se abre en otra ventana" eval \
    '[ "$(e2e_ventanas | grep -v -F -x -e "$principal	$TITULO" -e "$ventana_historial	Historial" | wc -l)" -ge 1 ]'
t_abierto=$SECONDS
hechos="$(resumidos)"
periodo="$(e2e_ventana_patron '^Llamadas registradas - Periodo del .*\(concluido, no se puede modificar\)$')" ||
    e2e_fallar "no se abrió la ventana del periodo, de solo lectura: $(e2e_ventanas | cut -f2 | paste -sd '|')"
e2e_info "periodo abierto: «$(xdotool getwindowname "$periodo")» con $hechos de $periodos periodos resumidos"
[ "$hechos" -eq 0 ] || e2e_fallar "$hechos periodos resumidos con los resúmenes retenidos"
e2e_captura historial-resumiendo "$ventana_historial" >/dev/null
# Read-only: "Eliminar" answered yes leaves its file as it was.
e2e_tecla "$periodo" Delete
sleep 1
for _ in 1 2; do
    caja="$(e2e_ventanas | cut -f1 | grep -v -x -e "$principal" -e "$ventana_historial" -e "$periodo" | head -n 1)" || true
    [ -n "$caja" ] || break
    e2e_info "Eliminar: responde «$(xdotool getwindowname "$caja")»"
    e2e_tecla "$caja" alt+s
    sleep 0.5
    if e2e_ventanas | cut -f1 | grep -q -x "$caja"; then e2e_tecla "$caja" Return; fi
    sleep 0.5
done
intactas "el periodo abierto mientras se resume"
[ "$(resumidos)" -eq 0 ] || e2e_fallar "los resúmenes se han escrito retenidos"
rm -f "$retener"
e2e_esperar 60 "todos los periodos quedan resumidos" eval '[ "$(resumidos)" -eq "$periodos" ]'
e2e_info "resumidos en $((SECONDS - t_abierto)) s más"
intactas "los resúmenes escritos"
e2e_cerrar_con_escape "$periodo"
e2e_cerrar_con_escape "$ventana_historial"
comprobar "el historial resumido" "50 en curso" 80 "100 en curso" 50 "80 en curso"
e2e_terminar
intactas "al terminar"

# The history's figures, as the terminal gives them from the summaries, are those of the logs.
salida="$("${E2E_ESPANOL[@]}" "$TARIMETRO" --historial)" || e2e_fallar "tarimetro --historial terminó con error"
e2e_info "tarimetro --historial:"$'\n'"$salida"
# figuras ARCHIVO…: the calls, connection time and pesetas of those logs, added up here,
# as the terminal writes them (pesetas with no trailing zeros).
figuras()
{
    cat "$@" | awk -F, '
        {
            n++
            split(substr($3, 2, 8), t, ":"); s += t[1] * 3600 + t[2] * 60 + t[3]
            c += int($5 * 100 + 0.5)
        }
        END {
            p = sprintf("%d,%02d", int(c / 100), c % 100)
            sub(/,?0+$/, "", p); if (p == "") p = "0"
            printf "%d %02d:%02d:%02d %s\n", n, int(s / 3600), int(s % 3600 / 60), s % 60, p
        }'
}
comparados=0
while IFS= read -r archivo; do
    nombre="$(basename "$archivo" .rdl)"
    desde="$(date -d "${nombre:0:10}" +%d/%m/%Y)"
    hasta="$(date -d "${nombre:11:10}" +%d/%m/%Y)"
    fila="$(grep -F "  $desde al $hasta " <<<"$salida" | head -n 1)" ||
        e2e_fallar "--historial no muestra el periodo $nombre"
    dadas="$(awk '{ printf "%d %s %s\n", $4, $5, $6 }' <<<"$fila")"
    contadas="$(figuras "$archivo")"
    [ "$dadas" = "$contadas" ] ||
        e2e_fallar "el periodo $nombre: el historial da «$dadas», su registro suma «$contadas»"
    comparados=$((comparados + 1))
done < <(find "$historial" -maxdepth 1 -name '*.rdl' | LC_ALL=C sort)
[ "$comparados" -eq "$periodos" ] || e2e_fallar "comparados $comparados periodos de $periodos"
# And the totals of each year, by the date of each call.
for anio in $(cat "$historial"/*.rdl | cut -c2-5 | sort -u); do
    dadas="$(grep -E "^  $anio  " <<<"$salida" | awk '{ printf "%d %s %s\n", $2, $3, $4 }')"
    contadas="$(figuras <(cat "$historial"/*.rdl | grep "^#$anio-"))"
    [ "$dadas" = "$contadas" ] ||
        e2e_fallar "el año $anio: el historial da «$dadas», sus llamadas suman «$contadas»"
done
e2e_info "las cifras del historial son las de sus registros"
e2e_info "correcto"
