// zarvis-lector DOCUMENT: the reader of legacy binary documents, run apart
// from the program before it opens one (ExaminarLegado), so that a file that
// crashes the reader or keeps it busy costs the program nothing. Its exit
// status is the reading's verdict.

#include "exchange/legado.h"
#include "model/modelo.h"

int main(int argc, char* argv[]) {
    if (argc != 2 || !ReservarDatos()) return 2;
    const int r = LeerLegadoAparte(argv[1]);
    LiberarDatos();
    return r;
}
