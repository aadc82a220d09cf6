#!/usr/bin/env bash
# Installs what is missing, builds Tarimetro with warnings as errors and runs
# every test through CTest, then the fuzz target for a bounded time.
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$raiz/scripts/instalar-dependencias.sh"
compilacion="$raiz/build-pruebas"
cmake -S "$raiz" -B "$compilacion" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARIMETRO_WERROR=ON
cmake --build "$compilacion" --parallel "$(nproc)"
ctest --test-dir "$compilacion" --output-on-failure --parallel "$(nproc)" | tee "$compilacion/ctest.log"

# Fuzzing of the call log reader and writer, for a bounded time, when clang is there.
# A crash, a leak or a sanitizer report ends the script with an error.
if command -v clang++ >/dev/null 2>&1; then
    fuzz="$raiz/build-fuzz"
    CXX=clang++ cmake -S "$raiz" -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTARIMETRO_WERROR=ON -DTARIMETRO_BUILD_FUZZERS=ON \
        -DTARIMETRO_BUILD_TESTS=OFF -DTARIMETRO_BUILD_BENCHMARKS=OFF
    cmake --build "$fuzz" --parallel "$(nproc)" --target FuzzArchivoLlamadas
    corpus="$fuzz/corpus-archivo-llamadas"
    mkdir -p "$corpus"
    "$fuzz/fuzz/FuzzArchivoLlamadas" -max_total_time=60 -print_final_stats=1 \
        -artifact_prefix="$fuzz/" "$corpus" "$raiz/fuzz/corpus"
else
    echo "clang++ no está instalado: no se ejecuta el fuzzing." >&2
fi

# The test summary once more, as the last line of the run.
grep -E '^[0-9]+% tests passed' "$compilacion/ctest.log"
