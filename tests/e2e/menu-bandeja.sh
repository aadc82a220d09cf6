#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A right click on the tray icon opens the pop-up menu; its last item, "Cerrar
# Tarimetro", ends the program without a question when no call runs.
source "$(dirname "${BASH_SOURCE[0]}")/comun.sh"
e2e_preparar "$@"

e2e_arrancar
e2e_esperar 60 "el icono aparece en la bandeja" e2e_hay_icono
icono="$(e2e_iconos | head -n 1)"
e2e_colocar_icono "$icono"
xdotool mousemove --window "$icono" 8 8 click 3
e2e_esperar 30 "el clic derecho en el icono abre el menú" eval '[ -n "$(e2e_ventanas)" ]'
IFS=$'\t' read -r menu _ <<<"$(e2e_ventanas | head -n 1)"
e2e_captura menu >/dev/null
e2e_captura menu-ventana "$menu" >/dev/null
# The menu holds the keyboard: Up wraps round to the last item.
xdotool key --clearmodifiers Up Return
e2e_esperar_fin 30
[ "$E2E_SALIDA" -eq 0 ] || e2e_fallar "tarimetro terminó con el código $E2E_SALIDA tras «Cerrar Tarimetro»"
e2e_info "correcto"
