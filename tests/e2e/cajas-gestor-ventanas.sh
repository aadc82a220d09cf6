#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The boxes of a full disk reach the screen under a window manager (openbox), as a user
# gets them. Started hidden in the tray, the program meters a call from a ppp0 link that
# stays hidden ("Mini Icono"); with the data folder full the call cannot be stored when the
# link goes down: the box that says so is mapped, shown and answered, and the call waits
# in the runtime folder until the next start stores it. Then a period ends with room for
# the rollover's journal but not for the history: the notice of the new period is answered
# with Return held past the key's repeat delay, and the box that puts the rollover off is
# still there to be read and answered. Each box stands centred on the screen, the window
# manager's frame round it.
source "$(dirname "${BASH_SOURCE[0]}")/comun.sh"
e2e_preparar "$@"
e2e_requerir xset
e2e_iniciar_gestor_ventanas
e2e_red_ppp0

e2e_primera_ejecucion
e2e_fijar_ajuste Opciones AutoSINO 1
e2e_fijar_ajuste Opciones NoAceptar 0
e2e_fijar_ajuste Opciones AlConectar "Mini Icono"
negociacion="$(e2e_ajuste Opciones Negociacion)"
datos="$XDG_DATA_HOME/Tarimetro"
llamadas="$(e2e_llamadas)"
respaldo="$XDG_RUNTIME_DIR/tarimetro/llamada-en-curso"
e2e_carpeta_pequena "$datos" 262144
e2e_llenar "$datos"

# Waits for the box "Tarimetro" of the program to be shown, checks that it stands centred
# on the screen's work area (the main window is hidden) and prints its id.
caja_mostrada()
{
    local descripcion=$1 caja area marco
    e2e_esperar 30 "$descripcion: una caja «Tarimetro» mapeada y visible" e2e_ventana_gestionada Tarimetro
    caja="$(e2e_ventana_gestionada Tarimetro)"
    # Its size settles a moment after it is mapped, and it is centred again then.
    sleep 0.5
    e2e_geometria "$caja"
    # "x, y, width, height" of the area the panel leaves; the frame's "left, right, top, bottom".
    area="$(xprop -root _NET_WORKAREA | sed -n 's/.*= *//p' | cut -d, -f1-4 | tr -d ' ')"
    marco="$(xprop -id "$caja" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')"
    # Across, the frame's centre is the area's. Down, the window manager puts the frame where
    # the box placed its client area, so the box may stand lower by its title bar.
    awk -F, -v x="$X" -v y="$Y" -v w="$WIDTH" -v h="$HEIGHT" -v a="$area" -v m="${marco:-0,0,0,0}" 'BEGIN {
        split(a, z, ","); split(m, f, ",")
        dx = (x - f[1]) + (w + f[1] + f[2]) / 2 - (z[1] + z[3] / 2)
        dy = (y - f[3]) + (h + f[3] + f[4]) / 2 - (z[2] + z[4] / 2)
        exit !(dx >= -4 && dx <= 4 && dy >= -4 && dy <= f[3] + 4)
    }' || e2e_fallar "$descripcion: la caja está en ${WIDTH}x${HEIGHT}+$X+$Y (marco $marco), no centrada en $area"
    echo "$caja"
}

# Answers the box with Return and waits for it to go.
responder()
{
    local caja=$1
    e2e_tecla "$caja" Return
    e2e_esperar 30 "la caja $caja se cierra con Return" \
        eval "! e2e_ventanas_gestionadas | cut -f1 | grep -qx '$caja'"
}

e2e_arrancar ip netns exec "$E2E_NETNS"
e2e_esperar 60 "el icono aparece en la bandeja" e2e_hay_icono
red ip link set enlace0 up
red ip link set ppp0 up
e2e_esperar 30 "la llamada empieza sola (su respaldo, en la carpeta de la sesión)" test -f "$respaldo"
[ -z "$(e2e_ventanas_gestionadas)" ] || e2e_fallar "ventanas durante la llamada oculta: $(e2e_ventanas_gestionadas | cut -f2 | paste -sd ',')"
sleep 2
red ip link set ppp0 down
caja="$(caja_mostrada "la llamada que no cabe")"
e2e_captura llamada-sin-guardar >/dev/null
[ -f "$respaldo.pendiente" ] || e2e_fallar "la llamada no espera en $respaldo.pendiente"
[ "$(e2e_lineas "$llamadas")" -eq 0 ] || e2e_fallar "$llamadas tiene líneas con el disco lleno"
responder "$caja"
e2e_vivo || e2e_fallar "tarimetro terminó al responder la caja"
e2e_esperar 30 "la ventana sigue oculta en la bandeja (Mini Icono)" eval '[ -z "$(e2e_ventanas_gestionadas)" ]'
kill -TERM "$E2E_PID"
e2e_esperar_fin 30
[ "$E2E_SALIDA" -eq 0 ] || e2e_fallar "tarimetro terminó con $E2E_SALIDA; la llamada tiene su archivo"

# With room again, the next start stores the call that waited.
rm -f "$datos/relleno"
e2e_arrancar
e2e_esperar 60 "el arranque guarda la llamada que esperaba" e2e_hay_lineas "$llamadas" 1
e2e_comprobar_llamada "$(head -n 1 "$llamadas")" "$negociacion" $((negociacion + 60))
e2e_esperar 30 "su archivo de espera desaparece" eval "[ ! -e '$respaldo.pendiente' ]"
kill -TERM "$E2E_PID"
e2e_esperar_fin 30

# A period that has ended, whose calls take more room than is left beside the journal.
for dia in $(seq -w 1 28); do
    for hora in 10 11 12 13 14 15 16 17 18; do
        printf '#2026-11-%s#,#%s:00:00#,#00:05:23#,323,45.6,"Metropolitana"\r\n' "$dia" "$hora"
    done
done >>"$llamadas"
e2e_fijar_ajuste Datos FechaInicio 01/10/2026
e2e_fijar_ajuste Datos FechaFinal 30/11/2026
registro="$(sha256sum <"$llamadas")"
e2e_llenar "$datos" 8192
# The repeat the user's keyboard gives a key held down: a quarter of a second, then 30 a second.
xset r on
xset r rate 250 30

e2e_arrancar
aviso="$(caja_mostrada "el aviso del periodo nuevo")"
e2e_captura periodo-nuevo >/dev/null
timeout 10 xdotool windowfocus --sync "$aviso" 2>/dev/null || xdotool windowfocus "$aviso"
xdotool keydown Return
sleep 1.5
xdotool keyup Return
e2e_esperar 30 "el aviso se cierra con Return" eval "! e2e_ventanas_gestionadas | cut -f1 | grep -qx '$aviso'"
aplazada="$(caja_mostrada "el aplazamiento del cambio de periodo, tras Return mantenido")"
sleep 1
e2e_ventanas_gestionadas | cut -f1 | grep -qx "$aplazada" ||
    e2e_fallar "la caja del aplazamiento se cerró sin que nadie la respondiera"
e2e_captura renovacion-aplazada >/dev/null
responder "$aplazada"
e2e_esperar 60 "el arranque sigue: el icono aparece en la bandeja" e2e_hay_icono
[ "$(sha256sum <"$llamadas")" = "$registro" ] || e2e_fallar "$llamadas cambió con el cambio de periodo aplazado"
e2e_info "correcto"
