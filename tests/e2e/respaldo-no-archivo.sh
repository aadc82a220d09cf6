#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A running call's checkpoint that is no file: a FIFO, which reading would wait on for
# ever, and then a link to an endless device. Each start sets it aside and says so;
# SIGTERM while that message waits ends the program cleanly, and the next start is quiet.
source "$(dirname "${BASH_SOURCE[0]}")/comun.sh"
e2e_preparar "$@"

e2e_primera_ejecucion
respaldo="$XDG_DATA_HOME/Tarimetro/llamada-en-curso"

for caso in fifo dispositivo; do
    if [ "$caso" = fifo ]; then mkfifo "$respaldo"; else ln -s /dev/zero "$respaldo"; fi
    e2e_arrancar
    e2e_esperar 60 "el arranque con un respaldo $caso avisa (una ventana «Tarimetro»)" e2e_hay_ventana Tarimetro
    e2e_captura "respaldo-$caso" >/dev/null
    [ ! -e "$respaldo" ] && [ ! -L "$respaldo" ] || e2e_fallar "el respaldo $caso sigue en su sitio"
    ls "$respaldo".danada* >/dev/null 2>&1 || e2e_fallar "el respaldo $caso no se ha apartado como .danada"
    kill -TERM "$E2E_PID"
    e2e_esperar_fin 30
    [ "$E2E_SALIDA" -eq 0 ] || e2e_fallar "tarimetro terminó con el código $E2E_SALIDA tras SIGTERM durante el aviso"
done

# The things set aside stay where they are, and no start asks about them again.
e2e_arrancar
e2e_esperar 60 "el icono aparece en la bandeja" e2e_hay_icono
e2e_hay_ventana Tarimetro && e2e_fallar "un arranque más vuelve a avisar"
[ "$(ls "$respaldo".danada* | wc -l)" -eq 2 ] || e2e_fallar "no quedan los dos respaldos apartados"
kill -TERM "$E2E_PID"
e2e_esperar_fin 30
e2e_info "bien"
