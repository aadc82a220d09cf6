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
metainfo="$compilacion/packaging/es.tarimetro.tarimetro.metainfo.xml"
manual="$fuente/packaging/tarimetro.1"

desktop-file-validate "$entrada" || fallar "desktop-file-validate rechaza tarimetro.desktop"

# Every check as the validator has it, the pedantic ones too.
appstreamcli validate --no-net --pedantic "$metainfo" ||
    fallar "appstreamcli rechaza $(basename "$metainfo")"
# A reverse-DNS id, the metainfo's file name; the desktop entry keeps its own name, which the
# menus and the log-on entries use, and is the component's launchable.
id="$(sed -n 's|^  <id>\(.*\)</id>$|\1|p' "$metainfo")"
[[ "$id" =~ ^[a-z][a-z0-9]*(\.[a-z][a-z0-9]*){2,}$ ]] || fallar "el id del componente «$id» no es un nombre de dominio invertido"
[ "$(basename "$metainfo")" = "$id.metainfo.xml" ] || fallar "el metainfo no se llama $id.metainfo.xml"
grep -q '<launchable type="desktop-id">tarimetro.desktop</launchable>' "$metainfo" ||
    fallar "el metainfo no lanza tarimetro.desktop"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
    fallar "el metainfo no declara la licencia GPL-3.0-or-later"
version="$(sed -n 's/^project(Tarimetro VERSION \([0-9.]*\).*/\1/p' "$fuente/CMakeLists.txt")"
grep -q "<release version=\"$version\"" "$metainfo" || fallar "el metainfo no tiene la versión $version"
# The project has no address of its own yet: no made-up one (a home page, a screenshot, a
# mail address) in what is installed or packaged.
for archivo in "$metainfo" "$entrada" "$fuente/CMakeLists.txt" "$fuente/packaging/CMakeLists.txt"; do
    if grep -nE 'https?://|@[a-z0-9-]+\.[a-z]|example\.|\.invalid' "$archivo"; then
        fallar "$(basename "$archivo") tiene una dirección sin destino real (arriba)"
    fi
done

avisos="$(groff -k -man -ww -z "$manual" 2>&1)"
[ -z "$avisos" ] || fallar "groff avisa en tarimetro.1: $avisos"
for opcion in --help --version --resumen --exportar --antiguas; do
    grep -q -- "${opcion//-/\\\\-}" "$manual" || fallar "la página de manual no explica $opcion"
done
echo "metadatos correctos: entrada de escritorio, metainfo $id y página de manual"
