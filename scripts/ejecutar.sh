#!/usr/bin/env bash
# Installs what is needed, builds in Release and starts the program.
set -uo pipefail
cd "$(dirname "$0")/.."
. scripts/dependencias.sh
instalar_dependencias || exit 1
echo "== Configurando (Release) en build-release"
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZARVIS_TESTS=OFF >/dev/null ||
    { echo "ERROR: la configuración con CMake ha fallado"; exit 1; }
echo "== Compilando"
cmake --build build-release || { echo "ERROR: la compilación ha fallado"; exit 1; }
echo "== Arrancando Zarviwin"
exec ./build-release/src/zarviwin
