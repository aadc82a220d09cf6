#!/usr/bin/env bash
# Installs what is missing, builds Tarimetro with warnings as errors and runs every test
# through CTest; builds the logic and window tests again with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs them; then runs both fuzz targets for a bounded
# time. Says how long each part took.
set -euo pipefail
raiz="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# TARIMETRO_HILOS caps the parallel jobs on a machine shared with other builds.
hilos="${TARIMETRO_HILOS:-$(nproc)}"
duraciones=()

# parte <name> <command…>: runs the command and keeps how long it took.
parte() {
    local nombre="$1"
    shift
    local inicio=$SECONDS
    echo "== $nombre" >&2
    "$@"
    duraciones+=("$(printf '%-44s %4d s' "$nombre" $((SECONDS - inicio)))")
}

resumen_tiempos() {
    echo "Tiempo de cada parte:"
    printf '  %s\n' "${duraciones[@]}"
}
# A run that fails still says how long the parts before the failure took.
trap 'estado=$?; if [ "$estado" -ne 0 ]; then resumen_tiempos >&2; fi' EXIT

parte "dependencias" bash "$raiz/scripts/instalar-dependencias.sh" todo

# 1. The build that is shipped, and every test.
compilacion="$raiz/build-pruebas"
construir_principal() {
    cmake -S "$raiz" -B "$compilacion" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTARIMETRO_WERROR=ON
    cmake --build "$compilacion" --parallel "$hilos"
}
probar_principal() {
    ctest --test-dir "$compilacion" --output-on-failure --parallel "$hilos" |
        tee "$compilacion/ctest.log"
}
parte "compilación" construir_principal
parte "pruebas (todas)" probar_principal

# 2. The same tests under the sanitizers: the logic and the windows, offscreen (the e2e
# scripts, the packaging and the benchmarks are left to the build above). Every report of
# every process, the programs the tests start included, goes to a file of its own; any
# report ends the script with an error, also one whose process did not fail its test.
sanitizado="$raiz/build-asan"
informes="$sanitizado/informes"
construir_sanitizado() {
    # -O1 and line tables only: quick to build, and the reports still name file and line.
    cmake -S "$raiz" -B "$sanitizado" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DTARIMETRO_SANITIZADORES=ON \
        -DTARIMETRO_BUILD_BENCHMARKS=OFF
    cmake --build "$sanitizado" --parallel "$hilos"
}
probar_sanitizado() {
    rm -rf "$informes"
    mkdir -p "$informes"
    local estado=0
    ASAN_OPTIONS="log_path=$informes/asan:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1" \
    UBSAN_OPTIONS="log_path=$informes/ubsan:print_stacktrace=1:halt_on_error=1" \
        ctest --test-dir "$sanitizado" --output-on-failure --parallel "$hilos" \
        --label-exclude 'e2e|install|bench' --exclude-regex '^metadatos$' || estado=$?
    if compgen -G "$informes/*" >/dev/null; then
        echo "Los sanitizadores han informado:" >&2
        cat "$informes"/* >&2
        return 1
    fi
    return "$estado"
}
parte "compilación con sanitizadores" construir_sanitizado
parte "pruebas con sanitizadores" probar_sanitizado

# 3. Fuzzing of the call log reader and writer, of the recovery of a damaged log and of the
# reader and the check of a bill, for a bounded time each, when clang is there. A crash, a leak or a sanitizer report ends the
# script with an error.
segundos_fuzz="${TARIMETRO_SEGUNDOS_FUZZ:-40}"
if command -v clang++ >/dev/null 2>&1; then
    fuzz="$raiz/build-fuzz"
    construir_fuzz() {
        CXX=clang++ cmake -S "$raiz" -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
            -DTARIMETRO_WERROR=ON -DTARIMETRO_BUILD_FUZZERS=ON \
            -DTARIMETRO_BUILD_TESTS=OFF -DTARIMETRO_BUILD_BENCHMARKS=OFF
        cmake --build "$fuzz" --parallel "$hilos" \
            --target FuzzArchivoLlamadas FuzzRecuperacionLlamadas FuzzFactura
    }
    # fuzz_objetivo <target> <corpus folder of its own> [seed folder of the tree, fuzz/corpus
    # by default]: the corpus it grows is kept between runs; the seed files of the tree are
    # read, never written.
    fuzz_objetivo() {
        local corpus="$fuzz/$2"
        mkdir -p "$corpus"
        "$fuzz/fuzz/$1" -max_total_time="$segundos_fuzz" -print_final_stats=1 \
            -artifact_prefix="$fuzz/$1-" "$corpus" "$raiz/fuzz/${3:-corpus}"
    }
    parte "compilación de los objetivos de fuzzing" construir_fuzz
    parte "fuzzing de FuzzArchivoLlamadas" fuzz_objetivo FuzzArchivoLlamadas corpus-archivo-llamadas
    parte "fuzzing de FuzzRecuperacionLlamadas" fuzz_objetivo FuzzRecuperacionLlamadas \
        corpus-recuperacion-llamadas
    parte "fuzzing de FuzzFactura" fuzz_objetivo FuzzFactura corpus-factura-generado corpus-factura
else
    echo "clang++ no está instalado: no se ejecuta el fuzzing." >&2
fi

resumen_tiempos
# The test summary once more, as the last line of the run.
grep -E '^[0-9]+% tests passed' "$compilacion/ctest.log"
