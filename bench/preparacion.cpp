// Time of the preparation of a generation on a large document: name
// resolution with the connection layout, the difficulty order with the
// pre-generation checks, and the building of the sessions.
//   preparacion [lines]   (default 10000)

#include "comun.h"
#include "checks/apila.h"
#include "checks/asignaclav.h"
#include "checks/numerar.h"
#include "checks/paragen.h"
#include "model/modelo.h"
#include "platform/texto.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Lines in groups of ten: nine with their own sessions ("111"), and every
// tenth in a normal connection of ten lines; one connection in ten flexible,
// on two levels.
void Documento(int lineas) {
    RestablecerModelo();
    MarcosPorDefecto();
    nDias = 5;
    nHoras = 8;
    usarConexFlex = 1;
    PonerRecursos(1000, 800, 300, 200);
    for (int i = 0; i < lineas && i < MaxAsignaturas; ++i) {
        RegAsignatura& a = ListaAsignaturas[i];
        a.id = i;
        NumAsignaturas = i + 1;
        CopiarTexto(a.ASIG, "A" + std::to_string(i % 200));
        CopiarTexto(a.GRUP, "G" + std::to_string(i % 800));
        CopiarTexto(a.PROF, "P" + std::to_string(i % 1000));
        CopiarTexto(a.AULA0, "R" + std::to_string(i % 300));
        a.BANDAH = 0;
        if (i % 10 == 9) {
            const int c = 1 + (i / 100) % 999;
            CopiarTexto(a.SESI, "1");
            CopiarTexto(a.SESICON, "1");
            CopiarTexto(a.NHORAS, "1");
            if (c % 10 == 0) {
                a.NCONFLEX = static_cast<int16_t>(c);
                a.NIVELCON = static_cast<int16_t>(1 + (i / 10) % 2);
            } else {
                a.NCON = static_cast<int16_t>(c);
            }
        } else {
            CopiarTexto(a.SESI, "111");
            CopiarTexto(a.NHORAS, "3");
        }
    }
    ClavesPendientes = 1;
    PreguntarComprobar = 0;
}

} // namespace

int main(int argc, char** argv) {
    const int lineas = argc > 1 ? std::atoi(argv[1]) : 10000;
    if (!ReservarDatos()) return 1;
    Documento(lineas);
    const double asigna = Medir([] { AsignaClav(); });
    ClavesPendientes = 1;
    int bien = 0;
    const double numerar = Medir([&] { bien = Numerar(); });
    const double apila = Medir([&] { bien = bien && Apila(); });
    std::printf("lineas %d  sesiones %d  AsignaClav %.1f ms  Numerar %.1f ms  Apila %.1f ms  total %.1f ms%s\n",
                NumAsignaturas, UltimaSesion + 1, asigna, numerar, apila, asigna + numerar + apila,
                bien ? "" : "  (la preparacion se detuvo)");
    LiberarDatos();
    return 0;
}
