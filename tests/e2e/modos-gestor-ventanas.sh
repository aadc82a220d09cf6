#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window modes under a window manager (openbox), which maps a window the way its hints
# say and iconifies it itself: for each pair of start and connection modes the main window is
# hidden, minimized (iconic, and hidden to the desktop) or normal at start, during a call
# from a ppp0 link and after it, with the running figures in its caption exactly while it is
# minimized during the call. A window minimized from the window manager during a call shows
# the figures too, and the tray icon's double click brings it back with the version caption.
source "$(dirname "${BASH_SOURCE[0]}")/comun.sh"
e2e_preparar "$@"
e2e_iniciar_gestor_ventanas
e2e_red_ppp0

e2e_primera_ejecucion
e2e_fijar_ajuste Opciones AutoSINO 1
e2e_fijar_ajuste Opciones NoAceptar 0
llamadas="$(e2e_llamadas)"

# The main window's id: the program's window whose caption is the version caption or the
# figures of a call (the tray icon and the notices are none).
principal()
{
    local id nombre
    e2e_vivo || return 1
    for id in $(xdotool search --pid "$E2E_PID" 2>/dev/null); do
        e2e_es_aviso "$id" && continue
        nombre="$(xdotool getwindowname "$id" 2>/dev/null)" || continue
        if [ "$nombre" = "$TITULO" ] || [[ "$nombre" =~ $E2E_TITULO_LLAMADA ]]; then
            e2e_iconos | grep -qx "$id" && continue
            echo "$id"
            return 0
        fi
    done
    return 1
}

# The main window's state as the window manager keeps it: "oculta" (withdrawn, or never
# made), "minimizada" (WM_STATE Iconic and _NET_WM_STATE_HIDDEN) or "normal" (mapped and
# shown), then a tab and its caption (_NET_WM_NAME).
estado()
{
    local id wm red nombre
    id="$(principal)" || { printf 'oculta\t\n'; return 0; }
    wm="$(xprop -id "$id" WM_STATE 2>/dev/null | sed -n 's/^[[:space:]]*window state: //p')"
    red="$(xprop -id "$id" _NET_WM_STATE 2>/dev/null)"
    nombre="$(xprop -id "$id" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p' | sed 's/\\"/"/g')"
    if [ "$wm" = Iconic ] && grep -q _NET_WM_STATE_HIDDEN <<<"$red"; then
        printf 'minimizada\t%s\n' "$nombre"
    elif [ "$wm" = Normal ] && xwininfo -id "$id" | grep -q 'Map State: IsViewable' &&
        ! grep -q _NET_WM_STATE_HIDDEN <<<"$red"; then
        printf 'normal\t%s\n' "$nombre"
    elif [ -z "$wm" ] || [ "$wm" = Withdrawn ]; then
        printf 'oculta\t%s\n' "$nombre"
    else
        printf 'otro(%s)\t%s\n' "$wm" "$nombre"
    fi
}

# en_estado ESTADO TITULO: the window is in ESTADO with the caption TITULO ("version", the
# figures "cifras", or anything "-").
en_estado()
{
    local esperado=$1 titulo=$2 actual nombre
    IFS=$'\t' read -r actual nombre < <(estado)
    [ "$actual" = "$esperado" ] || return 1
    case "$titulo" in
    version) [ "$nombre" = "$TITULO" ] ;;
    cifras) [[ "$nombre" =~ $E2E_TITULO_LLAMADA ]] ;;
    *) true ;;
    esac
}

# comprobar DESCRIPCIÓN ESTADO TITULO: waits for the state, and fails with what there is.
comprobar()
{
    local descripcion=$1 esperado=$2 titulo=$3 fin=$((SECONDS + 20))
    until en_estado "$esperado" "$titulo"; do
        if [ "$SECONDS" -ge "$fin" ]; then
            e2e_fallar "$descripcion: se esperaba $esperado ($titulo), hay «$(estado | tr '\t' ' ')»"
        fi
        sleep 0.1
    done
    # Once the state settles it stays: the window manager does not move it a moment later.
    sleep 1.5
    en_estado "$esperado" "$titulo" ||
        e2e_fallar "$descripcion: pasó a «$(estado | tr '\t' ' ')» tras ser $esperado ($titulo)"
    e2e_info "$descripcion: $esperado ($(estado | cut -f2))"
}

# The call is seen to start by the window's state; it has ended when it is stored.
empezar_llamada() { red ip link set ppp0 up; }
acabar_llamada()
{
    local antes
    antes="$(e2e_lineas "$llamadas")"
    red ip link set ppp0 down
    e2e_esperar 30 "la llamada queda en $llamadas" e2e_hay_lineas "$llamadas" $((antes + 1))
}

# AlAbrir, AlConectar, then the state and caption at start, during the call and after it.
casos=(
    "Mini Icono|Minimizado|oculta -|minimizada cifras|oculta -"
    "Normal|Minimizado|normal version|minimizada cifras|normal version"
    "Minimizado|Normal|minimizada version|normal version|minimizada version"
    "Minimizado|No Cambiar|minimizada version|minimizada cifras|minimizada version"
    "Normal|Mini Icono|normal version|oculta -|normal version"
    "Minimizado|Mini Icono|minimizada version|oculta -|minimizada version"
)
red ip link set enlace0 up
for caso in "${casos[@]}"; do
    IFS='|' read -r abrir conectar inicio llamada despues <<<"$caso"
    e2e_fijar_ajuste Opciones AlAbrir "$abrir"
    e2e_fijar_ajuste Opciones AlConectar "$conectar"
    e2e_arrancar ip netns exec "$E2E_NETNS"
    e2e_esperar 60 "el icono aparece en la bandeja" e2e_hay_icono
    # shellcheck disable=SC2086
    comprobar "$abrir/$conectar, al arrancar" $inicio
    empezar_llamada
    # shellcheck disable=SC2086
    comprobar "$abrir/$conectar, durante la llamada" $llamada
    e2e_captura "${abrir// /-}-${conectar// /-}-llamada" >/dev/null
    acabar_llamada
    # shellcheck disable=SC2086
    comprobar "$abrir/$conectar, tras la llamada" $despues
    # A second call, from the state the first one left.
    empezar_llamada
    # shellcheck disable=SC2086
    comprobar "$abrir/$conectar, durante una segunda llamada" $llamada
    acabar_llamada
    kill -TERM "$E2E_PID"
    e2e_esperar_fin 30
done

# Minimized by the user from the window manager during a call shown normal: the figures in
# the caption; the tray icon brings it back normal, with the version caption.
e2e_fijar_ajuste Opciones AlAbrir "Normal"
e2e_fijar_ajuste Opciones AlConectar "Normal"
e2e_arrancar ip netns exec "$E2E_NETNS"
e2e_esperar 60 "el icono aparece en la bandeja" e2e_hay_icono
comprobar "Normal/Normal, al arrancar" normal version
empezar_llamada
comprobar "Normal/Normal, durante la llamada" normal version
xdotool windowminimize "$(principal)"
comprobar "minimizada desde el gestor de ventanas durante la llamada" minimizada cifras
e2e_doble_clic_icono
comprobar "devuelta por el icono de la bandeja durante la llamada" normal version
acabar_llamada
kill -TERM "$E2E_PID"
e2e_esperar_fin 30

# Minimized by the program for the call ("Minimizado"), brought back by the tray icon.
e2e_fijar_ajuste Opciones AlConectar "Minimizado"
e2e_arrancar ip netns exec "$E2E_NETNS"
e2e_esperar 60 "el icono aparece en la bandeja" e2e_hay_icono
empezar_llamada
comprobar "Normal/Minimizado, durante la llamada" minimizada cifras
e2e_doble_clic_icono
comprobar "devuelta por el icono de la bandeja" normal version
acabar_llamada
comprobar "tras la llamada devuelta" normal version
kill -TERM "$E2E_PID"
e2e_esperar_fin 30
e2e_info "correcto"
