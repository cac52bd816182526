#!/usr/bin/env bash
# Runs the whole hostile corpus (every case of every test, not the sample the
# test command runs) with the sanitizers' build. Usage, from the repository:
#     bash tests/corpus/completo.sh [BUILD_FOLDER]   (build-test by default)
# It takes several minutes; the cases run two at a time.
set -uo pipefail
cd "$(dirname "$0")/../.."
raiz=$(pwd)
carpeta=${1:-build-test}
programa=$carpeta/tests/test_corpus
if [ ! -x "$programa" ]; then
    echo "ERROR: falta $programa; compile antes con scripts/probar.sh"
    exit 1
fi
cd "$carpeta/tests" &&
    ZARVIS_CORPUS_COMPLETO=1 QT_QPA_PLATFORM=offscreen UBSAN_OPTIONS=print_stacktrace=1 \
        LSAN_OPTIONS=suppressions=$raiz/tests/support/lsan.supp ./test_corpus
