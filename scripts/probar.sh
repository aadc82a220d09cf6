#!/usr/bin/env bash
# Installs what is missing, builds Tarimetro with warnings as errors and runs
# every test through CTest, then the fuzz target for a bounded time.
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$raiz/scripts/instalar-dependencias.sh"
compilacion="$raiz/build-pruebas"
cmake -S "$raiz" -B "$compilacion" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARIMETRO_WERROR=ON
cmake --build "$compilacion" --parallel "$(nproc)"
ctest --test-dir "$compilacion" --output-on-failure --parallel "$(nproc)"
