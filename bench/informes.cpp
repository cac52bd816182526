// Time of filling the solution window's eight session reports (and the
// teachers' and free-period reports) for 30,000 sessions; the goal for the
// eight session reports together is under half a second.
//   informes [carpeta-de-trabajo]

#include "comun.h"
#include "checks/asignaclav.h"
#include "checks/paragen.h"
#include "model/modelo.h"
#include "platform/archivos.h"
#include "platform/conexion.h"
#include "solution/listados.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// 10,000 lines of three sessions: one block of two and a single one; half of
// the sessions placed, some fixed, marked or reassigned.
void Documento() {
    // RestablecerModelo comes first because everything after it, from the frame size to the
    // session list, is written over the model it resets.
    RestablecerModelo();
    MarcosPorDefecto();
    nDias = 5;
    nHoras = 8;
    PonerRecursos(1000, 800, 300, 200);
    const int lineas = 10000;
    // The array is created only if it does not exist yet, and the trailing () starts every record
    // at zero. main releases it with LiberarAuxAsig.
    if (!ListaAuxAsig) ListaAuxAsig = new RegAuxAsig[MaxAsignaturas + 5]();
    for (int i = 0; i < lineas; ++i) {
        RegAsignatura& a = ListaAsignaturas[i];
        a.id = i;
        a.indNombreAsig = i % 200;
        a.indGrupo = i % 800;
        a.indProfesor = i % 1000;
        a.indAula = i % 300;
        a.NCON = a.NCONFLEX = a.NIVELCON = NINGUNO;
        ListaAuxAsig[i].sesionesAsigGrupo = 3;
    }
    NumAsignaturas = lineas;
    int n = 0;
    for (int i = 0; i < lineas; ++i)
        for (int k = 0; k < 3; ++k, ++n) {
            RegSesion& s = ListaSesiones[n];
            const RegAsignatura& a = ListaAsignaturas[i];
            s.linea = i;
            s.nombreAsig = a.indNombreAsig;
            s.grupo = a.indGrupo;
            s.profesor = a.indProfesor;
            s.aula = a.indAula;
            s.profesorElegido = s.aulaElegida = s.grupoReasignado = s.aulaReasignada = NINGUNO;
            s.profesorReasignado = n % 97 == 0 ? (i + 1) % 1000 : NINGUNO;
            s.duracion = 2;
            s.parte = static_cast<int16_t>(k < 2 ? k : 0);
            s.partes = static_cast<int16_t>(k < 2 ? 2 : 1);
            s.siguiente = k == 0 ? n + 1 : k == 1 ? n - 1 : n;
            // Positions count half periods, 80 in this week. Only even n are placed, so n = 42
            // gives 84 mod 80 = 4, the start of a period.
            s.posicion = n % 2 ? -1 : (n * 2) % (nDias * nHoras * 2);
            // The test for 7 comes first, so session 77, a multiple of both, gets 1 and not 2.
            s.estado = static_cast<unsigned char>(n % 7 == 0 ? 1 : n % 11 == 0 ? 2 : 0);
            s.conexion = s.conexionFlex = s.nivelConexion = NINGUNO;
        }
    UltimaSesion = n - 1;
}

} // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const std::string carpeta = argc > 1 ? argv[1] : (fs::temp_directory_path() / "zarvis_bench_informes").string();
    fs::create_directories(carpeta);
    const std::string ruta = carpeta + "/zarvistemp.db";
    // An earlier run may have left its database here; each run starts from a new copy of the
    // reference one.
    fs::remove(ruta);
    if (!CopiarArchivo(CarpetaSuministrada() + "/dbrefer/zarvistemp.db", ruta)) {
        std::fprintf(stderr, "No se encuentra la base de referencia en %s\n", CarpetaSuministrada().c_str());
        return 1;
    }
    // The lists have to be reserved before Documento writes into them.
    if (!ReservarDatos()) return 1;
    Documento();
    ConexionSQLite con(ruta);
    double total = 0;
    for (int i = 0; i < NumInformesSesiones; ++i) {
        const auto informe = static_cast<InformeSesiones>(i);
        std::string error;
        bool ok = true;
        // The lambda hands its result out through ok, so checking and printing stay outside the
        // measured time.
        const double ms = Medir([&] { ok = EscribirInformeSesiones(con, informe, &error); });
        if (!ok) {
            std::fprintf(stderr, "%s: %s\n", TablaInforme(informe), error.c_str());
            return 1;
        }
        std::printf("%-10s %8.1f ms  %zu filas\n", TablaInforme(informe), ms, SesionesInforme(informe).size());
        total += ms;
    }
    std::printf("%-10s %8.1f ms\n", "total", total);
    // These last three reports are timed and printed but not added to the total above.
    std::printf("%-10s %8.1f ms\n", "InfoProf", Medir([&] { EscribirInfoProf(con); }));
    std::printf("%-10s %8.1f ms\n", "ProfDisp", Medir([&] { EscribirDisponibilidad(con, true); }));
    std::printf("%-10s %8.1f ms\n", "AulasDisp", Medir([&] { EscribirDisponibilidad(con, false); }));
    LiberarAuxAsig();
    LiberarDatos();
    return 0;
}
