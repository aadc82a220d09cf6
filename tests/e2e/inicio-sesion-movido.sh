#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The autostart entry follows the program that moved: made while the program ran from its
# build folder, it starts the installed program once that one has run; a later run from
# the build folder leaves it with the installation.
# Usage: inicio-sesion-movido.sh BUILD_DIRECTORY
set -euo pipefail
compilacion="${1:?falta la carpeta de compilación}"
de_compilacion="$compilacion/src/tarimetro"
source "$(dirname "${BASH_SOURCE[0]}")/comun.sh"

prefijo="$(mktemp -d "${TMPDIR:-/tmp}/tarimetro-movido.XXXXXX")"
cmake --install "$compilacion" --prefix "$prefijo" >/dev/null
instalado="$prefijo/bin/tarimetro"
e2e_preparar "$instalado"
E2E_OTROS_LIMPIEZA="$prefijo"
trap 'e2e_limpiar; rm -rf "$E2E_OTROS_LIMPIEZA"' EXIT

entrada="$XDG_CONFIG_HOME/autostart/tarimetro.desktop"
exec_de() { sed -n 's/^Exec=//p' "$entrada"; }

# arrancar_y_parar PROGRAMA: one start until the icon is up, then SIGTERM.
arrancar_y_parar()
{
    TARIMETRO="$1"
    e2e_arrancar
    e2e_esperar 60 "el icono aparece en la bandeja ($1)" e2e_hay_icono
    kill -TERM "$E2E_PID"
    e2e_esperar_fin 30
}

e2e_primera_ejecucion
mkdir -p "$(dirname "$entrada")"
printf '[Desktop Entry]\nType=Application\nName=Tarimetro\nExec="%s"\n' "$de_compilacion" >"$entrada"

arrancar_y_parar "$instalado"
[ "$(exec_de)" = "\"$instalado\"" ] ||
    e2e_fallar "tras arrancar el programa instalado la entrada dice Exec=$(exec_de), se esperaba \"$instalado\""

antes="$(cat "$entrada")"
arrancar_y_parar "$de_compilacion"
[ "$(cat "$entrada")" = "$antes" ] ||
    e2e_fallar "un arranque desde la carpeta de compilación ha cambiado la entrada: Exec=$(exec_de)"

# Once the installation is gone, the program that runs is the one to start.
rm -rf "$prefijo/bin"
arrancar_y_parar "$de_compilacion"
[ "$(exec_de)" = "\"$de_compilacion\"" ] ||
    e2e_fallar "sin la instalación la entrada dice Exec=$(exec_de), se esperaba \"$de_compilacion\""
e2e_info "la entrada de inicio automático sigue al programa"
