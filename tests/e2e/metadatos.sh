#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The files that desktops and software centres read: the desktop entry, the AppStream
# metainfo and the manual page, each checked by the tool that reads it.
# Usage: metadatos.sh SOURCE_DIRECTORY BUILD_DIRECTORY
set -euo pipefail
fuente="${1:?falta la carpeta de las fuentes}"
compilacion="${2:?falta la carpeta de compilación}"
for orden in appstreamcli desktop-file-validate groff; do
    command -v "$orden" >/dev/null ||
        { echo "SKIPPED: falta $orden (paquetes appstream, desktop-file-utils, groff-base)"; exit 77; }
done
fallar() { printf 'FALLO: %s\n' "$*" >&2; exit 1; }

entrada="$fuente/packaging/tarimetro.desktop"
metainfo="$compilacion/packaging/tarimetro.metainfo.xml"
manual="$fuente/packaging/tarimetro.1"

desktop-file-validate "$entrada" || fallar "desktop-file-validate rechaza tarimetro.desktop"

# The component keeps the desktop entry's id, "tarimetro", which launchers and the
# log-on entries already use: the advice to prefer a reverse domain name is shown, not failed.
appstreamcli validate --no-net --override=cid-desktopapp-is-not-rdns=info "$metainfo" ||
    fallar "appstreamcli rechaza tarimetro.metainfo.xml"
grep -q '<launchable type="desktop-id">tarimetro.desktop</launchable>' "$metainfo" ||
    fallar "el metainfo no lanza tarimetro.desktop"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
    fallar "el metainfo no declara la licencia GPL-3.0-or-later"
version="$(sed -n 's/^project(Tarimetro VERSION \([0-9.]*\).*/\1/p' "$fuente/CMakeLists.txt")"
grep -q "<release version=\"$version\"" "$metainfo" || fallar "el metainfo no tiene la versión $version"
# Every screenshot is one of ours, under docs/ of the project's home page.
inicio="$(sed -n 's/.*HOMEPAGE_URL "\([^"]*\)".*/\1/p' "$fuente/CMakeLists.txt")"
capturas=0
while read -r url; do
    capturas=$((capturas + 1))
    case "$url" in
        "$inicio"/docs/*.png) [ -f "$fuente/docs/${url#"$inicio"/docs/}" ] || fallar "no existe la captura $url" ;;
        *) fallar "la captura $url no está bajo $inicio/docs/" ;;
    esac
done < <(sed -n 's|.*<image type="source">\(.*\)</image>.*|\1|p' "$metainfo")
[ "$capturas" -gt 0 ] || fallar "el metainfo no tiene capturas"

avisos="$(groff -k -man -ww -z "$manual" 2>&1)"
[ -z "$avisos" ] || fallar "groff avisa en tarimetro.1: $avisos"
for opcion in --help --version --resumen --exportar --antiguas; do
    grep -q -- "${opcion//-/\\\\-}" "$manual" || fallar "la página de manual no explica $opcion"
done
echo "metadatos correctos: entrada de escritorio, metainfo ($capturas capturas) y página de manual"
