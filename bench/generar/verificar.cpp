// zarvis-verificar RESULT.dat [--sin-colocar N] [--prohibiciones x|z]
//
// Checks a generated timetable on its own (see verificacion.h). Prints each
// fault and a summary; exit status 0 when there is none, 1 otherwise, 2 when
// the file cannot be read.

#include "generacion/verificacion.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// The whole check with the command line's arguments; the exit status.
int VerificarDocumento(int argc, char** argv);

int VerificarDocumento(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "uso: zarvis-verificar RESULTADO.dat [--sin-colocar N] [--prohibiciones x|z]\n");
        return 2;
    }
    OpcionesVerificacion o;
    for (int i = 2; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--sin-colocar") == 0) o.sinColocar = std::strtol(argv[i + 1], nullptr, 10);
        if (std::strcmp(argv[i], "--prohibiciones") == 0) o.prohibicionesX = argv[i + 1][0] == 'x';
    }
    ResultadoVerificacion r;
    if (!VerificarHorario(argv[1], o, r)) {
        std::fprintf(stderr, "%s no es un documento con soluci\xc3\xb3n legible\n", argv[1]);
        return 2;
    }
    for (std::size_t k = 0; k < r.fallos.size() && k < 50; ++k)
        std::printf("%s\n", r.fallos[k].c_str());
    std::printf("sesiones=%d colocadas=%d sin_colocar=%d fallos=%zu\n", r.colocadas + r.sinColocar, r.colocadas,
                r.sinColocar, r.fallos.size());
    return r.fallos.empty() ? 0 : 1;
}

#ifndef ZARVIS_VERIFICAR_SIN_MAIN
int main(int argc, char** argv) {
    return VerificarDocumento(argc, argv);
}
#endif
