// The exchange databases on a large school: the export into the own
// exchange database and into the converters' one, then the imports back
// from them (the converters' file with the school's lines added as a
// converter leaves them; the own file read as a 2001 exchange file, whose
// tables it holds). The goal is 1 s at most for each.
//
//   basesintercambio ESCUELA.dat [--veces N]
//
// The exchange-database tool is not installed in the runner's folder, so
// its time (it is an outside program) is not counted.

#include "programa.h"

#include "exchange/exportar.h"
#include "exchange/importadores.h"
#include "exchange/importarconversor.h"
#include "platform/conexion.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// Prints the best and the median of `veces` runs of `f`, in milliseconds.
bool Medir(const char* nombre, int veces, const std::function<bool()>& f) {
    std::vector<double> ms;
    for (int i = 0; i < veces; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        if (!f()) {
            std::fprintf(stderr, "%s: fallo\n", nombre);
            return false;
        }
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-34s mejor %8.1f ms   mediana %8.1f ms\n", nombre, ms.front(), ms[ms.size() / 2]);
    return true;
}

// The school's lines into ASIGT, as a converter writes them.
bool AnadirLineas(const std::string& ruta) {
    ConexionSQLite con(ruta);
    if (!con.Abrir(false)) return false;
    TransaccionSQLite t(con);
    SentenciaSQL s = con.Preparar("INSERT INTO ASIGT (CASIG, CPROF, CGRUP, CAULA, HORAS, SESIONES, NCONEX) "
                                  "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    bool ok = s.Valida();
    for (int i = 0; ok && i < NumAsignaturas; ++i) {
        const RegAsignatura& a = ListaAsignaturas[i];
        s.VincularTexto(1, a.ASIG);
        s.VincularTexto(2, a.PROF);
        s.VincularTexto(3, a.GRUP);
        s.VincularTexto(4, a.AULA0);
        s.VincularTexto(5, a.NHORAS);
        s.VincularTexto(6, a.SESI);
        s.VincularTexto(7, a.NCON > 0 ? std::to_string(a.NCON) : std::string());
        ok = s.Ejecutar();
    }
    return ok && t.Confirmar();
}

} // namespace

int main(int argc, char** argv) {
    std::string documento;
    int veces = 5;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--veces") == 0 && i + 1 < argc)
            veces = std::max(1, std::atoi(argv[++i]));
        else
            documento = argv[i];
    }
    if (documento.empty()) {
        std::fprintf(stderr, "uso: basesintercambio ESCUELA.dat [--veces N]\n");
        return 2;
    }
    ProgramaBanco programa;
    if (!programa.Preparar("basesintercambio") || !AbrirDocumentoBanco(documento)) return 2;
    std::printf("%d profesores, %d grupos, %d aulas, %d lineas, %d sesiones\n", NumProfesores, NumGrupos, NumAulas,
                NumAsignaturas, UltimaSesion + 1);
    if (!Medir("exportar (zarvisexim.db)", veces, [] { return Exportar() == 1; }) ||
        !Medir("exportar (Zarviseximt.db)", veces, [] { return Exportar2(); }))
        return 1;
    // The imports replace the document: the files are kept aside and put back before each run.
    const std::string conversores = RutaBaseConversores(), propio = RutaBaseExportacion();
    const std::string copiaConversores = conversores + ".banco", copiaPropio = propio + ".banco";
    if (!AnadirLineas(conversores) || !CopiarArchivo(conversores, copiaConversores, false) ||
        !CopiarArchivo(propio, copiaPropio, false))
        return 1;
    GanchosDeDocumento().ParametrosGenerales = nullptr;
    if (!Medir(
            "importar (Zarviseximt.db)", veces,
            [&] { return CopiarArchivo(copiaConversores, conversores, false) && ImportardatosGestion(conversores); }) ||
        !Medir("importar 2001 (tablas de zarvisexim.db)", veces,
               [&] { return CopiarArchivo(copiaPropio, propio, false) && ImportarDatosGestionM10(propio); }))
        return 1;
    std::printf("tras importar: %d profesores, %d grupos, %d aulas, %d lineas\n", NumProfesores, NumGrupos, NumAulas,
                NumAsignaturas);
    std::error_code ec;
    std::filesystem::remove_all(programa.carpeta, ec);
    return 0;
}
