// Time of the whole-document check on a large document, once clean and once
// with a fault on every line, so that the error list takes one row per line.
//   comprobaciones [lines]   (default 10000)

#include "checks/asignaclav.h"
#include "checks/comprobar.h"
#include "checks/error.h"
#include "checks/paragen.h"
#include "checks/tablasdocumento.h"
#include "comun.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "model/servicios.h"
#include "platform/archivos.h"
#include "platform/texto.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Nine lines in ten with their own sessions, every tenth in a connection of
// ten lines; faulty lines name a teacher that does not exist.
void Documento(int lineas, bool conFallos) {
    RestablecerModelo();
    MarcosPorDefecto();
    nDias = 5;
    nHoras = 8;
    ComprobacionActiva = 1;
    PonerRecursos(1000, 800, 300, 200);
    for (int g = 0; g < NumGrupos; ++g) {
        CopiarTexto(ListaGrupos[g].NIVEL, "1ESO");
        CopiarTexto(ListaGrupos[g].CURSO, std::to_string(g % 4 + 1));
        CopiarTexto(ListaGrupos[g].GRUPO, "A");
    }
    for (int i = 0; i < lineas && i < MaxAsignaturas; ++i) {
        RegAsignatura& a = ListaAsignaturas[i];
        a.id = i;
        NumAsignaturas = i + 1;
        CopiarTexto(a.ASIG, "A" + std::to_string(i % 200));
        CopiarTexto(a.GRUP, "G" + std::to_string(i % 800));
        CopiarTexto(a.PROF, conFallos ? "X" + std::to_string(i) : "P" + std::to_string(i % 1000));
        CopiarTexto(a.AULA0, "R" + std::to_string(i % 300));
        if (i % 10 == 9) {
            CopiarTexto(a.SESI, "1");
            CopiarTexto(a.SESICON, "1");
            CopiarTexto(a.NHORAS, "1");
            a.NCON = static_cast<int16_t>(1 + (i / 100) % 999);
        } else {
            CopiarTexto(a.SESI, "111");
            CopiarTexto(a.NHORAS, "3");
        }
    }
    EscribirTablaNomAsg();
    EscribirTablaProf();
    EscribirTablaGrup();
    EscribirTablaAula();
    EscribirTablaAsig();
    ClavesPendientes = 1;
    AsignaClav();
    ClavesPendientes = 1;
}

} // namespace

int main(int argc, char** argv) {
    const int lineas = argc > 1 ? std::atoi(argv[1]) : 10000;
    const std::string carpeta = (std::filesystem::temp_directory_path() / "zarviwin-bench-comprobaciones").string();
    std::string error;
    if (!PrepararCarpetaPrograma(carpeta, CarpetaSuministrada(), error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    CarpetaPrograma = carpeta;
    if (!ReservarDatos()) return 1;
    TDataMod modulo(carpeta);
    if (!ReiniciarBasesTrabajo()) return 1;
    for (bool conFallos : {false, true}) {
        Documento(lineas, conFallos);
        int resultado = 0;
        const double ms = Medir([&] { resultado = ComprobarTodo(); });
        std::printf("lineas %d  %s  ComprobarTodo %.1f ms  filas de error %zu%s\n", NumAsignaturas,
                    conFallos ? "con un fallo por linea" : "limpio", ms, LeerErrores().size(),
                    resultado ? "  (rechazado)" : "");
    }
    LiberarDatos();
    return 0;
}
