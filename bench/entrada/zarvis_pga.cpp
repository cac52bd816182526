// zarvis-pga [--profesores N] [--grupos N] [--lineas N]
//
// Times the teacher-group-subject cross table of the data-entry window on a
// school built by code (by default 150 teachers, 60 groups, 50 subject names
// and 10,000 lines, line i of teacher i mod N, group (i / N) mod G): the
// show of the tab "Pr/Gr/As" with its build and first paint, a rebuild by a
// kind button, 100 current-cell moves by mouse presses and 100 scroll steps,
// which repaint the table without building it again.

#include "../comun.h"
#include "../programa.h"
#include "entry/gui/marcodatos.h"
#include "model/modelo.h"
#include "model/modulo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void LlenarEscuela(int profesores, int grupos, int lineas) {
    PonerRecursos(profesores, grupos, 100, 50);
    for (int i = 0; i < lineas; ++i) {
        RegAsignatura& a = ListaAsignaturas[i];
        std::memset(&a, 0, sizeof a);
        a.id = i;
        a.indNombreAsig = a.indGrupo = a.indProfesor = a.indAula = a.indActividad = NINGUNO;
        a.NCON = a.NCONFLEX = a.NIVELCON = static_cast<int16_t>(NINGUNO);
        a.BANDAH = 255;
        CopiarTexto(a.ASIG, "A" + std::to_string(i % 50));
        CopiarTexto(a.GRUP, "G" + std::to_string((i / profesores) % grupos));
        CopiarTexto(a.PROF, "P" + std::to_string(i % profesores));
        CopiarTexto(a.AULA0, "R" + std::to_string(i % 100));
        CopiarTexto(a.NHORAS, "2");
        CopiarTexto(a.SESI, "11");
        std::memset(a.CUAD, '.', FranjasPorMarco);
    }
    NumAsignaturas = lineas;
    DatosCargados = 1;
    ClavesPendientes = 1;
    usarPrGrAs = 1;
}

void Pulsar(QTableView* t, int fila, int columna) {
    const QPoint p = t->visualRect(t->model()->index(fila, columna)).center();
    for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(tipo, p, t->viewport()->mapToGlobal(p), Qt::LeftButton,
                      tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {});
        QApplication::sendEvent(t->viewport(), &e);
    }
}

} // namespace

int main(int argc, char** argv) {
    int profesores = 150, grupos = 60, lineas = 10000;
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--profesores")
            profesores = std::clamp(std::atoi(argv[++i]), 1, 999);
        else if (a == "--grupos")
            grupos = std::clamp(std::atoi(argv[++i]), 1, 999);
        else if (a == "--lineas")
            lineas = std::clamp(std::atoi(argv[++i]), 1, MaxAsignaturas);
    }
    QApplication app(argc, argv);
    ProgramaBanco programa;
    if (!programa.Preparar("zarvis-pga")) return 2;
    if (!ReiniciarBasesTrabajo()) return 2;
    LlenarEscuela(profesores, grupos, lineas);
    ReescribirTablasEntidades(0);
    auto* marco = new TMarcoDatos(0);
    marco->resize(1300, 820);
    marco->show();
    app.processEvents();

    const double mostrar = Medir([&] {
        marco->ElegirPagina(TabPGA);
        app.processEvents();
    });
    auto* tabla = marco->findChild<QTableView*>("OvcTablePGA");
    if (!tabla || marco->PaginaVisible() != TabPGA) {
        std::fprintf(stderr, "no se muestra la tabla\n");
        return 1;
    }
    int celdas = 0;
    for (int f = 1; f <= marco->FilasPGA(); ++f)
        for (int c = 1; c <= marco->ColumnasPGA(); ++c)
            celdas += marco->LineaCeldaPGA(f, c) != NINGUNO;
    const double reconstruir = Medir([&] {
        marco->findChild<QAbstractButton*>("BAsigFilas")->click();
        app.processEvents();
        marco->findChild<QAbstractButton*>("BProfFilas")->click();
        app.processEvents();
    });
    // The first press after the show only clears what the panel had.
    Pulsar(tabla, 0, 0);
    const int filasVistas = std::max(tabla->viewport()->height() / std::max(tabla->rowHeight(0), 1) - 1, 1);
    const double mover = Medir([&] {
        for (int k = 0; k < 100; ++k) {
            Pulsar(tabla, k % filasVistas, (k * 7) % std::min(marco->ColumnasPGA(), 8));
            app.processEvents();
        }
    });
    QScrollBar* barra = tabla->verticalScrollBar();
    const double desplazar = Medir([&] {
        for (int k = 0; k < 100; ++k) {
            barra->setValue((k * 3) % (barra->maximum() + 1));
            tabla->viewport()->repaint();
        }
    });
    std::printf("profesores=%d grupos=%d lineas=%d celdas_con_linea=%d\n", marco->FilasPGA(), marco->ColumnasPGA(),
                NumAsignaturas, celdas);
    std::printf("mostrar_pestana_ms=%.1f reconstruir_dos_veces_ms=%.1f mover_100_ms=%.1f desplazar_100_ms=%.1f\n",
                mostrar, reconstruir, mover, desplazar);
    delete marco;
    FijarInterfaz(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(programa.carpeta, ec);
    return 0;
}
