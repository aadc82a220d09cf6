#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A year of a user's: twelve starts, each after the end of a month's billing period, with a
# call detected on ppp0 in each; then "Historial" (Ctrl+H), an ended period opened in
# "Llamadas registradas" and every command that would change a log pressed on it; then the
# options and the period changed. After every step each stored call is still there, once
# and byte for byte: the current log and the history together hold exactly the calls
# metered, "antiguas.rdl" is the period that ended last, and the files of the history keep
# their bytes whatever the log window was asked to do with them.
source "$(dirname "${BASH_SOURCE[0]}")/comun.sh"
e2e_preparar "$@"
e2e_requerir md5sum
e2e_red_ppp0

e2e_primera_ejecucion
e2e_fijar_ajuste Opciones AutoSINO 1
e2e_fijar_ajuste Opciones NoAceptar 0
e2e_fijar_ajuste Opciones AlAbrir "Mini Icono"
e2e_fijar_ajuste Opciones AlConectar "No Cambiar"
# The first month of the year, a year ago: every start rolls one month over.
e2e_fijar_ajuste Datos FechaInicio "$(date -d "$(date +%Y-%m-01) -12 months" +%-d/%-m/%Y)"
e2e_fijar_ajuste Datos FechaFinal "$(date -d "$(date +%Y-%m-01) -11 months -1 day" +%-d/%-m/%Y)"
datos="$XDG_DATA_HOME/Tarimetro"
llamadas="$(e2e_llamadas)"
antiguas="$(e2e_antiguas)"
historial="$datos/historial"
esperadas="$E2E_DIR/esperadas.txt"
: >"$esperadas"
red ip link set enlace0 up

# comprobar PASO: the stored calls are exactly those metered; "antiguas.rdl" is the newest
# ended period of the history.
comprobar()
{
    local paso=$1
    if ! diff <(LC_ALL=C sort "$esperadas") <(e2e_guardadas "$llamadas" "$historial") >"$E2E_DIR/diferencia.txt"; then
        cat "$E2E_DIR/diferencia.txt" >&2
        e2e_fallar "$paso: las llamadas guardadas no son las medidas (< medidas, > guardadas)"
    fi
    local ultimo
    ultimo="$(find "$historial" -maxdepth 1 -name '*.rdl' 2>/dev/null | LC_ALL=C sort | tail -n 1)"
    if [ -n "$ultimo" ]; then
        cmp -s "$ultimo" "$antiguas" || e2e_fallar "$paso: antiguas.rdl no es $(basename "$ultimo")"
    fi
    e2e_info "$paso: $(wc -l <"$esperadas") llamadas, todas guardadas una vez"
}

for mes in $(seq 12); do
    e2e_arrancar_en_red
    comprobar "mes $mes, al arrancar"
    e2e_llamada_en_red "$llamadas" "$esperadas" 1.5
    comprobar "mes $mes, tras la llamada"
    e2e_terminar
done
periodos="$(find "$historial" -maxdepth 1 -name '*.rdl' | wc -l)"
[ "$periodos" -eq 12 ] || e2e_fallar "el historial guarda $periodos periodos, se esperaban 12"

# The history's files as they are: nothing the user does below may change them.
huellas="$E2E_DIR/huellas.txt"
(cd "$historial" && md5sum -- *.rdl) >"$huellas"
intactas()
{
    (cd "$historial" && md5sum --quiet -c "$huellas" >"$E2E_DIR/huellas-cambiadas.txt" 2>&1) ||
        { cat "$E2E_DIR/huellas-cambiadas.txt" >&2; e2e_fallar "$1: un archivo del historial ha cambiado"; }
    comprobar "$1"
}

e2e_arrancar_en_red
e2e_llamada_en_red "$llamadas" "$esperadas" 1.5
principal="$(e2e_mostrar_principal)"
e2e_tecla "$principal" ctrl+h
e2e_esperar 30 "Ctrl+H abre «Historial»" e2e_hay_ventana "Historial"
ventana_historial="$(e2e_ventana "Historial")"
# The second row is the oldest period with a call (the first ended before any), opened
# with "Abrir".
e2e_tecla "$ventana_historial" ctrl+Home Down alt+a
e2e_esperar 30 "el periodo se abre en otra ventana" eval \
    '[ "$(e2e_ventanas | grep -v -F -x -e "$principal	$TITULO" -e "$ventana_historial	Historial" | wc -l)" -ge 1 ]'
periodo="$(e2e_ventanas | grep -v -F -x -e "$principal	$TITULO" -e "$ventana_historial	Historial" | head -n 1 | cut -f1)"
archivo_periodo="$(find "$historial" -maxdepth 1 -name '*.rdl' | LC_ALL=C sort | sed -n 2p)"
inicio_periodo="$(basename "$archivo_periodo")"
titulo_periodo="$(xdotool getwindowname "$periodo")"
grep -q -F "$(date -d "${inicio_periodo:0:10}" +%d/%m/%Y)" <<<"$titulo_periodo" ||
    e2e_fallar "el título «$titulo_periodo» no dice qué periodo se ha abierto"
e2e_info "periodo abierto: «$titulo_periodo»"
e2e_captura periodo-concluido "$periodo" >/dev/null

# pulsar DESCRIPCIÓN TECLA…: the keys on the period's window; any question or box that
# comes is answered yes (or accepted), and the window is back in front before the next.
pulsar()
{
    local descripcion=$1 caja
    shift
    e2e_tecla "$(e2e_ventanas | cut -f1 | grep -v -x -e "$principal" -e "$ventana_historial" | tail -n 1)" "$@"
    sleep 1
    for _ in 1 2 3; do
        caja="$(e2e_ventanas | cut -f1 | grep -v -x -e "$principal" -e "$ventana_historial" -e "$periodo" | head -n 1)" || true
        [ -n "$caja" ] || break
        e2e_info "$descripcion: responde «$(xdotool getwindowname "$caja")»"
        # A question is answered yes; a box with OK alone is accepted.
        e2e_tecla "$caja" alt+s
        sleep 0.5
        if e2e_ventanas | cut -f1 | grep -q -x "$caja"; then e2e_tecla "$caja" Return; fi
        sleep 0.5
    done
    caja="$(e2e_ventanas | cut -f1 | grep -v -x -e "$principal" -e "$ventana_historial" -e "$periodo" | head -n 1)" || true
    [ -z "$caja" ] || e2e_tecla "$caja" Escape
    intactas "$descripcion"
}
pulsar "Nuevo" ctrl+n
pulsar "Eliminar" Delete
# "Guardar" over the period's own file: its name typed into the dialog, the replacement
# confirmed.
e2e_tecla "$periodo" ctrl+s
e2e_esperar 30 "Guardar abre su diálogo" eval \
    '[ -n "$(e2e_ventanas | cut -f1 | grep -v -x -e "$principal" -e "$ventana_historial" -e "$periodo")" ]'
dialogo="$(e2e_ventanas | cut -f1 | grep -v -x -e "$principal" -e "$ventana_historial" -e "$periodo" | head -n 1)"
e2e_tecla "$dialogo" ctrl+a
xdotool type --delay 5 "$archivo_periodo"
pulsar "Guardar sobre el mismo archivo" Return
# "Modificar celda", from its toolbar button: a new value typed into the box it opens.
mapfile -t botones < <(e2e_botones_barra "$periodo")
e2e_geometria "$periodo"
xdotool mousemove "$((X + botones[5]))" "$((Y + ${E2E_FILA_ICONOS:-8} + 8))" click 1
sleep 1
caja="$(e2e_ventanas | cut -f1 | grep -v -x -e "$principal" -e "$ventana_historial" -e "$periodo" | head -n 1)" || true
if [ -n "$caja" ]; then
    e2e_info "Modificar celda: escribe en «$(xdotool getwindowname "$caja")»"
    e2e_tecla "$caja" ctrl+a 9 9 Return
    sleep 1
fi
intactas "Modificar celda"
e2e_cerrar_con_escape "$periodo"
intactas "la ventana del periodo, cerrada"
e2e_cerrar_con_escape "$ventana_historial"

# The options accepted as they stand, and the period window accepted: nothing stored moves.
for tecla in alt+o alt+p; do
    e2e_tecla "$principal" "$tecla"
    e2e_esperar 30 "$tecla abre su ventana" eval \
        '[ "$(e2e_ventanas | grep -v -F -x "$principal	$TITULO" | wc -l)" -ge 1 ]'
    otra="$(e2e_ventanas | grep -v -F -x "$principal	$TITULO" | head -n 1 | cut -f1)"
    e2e_info "$tecla: «$(xdotool getwindowname "$otra")», aceptada con Intro"
    e2e_tecla "$otra" Return
    e2e_esperar 30 "la ventana de $tecla se cierra" eval \
        '[ -z "$(e2e_ventanas | grep -v -F -x "$principal	$TITULO")" ]'
    intactas "la ventana de $tecla, aceptada"
done
e2e_terminar
intactas "al terminar"
e2e_info "correcto"
