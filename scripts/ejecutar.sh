#!/usr/bin/env bash
# Installs what building and running need (not the test tools), builds Tarimetro and every
# file that `cmake --install build` installs, and starts it with the arguments given.
# TARIMETRO_COMPILACION names another build folder (build/ by default); TARIMETRO_HILOS caps
# the parallel jobs.
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
compilacion="${TARIMETRO_COMPILACION:-$raiz/build}"
bash "$raiz/scripts/instalar-dependencias.sh" ejecucion
cmake -S "$raiz" -B "$compilacion" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTARIMETRO_BUILD_TESTS=OFF -DTARIMETRO_BUILD_BENCHMARKS=OFF
# The default target: the program, its sound module, the manual page and the metainfo.
cmake --build "$compilacion" --parallel "${TARIMETRO_HILOS:-$(nproc)}"
exec "$compilacion/src/tarimetro" "$@"
