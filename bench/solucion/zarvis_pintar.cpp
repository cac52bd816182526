// zarvis-pintar DOCUMENT.dat [--vista N] [--mostrar SEGUNDOS] [--repeticiones N] [--pestana N] [--otros N] [--panel]
//               [--editar conexion|bloque|vacia] [--buscar] [--ordenar CAMPO]
//
// Opens a document with a solution as the program does and times the solution
// window's drawing: the display lists of one teacher's timetable (view 1) and
// of the teachers' overview (view 4), for the visible window and for the whole
// grid, and a full repaint of each view's grid. With --mostrar the window stays
// on screen for that many seconds on view N (for screenshots); --panel docks
// the session panel beside it, showing the first placed session of the view;
// --editar opens the session editor on a session of a connection, a block of
// periods or an empty cell of its teacher's timetable, --buscar the
// find-session dialog with its teachers' list down, --ordenar sorts the shown
// report by a column.

#include "../programa.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/archivos.h"
#include "platform/interfaz.h"
#include "platform/texto.h"
#include "shell/configuracion.h"
#include "shell/documento.h"
#include "checks/tablasdocumento.h"
#include "model/servicios.h"
#include "platform/gui/ventanaprincipal.h"
#include "solution/gui/infosesion.h"
#include "solution/gui/buscarsesion.h"
#include "solution/gui/cajabusqueda.h"
#include "solution/gui/marcosoluc.h"
#include "platform/gui/pintarlista.h"
#include "solution/gui/rejillasolucion.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QSplitter>
#include <QVBoxLayout>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Reloj = std::chrono::steady_clock;

// A main window of its own: the side panel beside the solution window.
class PrincipalBanco : public VentanaPrincipal {
public:
    QWidget* info = nullptr;
    bool AcoplarPanelInfo(QWidget* panel) override {
        if (!info) return false;
        panel->setParent(info);
        info->layout()->addWidget(panel);
        panel->show();
        return true;
    }
};

// Median milliseconds of `n` runs of f.
template <typename F> double Mediana(int n, F f) {
    std::vector<double> t;
    for (int i = 0; i < n; ++i) {
        const auto a = Reloj::now();
        f();
        t.push_back(std::chrono::duration<double, std::milli>(Reloj::now() - a).count());
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// The session editor on the first placed session of the kind asked for, in
// its teacher's timetable (an empty cell of the first teacher for "vacia").
void AbrirEditor(TMarcoSoluc& marco, const std::string& tipo) {
    int s = -1;
    for (int i = 0; i <= UltimaSesion && s < 0 && tipo != "vacia"; ++i) {
        const RegSesion& q = ListaSesiones[i];
        if (q.posicion < 0 || q.profesor >= VARIOS || q.linea >= MaxAsignaturas || q.parte != 0) continue;
        if (tipo == "conexion" ? q.conexion != NINGUNO : (q.conexion == NINGUNO && q.partes > 1)) s = i;
    }
    const int t = s >= 0 ? ListaSesiones[s].profesor : 0;
    int slot = s >= 0 ? ListaSesiones[s].posicion : -1;
    for (int x = 0; slot < 0 && x < nDias * 2 * nHoras; x += 2)
        if (ListaProfesores[t].ocupacion[x] < 0) slot = x;
    if (slot < 0) return;
    marco.TablaProf()->Localizar("ID", std::to_string(ListaProfesores[t].id));
    RegConfCelda& c = *marco.ConfCelda;
    c.CeldaDia = slot / (2 * nHoras);
    c.CeldaFranja = slot % (2 * nHoras);
    c.CeldaEntidad = t;
    c.CeldaMarco = 0;
    MarcoActual = 0;
    marco.MEditarClick();
}

} // namespace

int main(int argc, char** argv) {
    std::string documento;
    int vista = 1, repeticiones = 50;
    double mostrar = 0;
    int pestana = -1, otros = -1; // shown tab (0 to 9) and tab of "Otros informes" (0 to 8)
    bool panel = false;
    std::string editar, ordenar;
    bool buscar = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--vista" && i + 1 < argc)
            vista = std::clamp(std::atoi(argv[++i]), 1, 6);
        else if (a == "--mostrar" && i + 1 < argc)
            mostrar = std::atof(argv[++i]);
        else if (a == "--pestana" && i + 1 < argc)
            pestana = std::clamp(std::atoi(argv[++i]), 0, 9);
        else if (a == "--otros" && i + 1 < argc)
            otros = std::clamp(std::atoi(argv[++i]), 0, 8);
        else if (a == "--panel")
            panel = true;
        else if (a == "--editar" && i + 1 < argc)
            editar = argv[++i];
        else if (a == "--ordenar" && i + 1 < argc)
            ordenar = argv[++i];
        else if (a == "--buscar")
            buscar = true;
        else if (a == "--repeticiones" && i + 1 < argc)
            repeticiones = std::max(std::atoi(argv[++i]), 1);
        else if (documento.empty() && !a.empty() && a[0] != '-')
            documento = a;
    }
    if (documento.empty()) {
        std::cerr << "uso: zarvis-pintar DOCUMENTO.dat [--vista N] [--mostrar SEGUNDOS] [--repeticiones N]\n";
        return 1;
    }
    QApplication app(argc, argv);
    ProgramaBanco programa;
    if (!programa.Preparar("zarvis-pintar")) return 2;
    const std::filesystem::path& carpeta = programa.carpeta;
    std::error_code ec;
    if (!AbrirDocumentoBanco(documento)) return 2;

    int resultado = 0;
    PrincipalBanco principal;
    QSplitter division;
    if (panel) {
        principal.info = new QWidget(&division);
        principal.info->setObjectName("PanelInfo");
        new QVBoxLayout(principal.info);
        principal.info->layout()->setContentsMargins(0, 0, 0, 0);
        FijarPrincipal(&principal);
    }
    {
        // On the heap: quitting closes the window, which then deletes itself.
        QPointer<TMarcoSoluc> propio = new TMarcoSoluc;
        TMarcoSoluc& marco = *propio;
        marco.resize(1400, 860);
        auto* tabs = marco.findChild<QTabWidget*>("PageControl");
        if (mostrar > 0) {
            if (otros >= 0) marco.findChild<QTabWidget*>("PageControlOtros")->setCurrentIndex(otros);
            tabs->setCurrentIndex(pestana >= 0 ? pestana : vista - 1);
            if (panel) {
                division.insertWidget(0, &marco);
                division.setSizes({950, 450});
                division.resize(1400, 860);
                division.show();
                // The first placed first session of the entity shown.
                const int* oc = marco.Entidades ? marco.Entidades[marco.IndiceEntidad].ocupacion : nullptr;
                for (int x = 0; oc && x < nDias * nHoras * 2; ++x)
                    if (const int s = oc[x]; s >= 0 && ListaSesiones[s].posicion == x) {
                        marco.ConfCelda->CeldaDia = x / (nHoras * 2);
                        marco.ConfCelda->CeldaFranja = x % (nHoras * 2);
                        marco.ConfCelda->CeldaEntidad = marco.IndiceEntidad;
                        marco.SeleccionEnRejilla = 1;
                        marco.SesionDeCeldaAlPanel(x / (nHoras * 2), x % (nHoras * 2), s, -1);
                        break;
                    }
            }
            marco.show();
            QTimer::singleShot(static_cast<int>(mostrar * 1000), &app, &QApplication::quit);
            if (!editar.empty()) QTimer::singleShot(300, &marco, [&marco, editar] { AbrirEditor(marco, editar); });
            if (buscar)
                QTimer::singleShot(300, &marco, [&marco] {
                    TFormBuscarSesion d(&marco);
                    QTimer::singleShot(300, &d, [&d] { d.wwDBLookupComboDlgProfes->showPopup(); });
                    d.exec();
                });
            if (!ordenar.empty())
                QTimer::singleShot(300, &marco, [&marco, ordenar] {
                    marco.DBGridSinColocarTitleButtonClick(marco.InformeActivo(), ordenar);
                });
            resultado = app.exec();
        } else {
            marco.show();
            app.processEvents();
            int colocadas = 0;
            for (int i = 0; i <= UltimaSesion; ++i)
                colocadas += ListaSesiones[i].linea < MaxAsignaturas && ListaSesiones[i].posicion >= 0;
            std::printf("profesores=%d sesiones_colocadas=%d\n", NumProfesores, colocadas);
            for (int v : {1, 4}) {
                tabs->setCurrentIndex(v - 1);
                app.processEvents();
                RejillaSolucion* r = marco.Rejilla(v);
                const double lista = Mediana(repeticiones, [&] { r->ConstruirLista(); });
                const std::size_t elementos = r->UltimaLista().elementos.size();
                // The whole grid at once, as a page or a very large window would show it.
                const GeometriaRejilla& g = marco.GeometriaDe(v);
                ParametrosDibujo p;
                p.conf = marco.ConfCelda;
                p.entidad = marco.IndiceEntidad;
                p.anchoVisible = p.altoVisible = 1 << 20;
                ListaDibujo todo;
                const double completa = Mediana(repeticiones, [&] {
                    todo.Vaciar();
                    DibujarRejilla(todo, g, p);
                });
                QImage imagen(r->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
                const double repintado = Mediana(repeticiones, [&] {
                    QPainter pintor(&imagen);
                    r->viewport()->render(&pintor);
                });
                // Every row and column painted at once, as on one tall page.
                double ancho = 0, alto = 0;
                for (const ElementoDibujo& e : todo.elementos) {
                    ancho = std::max(ancho, e.rect.der);
                    alto = std::max(alto, e.rect.abajo);
                }
                QImage grande(static_cast<int>(ancho * 96 / 72) + 1, static_cast<int>(alto * 96 / 72) + 1,
                              QImage::Format_ARGB32_Premultiplied);
                PintorLista pintorLista(96);
                const double repintadoCompleto = Mediana(repeticiones, [&] {
                    QPainter pintor(&grande);
                    pintorLista.Pintar(pintor, todo);
                });
                std::printf("vista=%d lista_visible_ms=%.3f elementos=%zu repintado_visible_ms=%.3f (%dx%d) "
                            "lista_completa_ms=%.3f elementos=%zu repintado_completo_ms=%.3f (%dx%d)\n",
                            v, lista, elementos, repintado, imagen.width(), imagen.height(), completa,
                            todo.elementos.size(), repintadoCompleto, grande.width(), grande.height());
            }
        }
        delete propio.data();
    }
    delete FormInfoSesion;
    FijarPrincipal(nullptr);
    FijarInterfaz(nullptr);
    programa.modulo->DataModDestroy();
    LiberarDatos();
    std::filesystem::remove_all(carpeta, ec);
    return resultado;
}
