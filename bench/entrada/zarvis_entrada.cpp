// zarvis-entrada [--lineas N] [--renombradas N]
// zarvis-entrada DOCUMENTO.dat --mostrar SEGUNDOS [--pestana N]
//
// Times the data-entry window on a large school built by code: opening the
// window (every table written from the model) and showing the lines tab, a
// sort by a click on a column title of that tab, and the rename of a teacher
// whose abbreviation is carried into its lines, then the cut of 1,000
// selected lines of the lines tab and their paste. With a document and
// --mostrar the window stays on screen on tab N (for screenshots).

#include "../programa.h"
#include "../comun.h"
#include "checks/tablasdocumento.h"
#include "entry/gui/marcodatos.h"
#include "entry/gui/rejillaentrada.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "model/servicios.h"
#include "platform/archivos.h"
#include "platform/interfaz.h"
#include "platform/tabladatos.h"
#include "platform/texto.h"
#include "shell/configuracion.h"
#include "shell/documento.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

// Lines of subject A(i mod 50), group G(i mod 200), room R(i mod 100); the
// first `renombradas` lines are teacher P0's, the others spread over 99 more.
void LlenarEscuela(int lineas, int renombradas) {
    PonerRecursos(100, 200, 100, 50);
    for (int i = 0; i < lineas; ++i) {
        RegAsignatura& a = ListaAsignaturas[i];
        std::memset(&a, 0, sizeof a);
        a.id = i;
        a.indNombreAsig = a.indGrupo = a.indProfesor = a.indAula = a.indActividad = NINGUNO;
        a.NCON = a.NCONFLEX = a.NIVELCON = static_cast<int16_t>(NINGUNO);
        a.BANDAH = 255;
        CopiarTexto(a.ASIG, "A" + std::to_string(i % 50));
        CopiarTexto(a.GRUP, "G" + std::to_string(i % 200));
        CopiarTexto(a.PROF, "P" + std::to_string(i < renombradas ? 0 : 1 + i % 99));
        CopiarTexto(a.AULA0, "R" + std::to_string(i % 100));
        CopiarTexto(a.NHORAS, "2");
        CopiarTexto(a.SESI, "11");
        std::memset(a.CUAD, '.', FranjasPorMarco);
    }
    NumAsignaturas = lineas;
    DatosCargados = 1;
    ClavesPendientes = 1;
}

} // namespace

int main(int argc, char** argv) {
    std::string documento;
    int lineas = 10000, renombradas = 2000, pestana = 0;
    double mostrar = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--lineas" && i + 1 < argc)
            lineas = std::clamp(std::atoi(argv[++i]), 1, MaxAsignaturas);
        else if (a == "--renombradas" && i + 1 < argc)
            renombradas = std::max(std::atoi(argv[++i]), 0);
        else if (a == "--mostrar" && i + 1 < argc)
            mostrar = std::atof(argv[++i]);
        else if (a == "--pestana" && i + 1 < argc)
            pestana = std::clamp(std::atoi(argv[++i]), 0, NumPaginasDatos - 1);
        else if (!a.empty() && a[0] != '-')
            documento = a;
    }
    QApplication app(argc, argv);
    ProgramaBanco programa;
    if (!programa.Preparar("zarvis-entrada")) return 2;
    const std::filesystem::path& carpeta = programa.carpeta;
    std::error_code ec;
    if (!ReiniciarBasesTrabajo()) return 2;
    if (getenv("SINSYNC")) {
        DataMod->FDConnection.Ejecutar("PRAGMA synchronous=OFF");
        DataMod->FDConnectionTemp.Ejecutar("PRAGMA synchronous=OFF");
    }
    int resultado = 0;
    if (!documento.empty()) {
        AbrirDocumento(std::filesystem::absolute(documento, ec).string());
        if (!DatosCargados) {
            std::cerr << "no se pudo abrir " << documento << "\n";
            return 2;
        }
        TMarcoDatos marco(0);
        marco.resize(1300, 820);
        marco.show();
        marco.ElegirPagina(pestana);
        QTimer::singleShot(static_cast<int>(std::max(mostrar, 0.5) * 1000), &app, &QApplication::quit);
        resultado = app.exec();
    } else {
        LlenarEscuela(lineas, renombradas);
        // As after opening a document: its tables are in the working copy,
        // and no table object is open.
        ReescribirTablasEntidades(0);
        for (TablaDatos* t :
             {&DataMod->TablaNomAsg, &DataMod->TablaNomAsgList, &DataMod->TablaProf, &DataMod->TablaProfList,
              &DataMod->TablaGrup, &DataMod->TablaGrupList, &DataMod->TablaAula, &DataMod->TablaAulaList,
              &DataMod->TablaAsig, &DataMod->TablaAsigEstruct, &DataMod->TablaAsigProf, &DataMod->TablaConex,
              &DataMod->TablaDepart, &DataMod->TablaConcierto})
            t->Cerrar();
        TMarcoDatos* marco = nullptr;
        const double abrir = Medir([&] {
            marco = new TMarcoDatos(0);
            marco->resize(1300, 820);
            marco->show();
            app.processEvents();
        });
        const double pestanaLineas = Medir([&] {
            marco->ElegirPagina(TabAsig);
            app.processEvents();
        });
        RejillaEntrada* rejilla = marco->RejillaDePagina(TabAsig);
        const double ordenar = Medir([&] {
            marco->DBGridTitleButtonClick(rejilla, "PROF");
            app.processEvents();
        });
        marco->ElegirPagina(TabProfes);
        app.processEvents();
        TablaDatos& prof = DataMod->TablaProf;
        prof.Localizar("ABREV", "P0");
        app.processEvents();
        const double renombrar = Medir([&] {
            prof.Editar();
            prof.Campo("ABREV").PonerTexto("Q0");
            prof.Grabar();
            app.processEvents();
        });
        int llevadas = 0;
        for (int i = 0; i < NumAsignaturas; ++i)
            llevadas += std::string(ListaAsignaturas[i].PROF) == "Q0";
        // The line clipboard: 1,000 lines chosen on the lines tab, cut, then pasted back.
        marco->ElegirPagina(TabAsig);
        app.processEvents();
        TablaDatos& asig = DataMod->TablaAsig;
        marco->Seleccion.clear();
        for (int f = 0; f < std::min(1000, asig.NumRegistros()); ++f)
            marco->Seleccion.push_back(asig.MarcadorEnFilaVista(f));
        const int elegidas = static_cast<int>(marco->Seleccion.size());
        const double cortar = Medir([&] {
            marco->EjecutarEdicion("MCortar");
            app.processEvents();
        });
        const int trasCortar = asig.NumRegistros();
        const double pegar = Medir([&] {
            marco->EjecutarEdicion("MPegar");
            app.processEvents();
        });
        std::printf("lineas=%d renombradas=%d abrir_ms=%.1f pestana_lineas_ms=%.1f ordenar_ms=%.1f renombrar_ms=%.1f\n",
                    NumAsignaturas, llevadas, abrir, pestanaLineas, ordenar, renombrar);
        std::printf("elegidas=%d tras_cortar=%d tras_pegar=%d cortar_ms=%.1f pegar_ms=%.1f\n", elegidas, trasCortar,
                    asig.NumRegistros(), cortar, pegar);
        delete marco;
    }
    FijarInterfaz(nullptr);
    std::filesystem::remove_all(carpeta, ec);
    return resultado;
}
