#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A Wayland session: the program on Qt's Wayland platform under Weston (its headless
# backend), driven through AT-SPI as xdotool cannot drive it there. It starts and shows its
# window, opens each window of its toolbar, puts its icon in the notification area as a
# StatusNotifierItem (Xfce's status tray, the only kind of tray a Wayland desktop has), and
# meters a call from a ppp0 link coming up in a network namespace of the test's own and
# stores it when the link goes down. No window of the program moves itself once it is shown
# (the compositor places them): the program tells each move of its own on standard error
# (TARIMETRO_VIGILAR_POSICIONES), and one told fails the test.
source "$(dirname "${BASH_SOURCE[0]}")/comun.sh"
e2e_bus_privado "$@"
E2E_SIN_TRAYER=1
e2e_preparar "$@"
e2e_requerir_wayland
e2e_red_ppp0
# The status tray lives on the test's X server and the session bus: the program reaches it
# from Wayland over the bus alone. The accessibility bus first, so that the panel finds it.
e2e_iniciar_accesibilidad
e2e_iniciar_bandeja_sni

e2e_iniciar_weston

# The first start writes the settings; then the window opens as it starts, and a call that
# detection finds is metered with the window as it is.
e2e_arrancar "${E2E_WAYLAND[@]}"
e2e_esperar 60 "el primer arranque escribe los ajustes" e2e_tiene_ajuste Tarifas Tarifa
e2e_esperar 60 "el icono se registra como StatusNotifierItem" sni elemento
kill -TERM "$E2E_PID"
e2e_esperar_fin 30
e2e_sin_movimientos

# As it starts by default, hidden in the tray: a call from the icon's menu shows the window
# minimized, and leaving during it asks first, in a box over the hidden window.
e2e_arrancar "${E2E_WAYLAND[@]}"
e2e_esperar 60 "el icono se registra como StatusNotifierItem" sni elemento
sni pulsar Iniciar || e2e_fallar "«Iniciar» del menú del icono no responde"
e2e_esperar 30 "la llamada empieza desde el menú del icono" eval '[[ "$(sni consejo)" == Conectado:* ]]'
sleep 1
sni pulsar "Cerrar Tarimetro" || e2e_fallar "«Cerrar Tarimetro» del menú del icono no responde"
lector esperar alert Tarimetro || e2e_fallar "salir durante la llamada no pregunta antes"
lector pulsar "push button" No || e2e_fallar "no se puede responder «No» por AT-SPI"
lector ausente alert Tarimetro || e2e_fallar "«No» no cierra la pregunta"
e2e_vivo || e2e_fallar "tarimetro terminó aunque se respondió «No»"
sni pulsar Parar || e2e_fallar "«Parar» del menú del icono no responde"
e2e_esperar 30 "el consejo vuelve a esperar la conexión" eval '[ "$(sni consejo)" = "Esperando conexión" ]'
kill -TERM "$E2E_PID"
e2e_esperar_fin 30
e2e_sin_movimientos
e2e_fijar_ajuste Opciones AlAbrir Normal
e2e_fijar_ajuste Opciones AlConectar "No Cambiar"
e2e_fijar_ajuste Opciones AutoSINO 1
e2e_fijar_ajuste Opciones NoAceptar 0
llamadas="$(e2e_llamadas)"
antes="$(e2e_lineas "$llamadas")"

e2e_arrancar ip netns exec "$E2E_NETNS" "${E2E_WAYLAND[@]}"
lector esperar frame "$TITULO" || e2e_fallar "la ventana principal no se muestra en Weston"
e2e_esperar 60 "el icono se registra como StatusNotifierItem" sni elemento
e2e_info "icono: $(sni elemento), «$(sni consejo)»"

# Each window of the toolbar opens and closes, by the controls' own actions; the call log,
# which only the window manager's close or Escape shuts (neither can be sent to a Wayland
# client from outside), stays open over the call, as a user may leave it.
for ventana in "Opciones:dialog:Opciones:Cancelar" "Periodo:dialog:Periodo de fechas:Aceptar" \
    "Tarifas:dialog:Tarifas:Aceptar" "Sobre ...:alert:Acerca de ...:Aceptar" \
    "Llamadas:dialog:Llamadas registradas:"; do
    IFS=: read -r boton rol titulo cierre <<<"$ventana"
    lector pulsar "push button" "$boton" || e2e_fallar "no se puede pulsar «$boton» por AT-SPI"
    lector esperar "$rol" "$titulo" || e2e_fallar "«$boton» no abre «$titulo» en Weston"
    e2e_info "«$boton» abre «$titulo»"
    [ -n "$cierre" ] || continue
    lector pulsar "push button" "$cierre" || e2e_fallar "no se puede cerrar «$titulo» con «$cierre»"
    lector ausente "$rol" "$titulo" || e2e_fallar "«$cierre» no cierra «$titulo» en Weston"
done

red ip link set enlace0 up
red ip link set ppp0 up
e2e_esperar 30 "la llamada empieza sola al subir ppp0" eval '[[ "$(sni consejo)" == Conectado:* ]]'
sleep 3
e2e_info "durante la llamada: «$(sni consejo)», $(lector nombre label "Importe en pesetas: ")"
[ "$(e2e_lineas "$llamadas")" -eq "$antes" ] || e2e_fallar "la llamada en curso ya está en $llamadas"
red ip link set ppp0 down
e2e_esperar 30 "la llamada queda en $llamadas al caer ppp0" e2e_hay_lineas "$llamadas" $((antes + 1))
e2e_comprobar_llamada "$(tail -n 1 "$llamadas")" 1 120
e2e_esperar 30 "el consejo vuelve a esperar la conexión" eval '[ "$(sni consejo)" = "Esperando conexión" ]'
kill -TERM "$E2E_PID"
e2e_esperar_fin 30
[ "$E2E_SALIDA" -eq 0 ] || e2e_fallar "tarimetro terminó con el código $E2E_SALIDA tras SIGTERM"
e2e_sin_movimientos
e2e_info "correcto"
