#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package with CPack into a temporary folder and checks its name,
# its declared dependencies and that it holds the same files as the installation.
# Usage: paquete-deb.sh BUILD_DIRECTORY
set -euo pipefail
compilacion="${1:?falta la carpeta de compilación}"
for orden in cpack dpkg-deb dpkg-shlibdeps; do
    command -v "$orden" >/dev/null || { echo "SKIPPED: falta $orden (paquete dpkg-dev)"; exit 77; }
done
carpeta="$(mktemp -d "${TMPDIR:-/tmp}/tarimetro-deb.XXXXXX")"
trap 'rm -rf "$carpeta"' EXIT
fallar() { printf 'FALLO: %s\n' "$*" >&2; exit 1; }

cpack -G DEB -B "$carpeta" --config "$compilacion/CPackConfig.cmake" >"$carpeta/cpack.log" 2>&1 ||
    { cat "$carpeta/cpack.log" >&2; fallar "cpack -G DEB no pudo crear el paquete"; }
shopt -s nullglob
paquetes=("$carpeta"/tarimetro_*.deb)
[ "${#paquetes[@]}" -eq 1 ] || fallar "se esperaba un paquete tarimetro_*.deb, hay ${#paquetes[@]}"
deb="${paquetes[0]}"

[ "$(dpkg-deb -f "$deb" Package)" = tarimetro ] || fallar "el paquete no se llama tarimetro"
depende="$(dpkg-deb -f "$deb" Depends)"
for dependencia in libqt6widgets6 libqt6core6 libqt6svg6 libqt6multimedia6 libqt6printsupport6 libc6; do
    grep -Eq "(^|, )$dependencia( |,|$)" <<<"$depende" || fallar "el paquete no declara $dependencia: $depende"
done
# Loaded at run time, so named by hand: Qt's Spanish texts, and its Wayland platform for a
# Wayland desktop.
recomienda="$(dpkg-deb -f "$deb" Recommends)"
for recomendado in qt6-translations-l10n qt6-wayland; do
    grep -Eq "(^|, )$recomendado( |,|$)" <<<"$recomienda" || fallar "el paquete no recomienda $recomendado: $recomienda"
done

libdir="$(sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' "$compilacion/CMakeCache.txt")"
esperado="./usr/bin/tarimetro
./usr/${libdir:-lib}/tarimetro/tarimetro-impresion.so
./usr/${libdir:-lib}/tarimetro/tarimetro-sonido.so
./usr/share/applications/tarimetro.desktop
./usr/share/icons/hicolor/16x16/apps/tarimetro.png
./usr/share/icons/hicolor/32x32/apps/tarimetro.png
./usr/share/icons/hicolor/48x48/apps/tarimetro.png
./usr/share/icons/hicolor/scalable/apps/tarimetro.svg
./usr/share/man/man1/tarimetro.1.gz
./usr/share/metainfo/es.tarimetro.tarimetro.metainfo.xml"
contenido="$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | LC_ALL=C sort)"
if [ "$contenido" != "$esperado" ]; then
    diff <(echo "$esperado") <(echo "$contenido") >&2 || true
    fallar "los archivos del paquete no son los esperados"
fi
# No made-up addresses: no home page, and a maintainer without a mail address.
[ -z "$(dpkg-deb -f "$deb" Homepage)" ] || fallar "el paquete declara una página: $(dpkg-deb -f "$deb" Homepage)"
mantenedor="$(dpkg-deb -f "$deb" Maintainer)"
[ -n "$mantenedor" ] || fallar "el paquete no tiene mantenedor"
if grep -qE 'example|invalid' <<<"$mantenedor"; then fallar "el mantenedor tiene una dirección inventada: $mantenedor"; fi
echo "paquete correcto: $(basename "$deb"); Depends: $depende"
