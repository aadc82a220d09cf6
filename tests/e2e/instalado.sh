#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed program, away from the build tree, passes the first-run test: it
# carries its own pictures and needs nothing from the source or build folders.
# Usage: instalado.sh BUILD_DIRECTORY
set -euo pipefail
compilacion="${1:?falta la carpeta de compilación}"
prefijo="$(mktemp -d "${TMPDIR:-/tmp}/tarimetro-instalado.XXXXXX")"
trap 'rm -rf "$prefijo"' EXIT
cmake --install "$compilacion" --prefix "$prefijo" >/dev/null
E2E_NOMBRE_PRUEBA=instalado bash "$(dirname "${BASH_SOURCE[0]}")/primer-arranque.sh" "$prefijo/bin/tarimetro"
