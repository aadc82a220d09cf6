#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The meter's smoke test, on the display PLATAFORMA names: "x11" (Xvfb) or "wayland" (Weston),
# driven the same way on both: the windows through AT-SPI, as a screen reader drives them, the
# icon through its StatusNotifierItem host (Xfce's status tray, which both have), and the keys a
# user types through the display's own keyboard. A call started and stopped with the main
# window's button and one from the icon's menu are stored; "Llamadas registradas" and
# "Historial" open, and close with Escape; "Cerrar Tarimetro" of the icon's menu ends the
# program. On Wayland no window of the program moves itself once shown.
source "$(dirname "${BASH_SOURCE[0]}")/comun.sh"
e2e_bus_privado "$@"
PLATAFORMA="${PLATAFORMA:-x11}"
E2E_NOMBRE="$E2E_NOMBRE-$PLATAFORMA"
E2E_SIN_TRAYER=1
e2e_preparar "$@"
case "$PLATAFORMA" in
x11 | wayland) ;;
*) e2e_fallar "PLATAFORMA «$PLATAFORMA» desconocida: x11 o wayland" ;;
esac
[ "$PLATAFORMA" = x11 ] || e2e_requerir_wayland
# The accessibility bus first, so that the panel finds it.
e2e_iniciar_accesibilidad
e2e_iniciar_bandeja_sni
PROGRAMA=()
if [ "$PLATAFORMA" = wayland ]; then
    e2e_iniciar_weston teclado
    PROGRAMA=("${E2E_WAYLAND[@]}")
fi

# tecla TÍTULO TECLA...: the keys, typed on the window of that title.
tecla()
{
    local titulo=$1
    shift
    lector esperar "" "$titulo" || e2e_fallar "no está la ventana «$titulo» para teclear ${*}"
    if [ "$PLATAFORMA" = x11 ]; then
        e2e_esperar 30 "la ventana «$titulo» está en la pantalla" e2e_hay_ventana "$titulo"
        e2e_tecla "$(e2e_ventana "$titulo")" "$@"
    else
        # The compositor gives the keyboard to the window it last raised: the one just opened,
        # or, a moment after a window closes, the one under it.
        lector activa "$titulo" || e2e_fallar "la ventana «$titulo» no recibe el teclado"
        e2e_tecla_wayland "$@"
    fi
}

# consejo_es PATRÓN: the icon's tooltip matches (for e2e_esperar).
consejo_es() { [[ "$(sni consejo)" == $1 ]]; }

e2e_arrancar "${PROGRAMA[@]}"
e2e_esperar 60 "el primer arranque escribe los ajustes" e2e_tiene_ajuste Tarifas Tarifa
e2e_esperar 60 "el icono se registra como StatusNotifierItem" sni elemento
kill -TERM "$E2E_PID"
e2e_esperar_fin 30
e2e_fijar_ajuste Opciones AlAbrir Normal
e2e_fijar_ajuste Opciones NoAceptar 0
negociacion="$(e2e_ajuste Opciones Negociacion)"
llamadas="$(e2e_llamadas)"

e2e_arrancar "${PROGRAMA[@]}"
lector esperar frame "$TITULO" || e2e_fallar "la ventana principal no se muestra"
e2e_esperar 60 "el icono se registra como StatusNotifierItem" sni elemento
e2e_esperar 30 "el consejo del icono espera la conexión" consejo_es "Esperando conexión"
menu="$(sni menu)"
[ "$menu" = "$(printf 'Iniciar\t-\tAbrir Tarimetro\t-\tNinguna opción\tCerrar Tarimetro')" ] ||
    e2e_fallar "el menú del icono es «$menu»"

# A call with the window's button.
t0="$(e2e_ahora)"
lector pulsar "push button" Iniciar || e2e_fallar "no se puede pulsar «Iniciar» por AT-SPI"
e2e_esperar 30 "la llamada empieza con «Iniciar»" consejo_es "Conectado:*"
# Minimized ("Minimizado", as it is by default during a call), the window's title shows the
# running figures. Xvfb has no window manager to minimize a window on the screen: there
# llamada-manual sees it, with a window first shown minimized.
titulo_llamada() { [[ "$(lector nombre frame "")" =~ $E2E_TITULO_LLAMADA ]]; }
[ "$PLATAFORMA" = x11 ] ||
    e2e_esperar 30 "el título de la ventana minimizada muestra las cifras de la llamada" titulo_llamada
sleep 2
e2e_info "durante la llamada: «$(lector nombre frame "")», «$(sni consejo)»," \
    "$(lector nombre label "Importe en pesetas: ")"
[ "$(e2e_lineas "$llamadas")" -eq 0 ] || e2e_fallar "la llamada en curso ya está en $llamadas"
lector pulsar "push button" Parar || e2e_fallar "no se puede pulsar «Parar» por AT-SPI"
t1="$(e2e_ahora)"
e2e_esperar 30 "la llamada queda en $llamadas" e2e_hay_lineas "$llamadas" 1
transcurrido="$(e2e_restar "$t1" "$t0")"
minima="$(awk -v t="$transcurrido" -v n="$negociacion" 'BEGIN { printf "%d\n", int(t) + n - 2 }')"
maxima="$(awk -v t="$transcurrido" -v n="$negociacion" 'BEGIN { printf "%d\n", int(t) + n + 2 }')"
e2e_comprobar_llamada "$(head -n 1 "$llamadas")" "$minima" "$maxima"
e2e_esperar 30 "el consejo vuelve a esperar la conexión" consejo_es "Esperando conexión"

# A call from the icon's menu.
sni pulsar Iniciar || e2e_fallar "«Iniciar» del menú del icono no responde"
e2e_esperar 30 "la llamada empieza desde el menú del icono" consejo_es "Conectado:*"
# "Abrir Tarimetro" brings the window, minimized by the call, back on the screen (without a
# window manager on Xvfb nothing takes it away there).
sleep 1
sni pulsar "Abrir Tarimetro" || e2e_fallar "«Abrir Tarimetro» del menú del icono no responde"
[ "$PLATAFORMA" = x11 ] || lector activa "$TITULO" ||
    e2e_fallar "«Abrir Tarimetro» no devuelve la ventana minimizada a la pantalla"
sleep 1
sni pulsar Parar || e2e_fallar "«Parar» del menú del icono no responde"
e2e_esperar 30 "la segunda llamada queda en $llamadas" e2e_hay_lineas "$llamadas" 2
e2e_comprobar_llamada "$(tail -n 1 "$llamadas")" 1 60
e2e_esperar 30 "el consejo vuelve a esperar la conexión" consejo_es "Esperando conexión"

# The call log, with both calls, and the history: each opens and closes with Escape.
# The window, minimized during the calls ("Minimizado"), is back as it opened ("Normal"); on
# Wayland only the compositor can tell, by giving it the keyboard.
lector esperar frame "$TITULO" || e2e_fallar "la ventana principal no vuelve tras la llamada"
[ "$PLATAFORMA" = x11 ] || lector activa "$TITULO" ||
    e2e_fallar "la ventana principal sigue minimizada tras la llamada"
lector pulsar "push button" Llamadas || e2e_fallar "no se puede pulsar «Llamadas» por AT-SPI"
lector esperar dialog "Llamadas registradas" || e2e_fallar "«Llamadas» no abre «Llamadas registradas»"
filas="$(lector filas Llamadas)" || e2e_fallar "no se lee la tabla de «Llamadas registradas»"
[ "$filas" -eq 2 ] || e2e_fallar "«Llamadas registradas» lista $filas llamadas, se esperaban 2"
tecla "Llamadas registradas" Escape
lector ausente dialog "Llamadas registradas" || e2e_fallar "Escape no cierra «Llamadas registradas»"
e2e_info "«Llamadas registradas» se abre con sus $filas llamadas y se cierra con Escape"
tecla "$TITULO" ctrl+h
lector esperar dialog Historial || e2e_fallar "Ctrl+H no abre «Historial»"
tecla Historial Escape
lector ausente dialog Historial || e2e_fallar "Escape no cierra «Historial»"
e2e_info "«Historial» se abre con Ctrl+H y se cierra con Escape"

sni pulsar "Cerrar Tarimetro" || e2e_fallar "«Cerrar Tarimetro» del menú del icono no responde"
e2e_esperar_fin 30
[ "$E2E_SALIDA" -eq 0 ] || e2e_fallar "tarimetro terminó con el código $E2E_SALIDA tras «Cerrar Tarimetro»"
[ "$PLATAFORMA" = x11 ] || e2e_sin_movimientos
e2e_info "correcto"
