# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Shared harness of the end-to-end tests: a private X server (Xvfb) with a
# notification area (trayer), the real tarimetro in a fresh HOME, and helpers to
# drive it with xdotool, look at its windows and files and take screenshots.
#
# A test script sources this file, with the path of the built executable as its
# first argument (or in TARIMETRO) and the environment set by CTest:
#   TITULO      expected version caption ("Tarimetro 1.0")
#   CAPTURAS    folder that keeps the screenshots
# and calls e2e_preparar first. Exit code 77 means the test was skipped.

set -euo pipefail

readonly E2E_OMITIDA=77
E2E_NOMBRE="${E2E_NOMBRE_PRUEBA:-$(basename "${BASH_SOURCE[1]:-$0}" .sh)}"
E2E_DIR=""
E2E_PID_X=""
E2E_PID_BANDEJA=""
E2E_PID=""
E2E_PANEL=""
# Other processes a test starts (a notification server, a bus monitor): ended first.
E2E_OTROS=()
# Small file systems a test mounted over a folder of its HOME: unmounted before it goes.
E2E_MONTAJES=()

# The program runs in Spanish, as its users have it; Qt's own locale data does not
# need the system's locale to be generated, so the tools keep the test's locale.
E2E_ESPANOL=(env -u LC_ALL -u LC_MESSAGES -u LC_TIME -u LC_NUMERIC LANG=es_ES.UTF-8 LANGUAGE=es)

e2e_info() { printf '[%s] %s\n' "$E2E_NOMBRE" "$*"; }

e2e_omitir()
{
    printf 'SKIPPED: %s\n' "$*"
    exit "$E2E_OMITIDA"
}

e2e_fallar()
{
    printf '[%s] FALLO: %s\n' "$E2E_NOMBRE" "$*" >&2
    if [ -n "${DISPLAY:-}" ] && [ -n "$E2E_PID_X" ]; then
        e2e_captura "fallo" >/dev/null 2>&1 || true
        printf '[%s] ventanas:\n' "$E2E_NOMBRE" >&2
        xwininfo -root -tree 2>/dev/null | sed -n '1,60p' >&2 || true
        printf '[%s] ventanas visibles del programa:\n%s\n' "$E2E_NOMBRE" "$(e2e_ventanas 2>/dev/null)" >&2
    fi
    if [ -n "$E2E_DIR" ]; then
        for f in "$E2E_DIR"/tarimetro.out "$E2E_DIR"/tarimetro.err; do
            [ -s "$f" ] && { printf -- '--- %s\n' "$(basename "$f")" >&2; tail -n 40 "$f" >&2; }
        done
        [ -f "$(e2e_archivo_ajustes)" ] && { printf -- '--- Tarimetro.conf\n' >&2; cat "$(e2e_archivo_ajustes)" >&2; }
    fi
    exit 1
}

e2e_requerir()
{
    local falta=()
    for orden in "$@"; do
        command -v "$orden" >/dev/null 2>&1 || falta+=("$orden")
    done
    [ "${#falta[@]}" -eq 0 ] || e2e_omitir "faltan ${falta[*]} (bash scripts/instalar-dependencias.sh los instala)"
}

# Kills what the test started, in reverse order, by process id.
e2e_limpiar()
{
    local pid
    for pid in "$E2E_PID" ${E2E_OTROS[@]+"${E2E_OTROS[@]}"} "$E2E_PID_BANDEJA" "$E2E_PID_X"; do
        [ -n "$pid" ] || continue
        kill "$pid" 2>/dev/null || true
    done
    for pid in "$E2E_PID" ${E2E_OTROS[@]+"${E2E_OTROS[@]}"} "$E2E_PID_BANDEJA" "$E2E_PID_X"; do
        [ -n "$pid" ] || continue
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    if [ -n "${E2E_NETNS:-}" ]; then ip netns del "$E2E_NETNS" 2>/dev/null || true; fi
    local montaje
    for montaje in ${E2E_MONTAJES[@]+"${E2E_MONTAJES[@]}"}; do
        umount "$montaje" 2>/dev/null || umount -l "$montaje" 2>/dev/null || true
    done
    [ -n "$E2E_DIR" ] && rm -rf "$E2E_DIR"
}

# e2e_esperar SEGUNDOS DESCRIPCIÓN ORDEN...: polls ORDEN every tenth of a second.
e2e_esperar()
{
    local limite=$1 descripcion=$2
    shift 2
    local fin=$((SECONDS + limite))
    until "$@"; do
        [ "$SECONDS" -lt "$fin" ] || e2e_fallar "no llegó a ocurrir en ${limite} s: $descripcion"
        sleep 0.1
    done
}

e2e_preparar()
{
    TARIMETRO="${1:-${TARIMETRO:-}}"
    e2e_requerir Xvfb trayer xdotool xwininfo xprop import
    [ -n "${TARIMETRO:-}" ] && [ -x "$TARIMETRO" ] || e2e_fallar "TARIMETRO no es un ejecutable: ${TARIMETRO:-}"
    : "${TITULO:?TITULO sin definir}"
    CAPTURAS="${CAPTURAS:-$PWD/capturas}"
    mkdir -p "$CAPTURAS"
    E2E_DIR="$(mktemp -d "${TMPDIR:-/tmp}/tarimetro-e2e.XXXXXX")"
    trap e2e_limpiar EXIT
    trap 'exit 130' INT TERM

    export HOME="$E2E_DIR/home"
    export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
    export XDG_CACHE_HOME="$HOME/.cache" XDG_RUNTIME_DIR="$E2E_DIR/run"
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    # The X11 notification area (XEmbed); a desktop bus only where the test opened its own.
    # Elsewhere the bus's address leads nowhere, so that none is started behind the test.
    [ -n "${E2E_BUS_PRIVADO:-}" ] || export DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_DIR/sin-bus"
    unset WAYLAND_DISPLAY SESSION_MANAGER
    export QT_QPA_PLATFORM=xcb
    export TZ="${TZ:-Europe/Madrid}"

    e2e_iniciar_x
    # What the test's own bus starts on demand (the accessibility bus, a notification server)
    # runs in the test's folders and on its display, not in the home of whoever ran the tests,
    # where two tests at once would share one accessibility socket.
    if [ -n "${E2E_BUS_PRIVADO:-}" ]; then
        dbus-update-activation-environment HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME \
            XDG_RUNTIME_DIR DISPLAY TZ || e2e_fallar "el bus de la prueba no toma su entorno"
    fi
    # A test of another notification area (a StatusNotifierItem host) starts its own.
    [ -n "${E2E_SIN_TRAYER:-}" ] || e2e_iniciar_bandeja
}

# e2e_bus_privado "$@" (before e2e_preparar): runs the test script again inside a session
# bus of its own (dbus-run-session), which ends with it. Skips the test where none can be had.
e2e_bus_privado()
{
    [ -z "${E2E_BUS_PRIVADO:-}" ] || return 0
    e2e_requerir dbus-run-session dbus-daemon dbus-update-activation-environment
    dbus-run-session -- true >/dev/null 2>&1 ||
        e2e_omitir "dbus-run-session no puede abrir un bus de sesión privado"
    E2E_BUS_PRIVADO=1 exec dbus-run-session -- bash "${BASH_SOURCE[1]}" "$@"
}

e2e_iniciar_x()
{
    local archivo="$E2E_DIR/pantalla"
    : >"$archivo"
    Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp -noreset 9>"$archivo" \
        >"$E2E_DIR/xvfb.log" 2>&1 &
    E2E_PID_X=$!
    local fin=$((SECONDS + 30))
    until [ -n "$(tr -d '[:space:]' <"$archivo")" ]; do
        kill -0 "$E2E_PID_X" 2>/dev/null || { cat "$E2E_DIR/xvfb.log" >&2; e2e_fallar "Xvfb no arrancó"; }
        [ "$SECONDS" -lt "$fin" ] || e2e_fallar "Xvfb no dio su pantalla en 30 s"
        sleep 0.05
    done
    DISPLAY=":$(tr -d '[:space:]' <"$archivo")"
    export DISPLAY
    e2e_esperar 30 "la pantalla $DISPLAY responde" xwininfo -root >/dev/null
    # A plain grey background so that the screenshots are readable.
    xsetroot -solid '#6a7f94' 2>/dev/null || true
}

e2e_panel()
{
    local id
    id="$(xdotool search --onlyvisible --classname '^panel$' 2>/dev/null | head -n 1)" || true
    [ -n "$id" ] || return 1
    E2E_PANEL="$id"
}

e2e_iniciar_bandeja()
{
    trayer --edge top --align right --widthtype request --height 24 --transparent false \
        --tint 0xd8d8d8 --SetDockType true --SetPartialStrut true --expand true \
        >"$E2E_DIR/trayer.log" 2>&1 &
    E2E_PID_BANDEJA=$!
    e2e_esperar 30 "trayer muestra su panel" e2e_panel
}

# e2e_arrancar [ORDEN PREVIA...]: starts tarimetro, optionally behind a wrapper
# (for example ip netns exec NAME).
e2e_arrancar()
{
    "$@" "${E2E_ESPANOL[@]}" "$TARIMETRO" >"$E2E_DIR/tarimetro.out" 2>"$E2E_DIR/tarimetro.err" &
    E2E_PID=$!
    e2e_info "tarimetro arrancado (pid $E2E_PID)"
}

e2e_vivo() { [ -n "$E2E_PID" ] && kill -0 "$E2E_PID" 2>/dev/null; }

# Waits up to SEGUNDOS for the program to end and sets E2E_SALIDA to its exit code.
e2e_esperar_fin()
{
    local limite=$1
    local fin=$((SECONDS + limite))
    while e2e_vivo; do
        [ "$SECONDS" -lt "$fin" ] || e2e_fallar "tarimetro sigue en marcha tras ${limite} s"
        sleep 0.1
    done
    E2E_SALIDA=0
    wait "$E2E_PID" || E2E_SALIDA=$?
    E2E_PID=""
}

# Windows of the program that are viewable, one "id<TAB>caption" a line; the
# tray icon (embedded in the panel) is left out.
e2e_ventanas()
{
    local id estado nombre
    e2e_vivo || return 0
    for id in $(xdotool search --pid "$E2E_PID" 2>/dev/null); do
        estado="$(xwininfo -id "$id" 2>/dev/null | sed -n 's/^ *Map State: //p')"
        [ "$estado" = "IsViewable" ] || continue
        e2e_es_icono "$id" && continue
        e2e_es_aviso "$id" && continue
        nombre="$(xdotool getwindowname "$id" 2>/dev/null)" || continue
        printf '%s\t%s\n' "$id" "$nombre"
    done
}

# A notice beside the tray icon (without a desktop bus Qt draws it as a balloon) or a
# tooltip: no window of the program's.
e2e_es_aviso()
{
    xprop -id "$1" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q '_NET_WM_WINDOW_TYPE_TOOLTIP'
}

# The ids of the notices the program shows now, one a line.
e2e_avisos()
{
    local id estado
    e2e_vivo || return 0
    for id in $(xdotool search --pid "$E2E_PID" 2>/dev/null); do
        estado="$(xwininfo -id "$id" 2>/dev/null | sed -n 's/^ *Map State: //p')"
        [ "$estado" = "IsViewable" ] || continue
        e2e_es_aviso "$id" && echo "$id"
    done
}

e2e_hay_aviso() { [ -n "$(e2e_avisos)" ]; }

# The first start's notice is up: a balloon beside the icon, or, on a test's own bus where a
# notification server was started for it, that server.
e2e_aviso_puesto()
{
    e2e_hay_aviso && return 0
    [ -n "${E2E_BUS_PRIVADO:-}" ] &&
        dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications 2>/dev/null |
        grep -q 'boolean true'
}

e2e_es_icono()
{
    local padre
    padre="$(xwininfo -children -id "$1" 2>/dev/null | sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p')"
    [ -n "$padre" ] || return 1
    [ "$padre" != "$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')" ]
}

# Ids of the program's icons in the notification area (windows embedded in the panel).
e2e_iconos()
{
    local id
    e2e_vivo || return 0
    for id in $(xdotool search --pid "$E2E_PID" 2>/dev/null); do
        if xwininfo -tree -id "$E2E_PANEL" 2>/dev/null | grep -qi "$(printf '0x%x' "$id")"; then
            [ "$(xwininfo -id "$id" | sed -n 's/^ *Map State: //p')" = "IsViewable" ] && echo "$id"
        fi
    done
}

e2e_hay_icono() { [ "$(e2e_iconos | wc -l)" -ge 1 ]; }

# e2e_ventana TEXTO: prints the id of the program's viewable window whose caption
# is exactly TEXTO (or fails the call).
e2e_ventana()
{
    local id
    id="$(e2e_ventanas | awk -F '\t' -v t="$1" '$2 == t { print $1; exit }')"
    [ -n "$id" ] && echo "$id"
}

e2e_hay_ventana() { e2e_ventana "$1" >/dev/null; }
e2e_sin_ventanas() { [ -z "$(e2e_ventanas)" ]; }

e2e_doble_clic_icono()
{
    local icono
    icono="$(e2e_iconos | head -n 1)"
    [ -n "$icono" ] || e2e_fallar "no hay icono de Tarimetro en la bandeja"
    e2e_colocar_icono "$icono"
    xdotool mousemove --window "$icono" 8 8 click --repeat 2 --delay 60 1
}

# trayer now and then embeds an icon off its place, out of sight in its socket: a
# click goes where the user sees the icon, so it is put back there first.
e2e_colocar_icono() { xdotool windowmove "$1" 0 0 2>/dev/null || true; }

# e2e_tecla VENTANA TECLA...: gives the window the keyboard focus and types the keys.
e2e_tecla()
{
    local ventana=$1
    shift
    timeout 10 xdotool windowfocus --sync "$ventana" 2>/dev/null || xdotool windowfocus "$ventana"
    xdotool key --clearmodifiers "$@"
}

# e2e_captura NOMBRE [VENTANA]: the whole screen, or one window, as CAPTURAS/<test>-NOMBRE.png.
e2e_captura()
{
    local destino="$CAPTURAS/$E2E_NOMBRE-$1.png"
    if [ -n "${2:-}" ]; then
        import -silent -window "$2" "$destino"
    else
        import -silent -window root "$destino"
    fi
    echo "$destino"
}

e2e_archivo_ajustes() { echo "$XDG_CONFIG_HOME/Tarimetro/Tarimetro.conf"; }
e2e_llamadas() { echo "$XDG_DATA_HOME/Tarimetro/llamadas.rdl"; }
e2e_antiguas() { echo "$XDG_DATA_HOME/Tarimetro/antiguas.rdl"; }

# e2e_ajuste SECCIÓN CLAVE: the value stored in the settings file (QSettings INI
# syntax; surrounding quotes removed), empty when missing.
e2e_ajuste()
{
    awk -v s="[$1]" -v k="$2" '
        /^\[/ { dentro = (tolower($0) == tolower(s)); next }
        dentro {
            i = index($0, "=")
            if (i && tolower(substr($0, 1, i - 1)) == tolower(k)) {
                v = substr($0, i + 1)
                if (v ~ /^".*"$/) v = substr(v, 2, length(v) - 2)
                print v; exit
            }
        }' "$(e2e_archivo_ajustes)"
}

e2e_tiene_ajuste()
{
    [ -f "$(e2e_archivo_ajustes)" ] || return 1
    awk -v s="[$1]" -v k="$2" '
        /^\[/ { dentro = (tolower($0) == tolower(s)); next }
        dentro { i = index($0, "="); if (i && tolower(substr($0, 1, i - 1)) == tolower(k)) { e = 1; exit } }
        END { exit !e }' "$(e2e_archivo_ajustes)"
}

# e2e_fijar_ajuste SECCIÓN CLAVE VALOR: writes the value while the program is not running.
e2e_fijar_ajuste()
{
    local archivo
    archivo="$(e2e_archivo_ajustes)"
    mkdir -p "$(dirname "$archivo")"
    touch "$archivo"
    awk -v s="[$1]" -v k="$2" -v v="$3" '
        function poner() { print k "=" v; hecho = 1 }
        /^\[/ {
            if (dentro && !hecho) poner()
            dentro = (tolower($0) == tolower(s)); visto = visto || dentro
            print; next
        }
        dentro { i = index($0, "="); if (i && tolower(substr($0, 1, i - 1)) == tolower(k)) { if (!hecho) poner(); next } }
        { print }
        END {
            if (dentro && !hecho) poner()
            else if (!visto) { print ""; print s; poner() }
        }' "$archivo" >"$archivo.nuevo"
    mv "$archivo.nuevo" "$archivo"
}

e2e_lineas() { if [ -f "$1" ]; then wc -l <"$1" | tr -d ' '; else echo 0; fi; }

# Seconds of an hh:mm:ss text.
e2e_segundos() { awk -F: '{ print ($1 * 3600) + ($2 * 60) + $3 }' <<<"$1"; }

# e2e_comprobar_llamada LÍNEA DURACIÓN_MÍNIMA DURACIÓN_MÁXIMA: checks one record of
# the call log (date, start, duration, billed seconds, amount, tariff).
e2e_comprobar_llamada()
{
    local linea=$1 minima=$2 maxima=$3
    local patron='^#([0-9]{4}-[0-9]{2}-[0-9]{2})#,#([0-9]{2}:[0-9]{2}:[0-9]{2})#,#([0-9]{2}:[0-9]{2}:[0-9]{2})#,(-?[0-9]+),(-?[0-9]+(\.[0-9]{1,4})?),"([^"]*)"'$'\r''$'
    [[ "$linea" =~ $patron ]] || e2e_fallar "línea del registro con forma inesperada: $(printf '%q' "$linea")"
    local fecha=${BASH_REMATCH[1]} duracion=${BASH_REMATCH[3]} segundos=${BASH_REMATCH[4]}
    local importe=${BASH_REMATCH[5]} tarifa=${BASH_REMATCH[7]}
    local hoy ayer
    hoy="$(date +%Y-%m-%d)"
    ayer="$(date -d yesterday +%Y-%m-%d)"
    [ "$fecha" = "$hoy" ] || [ "$fecha" = "$ayer" ] || e2e_fallar "fecha $fecha de la llamada, hoy es $hoy"
    local s
    s="$(e2e_segundos "$duracion")"
    [ "$s" -ge "$minima" ] && [ "$s" -le "$maxima" ] ||
        e2e_fallar "duración $duracion ($s s) fuera de [$minima, $maxima] s"
    [ "$segundos" -ge 0 ] && [ "$segundos" -le "$((maxima + 180))" ] ||
        e2e_fallar "segundos facturados $segundos no plausibles para $s s"
    awk -v i="$importe" 'BEGIN { exit !(i > 0 && i < 1000) }' ||
        e2e_fallar "importe $importe pesetas no plausible para una llamada de $s s"
    case "$tarifa" in
    Metropolitana | Provincial | Interprovincial) ;;
    *) e2e_fallar "tarifa «$tarifa» desconocida" ;;
    esac
    e2e_info "llamada registrada: $fecha, $duracion, $segundos s facturados, $importe pesetas, $tarifa"
}

# e2e_fecha TEXTO: a stored date (day/month/year, year of two or four digits) as
# YYYY-MM-DD; fails on any other text.
e2e_fecha()
{
    [[ "$1" =~ ^([0-9]{1,2})/([0-9]{1,2})/([0-9]{2}|[0-9]{4})$ ]] || return 1
    local d=$((10#${BASH_REMATCH[1]})) m=$((10#${BASH_REMATCH[2]})) a=$((10#${BASH_REMATCH[3]}))
    if [ "${#BASH_REMATCH[3]}" -eq 2 ]; then
        if [ "$a" -ge 70 ]; then a=$((1900 + a)); else a=$((2000 + a)); fi
    fi
    printf '%04d-%02d-%02d\n' "$a" "$m" "$d"
}

# Runs the program once on the fresh HOME so that it writes its first-run
# settings, then ends it with SIGTERM.
e2e_primera_ejecucion()
{
    e2e_arrancar
    e2e_esperar 60 "el primer arranque escribe los ajustes" e2e_tiene_ajuste Tarifas Tarifa
    e2e_esperar 60 "el icono aparece en la bandeja" e2e_hay_icono
    # Ended while its notice was still being put up, the icon of the next start could
    # be embedded out of sight.
    e2e_esperar 10 "el aviso de la primera vez aparece" e2e_aviso_puesto
    kill -TERM "$E2E_PID"
    e2e_esperar_fin 30
}

# A network namespace of the test's own with a ppp0 link (down) in it, for automatic
# detection; `red ORDEN…` runs a command inside. Skips the test where it is refused.
e2e_red_ppp0()
{
    [ "$(id -u)" -eq 0 ] || e2e_omitir "hace falta ser root para crear un espacio de red con un enlace ppp0"
    e2e_requerir ip
    E2E_NETNS="tarimetro-e2e-$$"
    ip netns add "$E2E_NETNS" 2>/dev/null || { E2E_NETNS=""; e2e_omitir "no se puede crear un espacio de red (ip netns add)"; }
    red ip link add ppp0 type veth peer name enlace0 ||
        e2e_omitir "no se puede crear un par veth en el espacio de red"
}
red() { ip netns exec "$E2E_NETNS" "$@"; }

# The journeys through a year of calls detected on that link.

# e2e_guardadas LOG HISTORIAL: every call stored, in the current log and the history folder,
# one line each, sorted.
e2e_guardadas()
{
    local archivos=("$1")
    if [ -d "$2" ]; then
        while IFS= read -r -d '' f; do archivos+=("$f"); done < <(find "$2" -maxdepth 1 -name '*.rdl' -print0)
    fi
    cat "${archivos[@]}" 2>/dev/null | LC_ALL=C sort
}

# e2e_arrancar_en_red [VARIABLE=VALOR…]: starts the program inside the link's namespace (in
# that environment) and answers the notice of an ended period, when one comes.
e2e_arrancar_en_red()
{
    e2e_arrancar ip netns exec "$E2E_NETNS" env "$@"
    e2e_esperar 60 "el programa arranca: un aviso o el icono" eval 'e2e_hay_ventana Tarimetro || e2e_hay_icono'
    if e2e_hay_ventana Tarimetro; then
        e2e_tecla "$(e2e_ventana Tarimetro)" Return
        e2e_esperar 30 "el aviso del periodo concluido se cierra" eval '! e2e_hay_ventana Tarimetro'
    fi
    e2e_esperar 60 "el icono aparece en la bandeja" e2e_hay_icono
}

# e2e_llamada_en_red LOG ESPERADAS SEGUNDOS: a call detected on ppp0, that many seconds up;
# its line in LOG joins ESPERADAS.
e2e_llamada_en_red()
{
    local registro=$1 esperadas=$2 antes
    antes="$(e2e_lineas "$registro")"
    red ip link set ppp0 up
    e2e_esperar 30 "la llamada empieza sola al subir ppp0" test -e "$(dirname "$registro")/llamada-en-curso"
    sleep "$3"
    red ip link set ppp0 down
    e2e_esperar 30 "la llamada queda en el registro al caer ppp0" e2e_hay_lineas "$registro" "$((antes + 1))"
    tail -n 1 "$registro" >>"$esperadas"
}

# e2e_terminar: SIGTERM, and the program ends cleanly.
e2e_terminar()
{
    kill -TERM "$E2E_PID"
    e2e_esperar_fin 30
    [ "$E2E_SALIDA" -eq 0 ] || e2e_fallar "tarimetro terminó con $E2E_SALIDA tras SIGTERM"
}

# e2e_carpeta_pequena CARPETA BYTES: puts a file system of BYTES (tmpfs) under CARPETA, with
# what it held, so that a disk short of space can be had. Skips the test where it is refused.
e2e_carpeta_pequena()
{
    local carpeta=$1 bytes=$2
    [ "$(id -u)" -eq 0 ] || e2e_omitir "hace falta ser root para montar un sistema de archivos pequeño"
    mkdir -p "$carpeta"
    rm -rf "$E2E_DIR/pequena.copia"
    cp -a "$carpeta" "$E2E_DIR/pequena.copia"
    mount -t tmpfs -o "size=$bytes,mode=755" tmpfs "$carpeta" 2>/dev/null ||
        e2e_omitir "no se puede montar un tmpfs de $bytes bytes en $carpeta"
    E2E_MONTAJES+=("$carpeta")
    cp -a "$E2E_DIR/pequena.copia/." "$carpeta/"
}

# e2e_llenar CARPETA [LIBRE]: fills the file system of CARPETA, leaving LIBRE bytes (0) free.
e2e_llenar()
{
    local relleno="$1/relleno" libre=${2:-0}
    rm -f "$relleno"
    dd if=/dev/zero of="$relleno" bs=4096 >/dev/null 2>&1 || true
    [ "$libre" -eq 0 ] || truncate -s "-$libre" "$relleno"
}

# A window manager on the test's X server, as a desktop has one: it reparents, places and maps
# the windows itself, so that the windows reach the screen the way they reach a user's.
e2e_iniciar_gestor_ventanas()
{
    e2e_requerir openbox
    openbox --sm-disable >"$E2E_DIR/openbox.log" 2>&1 &
    E2E_OTROS+=("$!")
    e2e_esperar 30 "openbox gestiona la pantalla" eval \
        'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"'
}

# Under a window manager: the program's windows that it has mapped and shows (WM_STATE
# Normal), one "id<TAB>caption" a line; the tray icon is no window of the manager's.
e2e_ventanas_gestionadas()
{
    local id
    e2e_vivo || return 0
    for id in $(xdotool search --pid "$E2E_PID" 2>/dev/null); do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' || continue
        xprop -id "$id" WM_STATE 2>/dev/null | grep -q 'window state: Normal' || continue
        printf '%s\t%s\n' "$id" "$(xdotool getwindowname "$id" 2>/dev/null)"
    done
}

# e2e_ventana_gestionada TEXTO: the id of the shown window whose caption is exactly TEXTO.
e2e_ventana_gestionada()
{
    local id
    id="$(e2e_ventanas_gestionadas | awk -F '\t' -v t="$1" '$2 == t { print $1; exit }')"
    [ -n "$id" ] && echo "$id"
}

# Shows the main window from the tray icon and prints its id.
e2e_mostrar_principal()
{
    local id=""
    if ! id="$(e2e_ventana "$TITULO")"; then
        # On a loaded machine the two clicks can arrive too far apart to make a double
        # click: it is given again every few seconds until the window shows.
        local fin=$((SECONDS + 30)) siguiente=0
        until e2e_hay_ventana "$TITULO"; do
            [ "$SECONDS" -lt "$fin" ] ||
                e2e_fallar "no llegó a ocurrir en 30 s: la ventana «$TITULO» aparece tras el doble clic en el icono"
            if [ "$SECONDS" -ge "$siguiente" ]; then
                e2e_doble_clic_icono
                siguiente=$((SECONDS + 5))
            fi
            sleep 0.1
        done
        id="$(e2e_ventana "$TITULO")"
    fi
    echo "$id"
}

# e2e_ventana_patron REGEX: the id of the program's viewable window whose caption matches.
e2e_ventana_patron()
{
    local id
    id="$(e2e_ventanas | awk -F '\t' -v p="$1" '$2 ~ p { print $1; exit }')"
    [ -n "$id" ] && echo "$id"
}

e2e_hay_ventana_patron() { e2e_ventana_patron "$1" >/dev/null; }

# While a call runs and the main window is minimized, its caption shows the running
# figures: duration, billed seconds and amount, ending in " pts".
readonly E2E_TITULO_LLAMADA='^[0-9]+:[0-9][0-9]:[0-9][0-9]    -?[0-9]+ "   [0-9]+[,.][0-9][0-9] pts$'

e2e_ahora() { date +%s.%N; }
e2e_restar() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f\n", a - b }'; }

# Presses the main window's start/stop button: it is the one control of the window
# that takes the keyboard focus.
e2e_pulsar_command1() { e2e_tecla "$1" space; }

# e2e_hay_lineas ARCHIVO N: the file has at least N lines (for e2e_esperar).
e2e_hay_lineas() { [ "$(e2e_lineas "$1")" -ge "$2" ]; }

# e2e_geometria VENTANA: sets X, Y, WIDTH and HEIGHT of the window.
e2e_geometria() { eval "$(xdotool getwindowgeometry --shell "$1")"; }

# e2e_botones_barra VENTANA: the x coordinates (relative to the window) of the
# centres of the toolbar's image buttons, read off a screenshot: the columns of
# the icon row whose colour differs from the toolbar's background.
e2e_botones_barra()
{
    local ventana=$1 imagen="$E2E_DIR/barra.png"
    import -silent -window "$ventana" "$imagen"
    convert "$imagen" -crop "x16+0+${E2E_FILA_ICONOS:-8}" +repage -depth 8 txt:- | awk '
        # Lines "x,y: (r,g,b...)": each row has its own background (the toolbar
        # may be a gradient), the colour most frequent in that row.
        /^[0-9]/ {
            split($0, p, /[,:() ]+/)
            x = p[1]; y = p[2]; rgb = p[3] " " p[4] " " p[5]
            px[x, y] = rgb; cuenta[y, rgb]++
            if (x > ancho) ancho = x
            if (y > alto) alto = y
        }
        function d(a, b,   u, v) {
            split(a, u, " "); split(b, v, " ")
            return (u[1] > v[1] ? u[1] - v[1] : v[1] - u[1]) + (u[2] > v[2] ? u[2] - v[2] : v[2] - u[2]) + (u[3] > v[3] ? u[3] - v[3] : v[3] - u[3])
        }
        END {
            for (k in cuenta) {
                split(k, q, SUBSEP)
                if (cuenta[k] > maximo[q[1]]) { maximo[q[1]] = cuenta[k]; fondo[q[1]] = q[2] }
            }
            # A picture may have gaps (thin bars): columns closer than 4 pixels
            # belong to the same button.
            desde = -1
            for (x = 0; x <= ancho + 5; x++) {
                distinto = 0
                for (y = 0; y <= alto; y++) if ((x, y) in px && d(px[x, y], fondo[y]) > 60) distinto++
                if (distinto >= 2) { if (desde < 0) desde = x; hasta = x }
                else if (desde >= 0 && x - hasta >= 4) {
                    if (hasta - desde >= 8 && hasta - desde <= 40) print int((desde + hasta) / 2)
                    desde = -1
                }
            }
        }'
}

# Closes the program's windows other than VENTANA with Escape and waits for them to go.
e2e_cerrar_con_escape()
{
    local ventana=$1
    e2e_tecla "$ventana" Escape
    e2e_esperar 30 "la ventana $ventana se cierra con Escape" eval "! e2e_ventanas | cut -f1 | grep -qx '$ventana'"
}

# The program's StatusNotifierItem as a host sees it (sni elemento, consejo, menu, pulsar,
# activar: see bandeja_sni.py).
sni() { /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/bandeja_sni.py" "$@"; }

# A StatusNotifierItem watcher and host on the test's session bus (e2e_bus_privado): Xfce's
# panel with its status tray alone, on the test's X server. Skips where it is missing.
e2e_iniciar_bandeja_sni()
{
    e2e_requerir xfce4-panel
    /usr/bin/python3 -c 'import gi; gi.require_version("Gio", "2.0")' 2>/dev/null ||
        e2e_omitir "falta python3-gi (bash scripts/instalar-dependencias.sh lo instala)"
    # A panel with its status tray alone, configured before it first starts (no welcome box).
    local configuracion
    configuracion="$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml"
    mkdir -p "$configuracion"
    cat >"$configuracion/xfce4-panel.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="26"/>
      <property name="plugin-ids" type="array">
        <value type="int" value="1"/>
      </property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
XML
    xfce4-panel --disable-wm-check >"$E2E_DIR/panel.log" 2>&1 &
    E2E_OTROS+=("$!")
    e2e_esperar 60 "el panel de Xfce registra su bandeja de estado" sni anfitrion
}

# What a screen reader reads (lector revisar, pulsar, esperar, nombre, resumen, menu, eventos:
# see lector_pantalla.py).
lector() { /usr/bin/python3 -W ignore::DeprecationWarning "$(dirname "${BASH_SOURCE[0]}")/lector_pantalla.py" "$@"; }

# An accessibility bus on the test's session bus (e2e_bus_privado), as a desktop with a screen
# reader has it; the program then always talks to it. Skips where its pieces are missing.
e2e_iniciar_accesibilidad()
{
    local lanzador=/usr/libexec/at-spi-bus-launcher
    [ -x "$lanzador" ] || e2e_omitir "falta $lanzador (at-spi2-core; bash scripts/instalar-dependencias.sh lo instala)"
    /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
        e2e_omitir "falta gir1.2-atspi-2.0 para python3 (bash scripts/instalar-dependencias.sh lo instala)"
    "$lanzador" --launch-immediately >"$E2E_DIR/at-spi.log" 2>&1 &
    E2E_OTROS+=("$!")
    e2e_esperar 30 "el bus de accesibilidad responde" dbus-send --session --print-reply \
        --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}

# With TARIMETRO_VIGILAR_POSICIONES=1 the program writes a line "ventana-movida «Título» …" on
# standard error for each window of its own it moves once it is shown; fails if it wrote any.
e2e_sin_movimientos()
{
    local movidas
    grep -q '^vigia-posiciones activo$' "$E2E_DIR/tarimetro.err" ||
        e2e_fallar "el programa no vigila la posición de sus ventanas (TARIMETRO_VIGILAR_POSICIONES=1)"
    movidas="$(grep '^ventana-movida ' "$E2E_DIR/tarimetro.err" || true)"
    [ -z "$movidas" ] || e2e_fallar "el programa mueve sus ventanas tras mostrarlas:"$'\n'"$movidas"
    e2e_info "ninguna ventana se mueve sola tras mostrarse"
}

# Skips the test where Weston or Qt's Wayland platform is missing.
e2e_requerir_wayland()
{
    e2e_requerir weston
    local plugin
    plugin="$(qtpaths6 --plugin-dir 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)/platforms/libqwayland-generic.so"
    [ -f "$plugin" ] || e2e_omitir "falta la plataforma Wayland de Qt, $plugin (qt6-wayland; bash scripts/instalar-dependencias.sh la instala)"
}

# e2e_iniciar_weston [teclado]: a Wayland compositor of the test's own (Weston), and in
# E2E_WAYLAND what runs the program under it (e2e_arrancar "${E2E_WAYLAND[@]}"), telling the
# moves of its own windows (e2e_sin_movimientos). By default on its headless backend, which has
# no keyboard; with "teclado" on its X11 backend, as a window of the test's X server whose keys
# it gives its clients as a seat's keyboard would (e2e_tecla_wayland): a user leaves a window
# with Escape, and no tool outside the compositor can type into a Wayland client.
e2e_iniciar_weston()
{
    local motor=(--backend=headless-backend.so)
    [ "${1:-}" != teclado ] || motor=(--backend=x11-backend.so --use-pixman --width=1000 --height=700)
    weston "${motor[@]}" --socket=tarimetro-wayland --idle-time=0 >"$E2E_DIR/weston.log" 2>&1 &
    E2E_OTROS+=("$!")
    e2e_esperar 30 "Weston abre su pantalla" test -S "$XDG_RUNTIME_DIR/tarimetro-wayland"
    E2E_WAYLAND=(env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=tarimetro-wayland
        TARIMETRO_VIGILAR_POSICIONES=1)
    E2E_WESTON=""
    if [ "${1:-}" = teclado ]; then
        e2e_esperar 30 "Weston muestra su ventana en la pantalla X" e2e_ventana_weston
        E2E_WESTON="$(e2e_ventana_weston)"
    fi
}

e2e_ventana_weston() { xdotool search --class '^Weston Compositor$' 2>/dev/null | head -n 1 | grep .; }

# e2e_tecla_wayland TECLA...: the keys, typed on Weston's keyboard, reach the window that has
# its focus.
e2e_tecla_wayland()
{
    [ -n "${E2E_WESTON:-}" ] || e2e_fallar "Weston no tiene teclado (e2e_iniciar_weston teclado)"
    timeout 10 xdotool windowfocus --sync "$E2E_WESTON" 2>/dev/null || xdotool windowfocus "$E2E_WESTON"
    xdotool key --clearmodifiers "$@"
}
