#!/usr/bin/env bash
# Installs what is needed, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every test through ctest; then builds
# everything again optimised (Release, tests and benchmarks on), since GCC
# warns of some faults only when it optimises, and every warning is an error.
set -uo pipefail
cd "$(dirname "$0")/.."
. scripts/dependencias.sh
instalar_dependencias pruebas || exit 1
# Both builds together take about 6 GB, 5.5 of them the sanitizer build;
# say so now rather than let a link run out of room halfway.
libre=$(df -Pk . | awk 'NR == 2 { print $4 }')
hecho=$(du -sk build-test build-opt 2>/dev/null | awk '{ s += $1 } END { print s + 0 }')
falta=$((7 * 1024 * 1024 - hecho))
if [ "$libre" -lt "$falta" ]; then
    echo "ERROR: hacen falta unos $((falta / 1024 / 1024 + 1)) GB libres en $PWD para compilar; hay $((libre / 1024)) MB"
    exit 1
fi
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
