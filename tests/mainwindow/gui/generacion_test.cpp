// Generation from the main window on the sample school, driven through the
// menus and the windows' widgets as a user would.

#include "checks/error.h"
#include "engine/estadogeneracion.h"
#include "engine/generacion.h"
#include "engine/gui/generar.h"
#include "engine/gui/generarcondi.h"
#include "engine/describir.h"
#include "engine/parametros.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/archivos.h"
#include "platform/texto.h"
#include "mainwindow/gui/comandosdocumento.h"
#include "mainwindow/gui/comandosgeneracion.h"
#include "mainwindow/gui/comandosimpresion.h"
#include "mainwindow/gui/mainform.h"
#include "platform/gui/rejilladatos.h"
#include "shell/configuracion.h"
#include "solution/gui/infosesion.h"
#include "solution/gui/dialogosedicion.h"
#include "solution/gui/marcosoluc.h"
#include "solution/gui/rejillasolucion.h"
#include "entry/gui/buscar.h"
#include "entry/gui/marcodatos.h"
#include "entry/gui/rejillaentrada.h"
#include "model/cadenas.h"
#include "platform/gui/modelotabla.h"
#include "support/ventanas_generacion_prueba.h"
#include "support/escuela_ejemplo_prueba.h"
#include "support/menu_principal_prueba.h"
#include "constructor/constructor_documento.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QToolButton>
#include <QTabWidget>
#include <QTabBar>
#include <QMenuBar>
#include <QMenu>
#include <QHeaderView>
#include <QCheckBox>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace {

std::atomic<int> lecturas{0};
std::atomic<int> retenerEn{-1};
std::atomic<bool> retenido{false}, soltar{false};
std::atomic<double> adelanto{0};

class GeneracionVentana : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(CrearVentanaPrincipal(carpeta_, modulo_, ventana_));
        ConectarComandosDocumento(*ventana_);
        ConectarComandosGeneracion(*ventana_);
        FijarInterfaz(&interfaz_);
        ventanas_.emplace(*ventana_);
        actual_ = std::filesystem::current_path();
        std::filesystem::current_path(NuevaCarpetaPrueba("actual"));
        ReiniciarGeneracion();
        ParametrosGeneracionPorDefecto();
        lecturas = 0;
        retenerEn = -1;
        retenido = soltar = false;
        adelanto = 0;
        // The worker's clock readings can hold it in the middle of a run
        // until the test has pressed its buttons; the GUI thread's never wait.
        OpcionesMotor.reloj = [] {
            if (QThread::currentThread() != qApp->thread() && ++lecturas == retenerEn) {
                retenido = true;
                EsperarSinEventos([] { return soltar.load(); }, "the test to let the held worker go on",
                                  SegundosEsperaLarga);
            }
            return AhoraSegundos() + adelanto;
        };

        ASSERT_NO_FATAL_FAILURE(AbrirEscuelaEjemplo(*ventana_, carpeta_));
        DatosModificados = 0;
    }
    void TearDown() override {
        OpcionesMotor.reloj = nullptr;
        FijarInterfaz(&InterfazDePrueba());
        ventanas_.reset();
        std::filesystem::current_path(actual_);
        DesconectarComandosGeneracion();
        DesconectarComandosDocumento();
        ReiniciarGeneracion();
        RestablecerModelo();
        ventana_.reset();
        modulo_.reset();
    }

    static int SinColocar() { return ContarSesiones().sinColocar; }
    // The run window still shows the progress of the walk, not how the run ended.
    static bool Generando() { return Visible<QLabel>("labTextoGen")->text().contains("G E N E R A N D O"); }
    // The conditions dialog is accepted as it stands and the run started; the
    // question before the checks of a whole generation is answered No.
    static void AceptarYGenerar(GuionVentanas& g) {
        InterfazDePrueba().Esperar("COMPROBACIONES", IDNO);
        g.Cuando([] { return Visible("FormGenerarCondi"); }, [] { Pulsar("BOK"); });
        g.Cuando([] { return Visible("BGenerar") && FormGenerar; }, [] { Pulsar("BGenerar"); });
    }
    static void SalirAlTerminar(GuionVentanas& g) {
        g.Cuando([] { return FormGenerar && Visible("BSalir") && !GeneracionEnCurso(); }, [] { Pulsar("BSalir"); });
        // The incidences the run may have written are read and closed.
        g.Siempre([] { return Visible("FormIncidencias"); }, [] { Pulsar("BCerrar"); });
    }

    // Opens "&Generar" on the menu bar with the mouse and one of its
    // submenus with the arrow keys; the item asked for, or null when it is
    // not in that submenu.
    QAction* AbrirGenerar(const char* submenu, const char* item) {
        QMenuBar* barra = ventana_->menuBar();
        auto* generar = ventana_->findChild<QMenu*>("MGenerar");
        auto* sub = ventana_->findChild<QMenu*>(submenu);
        if (!generar || !sub) return nullptr;
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(generar->menuAction()).center());
        for (int k = 0; k < 20 && generar->activeAction() != sub->menuAction(); ++k)
            QTest::keyClick(generar, Qt::Key_Down);
        QTest::keyClick(generar, Qt::Key_Right);
        return sub->actions().contains(ventana_->Accion(item)) && sub->isVisible() ? ventana_->Accion(item) : nullptr;
    }
    void CerrarMenus() {
        for (const char* n : {"MPoner", "MMover", "MGenerar"})
            if (auto* m = ventana_->findChild<QMenu*>(n); m && m->isVisible()) QTest::keyClick(m, Qt::Key_Escape);
    }
    // The item of the open submenu reached with the arrow keys and taken with Return.
    void PulsarItem(const char* submenu, QAction* a) {
        auto* sub = ventana_->findChild<QMenu*>(submenu);
        for (int k = 0; k < 20 && sub->activeAction() != a; ++k)
            QTest::keyClick(sub, Qt::Key_Down);
        ASSERT_EQ(sub->activeAction(), a);
        QTest::keyClick(sub, Qt::Key_Return);
    }
    // The window shown and active, as the keys, menus and focus need (the
    // offscreen platform gives it back after a dialog only when asked).
    void Mostrar() {
        ventana_->resize(1300, 850);
        ventana_->show();
        Activar();
    }
    void Activar() { ActivarVentana(ventana_.get()); }
    TMarcoSoluc* Solucion() const { return qobject_cast<TMarcoSoluc*>(ventana_->MarcoSolucActual()); }
    // A click on a tab of a window's page control.
    static void PulsarPestana(QWidget* ventana, const char* pestana) {
        auto* tabs = ventana->findChild<QTabWidget*>("PageControl");
        QWidget* pagina = ventana->findChild<QWidget*>(pestana);
        ASSERT_TRUE(tabs && pagina) << pestana;
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(tabs->indexOf(pagina)).center());
        QApplication::processEvents();
    }
    // A click on the row of a report grid that lists session s.
    static void PulsarFilaDeSesion(RejillaDatos* r, int s) {
        ModeloTablaDatos* m = r->Modelo();
        const int posicion = m->Tabla().BuscarCampo("POSICION")->Posicion();
        for (int f = 0; f < m->rowCount(); ++f)
            if (m->Tabla().ValorEn(f, posicion).Entero() == s) {
                const QModelIndex i = m->index(f, 0);
                r->scrollTo(i);
                QTest::mouseClick(r->viewport(), Qt::LeftButton, {}, r->visualRect(i).center());
                return;
            }
        ADD_FAILURE() << "session " << s << " is not listed";
    }

    std::string carpeta_;
    std::filesystem::path actual_;
    std::unique_ptr<TDataMod> modulo_;
    std::unique_ptr<TMainForm> ventana_;
    InterfazVentanasPrueba interfaz_;
    std::optional<VentanasGeneracionPrueba> ventanas_;
};

TEST_F(GeneracionVentana, PonerTodasDesdeElMenuColocaTodasLasSesiones) {
    GuionVentanas g;
    AceptarYGenerar(g);
    std::string fin;
    g.Cuando([] { return FormGenerar && Visible("BSalir") && !GeneracionEnCurso(); },
             [&] {
                 fin = Visible<QLabel>("labTextoGen")->text().toStdString();
                 EXPECT_FALSE(Visible("BParar"));
                 Pulsar("BSalir");
             });
    g.Siempre([] { return Visible("FormIncidencias"); }, [] { Pulsar("BCerrar"); });
    ventana_->Accion("MPonerTodas")->trigger();
    EXPECT_TRUE(g.Terminado());
    EXPECT_EQ(FormGenerar, nullptr);
    EXPECT_NE(fin.find("F I N"), std::string::npos) << fin;
    EXPECT_GT(UltimaSesion, 0);
    EXPECT_EQ(SinColocar(), 0);
    EXPECT_EQ(DatosModificados, 1);
    EXPECT_EQ(HaySolucion, 1);
}

// Before "&Generar" the run window counts the sessions in memory: none in the
// sample school as opened, every one of them once a timetable was generated.
TEST_F(GeneracionVentana, AntesDeGenerarElTotalEsElDeLasSesionesEnMemoria) {
    for (bool generado : {false, true}) {
        SCOPED_TRACE(generado);
        if (generado) {
            ASSERT_NO_FATAL_FAILURE(GenerarTodas(*ventana_));
        }
        const std::string esperado = generado ? std::to_string(ContarSesiones().total) : "0";
        std::string total, sinColocar;
        GuionVentanas g;
        g.Cuando([] { return Visible("FormGenerarCondi"); }, [] { Pulsar("BOK"); });
        g.Cuando([] { return Visible("BGenerar") && FormGenerar; },
                 [&] {
                     total = Visible<QLabel>("labTotSes")->text().toStdString();
                     sinColocar = Visible<QLabel>("labSinColSes")->text().toStdString();
                     Pulsar("BSalir");
                 });
        g.Siempre([] { return Visible("FormIncidencias"); }, [] { Pulsar("BCerrar"); });
        ventana_->Accion("MPonerTodas")->trigger();
        EXPECT_TRUE(g.Terminado());
        EXPECT_EQ(total, esperado);
        EXPECT_EQ(sinColocar, std::to_string(SinColocar()));
    }
}

// "&Parar" and "S&altar Sesión" pressed while the worker is in a ring; a
// close of the main window meanwhile is refused.
TEST_F(GeneracionVentana, PararYSaltarDuranteLaEjecucion) {
    struct Caso {
        const char* boton;
        bool parada;
    };
    for (const Caso& c : {Caso{"BParar", true}, Caso{"BSigSes", false}}) {
        SCOPED_TRACE(c.boton);
        lecturas = 0;
        retenido = soltar = false;
        retenerEn = 40;
        SolucionModificada = 0;
        GuionVentanas g;
        AceptarYGenerar(g);
        g.Cuando([] { return retenido.load(); },
                 [&] {
                     EXPECT_TRUE(Visible("BParar") && Visible("BSigSes"));
                     EXPECT_FALSE(Visible("BGenerar") || Visible("BSalir"));
                     EXPECT_FALSE(ventana_->close());
                     PulsarYa(c.boton);
                     soltar = true;
                 });
        if (c.parada) {
            // The worker returns at its next test of the state; then the run waits.
            g.Cuando([] { return !GeneracionEnCurso() && Visible("BGenerar") && !Generando(); },
                     [] {
                         // The user's stop, told as such with what stands, not as a ring the engine failed.
                         const QString texto = Visible<QLabel>("labTextoGen")->text();
                         EXPECT_TRUE(texto.contains(QString::fromLatin1("* GENERACI\xD3N PARADA POR EL USUARIO *")))
                             << texto.toStdString();
                         EXPECT_TRUE(texto.contains("Sin colocar: " + Visible<QLabel>("labSinColSes")->text()))
                             << texto.toStdString();
                         EXPECT_FALSE(texto.contains("NO PUEDO")) << texto.toStdString();
                         EXPECT_EQ(EstadoGeneracion, PARAR);
                         EXPECT_EQ(GeneracionParada, 1);
                         EXPECT_TRUE(Visible("BSalir") && Visible("BCondiGen"));
                         EXPECT_FALSE(Visible("BParar"));
                         Pulsar("BGenerar");
                     });
        } else {
            g.Cuando([] { return lecturas > 41; },
                     [] { EXPECT_FALSE(Visible("BGenerar") || (Visible("BSalir") && GeneracionEnCurso())); });
        }
        SalirAlTerminar(g);
        ventana_->Accion("MPonerTodas")->trigger();
        EXPECT_TRUE(g.Terminado());
        // The run went on to its end and its review; what stands is the timetable.
        EXPECT_EQ(FormGenerar, nullptr);
        EXPECT_LT(SinColocar(), UltimaSesion / 10);
        EXPECT_EQ(HaySolucion, 1);
    }
}

// "Condiciones de generación" pressed in the run window, which stays on
// top, opens the conditions above it: its transient child, on top as well.
TEST_F(GeneracionVentana, LasCondicionesSeAbrenSobreLaVentanaDeEjecucion) {
    GuionVentanas g;
    g.Cuando([] { return Visible("FormGenerarCondi"); }, [] { Pulsar("BOK"); });
    g.Cuando([] { return FormGenerar && Visible("BCondiGen") && !GeneracionEnCurso(); },
             [] { QTimer::singleShot(0, [] { QTest::mouseClick(Visible("BCondiGen"), Qt::LeftButton); }); });
    bool vistas = false;
    g.Cuando([] { return Visible("FormGenerarCondi"); },
             [&] {
                 QWidget* d = Visible("FormGenerarCondi");
                 ASSERT_TRUE(FormGenerar);
                 EXPECT_EQ(d->parentWidget(), FormGenerar);
                 EXPECT_EQ(d->windowHandle()->transientParent(), FormGenerar->windowHandle());
                 EXPECT_TRUE(d->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
                 vistas = true;
                 PulsarEn("FormGenerarCondi", "BSalir");
             });
    g.Cuando([] { return FormGenerar && Visible("BSalir") && !Visible("FormGenerarCondi"); }, [] { Pulsar("BSalir"); });
    ventana_->Accion("MPonerTodas")->trigger();
    EXPECT_TRUE(g.Terminado());
    EXPECT_TRUE(vistas);
}

// Stopped halfway, the run window's total is its placed plus its unplaced
// sessions, a session of several parts counted once, and the wizard offers
// to place as many as the run window left unplaced.
TEST_F(GeneracionVentana, LasCuentasDeSesionesCuadranEnLaEjecucionYEnElAsistente) {
    retenerEn = 40;
    GuionVentanas g;
    AceptarYGenerar(g);
    g.Cuando([] { return retenido.load(); },
             [] {
                 PulsarYa("BParar");
                 soltar = true;
             });
    std::string texto, total, sinColocar;
    g.Cuando([] { return !GeneracionEnCurso() && Visible("BGenerar") && !Generando(); },
             [&] {
                 texto = Visible<QLabel>("labTextoGen")->text().toStdString();
                 total = Visible<QLabel>("labTotSes")->text().toStdString();
                 sinColocar = Visible<QLabel>("labSinColSes")->text().toStdString();
                 Pulsar("BSalir");
             });
    g.Siempre([] { return Visible("FormIncidencias"); }, [] { Pulsar("BCerrar"); });
    ventana_->Accion("MPonerTodas")->trigger();
    ASSERT_TRUE(g.Terminado());
    const std::size_t p = texto.find("Sesiones colocadas:");
    ASSERT_NE(p, std::string::npos) << "[" << texto << "] " << total << " " << sinColocar;
    int colocadas = -1, sin = -1, todas = -1;
    ASSERT_EQ(
        std::sscanf(texto.c_str() + p, "Sesiones colocadas: %d Sin colocar: %d Total: %d", &colocadas, &sin, &todas), 3)
        << texto;
    EXPECT_EQ(colocadas + sin, todas);
    EXPECT_EQ(std::to_string(todas), total);
    EXPECT_EQ(std::to_string(sin), sinColocar);
    EXPECT_GT(sin, 0);
    EXPECT_GT(colocadas, 0);
    // The sample school splits some sessions into parts: fewer sessions than records.
    EXPECT_LT(todas, UltimaSesion + 1);

    GuionVentanas asistente;
    QString noColocadas;
    asistente.Cuando([] { return Visible("Panel1"); },
                     [&] {
                         noColocadas = Visible<QRadioButton>("RBPonerNoColocadas")->text();
                         Pulsar("BCerrar");
                     });
    ventana_->Accion("MAsistenteGenerar")->trigger();
    EXPECT_TRUE(asistente.Terminado());
    EXPECT_TRUE(noColocadas.endsWith(" (" + QString::number(sin) + ")")) << noColocadas.toStdString();
}

// The run window's timer: a ring held longer than the time limit is skipped.
TEST_F(GeneracionVentana, ElLimiteDeTiempoSaltaUnAnilloLargo) {
    retenerEn = 40;
    GuionVentanas g;
    InterfazDePrueba().Esperar("COMPROBACIONES", IDNO);
    g.Cuando([] { return Visible("FormGenerarCondi"); },
             [] {
                 Visible<QSpinBox>("EdTiempoMaxSesion")->setValue(20);
                 Pulsar("BOK");
             });
    g.Cuando([] { return Visible("BGenerar") && FormGenerar; }, [] { Pulsar("BGenerar"); });
    g.Cuando([] { return retenido.load(); }, [] { adelanto = 25; });
    g.Cuando([] { return EstadoGeneracion == SALTAR_SESION; }, [] { soltar = true; });
    SalirAlTerminar(g);
    ventana_->Accion("MPonerTodas")->trigger();
    EXPECT_TRUE(g.Terminado());
    EXPECT_EQ(TiempoMaxSesion, 20);
}

// Paused after a ring it could not place, the run resumes by itself once the
// pause is over, unless "&Parar" was pressed.
TEST_F(GeneracionVentana, LaPausaSeReanudaConElTemporizador) {
    struct Caso {
        bool parada;
        bool reanuda;
    };
    for (const Caso& c : {Caso{false, true}, Caso{true, false}}) {
        SCOPED_TRACE(c.parada);
        GuionVentanas g;
        g.Cuando([] { return Visible("FormGenerarCondi"); },
                 [] {
                     Visible<QSpinBox>("EdTiempoParada")->setValue(30);
                     Pulsar("BOK");
                 });
        // An operation without a driver: the window runs its timer, no worker.
        g.Cuando([] { return FormGenerar && Visible("BParar"); },
                 [&] {
                     PulsarYa("BParar");
                     EstadoGeneracion = PARAR;
                     GeneracionParada = c.parada;
                     MomentoParada = AhoraSegundos() + adelanto - InicioGeneracion;
                     adelanto = adelanto + 31;
                 });
        g.Cuando([&] { return c.reanuda ? MomentoParada == 0.0 : Visible("BGenerar") != nullptr; },
                 [&] {
                     EXPECT_EQ(Visible("BParar") != nullptr, c.reanuda);
                     if (c.reanuda) Pulsar("BParar");
                 });
        g.Cuando([] { return Visible("BSalir"); }, [] { Pulsar("BSalir"); });
        GenerarOperacion(Operacion::Ninguna);
        EXPECT_TRUE(g.Terminado());
    }
}

// The conditions dialog with every condition of its tree on at once, each
// family at its last (strictest) choice, the review of each change among them,
// ticked with the mouse and the space bar; the time limit of a ring 2 s. A
// half-period family stays at "No" in a school without half periods.
void MarcarTodasLasCondiciones(GuionVentanas& g) {
    g.Cuando([] { return Visible("FormGenerarCondi"); },
             [] {
                 // The advanced kind, the only one that offers every condition.
                 if (auto* avanzada = Visible<QRadioButton>("RBGenAvanzada"))
                     QTest::mouseClick(avanzada, Qt::LeftButton, {}, QPoint(8, avanzada->height() / 2));
                 auto* arbol = Visible<QTreeWidget>("TreeCondiciones");
                 ASSERT_TRUE(arbol);
                 ASSERT_EQ(arbol->topLevelItemCount(), NumFamiliasCondicion);
                 for (int f = 0; f < arbol->topLevelItemCount(); ++f) {
                     QTreeWidgetItem* familia = arbol->topLevelItem(f);
                     familia->setExpanded(true);
                     QTreeWidgetItem* hijo = familia->child(familia->childCount() - 1);
                     ASSERT_TRUE(hijo);
                     arbol->scrollToItem(hijo);
                     QTest::mouseClick(arbol->viewport(), Qt::LeftButton, {}, arbol->visualItemRect(hijo).center());
                     if (hijo->checkState(0) != Qt::Checked) QTest::keyClick(arbol, Qt::Key_Space);
                     const bool mitad = familia->data(0, Qt::UserRole).toInt() ==
                                        static_cast<int>(FamiliaCondicion::SesionesMitadHora);
                     EXPECT_EQ(hijo->checkState(0) == Qt::Checked, !mitad || usarMediasHoras != 0)
                         << familia->text(0).toStdString();
                 }
                 Visible<QSpinBox>("EdTiempoMaxSesion")->setValue(2);
                 Pulsar("BOK");
             });
    // A change proposed for review is applied: the run goes on.
    g.Siempre([] { return Visible("FormVerCambios"); }, [] { PulsarEn("FormVerCambios", "BPoner"); });
    g.Siempre([] { return Visible("FormIncidencias"); }, [] { Pulsar("BCerrar"); });
}

// Every condition on, on the sample school: "Poner todas" ends by itself
// with every session placed.
TEST_F(GeneracionVentana, ConTodasLasCondicionesPonerTodasTermina) {
    InstalarDialogosEdicion();
    InterfazDePrueba().Esperar("COMPROBACIONES", IDNO);
    GuionVentanas g;
    MarcarTodasLasCondiciones(g);
    g.Cuando([] { return Visible("BGenerar") && FormGenerar; }, [] { Pulsar("BGenerar"); });
    std::string fin;
    g.Cuando([] { return FormGenerar && Visible("BSalir") && !GeneracionEnCurso(); },
             [&] {
                 fin = Visible<QLabel>("labTextoGen")->text().toStdString();
                 Pulsar("BSalir");
             });
    ventana_->Accion("MPonerTodas")->trigger();
    QuitarDialogosEdicion();
    ASSERT_TRUE(g.Terminado()) << g.Esperando();
    EXPECT_EQ(MostrarCambios, 1);
    EXPECT_EQ(TiempoMaxSesion, 2);
    EXPECT_NE(fin.find("F I N"), std::string::npos) << fin;
    EXPECT_EQ(SinColocar(), 0);
}

// Every condition on, "Optimizar horario" on the generated sample walks
// every session again, each ring within its limit: "&Parar" stops it at
// once, told as the user's stop, and the timetable stays whole.
TEST_F(GeneracionVentana, ConTodasLasCondicionesOptimizarSePara) {
    ASSERT_NO_FATAL_FAILURE(GenerarTodas(*ventana_));
    InstalarDialogosEdicion();
    GuionVentanas g;
    MarcarTodasLasCondiciones(g);
    g.Cuando([] { return GeneracionEnCurso() && Visible("BParar"); },
             [] { QTest::mouseClick(Visible("BParar"), Qt::LeftButton); });
    std::string fin;
    g.Cuando([] { return !GeneracionEnCurso() && Visible("BGenerar") && !Generando(); },
             [&] {
                 fin = Visible<QLabel>("labTextoGen")->text().toStdString();
                 Pulsar("BSalir");
             });
    ventana_->Accion("MOptimizarHorario")->trigger();
    QuitarDialogosEdicion();
    ASSERT_TRUE(g.Terminado()) << g.Esperando();
    EXPECT_EQ(MostrarCambios, 1);
    EXPECT_EQ(FormGenerar, nullptr);
    EXPECT_NE(fin.find("PARADA POR EL USUARIO"), std::string::npos) << fin;
    EXPECT_EQ(SinColocar(), 0);
}

} // namespace

namespace {

// What a change of the week must give back: the placed sessions, the grids,
// the condition texts and the free texts.
struct Foto {
    std::multiset<std::pair<int, int>> sesiones; // (line, slot)
    std::vector<std::string> cuadros, condiciones;
    std::vector<int> textos;
    int dias = 0, horas = 0;
};

Foto Tomar() {
    Foto f;
    for (int i = 0; i <= UltimaSesion; ++i)
        if (ListaSesiones[i].linea < MaxAsignaturas)
            f.sesiones.insert({ListaSesiones[i].linea, ListaSesiones[i].posicion});
    for (auto [lista, n] :
         {std::pair{ListaGrupos, NumGrupos}, {ListaProfesores, NumProfesores}, {ListaAulas, NumAulas}})
        for (int i = 0; i < n; ++i) {
            f.cuadros.emplace_back(lista[i].CUAD, nDias * nHoras * 2);
            f.condiciones.emplace_back(lista[i].condicion);
        }
    for (int k = 0; k < MaxTextosLibres; ++k)
        f.textos.push_back(ListaTextosLibres[k].franja);
    f.dias = nDias;
    f.horas = nHoras;
    return f;
}

// Runs "&Parámetros generales" and, in the structure dialog, one operation at an item.
void CambiarEstructura(TMainForm& v, const char* combo, int item, const char* boton) {
    GuionVentanas g;
    g.Cuando([] { return Visible("FormParaGen"); }, [] { Pulsar("BEstructHor"); });
    g.Cuando([] { return Visible("FormModifEstructHorario"); },
             [=] {
                 Visible<QComboBox>(combo)->setCurrentIndex(item);
                 Pulsar(boton);
             });
    g.Siempre([] { return Visible("FormQuitadas"); }, [] { Pulsar("BCancelar"); });
    v.Accion("MParametrosGenerales")->trigger();
    EXPECT_TRUE(g.Terminado());
}

} // namespace

TEST_F(GeneracionVentana, InsertarYQuitarUnaHoraYUnDiaDejanElHorarioIgual) {
    GuionVentanas g;
    AceptarYGenerar(g);
    SalirAlTerminar(g);
    ventana_->Accion("MPonerTodas")->trigger();
    ASSERT_TRUE(g.Terminado());
    ListaTextosLibres[3].franja = 2 * 2 * nHoras + 7; // a free text on day 3
    const Foto antes = Tomar();
    struct Caso {
        const char* combo;
        int item;
        const char* insertar;
        const char* eliminar;
    };
    for (const Caso& c :
         {Caso{"CBHora", 2, "BInsertarHora", "BEliminarHora"}, Caso{"CBDia", 1, "BInsertarDia", "BEliminarDia"}}) {
        SCOPED_TRACE(c.combo);
        CambiarEstructura(*ventana_, c.combo, c.item, c.insertar);
        EXPECT_EQ(nHoras + nDias, antes.horas + antes.dias + 1);
        CambiarEstructura(*ventana_, c.combo, c.item, c.eliminar);
        const Foto despues = Tomar();
        EXPECT_EQ(despues.dias, antes.dias);
        EXPECT_EQ(despues.horas, antes.horas);
        EXPECT_TRUE(despues.sesiones == antes.sesiones);
        EXPECT_EQ(despues.cuadros, antes.cuadros);
        EXPECT_EQ(despues.condiciones, antes.condiciones);
        EXPECT_EQ(despues.textos, antes.textos);
    }
}

// Fewer days while sessions stand on the last one: the question, and Cancel
// keeps the week; cuts not set from the left are refused and the dialog comes back.
TEST_F(GeneracionVentana, ParametrosGeneralesQueNoSePuedenAplicar) {
    {
        GuionVentanas g;
        AceptarYGenerar(g);
        SalirAlTerminar(g);
        ventana_->Accion("MPonerTodas")->trigger();
        ASSERT_TRUE(g.Terminado());
    }
    // Days can be typed only while no solution is held; the placed sessions stay.
    HaySolucion = 0;
    {
        GuionVentanas g;
        g.Cuando([] { return Visible("FormParaGen"); },
                 [] {
                     Visible<QSpinBox>("EdDias")->setValue(4);
                     Pulsar("BOK");
                 });
        InterfazDePrueba().Esperar("quitar", IDCANCEL);
        ventana_->Accion("MParametrosGenerales")->trigger();
        EXPECT_TRUE(g.Terminado());
        EXPECT_EQ(nDias, 5);
    }
    GuionVentanas g;
    g.Cuando([] { return Visible("FormParaGen"); },
             [] {
                 Visible<QSpinBox>("EdCorte1")->setValue(3);
                 Visible<QSpinBox>("EdCorte2")->setValue(0);
                 Visible<QSpinBox>("EdCorte3")->setValue(5);
                 Pulsar("BOK");
             });
    // Shown again with the values just stored.
    g.Cuando([] { return Visible("FormParaGen"); },
             [] {
                 EXPECT_EQ(Visible<QSpinBox>("EdCorte3")->value(), 5);
                 Pulsar("BCancelar");
             });
    InterfazDePrueba().Esperar("acumulados a la izquierda", IDOK);
    ventana_->Accion("MParametrosGenerales")->trigger();
    EXPECT_TRUE(g.Terminado());
    EXPECT_EQ(nDias, 5);
}

// A start or duration that fails its picture turns the frame's grid yellow
// until it is mended; the labels' grid never does.
TEST_F(GeneracionVentana, UnaHoraMalEscritaPoneLaRejillaAmarilla) {
    GuionVentanas g;
    g.Cuando([] { return Visible("FormParaGen"); },
             [] {
                 auto* rejilla = Visible<QTableView>("DBGridHorat1");
                 auto* modelo = static_cast<ModeloTablaDatos*>(rejilla->model());
                 auto amarilla = [&] { return rejilla->palette().color(QPalette::Base) == QColor(Qt::yellow); };
                 EXPECT_FALSE(amarilla());
                 const struct {
                     const char* campo;
                     const char* valor;
                     bool mal;
                 } casos[] = {{"HORA", "8.30", true}, {"HORA", "08:30", false}, {"HORA", "830", true},
                              {"HORA", "9:5", true},  {"HORA", "9:05", false},  {"DURA", "5x", true},
                              {"DURA", "1000", true}, {"DURA", "", false},      {"DURA", "55", false}};
                 for (const auto& c : casos) {
                     SCOPED_TRACE(std::string(c.campo) + " " + c.valor);
                     modelo->setData(modelo->index(0, modelo->ColumnaDeCampo(c.campo)), QString(c.valor));
                     EXPECT_EQ(amarilla(), c.mal);
                 }
                 auto* dias = Visible<QTableView>("DBGridDiasHoras1");
                 auto* modeloDias = static_cast<ModeloTablaDatos*>(dias->model());
                 modeloDias->setData(modeloDias->index(0, modeloDias->ColumnaDeCampo("LUNES")), QString("8.30"));
                 EXPECT_NE(dias->palette().color(QPalette::Base), QColor(Qt::yellow));
                 Pulsar("BCancelar");
             });
    ventana_->Accion("MParametrosGenerales")->trigger();
    EXPECT_TRUE(g.Terminado());
}

// Typing the times of the periods: Tab and Shift+Tab post the text and go on
// in the next or previous cell's editor, Return keeps the cell (the post's
// rebuild of the rows once took the editor with the keyboard, and sent the
// cell back to the first column).
TEST_F(GeneracionVentana, TeclearElMarcoHorarioConTabulador) {
    GuionVentanas g;
    g.Cuando([] { return Visible("FormParaGen"); },
             [] {
                 // The dialog goes whatever the steps find.
                 struct Cancelar {
                     ~Cancelar() { Pulsar("BCancelar"); }
                 } alFinal;
                 auto* rejilla = Visible<QTableView>("DBGridHorat1");
                 auto* modelo = static_cast<ModeloTablaDatos*>(rejilla->model());
                 rejilla->window()->activateWindow();
                 QApplication::processEvents();
                 const QModelIndex primera = modelo->index(0, modelo->ColumnaDeCampo("TEXTO"));
                 rejilla->setFocus();
                 rejilla->setCurrentIndex(primera);
                 rejilla->edit(primera);
                 const struct {
                     const char* texto;
                     Qt::Key tecla;
                     Qt::KeyboardModifiers modificadores;
                     const char* siguiente;
                 } pasos[] = {{"Primera", Qt::Key_Tab, Qt::NoModifier, "HORA"},
                              {"08:30", Qt::Key_Tab, Qt::NoModifier, "DURA"},
                              {"55", Qt::Key_Backtab, Qt::ShiftModifier, "HORA"},
                              {"08:35", Qt::Key_Return, Qt::NoModifier, "HORA"}};
                 for (const auto& p : pasos) {
                     QWidget* editor = QApplication::focusWidget();
                     ASSERT_TRUE(editor && rejilla->viewport()->isAncestorOf(editor)) << p.texto;
                     if (auto* e = qobject_cast<QLineEdit*>(editor)) e->selectAll();
                     QTest::keyClicks(editor, p.texto);
                     QTest::keyClick(editor, p.tecla, p.modificadores);
                     QApplication::processEvents();
                     ASSERT_TRUE(modelo->CampoDeColumna(rejilla->currentIndex().column()));
                     EXPECT_EQ(modelo->CampoDeColumna(rejilla->currentIndex().column())->Nombre(), p.siguiente)
                         << p.texto;
                 }
                 EXPECT_TRUE(rejilla->hasFocus());
                 const struct {
                     const char* campo;
                     const char* valor;
                 } celdas[] = {{"TEXTO", "Primera"}, {"HORA", "08:35"}, {"DURA", "55"}};
                 for (const auto& c : celdas)
                     EXPECT_EQ(modelo->index(0, modelo->ColumnaDeCampo(c.campo)).data().toString(), c.valor);
             });
    ventana_->Accion("MParametrosGenerales")->trigger();
    EXPECT_TRUE(g.Terminado());
}

// "&Nuevo horario" asks for the general parameters of the new document.
TEST_F(GeneracionVentana, NuevoHorarioPideLosParametrosGenerales) {
    GuionVentanas g;
    g.Cuando([] { return Visible("FormParaGen"); },
             [] {
                 // One row per period while half periods are off.
                 EXPECT_EQ(Visible<QTableView>("DBGridHorat1")->model()->rowCount(), 6);
                 EXPECT_TRUE(Visible("EdDias")->isEnabled());
                 Visible<QSpinBox>("EdDias")->setValue(4);
                 Visible<QSpinBox>("EdHoras")->setValue(8);
                 Pulsar("BOK");
             });
    InterfazDePrueba().Esperar("nuevo conjunto de datos");
    ventana_->Accion("MNuevosDatos")->trigger();
    EXPECT_TRUE(g.Terminado());
    EXPECT_EQ(nDias, 4);
    EXPECT_EQ(nHoras, 8);
    EXPECT_EQ(NombreDocumento, "anonimo");
}

// The wizard: with nothing placed it opens on the kinds and runs "Poner
// todas"; then the first page offers what the timetable allows.
TEST_F(GeneracionVentana, ElAsistenteLlevaALaOperacion) {
    {
        GuionVentanas g;
        g.Cuando([] { return Visible("FormAsistenteGenerar"); },
                 [] {
                     EXPECT_TRUE(Visible("Panel2") && !Visible("Panel1"));
                     EXPECT_TRUE(Visible<QRadioButton>("RBPruebaRapidaSinCond")->isChecked());
                     Pulsar("BSiguiente");
                 });
        // The run's windows come once the wizard has gone.
        g.Cuando([] { return Visible("FormGenerarCondi"); }, [] { EXPECT_FALSE(Visible("FormAsistenteGenerar")); });
        AceptarYGenerar(g);
        SalirAlTerminar(g);
        ventana_->Accion("MAsistenteGenerar")->trigger();
        EXPECT_TRUE(g.Terminado());
        EXPECT_EQ(SinColocar(), 0);
    }
    ListaSesiones[4].estado |= ESTADO_MARCADA;
    GuionVentanas g;
    QString marcadas;
    g.Cuando([] { return Visible("Panel1"); },
             [&] {
                 EXPECT_FALSE(Visible("RBPonerNoColocadas")->isEnabled());
                 EXPECT_FALSE(Visible("RBPonerActual")->isEnabled());
                 marcadas = Visible<QRadioButton>("RBMoverMarcadas")->text();
                 EXPECT_EQ(marcadas.toStdString(), "Mover las sesiones marcadas. (1)");
                 Visible<QRadioButton>("RBMoverNoCondic")->setChecked(true);
                 Pulsar("BSiguiente");
             });
    g.Cuando([] { return Visible("Panel2"); },
             [] {
                 EXPECT_TRUE(Visible<QRadioButton>("RBGenConvencional")->isChecked());
                 EXPECT_FALSE(Visible("RBGenAvanzada")->isEnabled());
                 EXPECT_EQ(TipoGeneracion, 4);
                 Pulsar("BAnterior");
             });
    g.Cuando([] { return Visible("Panel1"); },
             [&] {
                 EXPECT_EQ(Visible<QRadioButton>("RBMoverMarcadas")->text(), marcadas);
                 Pulsar("BCerrar");
             });
    ventana_->Accion("MAsistenteGenerar")->trigger();
    EXPECT_TRUE(g.Terminado());
    EXPECT_EQ(FormGenerar, nullptr);

    // Nothing is unplaced: the preselected "no colocadas" is not offered, so
    // going through the pages without a choice runs nothing.
    GuionVentanas nada;
    bool corrio = false;
    nada.Cuando([] { return Visible("Panel1"); },
                [] {
                    EXPECT_FALSE(Visible<QRadioButton>("RBPonerNoColocadas")->isChecked());
                    Pulsar("BSiguiente");
                });
    nada.Cuando([] { return Visible("Panel2"); }, [] { Pulsar("BSiguiente"); });
    nada.Siempre([] { return Visible("FormGenerarCondi"); },
                 [&] {
                     corrio = true;
                     Pulsar("BSalir");
                 });
    ventana_->Accion("MAsistenteGenerar")->trigger();
    EXPECT_FALSE(corrio);
    EXPECT_EQ(FormGenerar, nullptr);
}

// "Sesión actual" of "&Poner" and of "&Mover" act on the session chosen in
// the current solution window's reports: offered only while one is chosen,
// they place the unplaced one and move the placed one.
TEST_F(GeneracionVentana, SesionActualDeLosInformesDesdeElMenuGenerar) {
    ASSERT_NO_FATAL_FAILURE(GenerarTodas(*ventana_));
    ASSERT_NO_FATAL_FAILURE(Mostrar());
    TMarcoSoluc* m = Solucion();
    ASSERT_TRUE(m);
    const int s = PrimeraSesionSueltaColocada();
    ASSERT_GE(s, 0);
    QuitarCadena(s);

    // A timetable with no cell chosen: neither is offered.
    for (auto [sub, item] : {std::pair{"MPoner", "MPonerActual"}, std::pair{"MMover", "MMoverActual"}}) {
        QAction* a = AbrirGenerar(sub, item);
        ASSERT_TRUE(a) << item;
        EXPECT_FALSE(a->isEnabled()) << item;
        CerrarMenus();
    }

    PulsarPestana(m, "TabSinColocar");
    auto* sinColocar = m->findChild<RejillaDatos*>("DBGridSinColocar");
    ASSERT_TRUE(sinColocar);
    PulsarFilaDeSesion(sinColocar, s);
    EXPECT_FALSE(AbrirGenerar("MMover", "MMoverActual")->isEnabled()) << "an unplaced session does not move";
    CerrarMenus();
    GuionVentanas g;
    g.Siempre([] { return Visible("FormGenerarCondi"); }, [] { Pulsar("BOK"); });
    g.Siempre([] { return FormGenerar && Visible("BSalir") && !GeneracionEnCurso(); }, [] { Pulsar("BSalir"); });
    OperacionGeneracion = Operacion::Ninguna;
    g.Siempre([] { return Visible("FormIncidencias"); }, [] { Pulsar("BCerrar"); });
    QAction* poner = AbrirGenerar("MPoner", "MPonerActual");
    ASSERT_TRUE(poner && poner->isEnabled());
    PulsarItem("MPoner", poner);
    EXPECT_EQ(OperacionGeneracion, Operacion::PonerEditada);
    EXPECT_GE(ListaSesiones[s].posicion, 0) << "placed";

    PulsarPestana(m, "TabColocadas");
    auto* colocadas = m->findChild<RejillaDatos*>("DBGridColocadas");
    ASSERT_TRUE(colocadas);
    PulsarFilaDeSesion(colocadas, s);
    EXPECT_FALSE(AbrirGenerar("MPoner", "MPonerActual")->isEnabled()) << "a placed session is not placed again";
    CerrarMenus();
    QAction* mover = AbrirGenerar("MMover", "MMoverActual");
    ASSERT_TRUE(mover && mover->isEnabled());
    PulsarItem("MMover", mover);
    EXPECT_EQ(OperacionGeneracion, Operacion::MoverActual);
}

// "Poner > Sesión actual" on a session of a connection names in the status
// bar the member of the ring the user chose, whichever it is, where it stands.
TEST_F(GeneracionVentana, PonerSesionActualDeUnaConexionNombraLaElegida) {
    ASSERT_NO_FATAL_FAILURE(GenerarTodas(*ventana_));
    ASSERT_NO_FATAL_FAILURE(Mostrar());
    TMarcoSoluc* m = Solucion();
    ASSERT_TRUE(m);
    std::vector<int> anillo;
    for (int i = 0; i <= UltimaSesion && anillo.size() < 2; ++i) {
        anillo.clear();
        if (ListaSesiones[i].posicion >= 0 && ListaSesiones[i].conexion != NINGUNO && ListaSesiones[i].parte == 0)
            RecorrerCadena(i, [&](int x) {
                if (ListaSesiones[x].linea != NINGUNO && ListaSesiones[x].parte == 0) anillo.push_back(x);
                return false;
            });
    }
    ASSERT_GE(anillo.size(), 2u);
    GuionVentanas g;
    g.Siempre([] { return Visible("FormGenerarCondi"); }, [] { Pulsar("BOK"); });
    g.Siempre([] { return FormGenerar && Visible("BSalir") && !GeneracionEnCurso(); }, [] { Pulsar("BSalir"); });
    g.Siempre([] { return Visible("FormIncidencias"); }, [] { Pulsar("BCerrar"); });
    for (int s : anillo) {
        SCOPED_TRACE(s);
        QuitarCadena(s);
        // The member as the status bar names it: its description without the column padding.
        char d[LargoDescripcion] = {};
        DescribirSesion(ListaSesiones[s], d);
        std::string nombre;
        for (const char* c = d; *c && c < d + 33; ++c)
            if (*c != ' ' || (!nombre.empty() && nombre.back() != ' ')) nombre += *c;
        PulsarPestana(m, "TabColocadas");
        PulsarPestana(m, "TabSinColocar");
        PulsarFilaDeSesion(m->findChild<RejillaDatos*>("DBGridSinColocar"), s);
        QAction* poner = AbrirGenerar("MPoner", "MPonerActual");
        ASSERT_TRUE(poner && poner->isEnabled());
        ASSERT_NO_FATAL_FAILURE(PulsarItem("MPoner", poner));
        ASSERT_GE(ListaSesiones[s].posicion, 0);
        const std::string dicho = Utf8DeLatin1(InterfazDePrueba().Estados().back());
        EXPECT_EQ(dicho.rfind("Sesi\xC3\xB3n " + Utf8DeLatin1(nombre), 0), 0u) << dicho;
        EXPECT_NE(dicho.find(std::string(" colocada en ") +
                             Utf8DeLatin1(NombresDias[ListaSesiones[s].posicion / (2 * nHoras)])),
                  std::string::npos)
            << dicho;
    }
}

// A school whose stored sessions are numbered as the builder writes them
// (the connection's first, then line by line), not in the order in which
// the program builds them: the first rebuild numbers them anew. Unplaced:
// one MAT, three LEN, two ING, one ring of the connection of REL and ETI.
void EscribirEscuelaRenumerada(const std::string& ruta) {
    ConstructorDocumento d;
    for (const char* a : {"MAT", "LEN", "ING", "REL", "ETI"})
        d.NombreAsig(a);
    for (const char* p : {"P1", "P2", "P3", "P4", "P5"})
        d.Profesor(p);
    d.Grupo("1A", "1ESO", "1", "A");
    d.Grupo("1B", "1ESO", "1", "B");
    d.Grupo("1C", "1ESO", "1", "C");
    for (const char* a : {"A1", "A2", "A3"})
        d.Aula(a);
    const int mat = d.Linea("MAT", "1A", "P1", "A1", "2", "11");
    const int len = d.Linea("LEN", "1B", "P2", "A2", "4", "1111");
    const int ing = d.Linea("ING", "1C", "P3", "A3", "3", "111");
    const int rel = d.Linea("REL", "1A", "P4", "A1", "2", "11");
    const int eti = d.Linea("ETI", "1B", "P5", "A2", "2", "11");
    d.Conexion(1, {rel, eti}, "11");
    d.ConstruirSesiones();
    d.Colocar(d.SesionesDeLinea(mat)[0], d.Franja(0, 0));
    d.Colocar(d.SesionesDeLinea(len)[0], d.Franja(0, 1));
    d.Colocar(d.SesionesDeLinea(ing)[0], d.Franja(0, 2));
    d.Colocar(d.SesionesDeConexion(1)[0], d.Franja(1, 0));
    ASSERT_TRUE(d.Escribir(ruta, UnirRuta(CarpetaSuministrada(), "dbrefer/zarvis.db")));
}

// Placed sessions per subject.
std::map<std::string, int> ColocadasPorAsignatura() {
    std::map<std::string, int> n;
    for (int i = 0; i <= UltimaSesion; ++i)
        if (ListaSesiones[i].linea >= 0 && ListaSesiones[i].linea < NINGUNO)
            n[ListaAsignaturas[ListaSesiones[i].linea].ASIG] += ListaSesiones[i].posicion >= 0;
    return n;
}

// The text a report grid shows in a field of a row.
std::string TextoInforme(RejillaDatos* r, int fila, const char* campo) {
    return r->Modelo()->index(fila, r->Modelo()->ColumnaDeCampo(campo)).data().toString().toStdString();
}

// "Poner > Sesión actual" places the session chosen in the list of unplaced
// sessions and names it, though the run builds the sessions again first and
// that numbers them anew ("Reorganizar automáticamente" off: the document's
// sessions stand as stored until then); a member of a connection's ring too.
TEST_F(GeneracionVentana, PonerSesionActualTrasNumerarDeNuevoColocaYNombraLaElegida) {
    ASSERT_NO_FATAL_FAILURE(Mostrar());
    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MReorganizarAutomat"));
    ASSERT_FALSE(ventana_->Accion("MReorganizarAutomat")->isChecked());
    struct Caso {
        const char* asig;
        std::map<std::string, int> puestas; // what the run places, per subject
    };
    const Caso casos[] = {{"LEN", {{"LEN", 1}}}, {"ING", {{"ING", 1}}}, {"ETI", {{"ETI", 1}, {"REL", 1}}}};
    GuionVentanas g;
    g.Siempre([] { return Visible("FormGenerarCondi"); }, [] { Pulsar("BOK"); });
    g.Siempre([] { return FormGenerar && Visible("BSalir") && !GeneracionEnCurso(); }, [] { Pulsar("BSalir"); });
    g.Siempre([] { return Visible("FormIncidencias"); }, [] { Pulsar("BCerrar"); });
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.asig);
        const std::string ruta = UnirRuta(NuevaCarpetaPrueba("renumerada"), "escuela.dat");
        ASSERT_NO_FATAL_FAILURE(EscribirEscuelaRenumerada(ruta));
        InterfazDePrueba().ResponderArchivo(ruta);
        // The run of the case before changed the document.
        if (&c != casos) InterfazDePrueba().Esperar("ha sido modificado", IDNO);
        ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MAbrirDatos"));
        TMarcoSoluc* m = Solucion();
        ASSERT_TRUE(m);
        PulsarPestana(m, "TabSinColocar");
        auto* sinColocar = m->findChild<RejillaDatos*>("DBGridSinColocar");
        ASSERT_TRUE(sinColocar);
        int fila = 0;
        while (fila < sinColocar->Modelo()->rowCount() && TextoInforme(sinColocar, fila, "ASIG") != c.asig)
            ++fila;
        ASSERT_LT(fila, sinColocar->Modelo()->rowCount());
        const std::string nombre = std::string(c.asig) + " " + TextoInforme(sinColocar, fila, "GRUP") + " " +
                                   TextoInforme(sinColocar, fila, "PROF");
        const QModelIndex i = sinColocar->Modelo()->index(fila, 0);
        QTest::mouseClick(sinColocar->viewport(), Qt::LeftButton, {}, sinColocar->visualRect(i).center());
        std::map<std::string, int> esperadas = ColocadasPorAsignatura();
        for (const auto& [asig, n] : c.puestas)
            esperadas[asig] += n;

        QAction* poner = AbrirGenerar("MPoner", "MPonerActual");
        ASSERT_TRUE(poner && poner->isEnabled());
        ASSERT_NO_FATAL_FAILURE(PulsarItem("MPoner", poner));
        EXPECT_EQ(ColocadasPorAsignatura(), esperadas);
        ASSERT_FALSE(InterfazDePrueba().Estados().empty());
        const std::string dicho = Utf8DeLatin1(InterfazDePrueba().Estados().back());
        EXPECT_EQ(dicho.rfind("Sesi\xC3\xB3n " + nombre + " ", 0), 0u) << dicho;
        EXPECT_NE(dicho.find(" colocada en "), std::string::npos) << dicho;
    }
}

// The list of unplaced sessions, listed before a change of the data built
// the sessions again, is listed anew when the user comes back to it: the row
// clicked then names the session that "Poner > Sesión actual" places.
TEST_F(GeneracionVentana, UnInformeListadoAntesDeConstruirLasSesionesSeListaDeNuevo) {
    ASSERT_NO_FATAL_FAILURE(Mostrar());
    const std::string ruta = UnirRuta(NuevaCarpetaPrueba("renumerada"), "escuela.dat");
    ASSERT_NO_FATAL_FAILURE(EscribirEscuelaRenumerada(ruta));
    InterfazDePrueba().ResponderArchivo(ruta);
    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MAbrirDatos"));
    TMarcoSoluc* m = Solucion();
    ASSERT_TRUE(m);
    auto* sinColocar = m->findChild<RejillaDatos*>("DBGridSinColocar");
    ASSERT_TRUE(sinColocar);
    PulsarPestana(m, "TabSinColocar");
    // The sessions are built as the program builds them once the user is in the solution.
    QTest::mouseClick(sinColocar->viewport(), Qt::LeftButton, {},
                      sinColocar->visualRect(sinColocar->Modelo()->index(0, 0)).center());
    const int ultima = sinColocar->Modelo()->rowCount() - 1;
    ASSERT_GE(ultima, 1);

    // The line whose sessions come first goes, in the data-entry window.
    auto* datos = qobject_cast<TMarcoDatos*>(ventana_->MarcoDatos());
    ASSERT_TRUE(datos);
    PulsarPestana(datos, "TabAsig");
    auto* asig = datos->findChild<RejillaEntrada*>("DBGridAsig");
    ASSERT_TRUE(asig);
    const RegAsignatura& primera = ListaAsignaturas[ListaSesiones[0].linea];
    int linea = 0;
    auto texto = [asig](int f, const char* campo) {
        return asig->Modelo()->index(f, asig->Modelo()->ColumnaDeCampo(campo)).data().toString().toStdString();
    };
    while (linea < asig->Modelo()->rowCount() &&
           (texto(linea, "ASIG") != primera.ASIG || texto(linea, "GRUP") != primera.GRUP))
        ++linea;
    ASSERT_LT(linea, asig->Modelo()->rowCount());
    const int lineas = asig->Modelo()->rowCount();
    const QModelIndex celda = asig->Modelo()->index(linea, asig->Modelo()->ColumnaDeCampo("ASIG"));
    QTest::mouseClick(asig->viewport(), Qt::LeftButton, Qt::ControlModifier, asig->visualRect(celda).center());
    QTest::keyClick(asig, Qt::Key_Delete, Qt::ControlModifier);
    EsperarA([&] { return asig->Modelo()->rowCount() == lineas - 1; }, "the line deleted");

    // Back in the list, the last row as it shows after the click.
    QTest::mouseClick(sinColocar->viewport(), Qt::LeftButton, {},
                      sinColocar->visualRect(sinColocar->Modelo()->index(ultima, 0)).center());
    const int fila = sinColocar->currentIndex().row();
    ASSERT_GE(fila, 0);
    const std::string elegida = TextoInforme(sinColocar, fila, "ASIG");
    const std::string nombre =
        elegida + " " + TextoInforme(sinColocar, fila, "GRUP") + " " + TextoInforme(sinColocar, fila, "PROF");
    std::map<std::string, int> esperadas = ColocadasPorAsignatura();
    ++esperadas[elegida];
    if (elegida == "REL" || elegida == "ETI") ++esperadas[elegida == "REL" ? "ETI" : "REL"];

    GuionVentanas g;
    g.Siempre([] { return Visible("FormGenerarCondi"); }, [] { Pulsar("BOK"); });
    g.Siempre([] { return FormGenerar && Visible("BSalir") && !GeneracionEnCurso(); }, [] { Pulsar("BSalir"); });
    g.Siempre([] { return Visible("FormIncidencias"); }, [] { Pulsar("BCerrar"); });
    QAction* poner = AbrirGenerar("MPoner", "MPonerActual");
    ASSERT_TRUE(poner && poner->isEnabled());
    ASSERT_NO_FATAL_FAILURE(PulsarItem("MPoner", poner));
    EXPECT_EQ(ColocadasPorAsignatura(), esperadas);
    ASSERT_FALSE(InterfazDePrueba().Estados().empty());
    const std::string dicho = Utf8DeLatin1(InterfazDePrueba().Estados().back());
    EXPECT_EQ(dicho.rfind("Sesi\xC3\xB3n " + nombre + " ", 0), 0u) << dicho;
}

// The grid font reaches the current solution window's report grids, from
// the toolbar's size box and after "Configurar celda", which also writes
// the document's settings file; ticking "Sincro" moves the solution window
// to the data-entry window's teacher at once.
TEST_F(GeneracionVentana, FuenteDeRejillasConfigurarCeldaYSincro) {
    ConectarComandosImpresion(*ventana_);
    ASSERT_NO_FATAL_FAILURE(GenerarTodas(*ventana_));
    ASSERT_NO_FATAL_FAILURE(Mostrar());
    // Wide enough for the solution toolbar's last buttons to stand in the
    // bar rather than in its extension menu.
    ventana_->resize(1600, 850);
    TMarcoSoluc* m = Solucion();
    ASSERT_TRUE(m);
    const char* informes[] = {"DBGridSinColocar", "DBGridColocadas", "DBGridFijas",    "DBGridMarcadas",
                              "DBGridReasig",     "DBGridNoProhib",  "DBGridNoPref",   "DBGridNoAlter",
                              "DBGridInfoProf",   "DBGridProfDisp",  "DBGridAulasDisp"};
    auto tamanos = [&](int puntos) {
        for (const char* n : informes) {
            auto* r = m->findChild<RejillaDatos*>(n);
            ASSERT_TRUE(r) << n;
            EXPECT_EQ(r->font().pointSize(), puntos) << n;
            EXPECT_EQ(r->horizontalHeader()->font().pointSize(), puntos) << n;
        }
    };
    PulsarPestana(ventana_->MarcoDatos(), "TabProfes");
    auto* caja = ventana_->findChild<QComboBox*>("OvcComboSizeFontBox");
    ASSERT_TRUE(caja && caja->isVisible());
    QTest::mouseClick(caja->lineEdit(), Qt::LeftButton);
    QTest::keyClick(caja->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(caja->lineEdit(), "17");
    ASSERT_EQ(FuenteRejillas.Tamano, 17);
    ASSERT_NO_FATAL_FAILURE(tamanos(17));

    // "Configurar celda" with a font the settings changed meanwhile.
    FuenteRejillas.Tamano = 13;
    const std::string cfg = RutaConfiguracion(ConfigDocumento);
    ASSERT_FALSE(cfg.empty());
    std::filesystem::remove(cfg);
    PulsarPestana(m, "TabProfe");
    auto* conf = ventana_->findChild<QToolButton*>("SpeedButtonConfCelda");
    ASSERT_TRUE(conf && conf->isVisible() && conf->isEnabled())
        << conf->isVisible() << conf->isEnabled() << " activa " << ventana_->isActiveWindow() << " foco "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "-") << " barra "
        << ventana_->findChild<QAction*>("PanelSBSoluc_accion")->isVisible() << " pestana "
        << m->findChild<QTabWidget*>("PageControl")->currentIndex();
    GuionVentanas g;
    g.Cuando([] { return Visible("FormConfCelda"); }, [] { Pulsar("BOK"); });
    QTest::mouseClick(conf, Qt::LeftButton);
    EXPECT_TRUE(g.Terminado());
    ASSERT_NO_FATAL_FAILURE(tamanos(13));
    EXPECT_TRUE(std::filesystem::exists(cfg)) << cfg;

    // "Sincro": off, the solution window stays; ticked, it follows at once.
    ASSERT_NO_FATAL_FAILURE(Activar());
    PulsarPestana(ventana_->MarcoDatos(), "TabProfes");
    auto* sincro = ventana_->findChild<QCheckBox*>("CBSincro");
    auto* profes = ventana_->MarcoDatos()->findChild<RejillaEntrada*>("DBGridProfes");
    ASSERT_TRUE(sincro && profes);
    QTest::mouseClick(profes->viewport(), Qt::LeftButton, {},
                      profes->visualRect(profes->model()->index(0, 1)).center());
    QApplication::processEvents();
    ASSERT_TRUE(sincro->isVisible());
    if (sincro->isChecked()) QTest::mouseClick(sincro, Qt::LeftButton);
    ASSERT_FALSE(sincro->isChecked());
    PulsarPestana(m, "TabProfe");
    const std::string antes = m->TablaProf()->Campo("ABREV").Texto();
    ModeloEntrada* mp = profes->Modelo();
    const int abrev = mp->ColumnaDeCampo("ABREV");
    int otra = -1;
    for (int f = 0; f < mp->rowCount() && otra < 0; ++f) {
        const std::string a = mp->index(f, abrev).data().toString().toStdString();
        if (a != antes && a != "*") otra = f;
    }
    ASSERT_GE(otra, 0);
    profes->scrollTo(mp->index(otra, abrev));
    QTest::mouseClick(profes->viewport(), Qt::LeftButton, {}, profes->visualRect(mp->index(otra, abrev)).center());
    const std::string elegido = DataMod->TablaProf.Campo("ABREV").Texto();
    ASSERT_NE(elegido, antes);
    EXPECT_EQ(m->TablaProf()->Campo("ABREV").Texto(), antes) << "unticked, the solution window stays";
    QTest::mouseClick(sincro, Qt::LeftButton);
    EXPECT_TRUE(sincro->isChecked());
    EXPECT_EQ(m->TablaProf()->Campo("ABREV").Texto(), elegido);
}

// The find window of the data-entry window goes when a solution window is
// entered; entering the solution panel runs the data checks, so an error
// list left from before the data was mended goes too.
TEST_F(GeneracionVentana, BuscarSeOcultaYLasComprobacionesCorrenAlEntrarEnLaSolucion) {
    ASSERT_NO_FATAL_FAILURE(Mostrar());
    auto* datos = qobject_cast<TMarcoDatos*>(ventana_->MarcoDatos());
    TMarcoSoluc* m = Solucion();
    ASSERT_TRUE(datos && m);
    PulsarPestana(datos, "TabAsig");
    auto* lineas = datos->findChild<RejillaEntrada*>("DBGridAsig");
    ASSERT_TRUE(lineas);
    QTest::mouseClick(lineas->viewport(), Qt::LeftButton, {},
                      lineas->visualRect(lineas->model()->index(0, 1)).center());
    auto* busca = ventana_->findChild<QToolButton*>("SpeedButtonBusca");
    ASSERT_TRUE(busca && busca->isVisible() && busca->isEnabled()) << busca->isVisible() << busca->isEnabled();
    QTest::mouseClick(busca, Qt::LeftButton);
    ASSERT_TRUE(datos->FormBuscar && datos->FormBuscar->isVisible());
    PulsarPestana(m, "TabGrupo");
    EXPECT_FALSE(datos->FormBuscar && datos->FormBuscar->isVisible());
    ASSERT_NO_FATAL_FAILURE(Activar());

    PulsarPestana(datos, "TabAsig");
    QTest::mouseClick(lineas->viewport(), Qt::LeftButton, {},
                      lineas->visualRect(lineas->model()->index(0, 1)).center());
    ASSERT_FALSE(ventana_->PanelSol()->isAncestorOf(QApplication::focusWidget()));
    AnadirError("Error antiguo", "Prof", 0, 0);
    HayErrores = 1;
    PulsarPestana(m, "TabProfe");
    ASSERT_TRUE(ventana_->PanelSol()->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(HayErrores, 0);
    TablaDatos& errores = DataMod->TablaErrores;
    for (bool hay = errores.Primero(); hay && !errores.Fin(); hay = errores.Siguiente())
        EXPECT_NE(errores.Campo("TEXTO").Texto(), "Error antiguo");
}

namespace {

bool EstadoDice(const std::string& fragmento) {
    for (const std::string& e : InterfazDePrueba().Estados())
        if (e.find(fragmento) != std::string::npos) return true;
    return false;
}

// "Nuevo horario" proposes a school day from 08:00; "Cancelar" in the general
// parameters leaves no new document behind, and says so.
TEST_F(GeneracionVentana, NuevoHorarioEmpiezaALasOchoYCancelarNoCreaNada) {
    // The session panel of the open document on screen.
    ventana_->show();
    QApplication::setActiveWindow(ventana_.get());
    ASSERT_TRUE(MarcoSoluc);
    QWidget* zona = MarcoSoluc->RejillaActual->viewport();
    QTest::mouseClick(zona, Qt::LeftButton, {}, QPoint(zona->width() / 2, zona->height() / 2));
    ASSERT_TRUE(FormInfoSesion && FormInfoSesion->isVisible());
    // The focus in the data-entry window, which closes first: it passes to
    // the solution window on the way out.
    auto* marco = qobject_cast<TMarcoDatos*>(ventana_->MarcoDatos());
    ASSERT_TRUE(marco);
    RejillaEntrada* datos = marco->RejillaDePagina(marco->PaginaVisible());
    ASSERT_TRUE(datos);
    QTest::mouseClick(datos->viewport(), Qt::LeftButton, {}, datos->visualRect(datos->model()->index(0, 1)).center());
    ASSERT_TRUE(ventana_->MarcoDatos()->isAncestorOf(QApplication::focusWidget()));
    QStringList horas;
    GuionVentanas g;
    g.Cuando([] { return Visible("FormParaGen"); },
             [&horas] {
                 QAbstractItemModel* m = Visible<QTableView>("DBGridHorat1")->model();
                 for (int f = 0; f < 2; ++f)
                     for (int c = 0; c < m->columnCount(); ++c)
                         if (m->data(m->index(f, c)).toString().contains(':'))
                             horas << m->data(m->index(f, c)).toString();
                 Pulsar("BCancelar");
             });
    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MNuevosDatos"));
    EXPECT_TRUE(g.Terminado());
    EXPECT_EQ(horas, (QStringList{"08:00", "09:00"}));
    EXPECT_EQ(DatosCargados, 0);
    EXPECT_EQ(NombreDocumento, "");
    EXPECT_TRUE(EstadoDice("Nuevo horario cancelado"));
    for (const MensajeRecibido& m : InterfazDePrueba().Mensajes())
        EXPECT_EQ(m.texto.find("nuevo conjunto de datos"), std::string::npos);
    // Nothing of the closed document stays on screen to act on it.
    EXPECT_EQ(FormInfoSesion, nullptr);
    for (auto* b : ventana_->findChildren<QPushButton*>())
        EXPECT_FALSE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
}

// "Nueva Solución" and "Importar horarios" on a changed document ask to save
// with "Cancelar" too, and "Cancelar" ends the command with nothing lost.
TEST_F(GeneracionVentana, LasPreguntasDeSalvarOfrecenCancelar) {
    ASSERT_NO_FATAL_FAILURE(GenerarTodas(*ventana_));
    const int colocadas = UltimaSesion + 1 - SinColocar();
    ASSERT_GT(colocadas, 0);
    for (const char* orden : {"MNuevaSol", "MImportarDatos"}) {
        SCOPED_TRACE(orden);
        DatosModificados = 1;
        const std::size_t antes = InterfazDePrueba().Mensajes().size();
        InterfazDePrueba().Esperar("ha sido modificado", IDCANCEL);
        ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, orden));
        const std::vector<MensajeRecibido> m = InterfazDePrueba().Mensajes();
        ASSERT_EQ(m.size(), antes + 1);
        EXPECT_EQ(m.back().flags & 0xF, MB_YESNOCANCEL);
        EXPECT_EQ(HaySolucion, 1);
        EXPECT_EQ(UltimaSesion + 1 - SinColocar(), colocadas);
        EXPECT_EQ(DatosModificados, 1);
    }
}

// Commands that used to end without a word say in the status bar what they did.
TEST_F(GeneracionVentana, ReorganizarYMoverMarcadasSinMarcasLoDicen) {
    ASSERT_NO_FATAL_FAILURE(GenerarTodas(*ventana_));
    for (int i = 0; i <= UltimaSesion; ++i)
        ListaSesiones[i].estado &= ~ESTADO_MARCADA;
    bool condiciones = false;
    GuionVentanas g;
    g.Siempre([] { return Visible("FormGenerarCondi"); },
              [&condiciones] {
                  condiciones = true;
                  PulsarEn("FormGenerarCondi", "BSalir");
              });
    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MMoverMarcadas"));
    EXPECT_FALSE(condiciones);
    EXPECT_TRUE(EstadoDice("No hay sesiones marcadas"));

    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MReorganizarSistema"));
    QApplication::processEvents();
    EXPECT_EQ(InterfazDePrueba().Estados().back(), "Sistema reorganizado; sesiones quitadas: 0.");
}

// What "Reorganizar sistema" and "Sesión actual" of "Poner" and "Mover" did
// stays in the status bar when the focus then enters the solution window,
// whose entry runs the data checks with their notes of work under way.
TEST_F(GeneracionVentana, ElResultadoQuedaAlEntrarEnLaSolucion) {
    ASSERT_NO_FATAL_FAILURE(GenerarTodas(*ventana_));
    ASSERT_NO_FATAL_FAILURE(Mostrar());
    auto* datos = qobject_cast<TMarcoDatos*>(ventana_->MarcoDatos());
    TMarcoSoluc* m = Solucion();
    ASSERT_TRUE(datos && m);
    auto* lineas = datos->findChild<RejillaEntrada*>("DBGridAsig");
    ASSERT_TRUE(lineas);
    // The focus goes to the data window and comes back into the solution window.
    auto volverALaSolucion = [&](const char* pestana) {
        ASSERT_NO_FATAL_FAILURE(Activar());
        PulsarPestana(datos, "TabAsig");
        QTest::mouseClick(lineas->viewport(), Qt::LeftButton, {},
                          lineas->visualRect(lineas->model()->index(0, 1)).center());
        ASSERT_FALSE(ventana_->PanelSol()->isAncestorOf(QApplication::focusWidget()));
        ClavesPendientes = 1; // as after any change of the data
        PulsarPestana(m, pestana);
        ASSERT_TRUE(ventana_->PanelSol()->isAncestorOf(QApplication::focusWidget()));
    };
    auto ultimoEstado = [] { return Utf8DeLatin1(InterfazDePrueba().Estados().back()); };

    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MReorganizarSistema"));
    ASSERT_NO_FATAL_FAILURE(volverALaSolucion("TabProfe"));
    EXPECT_EQ(ultimoEstado(), "Sistema reorganizado; sesiones quitadas: 0.");

    const int s = PrimeraSesionSueltaColocada();
    ASSERT_GE(s, 0);
    QuitarCadena(s);
    GuionVentanas g;
    g.Siempre([] { return Visible("FormGenerarCondi"); }, [] { Pulsar("BOK"); });
    g.Siempre([] { return FormGenerar && Visible("BSalir") && !GeneracionEnCurso(); }, [] { Pulsar("BSalir"); });
    g.Siempre([] { return Visible("FormIncidencias"); }, [] { Pulsar("BCerrar"); });
    const struct {
        const char *pestana, *rejilla, *submenu, *item, *inicio;
    } casos[] = {
        {"TabSinColocar", "DBGridSinColocar", "MPoner", "MPonerActual", "Sesión "},
        {"TabColocadas", "DBGridColocadas", "MMover", "MMoverActual", "Sesión "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.item);
        PulsarPestana(m, c.pestana);
        auto* informe = m->findChild<RejillaDatos*>(c.rejilla);
        ASSERT_TRUE(informe);
        PulsarFilaDeSesion(informe, s);
        QAction* a = AbrirGenerar(c.submenu, c.item);
        ASSERT_TRUE(a && a->isEnabled());
        ASSERT_NO_FATAL_FAILURE(PulsarItem(c.submenu, a));
        const std::string dicho = ultimoEstado();
        EXPECT_EQ(dicho.rfind(c.inicio, 0), 0u) << dicho;
        ASSERT_NO_FATAL_FAILURE(volverALaSolucion("TabProfe"));
        EXPECT_EQ(ultimoEstado(), dicho);
    }
}

// A "Poner todas" stopped by the checks it asked to run gives the timetable
// back and shows their list, usable, in the data window, also when the user
// shows the data alone (nothing changes size as the errors come).
TEST_F(GeneracionVentana, PonerTodasParadaPorLasComprobacionesMuestraLosErrores) {
    ASSERT_NO_FATAL_FAILURE(GenerarTodas(*ventana_));
    ASSERT_NO_FATAL_FAILURE(Mostrar());
    // The program's own answer to the data errors, which the fixture's door leaves out.
    struct VentanasConErrores : VentanasGeneracionPrueba {
        using VentanasGeneracionPrueba::VentanasGeneracionPrueba;
        void MostrarErroresDatos() override { VentanasGeneracion::MostrarErroresDatos(); }
    };
    ventanas_.reset();
    VentanasConErrores ventanas(*ventana_);
    auto* soloDatos = ventana_->findChild<QToolButton*>("SBLayout2");
    ASSERT_TRUE(soloDatos && soloDatos->isVisible());
    QTest::mouseClick(soloDatos, Qt::LeftButton);
    EsperarA([&] { return ventana_->PanelSol()->height() == 0; }, "the solution panel folded away");
    const int colocadas = ContarSesiones().total - SinColocar();
    // A teacher free in five half periods of the week only: more classes than places.
    TablaDatos& prof = DataMod->TablaProf;
    ASSERT_TRUE(prof.Primero());
    const std::string abrev = prof.Campo("ABREV").Texto();
    std::string cuadro = prof.Campo("CUAD").Texto();
    for (std::size_t k = 10; k < cuadro.size(); ++k)
        if (cuadro[k] == '.') cuadro[k] = 'z';
    ASSERT_TRUE(prof.Editar());
    prof.Campo("CUAD").PonerTexto(cuadro);
    ASSERT_TRUE(prof.Grabar());
    for (int i = 0; i < NumProfesores; ++i)
        if (abrev == ListaProfesores[i].ABREV)
            std::memcpy(ListaProfesores[i].CUAD, cuadro.data(),
                        std::min(cuadro.size(), sizeof ListaProfesores[i].CUAD));

    GuionVentanas g;
    InterfazDePrueba().Esperar("modificada", IDNO);
    InterfazDePrueba().Esperar("COMPROBACIONES", IDYES);
    g.Cuando([] { return Visible("FormGenerarCondi"); }, [] { Pulsar("BOK"); });
    g.Cuando([] { return Visible("BGenerar") && FormGenerar; }, [] { Pulsar("BGenerar"); });
    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MPonerTodas"));
    EsperarA([&g] { return g.Terminado() && !FormGenerar; }, "the run stopped by the checks and its window closed",
             SegundosEsperaLarga);
    EXPECT_EQ(HayErrores, 1);
    EXPECT_EQ(ContarSesiones().total - SinColocar(), colocadas) << "the timetable is given back";
    auto* errores = ventana_->MarcoDatos()->findChild<QWidget*>("gridErrores");
    ASSERT_TRUE(errores);
    // Shown as the run ends, not only once something else lays the window out again.
    QApplication::processEvents();
    EXPECT_TRUE(errores->isVisible() && errores->height() > 40) << errores->height();
    EXPECT_TRUE(errores->isEnabled());
    auto* tabla = qobject_cast<QTableView*>(errores);
    ASSERT_TRUE(tabla);
    bool dicho = false;
    for (int f = 0; f < tabla->model()->rowCount(); ++f)
        for (int c = 0; c < tabla->model()->columnCount(); ++c)
            dicho = dicho || tabla->model()->index(f, c).data().toString().contains(QString::fromStdString(abrev));
    EXPECT_TRUE(dicho) << "the list names the teacher";
}

// However a run is left (conditions cancelled, the run window left before or
// after a stop, the conditions opened from it), the data window's grid still
// shows the chosen teacher's lines: the run writes the lines first.
TEST_F(GeneracionVentana, LaRejillaDeLineasDelProfesorSigueTrasLaEjecucion) {
    ASSERT_NO_FATAL_FAILURE(GenerarTodas(*ventana_));
    ASSERT_NO_FATAL_FAILURE(Mostrar());
    PulsarPestana(ventana_->MarcoDatos(), "TabProfes");
    auto* lineas = ventana_->MarcoDatos()->findChild<RejillaEntrada*>("DBGridAsigProf");
    ASSERT_TRUE(lineas && lineas->isVisible());
    const std::string profesor = DataMod->TablaProf.Campo("ABREV").Texto();
    // Each row's number and subject, as the grid shows them.
    auto filasVistas = [lineas] {
        ModeloEntrada* m = lineas->Modelo();
        std::vector<std::string> v;
        for (int f = 0; f < m->rowCount(); ++f)
            v.push_back(m->index(f, m->ColumnaDeCampo("N")).data().toString().toStdString() + " " +
                        m->index(f, m->ColumnaDeCampo("ASIG")).data().toString().toStdString());
        return v;
    };
    const std::vector<std::string> filas = filasVistas();
    ASSERT_FALSE(filas.empty()) << profesor;
    ASSERT_EQ(filas.front().substr(0, 2), "1 ");

    auto condicionesYSalir = [](GuionVentanas& g) {
        g.Cuando([] { return FormGenerar && Visible("BCondiGen") && !GeneracionEnCurso(); },
                 [] { ClicEn("FormGenerar", "BCondiGen"); });
        g.Cuando([] { return Visible("FormGenerarCondi") && FormGenerar; },
                 [] { ClicEn("FormGenerarCondi", "BSalir"); });
    };
    auto salir = [](GuionVentanas& g) {
        g.Cuando(
            [] { return FormGenerar && Visible("BSalir") && !Visible("FormGenerarCondi") && !GeneracionEnCurso(); },
            [] { ClicEn("FormGenerar", "BSalir"); });
        g.Siempre([] { return Visible("FormIncidencias"); }, [] { ClicEn("FormIncidencias", "BCerrar"); });
    };
    struct Caso {
        const char* nombre;
        const char* orden;
        std::function<void(GuionVentanas&)> guion;
    };
    const Caso casos[] = {
        {"condiciones canceladas", "MPonerTodas",
         [](GuionVentanas& g) {
             g.Cuando([] { return Visible("FormGenerarCondi"); }, [] { ClicEn("FormGenerarCondi", "BSalir"); });
         }},
        {"salir sin generar", "MPonerTodas",
         [&](GuionVentanas& g) {
             g.Cuando([] { return Visible("FormGenerarCondi"); }, [] { ClicEn("FormGenerarCondi", "BOK"); });
             salir(g);
         }},
        {"condiciones desde la ejecucion", "MPonerTodas",
         [&](GuionVentanas& g) {
             g.Cuando([] { return Visible("FormGenerarCondi") && !FormGenerar; },
                      [] { ClicEn("FormGenerarCondi", "BOK"); });
             condicionesYSalir(g);
             salir(g);
         }},
        {"optimizar parado", "MOptimizarHorario",
         [&](GuionVentanas& g) {
             g.Cuando([] { return Visible("FormGenerarCondi") && !FormGenerar; },
                      [] { ClicEn("FormGenerarCondi", "BOK"); });
             g.Cuando([] { return retenido.load(); },
                      [] {
                          auto* b = Visible<QAbstractButton>("BParar");
                          ASSERT_TRUE(b);
                          QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
                          soltar = true;
                      });
             condicionesYSalir(g);
             salir(g);
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        lecturas = 0;
        retenido = soltar = false;
        retenerEn = std::string_view(c.orden) == "MOptimizarHorario" ? 40 : -1;
        GuionVentanas g;
        c.guion(g);
        ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, c.orden));
        EXPECT_TRUE(g.Terminado());
        QApplication::processEvents();
        EXPECT_EQ(DataMod->TablaProf.Campo("ABREV").Texto(), profesor);
        EXPECT_EQ(filasVistas(), filas);
        ASSERT_NO_FATAL_FAILURE(Activar());
    }
}

} // namespace
