#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The notices reach a real notification server (dunst) on a session bus of the test's
# own: what arrived is read off the bus with dbus-monitor, not taken from the program.
# The first start's notice; two hidden calls, each with its amount alert and its
# end-of-call notice, the second ones replacing the first; "Abrir el registro" chosen
# on the server opens the call log window.
source "$(dirname "${BASH_SOURCE[0]}")/comun.sh"
e2e_requerir dunst dunstctl dbus-monitor dbus-send
e2e_bus_privado "$@"
e2e_preparar "$@"

readonly SERVICIO=org.freedesktop.Notifications
readonly RUTA=/org/freedesktop/Notifications
bus="$E2E_DIR/bus.log"

# Notices never expire here, so that a later one finds the earlier still shown.
cat >"$E2E_DIR/dunstrc" <<'FIN'
[global]
    monitor = 0
    follow = none
    notification_limit = 0
    idle_threshold = 0
    history_length = 50
    mouse_left_click = none
    mouse_middle_click = none
    mouse_right_click = none
[urgency_low]
    timeout = 0
[urgency_normal]
    timeout = 0
[urgency_critical]
    timeout = 0
FIN

hay_servidor()
{
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner "string:$SERVICIO" 2>/dev/null | grep -q 'boolean true'
}

dbus-monitor --session "type='method_call',interface='$SERVICIO'" "type='signal',interface='$SERVICIO'" \
    "type='method_return'" "type='error'" >"$bus" 2>"$E2E_DIR/dbus-monitor.err" &
E2E_OTROS+=("$!")
e2e_esperar 30 "dbus-monitor escucha el bus" grep -q '^signal.*member=NameAcquired' "$bus"
dunst -conf "$E2E_DIR/dunstrc" >"$E2E_DIR/dunst.log" 2>&1 &
E2E_OTROS+=("$!")
e2e_esperar 30 "dunst atiende $SERVICIO en el bus" hay_servidor
servidor="$(dbus-send --session --print-reply --dest=$SERVICIO $RUTA $SERVICIO.GetServerInformation |
    sed -n 's/^ *string "\(.*\)"$/\1/p' | head -n 2 | paste -sd ' ')"
e2e_info "servidor de avisos: $servidor"

# Every Notify call that reached the server, one a line, with the id the server gave, its
# fields apart by SEP (a unit separator: empty fields stay):
# app, replaces, icon, summary, body, actions (;), urgency, id, sender
readonly SEP=$'\x1f'
recibidas()
{
    awk -v OFS="$SEP" '
        function valor(l) {
            sub(/^ *(variant +)?[a-z0-9]+ /, "", l)
            if (l ~ /^".*"$/) l = substr(l, 2, length(l) - 2)
            return l
        }
        /^(method call|method return|signal|error) / {
            dentro = 0; respuesta = ""
            if ($0 ~ /^method call / && $0 ~ /member=Notify$/) {
                n++; dentro = 1; arg = 0; lista = 0
                match($0, /sender=[^ ]+/); emisor[n] = substr($0, RSTART + 7, RLENGTH - 7)
                match($0, / serial=[0-9]+/); serie[n] = substr($0, RSTART + 8, RLENGTH - 8)
            } else if ($0 ~ /^method return /) {
                match($0, /destination=[^ ]+/); d = substr($0, RSTART + 12, RLENGTH - 12)
                match($0, /reply_serial=[0-9]+/); respuesta = d "/" substr($0, RSTART + 13, RLENGTH - 13)
            }
            next
        }
        respuesta != "" && /^   uint32 / { id[respuesta] = valor($0); respuesta = ""; next }
        !dentro { next }
        /^   \]/ { lista = 0; next }
        /^   [^ ]/ {
            arg++
            if ($0 ~ /^   array \[/) lista = arg
            else campo[n, arg] = valor($0)
            next
        }
        lista == 6 && /^      string / { acciones[n] = acciones[n] (acciones[n] == "" ? "" : ";") valor($0); next }
        lista == 7 && /string "urgency"/ { urgencia = 1; next }
        lista == 7 && urgencia && /variant/ { campo[n, "u"] = valor($0); urgencia = 0; next }
        END {
            for (i = 1; i <= n; i++)
                print campo[i, 1], campo[i, 2], campo[i, 3], campo[i, 4], campo[i, 5], acciones[i],
                    campo[i, "u"], id[emisor[i] "/" serie[i]], emisor[i]
        }' "$bus"
}
# The notices of the program, with their ids given.
avisos() { recibidas | awk -F "$SEP" '$1 == "Tarimetro" && $8 != ""'; }
hay_avisos() { [ "$(avisos | wc -l)" -ge "$1" ]; }
# aviso N FIELD: field (1 app … 9 sender) of the program's Nth notice.
aviso() { avisos | sed -n "$1p" | cut -d "$SEP" -f "$2"; }

# comprobar N SUMMARY BODY_PATTERN URGENCY ACTIONS REPLACES
comprobar()
{
    local n=$1 resumen=$2 cuerpo=$3 urgencia=$4 acciones=$5 reemplaza=$6
    local linea
    linea="$(avisos | sed -n "${n}p")"
    IFS="$SEP" read -r a_programa a_reemplaza a_icono a_resumen a_cuerpo a_acciones a_urgencia a_id _ <<<"$linea"
    e2e_info "aviso $n (id $a_id): «$a_resumen» «$a_cuerpo» urgencia $a_urgencia acciones «$a_acciones» reemplaza $a_reemplaza"
    [ "$a_programa" = Tarimetro ] || e2e_fallar "aviso $n: programa «$a_programa»"
    [ "$a_icono" = tarimetro ] || e2e_fallar "aviso $n: icono «$a_icono»"
    [ "$a_resumen" = "$resumen" ] || e2e_fallar "aviso $n: resumen «$a_resumen», se esperaba «$resumen»"
    [[ "$a_cuerpo" =~ $cuerpo ]] || e2e_fallar "aviso $n: texto «$a_cuerpo» no encaja con «$cuerpo»"
    [ "$a_urgencia" = "$urgencia" ] || e2e_fallar "aviso $n: urgencia $a_urgencia, se esperaba $urgencia"
    [ "$a_acciones" = "$acciones" ] || e2e_fallar "aviso $n: acciones «$a_acciones», se esperaban «$acciones»"
    [ "$a_reemplaza" = "$reemplaza" ] || e2e_fallar "aviso $n: reemplaza $a_reemplaza, se esperaba $reemplaza"
}

# The first start: its notice goes to the server, not to a balloon beside the icon.
e2e_arrancar
e2e_esperar 60 "el primer arranque escribe los ajustes" e2e_tiene_ajuste Tarifas Tarifa
e2e_esperar 60 "el icono aparece en la bandeja" e2e_hay_icono
e2e_esperar 30 "el aviso de la primera vez llega al servidor" hay_avisos 1
comprobar 1 "Tarimetro sigue en marcha" '^Tarimetro sigue funcionando en el área de notificación\. ' 1 "" 0
# The program asked what the server offers before its first notice.
grep -q 'member=GetCapabilities' "$bus" || e2e_fallar "el programa no preguntó las capacidades del servidor"
e2e_hay_aviso && e2e_fallar "además del servidor, el aviso salió en un globo junto al icono"
mostrados() { [ "$(dunstctl count displayed)" -eq "$1" ]; }
e2e_esperar 30 "dunst muestra el aviso" mostrados 1
e2e_captura primera-vez >/dev/null
kill -TERM "$E2E_PID"
e2e_esperar_fin 30
dunstctl close-all

# Hidden calls; an amount of 0 pesetas is passed at the first second.
e2e_fijar_ajuste Opciones NoAceptar 0
e2e_fijar_ajuste Opciones AlAbrir "Mini Icono"
e2e_fijar_ajuste Opciones AlConectar "Mini Icono"
e2e_fijar_ajuste Sonidos PasoSINO 1
e2e_fijar_ajuste Sonidos Importe 0
llamadas="$(e2e_llamadas)"

e2e_arrancar
e2e_esperar 60 "el icono aparece en la bandeja" e2e_hay_icono
base=$(avisos | wc -l)

# llamada N: from the tray, "Iniciar", a few seconds hidden, back from the tray, "Parar"
# (the window hides at once): the amount alert and the end-of-call notice arrive.
llamada()
{
    local n=$1 principal
    principal="$(e2e_mostrar_principal)"
    e2e_pulsar_command1 "$principal"
    e2e_esperar 30 "la ventana se oculta al empezar la llamada $n" e2e_sin_ventanas
    e2e_esperar 30 "el aviso del importe de la llamada $n llega al servidor" hay_avisos $((base + 2 * n - 1))
    principal="$(e2e_mostrar_principal)"
    e2e_pulsar_command1 "$principal"
    e2e_esperar 30 "la llamada $n queda en el registro" e2e_hay_lineas "$llamadas" "$n"
    e2e_esperar 30 "la ventana se oculta al acabar la llamada $n" e2e_sin_ventanas
    e2e_esperar 30 "el aviso del final de la llamada $n llega al servidor" hay_avisos $((base + 2 * n))
}

llamada 1
importe='^La llamada ha superado el importe de 0 pesetas: [0-9]+,[0-9][0-9] pts\.$'
fin='^Llamada de [0-9]+:[0-9][0-9]:[0-9][0-9]: [0-9]+,[0-9][0-9] pts \([0-9]+,[0-9][0-9] €\)$'
comprobar $((base + 1)) "Importe superado" "$importe" 1 "" 0
comprobar $((base + 2)) "Llamada terminada" "$fin" 0 "registro;Abrir el registro" 0
id_importe="$(aviso $((base + 1)) 8)"
id_fin="$(aviso $((base + 2)) 8)"
[ "$id_importe" != "$id_fin" ] || e2e_fallar "los dos avisos tienen el mismo id $id_fin"
e2e_captura llamada-1 >/dev/null

# The second call's notices take the place of the first ones, still shown.
llamada 2
comprobar $((base + 3)) "Importe superado" "$importe" 1 "" "$id_importe"
comprobar $((base + 4)) "Llamada terminada" "$fin" 0 "registro;Abrir el registro" "$id_fin"
[ "$(aviso $((base + 4)) 8)" = "$id_fin" ] || e2e_fallar "el servidor no reemplazó el aviso $id_fin"
e2e_esperar 30 "dunst muestra dos avisos: los reemplazados no se apilan" mostrados 2
e2e_captura llamada-2 >/dev/null

# "Abrir el registro" chosen on the server: the call log window opens.
dbus-send --session --print-reply --dest=$SERVICIO $RUTA $SERVICIO.CloseNotification "uint32:$id_importe" >/dev/null
e2e_esperar 30 "dunst cierra el aviso del importe" mostrados 1
dunstctl action 0
e2e_esperar 30 "el servidor da la acción del aviso $id_fin" \
    grep -A2 -E '^signal .*member=ActionInvoked' "$bus" -q
grep -A2 -E '^signal .*member=ActionInvoked' "$bus" | grep -q "uint32 $id_fin" ||
    e2e_fallar "la acción no fue del aviso $id_fin: $(grep -A2 -E '^signal .*member=ActionInvoked' "$bus")"
e2e_esperar 30 "la acción abre «Llamadas registradas»" e2e_hay_ventana "Llamadas registradas"
registro="$(e2e_ventana "Llamadas registradas")"
e2e_captura registro-desde-aviso "$registro" >/dev/null
e2e_cerrar_con_escape "$registro"

# What the server itself kept: every notice of the program, by its summary.
dunstctl close-all
historia="$(dunstctl history)"
for resumen in "Tarimetro sigue en marcha" "Importe superado" "Llamada terminada"; do
    grep -q "\"$resumen\"" <<<"$historia" || e2e_fallar "el historial de dunst no tiene «$resumen»"
done
grep -q '"Tarimetro"' <<<"$historia" || e2e_fallar "el historial de dunst no nombra a Tarimetro"
e2e_vivo || e2e_fallar "tarimetro terminó durante la prueba"
e2e_info "correcto"
