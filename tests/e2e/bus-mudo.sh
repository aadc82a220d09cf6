#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A session bus that takes connections and never answers (a stale or hijacked socket): the
# meter says so in one line and goes on without it, accessibility on too. Its first notice
# is a balloon beside the icon, its main window opens and a call is metered and stored.
source "$(dirname "${BASH_SOURCE[0]}")/comun.sh"
e2e_requerir python3
e2e_preparar "$@"

mudo="$E2E_DIR/bus-mudo"
# Listens, takes the connections into its queue and never reads nor writes a byte.
python3 -c '
import socket, sys, time
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.bind(sys.argv[1])
s.listen(64)
time.sleep(3600)
' "$mudo" &
E2E_OTROS+=("$!")
e2e_esperar 30 "el bus mudo escucha" test -S "$mudo"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$mudo"
# The accessibility bridge asks the session bus at the first text a button shows.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

e2e_primera_ejecucion
lineas="$(grep -c 'bus de sesión' "$E2E_DIR/tarimetro.err" || true)"
[ "$lineas" -eq 1 ] ||
    e2e_fallar "se esperaba una línea sobre el bus en stderr, hay $lineas: $(cat "$E2E_DIR/tarimetro.err")"
grep -qF "«unix:path=$mudo» no responde" "$E2E_DIR/tarimetro.err" ||
    e2e_fallar "la línea no nombra el bus: $(cat "$E2E_DIR/tarimetro.err")"

e2e_fijar_ajuste Opciones NoAceptar 0
llamadas="$(e2e_llamadas)"
e2e_arrancar
e2e_esperar 60 "el icono aparece en la bandeja" e2e_hay_icono
principal="$(e2e_mostrar_principal)"
e2e_pulsar_command1 "$principal"
e2e_esperar 30 "la llamada se mide" e2e_hay_ventana_patron "$E2E_TITULO_LLAMADA"
sleep 2
e2e_pulsar_command1 "$(e2e_ventana_patron "$E2E_TITULO_LLAMADA")"
e2e_esperar 30 "la llamada, parada, se guarda" e2e_hay_lineas "$llamadas" 1
e2e_info "sin bus que responda, el contador mide y guarda la llamada"
