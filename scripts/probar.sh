#!/usr/bin/env bash
# Installs what is needed, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every test through ctest; then builds
# everything again optimised (Release, tests and benchmarks on), since GCC
# warns of some faults only when it optimises, and every warning is an error.
set -uo pipefail
cd "$(dirname "$0")/.."
. scripts/dependencias.sh
instalar_dependencias pruebas || exit 1
echo "== Configurando (sanitizers) en build-test"
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZARVIS_SANITIZE=ON -DZARVIS_TESTS=ON -DZARVIS_BENCH=ON >/dev/null ||
    { echo "ERROR: la configuración con CMake ha fallado"; exit 1; }
echo "== Compilando"
cmake --build build-test || { echo "ERROR: la compilación ha fallado"; exit 1; }
echo "== Ejecutando las pruebas"
(cd build-test && ctest --output-on-failure -j "$(nproc)")
pruebas=$?
echo "== Compilando todo optimizado (Release) en build-opt"
cmake -S . -B build-opt -G Ninja -DCMAKE_BUILD_TYPE=Release -DZARVIS_TESTS=ON -DZARVIS_BENCH=ON >/dev/null &&
    cmake --build build-opt
optimizada=$?
[ "$optimizada" -eq 0 ] || echo "ERROR: la compilación optimizada ha fallado"
[ "$pruebas" -eq 0 ] || echo "ERROR: han fallado pruebas"
[ "$pruebas" -eq 0 ] && [ "$optimizada" -eq 0 ]
