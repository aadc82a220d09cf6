#!/usr/bin/env bash
# Installs what is missing, builds Tarimetro and starts it.
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$raiz/scripts/instalar-dependencias.sh"
cmake -S "$raiz" -B "$raiz/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTARIMETRO_BUILD_TESTS=OFF -DTARIMETRO_BUILD_BENCHMARKS=OFF
cmake --build "$raiz/build" --target tarimetro
exec "$raiz/build/src/tarimetro" "$@"
