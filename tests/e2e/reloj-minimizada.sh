#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A call started from the window hides it and brings it back minimized ("Minimizado",
# the default of AlConectar). With no window manager to take it off the screen it
# stays in sight, and its status-bar clock goes on: the clock's corner of two
# screenshots a few seconds apart differs. The same after a second start.
source "$(dirname "${BASH_SOURCE[0]}")/comun.sh"
e2e_preparar "$@"

e2e_primera_ejecucion
e2e_fijar_ajuste Opciones NoAceptar 0

# The clock's panel: the left of the status bar, at the window's bottom.
reloj()
{
    local ventana=$1 destino=$2
    e2e_geometria "$ventana"
    import -silent -window "$ventana" "$E2E_DIR/ventana.png"
    convert "$E2E_DIR/ventana.png" -crop "90x16+2+$((HEIGHT - 18))" +repage -depth 8 "$destino"
}

# Fails unless the clock of the window changes within a few seconds.
reloj_en_marcha()
{
    local ventana=$1 nombre=$2
    reloj "$ventana" "$E2E_DIR/reloj-a.png"
    local fin=$((SECONDS + 10))
    while :; do
        sleep 0.5
        reloj "$ventana" "$E2E_DIR/reloj-b.png"
        if ! cmp -s <(convert "$E2E_DIR/reloj-a.png" rgb:-) <(convert "$E2E_DIR/reloj-b.png" rgb:-); then
            e2e_info "el reloj de la barra de estado avanza ($nombre)"
            return 0
        fi
        if [ "$SECONDS" -ge "$fin" ]; then
            e2e_captura "$nombre" "$ventana" >/dev/null
            e2e_fallar "el reloj de la barra de estado no avanza ($nombre)"
        fi
    done
}

e2e_arrancar
e2e_esperar 60 "el icono aparece en la bandeja" e2e_hay_icono
principal="$(e2e_mostrar_principal)"
reloj_en_marcha "$principal" "ventana normal"

e2e_pulsar_command1 "$principal"
e2e_esperar 30 "la llamada empieza: la ventana minimizada muestra las cifras en su título" \
    e2e_hay_ventana_patron "$E2E_TITULO_LLAMADA"
en_llamada="$(e2e_ventana_patron "$E2E_TITULO_LLAMADA")"
e2e_captura minimizada "$en_llamada" >/dev/null
reloj_en_marcha "$en_llamada" "minimizada durante la llamada"

# A second start asks the first one to show its window: normal again, the clock running.
"${E2E_ESPANOL[@]}" "$TARIMETRO" >"$E2E_DIR/segundo.out" 2>"$E2E_DIR/segundo.err" || true
e2e_esperar 30 "el segundo arranque devuelve la ventana a su estado normal" e2e_hay_ventana "$TITULO"
reloj_en_marcha "$(e2e_ventana "$TITULO")" "tras un segundo arranque"
e2e_info "correcto"
