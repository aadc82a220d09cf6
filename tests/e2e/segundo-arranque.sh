#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A second start while a call runs: no second meter; the first shows its window and
# its call goes on, to be stored whole at its stop.
source "$(dirname "${BASH_SOURCE[0]}")/comun.sh"
e2e_preparar "$@"

e2e_primera_ejecucion
e2e_fijar_ajuste Opciones NoAceptar 0
e2e_fijar_ajuste Opciones AlConectar "Mini Icono"
negociacion="$(e2e_ajuste Opciones Negociacion)"
llamadas="$(e2e_llamadas)"

e2e_arrancar
e2e_esperar 60 "el icono aparece en la bandeja" e2e_hay_icono
principal="$(e2e_mostrar_principal)"
t0="$(e2e_ahora)"
e2e_pulsar_command1 "$principal"
e2e_esperar 30 "la llamada empieza y la ventana se oculta (Mini Icono)" e2e_sin_ventanas
sleep 2

inicio_segundo="$(e2e_ahora)"
salida=0
timeout 20 "${E2E_ESPANOL[@]}" "$TARIMETRO" >"$E2E_DIR/segundo.out" 2>"$E2E_DIR/segundo.err" || salida=$?
duro="$(e2e_restar "$(e2e_ahora)" "$inicio_segundo")"
[ "$salida" -eq 0 ] || e2e_fallar "el segundo arranque terminó con el código $salida: $(cat "$E2E_DIR/segundo.err")"
e2e_info "el segundo arranque terminó en $duro s"
e2e_vivo || e2e_fallar "el primer Tarimetro ha terminado"
e2e_esperar 30 "el primero muestra su ventana durante la llamada" e2e_hay_ventana_patron "^$TITULO\$|$E2E_TITULO_LLAMADA"
[ "$(e2e_iconos | wc -l)" -eq 1 ] || e2e_fallar "hay $(e2e_iconos | wc -l) iconos de Tarimetro en la bandeja"
[ "$(e2e_lineas "$llamadas")" -eq 0 ] || e2e_fallar "la llamada se ha guardado antes de pararla"
sleep 2

principal="$(e2e_ventana_patron "^$TITULO\$|$E2E_TITULO_LLAMADA")"
t1="$(e2e_ahora)"
e2e_pulsar_command1 "$principal"
e2e_esperar 30 "la llamada, parada, se guarda" e2e_hay_lineas "$llamadas" 1
transcurrido="$(e2e_restar "$t1" "$t0")"
minima="$(awk -v t="$transcurrido" -v n="$negociacion" 'BEGIN { printf "%d\n", int(t) + n - 2 }')"
maxima="$(awk -v t="$transcurrido" -v n="$negociacion" 'BEGIN { printf "%d\n", int(t) + n + 2 }')"
e2e_comprobar_llamada "$(head -n 1 "$llamadas")" "$minima" "$maxima"
e2e_info "correcto"
