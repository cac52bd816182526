#!/usr/bin/env bash
# Runs the test command (scripts/probar.sh) on a fresh clone of a commit of
# this repository (HEAD unless one is named) while twice as many busy loops
# as the machine has processors run beside it, as on a busy machine, and
# says how long it took and how it ended. The clone and its log go into
# build-carga/ (or the folder in $CARPETA_CARGA), a new one each run; a
# green run's clone is removed (its builds take several gigabytes), a red
# one's stays to be looked at.
#
#     bash scripts/probar_con_carga.sh [COMMIT]
#
# The whole script is one block, which bash reads before running it: a run
# lasts most of an hour, and bash would otherwise read on from a file that a
# checkout or an edit in this tree may have changed meanwhile.
{
set -uo pipefail
cd "$(dirname "$0")/.."
origen=$PWD
commit=$(git rev-parse --verify "${1:-HEAD}^{commit}") || exit 1
base=${CARPETA_CARGA:-$origen/build-carga}
mkdir -p "$base" || exit 1
carpeta=$(mktemp -d "$base/carga.XXXXXX") || exit 1
registro=$carpeta/probar.log

ocupados=()
parar_carga() {
    for p in "${ocupados[@]}"; do
        kill "$p" 2>/dev/null
    done
    ocupados=()
}
trap parar_carga EXIT

echo "== Clonando $commit en $carpeta/zarviwin"
git clone -q "$origen" "$carpeta/zarviwin" && git -C "$carpeta/zarviwin" checkout -q "$commit" ||
    { echo "ERROR: no se ha podido clonar"; exit 1; }

n=$(($(nproc) * 2))
echo "== $n bucles ocupados en marcha"
for ((i = 0; i < n; i++)); do
    (while :; do :; done) &
    ocupados+=($!)
done

echo "== Orden de pruebas (registro en $registro)"
inicio=$(date +%s)
(cd "$carpeta/zarviwin" && bash scripts/probar.sh) >"$registro" 2>&1
resultado=$?
segundos=$(($(date +%s) - inicio))
parar_carga

grep -E "tests passed|Total Test time|^ERROR" "$registro"
sed -n '/The following tests FAILED/,/^Errors while running/p' "$registro"
if [ "$resultado" -eq 0 ]; then
    rm -rf "$carpeta/zarviwin"
    echo "== Bien: $commit en ${segundos} s con $n bucles ocupados (registro en $registro)"
else
    echo "== MAL (salida $resultado): $commit en ${segundos} s con $n bucles ocupados (clon en $carpeta/zarviwin)"
fi
exit "$resultado"
}
