#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A year of ended monthly periods in "historial": Ctrl+H opens "Historial" with the twelve
# of them and the current one, and the terminal's year agrees with the files. The window is
# kept as a screenshot.
source "$(dirname "${BASH_SOURCE[0]}")/comun.sh"
e2e_preparar "$@"

e2e_primera_ejecucion
e2e_fijar_ajuste Opciones Presupuesto 9000
carpeta="$XDG_DATA_HOME/Tarimetro/historial"
[ -d "$carpeta" ] || e2e_fallar "el primer arranque no creó $carpeta"

# Twelve periods of a month each, from the 20th to the 19th, the last ending yesterday; a
# few calls a day, more in winter.
fin="$(date -d yesterday +%Y-%m-%d)"
for ((m = 12; m >= 1; m--)); do
    desde="$(date -d "$fin -$m months +1 day" +%Y-%m-%d)"
    hasta="$(date -d "$fin -$((m - 1)) months" +%Y-%m-%d)"
    archivo="$carpeta/${desde}_${hasta}.rdl"
    : >"$archivo"
    dias=$((($(date -d "$hasta" +%s) - $(date -d "$desde" +%s)) / 86400 + 1))
    mes=$((10#$(date -d "$desde" +%m)))
    porDia=$((mes <= 3 || mes >= 11 ? 3 : 2))
    for ((d = 0; d < dias; d++)); do
        for ((k = 0; k < porDia; k++)); do
            i=$((m * 97 + d * 7 + k * 31))
            printf '#%s#,#%02d:%02d:00#,#00:%02d:10#,%d,%d.%02d,"Metropolitana"\r\n' \
                "$(date -d "$desde +$d days" +%Y-%m-%d)" "$((18 + k * 2 + i % 2))" "$((i % 60))" \
                "$((5 + i % 35))" "$((310 + i % 35 * 60))" "$((25 + i % 70))" "$((i * 37 % 100))" \
                >>"$archivo"
        done
    done
done
: >"$(e2e_llamadas)"
for ((i = 0; i < 6; i++)); do
    printf '#%s#,#%02d:15:00#,#00:%02d:00#,%d,%d.50,"Metropolitana"\r\n' "$(date +%Y-%m-%d)" \
        "$((9 + i * 2))" "$((4 + i * 5))" "$((240 + i * 300))" "$((20 + i * 11))" >>"$(e2e_llamadas)"
done

# The terminal's year: every call of this year's files, by the date of each.
anio="$(date -d "$fin" +%Y)"
esperadas="$(cat "$carpeta"/*.rdl "$(e2e_llamadas)" | grep -c "^#$anio-")"
salida="$("${E2E_ESPANOL[@]}" "$TARIMETRO" --historial --anio "$anio")" ||
    e2e_fallar "tarimetro --historial --anio $anio terminó con error"
e2e_info "tarimetro --historial --anio $anio:"$'\n'"$salida"
grep -q "^  $anio  *$esperadas " <<<"$salida" ||
    e2e_fallar "--historial --anio $anio no cuenta las $esperadas llamadas del año"

e2e_arrancar
e2e_esperar 60 "el icono aparece en la bandeja" e2e_hay_icono
principal="$(e2e_mostrar_principal)"
e2e_tecla "$principal" ctrl+h
e2e_esperar 30 "Ctrl+H abre «Historial»" e2e_hay_ventana "Historial"
historial="$(e2e_ventana "Historial")"
sleep 0.5
e2e_captura historial-anio "$historial" >/dev/null
e2e_cerrar_con_escape "$historial"
e2e_info "correcto"
