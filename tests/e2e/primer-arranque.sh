#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# First run on a fresh HOME: every default setting is written, "llamadas.rdl" is
# created empty, no window is shown ("Mini Icono") and one icon sits in the tray, with
# a notice beside it;
# a double-click on it shows the main window with the version caption.
source "$(dirname "${BASH_SOURCE[0]}")/comun.sh"
e2e_preparar "$@"

e2e_arrancar
e2e_esperar 60 "el icono de Tarimetro aparece en la bandeja" e2e_hay_icono
e2e_esperar 30 "el archivo de ajustes queda escrito" e2e_tiene_ajuste Tarifas Tarifa
e2e_captura bandeja >/dev/null

[ "$(e2e_iconos | wc -l)" -eq 1 ] || e2e_fallar "hay $(e2e_iconos | wc -l) iconos de Tarimetro en la bandeja, se esperaba uno"
e2e_sin_ventanas || e2e_fallar "el primer arranque muestra ventanas: $(e2e_ventanas | cut -f2 | paste -sd ',')"
# Only a notice beside the icon says where the program went.
e2e_esperar 10 "un aviso junto al icono dice dónde está el programa" e2e_hay_aviso
e2e_captura aviso-primera-vez >/dev/null

llamadas="$(e2e_llamadas)"
[ -f "$llamadas" ] || e2e_fallar "no se creó $llamadas"
[ ! -s "$llamadas" ] || e2e_fallar "$llamadas no está vacío"

while read -r seccion clave valor; do
    valor="${valor//\\s/ }"
    e2e_tiene_ajuste "$seccion" "$clave" || e2e_fallar "falta el ajuste [$seccion] $clave"
    [ "$(e2e_ajuste "$seccion" "$clave")" = "$valor" ] ||
        e2e_fallar "[$seccion] $clave = «$(e2e_ajuste "$seccion" "$clave")», se esperaba «$valor»"
done <<'TABLA'
Opciones IVA 0
Opciones CuantoIVA 16
Opciones Negociacion 20
Opciones NoAceptar 15
Opciones AutoSINO 0
Opciones AlAbrir Mini\sIcono
Opciones AlConectar Minimizado
Opciones InicioWindowsSINO 0
Opciones Fuente Ms\sSans\sSerif
Opciones FontSize 8
Opciones FestivosSINO 0
Opciones Presupuesto 0
Opciones AvisoFranjaSINO 0
Opciones AvisosPresupuestoSINO 0
Datos PresupuestoAvisado
Sonidos InicioSINO 0
Sonidos InicioSonido
Sonidos FinalSINO 0
Sonidos FinalSonido
Sonidos PasoSINO 0
Sonidos PasoSonido
Sonidos Importe 300
Sonidos AlertaSINO 0
Sonidos AlertaSonido
Sonidos Periodo2 30
Sonidos Periodo 00:30:00
Tarifas Tarifa Metropolitana
TABLA

inicio="$(e2e_fecha "$(e2e_ajuste Datos FechaInicio)")" ||
    e2e_fallar "FechaInicio «$(e2e_ajuste Datos FechaInicio)» no es una fecha día/mes/año"
final="$(e2e_fecha "$(e2e_ajuste Datos FechaFinal)")" ||
    e2e_fallar "FechaFinal «$(e2e_ajuste Datos FechaFinal)» no es una fecha día/mes/año"
hoy="$(date +%Y-%m-%d)"
[ "$inicio" = "$hoy" ] || e2e_fallar "FechaInicio es $inicio, se esperaba hoy ($hoy)"
[ "$final" = "$(date -d "$hoy + 60 days" +%Y-%m-%d)" ] || e2e_fallar "FechaFinal es $final, se esperaba hoy más 60 días"

e2e_doble_clic_icono
e2e_esperar 30 "la ventana «$TITULO» aparece tras el doble clic en el icono" e2e_hay_ventana "$TITULO"
principal="$(e2e_ventana "$TITULO")"
e2e_captura principal-reposo "$principal" >/dev/null
e2e_captura pantalla >/dev/null

kill -TERM "$E2E_PID"
e2e_esperar_fin 30
[ "$E2E_SALIDA" -eq 0 ] || e2e_fallar "tarimetro terminó con el código $E2E_SALIDA tras SIGTERM"
[ ! -s "$llamadas" ] || e2e_fallar "terminar sin llamada escribió en $llamadas"
e2e_info "correcto"
