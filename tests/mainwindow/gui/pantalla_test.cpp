// The main window on small screens, with the sample school open: the data
// forms keep their readable size and scroll, the session panel shows whole,
// a new floating solution window leaves the menus free, and the window left
// maximized comes back inside the screen. The last two run a second time on
// a virtual display under a real window manager (skipped where either is
// missing), in a copy of this program on the xcb platform.

#include "checks/error.h"
#include "entry/gui/marcodatos.h"
#include "entry/gui/rejillaentrada.h"
#include "mainwindow/gui/comandosedicion.h"
#include "mainwindow/gui/comandosgeneracion.h"
#include "mainwindow/gui/comandosimpresion.h"
#include "platform/gui/ventanaprincipal.h"
#include "shell/configuracion.h"
#include "solution/gui/marcosoluc.h"
#include "solution/gui/rejillasolucion.h"
#include "support/combo_prueba.h"
#include "support/escuela_ejemplo_prueba.h"
#include "support/esperar_prueba.h"
#include "support/interfaz_prueba.h"
#include "support/pantalla_virtual_prueba.h"
#include "support/menu_principal_prueba.h"
#include "support/ventana_principal_prueba.h"
#include "support/ventanas_generacion_prueba.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QSplitterHandle>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

const char* const Hijo = "ZARVIS_PANTALLA_HIJO";

// The main window on small screens: 1280x720 and 1366x768, and the size
// it is made with on the first when the user leaves it maximized.
const QSize Tamanos[] = {{1280, 720}, {1366, 768}, {1100, 672}};

std::string Texto(const QSize& s) {
    return std::to_string(s.width()) + "x" + std::to_string(s.height());
}

QRect Global(const QWidget* w) {
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// Where the X server has the inside of a window, as xwininfo reads it; an
// impossible point when it cannot be read.
QPoint PosicionEnElServidor(WId ventana) {
    const QString salida = QString::fromStdString(SalidaDePrograma("xwininfo", {"-id", QString::number(ventana)}));
    const QRegularExpressionMatch x = QRegularExpression(R"(Absolute upper-left X:\s+(-?\d+))").match(salida);
    const QRegularExpressionMatch y = QRegularExpression(R"(Absolute upper-left Y:\s+(-?\d+))").match(salida);
    if (!x.hasMatch() || !y.hasMatch()) return {INT_MIN, INT_MIN};
    return {x.captured(1).toInt(), y.captured(1).toInt()};
}

// The main window with every command, the sample school open.
class Pantalla : public VentanaPrincipalPrueba {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(VentanaPrincipalPrueba::SetUp());
        ventanas_ = std::make_unique<VentanasGeneracionPrueba>(*ventana_);
        ConectarComandosGeneracion(*ventana_);
        ConectarComandosEdicion(*ventana_);
        ConectarComandosImpresion(*ventana_);
        FijarPrincipal(ventana_.get());
        ventana_->resize(Tamanos[0]);
        ventana_->show();
        QApplication::processEvents();
        ASSERT_NO_FATAL_FAILURE(AbrirEscuelaEjemplo(*ventana_, carpeta_));
        QApplication::processEvents();
    }
    void TearDown() override {
        DesconectarComandosEdicion();
        DesconectarComandosGeneracion();
        ventanas_.reset();
        VentanaPrincipalPrueba::TearDown();
    }

    void Redimensionar(const QSize& tamano) {
        ventana_->resize(tamano);
        QApplication::processEvents();
        QApplication::processEvents();
    }

    // A click on the header of the data-entry tab that shows `pagina`.
    void PulsarPestanaDatos(int pagina) {
        auto* datos = qobject_cast<TMarcoDatos*>(ventana_->MarcoDatos());
        ASSERT_TRUE(datos);
        QTabBar* barra = datos->findChild<QTabWidget*>("PageControl")->tabBar();
        for (int i = 0; i < barra->count(); ++i)
            if (barra->tabData(i).toInt() == pagina) {
                QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
                QApplication::processEvents();
                ASSERT_EQ(datos->PaginaVisible(), pagina);
                return;
            }
        FAIL() << "no tab for page " << pagina;
    }

    // The fields of a record panel: each at least as high as it asks, none
    // over another, and a click at the centre of each one in sight gives it
    // the keyboard.
    void ComprobarFicha(const char* panel) {
        QWidget* ficha = ventana_->MarcoDatos()->findChild<QWidget*>(panel);
        ASSERT_TRUE(ficha && ficha->isVisible()) << panel;
        std::vector<QWidget*> campos;
        for (QWidget* w : ficha->findChildren<QWidget*>())
            if ((qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w->parentWidget())) ||
                qobject_cast<QComboBox*>(w))
                if (w->isVisible()) campos.push_back(w);
        ASSERT_GE(campos.size(), 5u) << panel;
        auto rect = [ficha](QWidget* c) { return QRect(c->mapTo(ficha, QPoint(0, 0)), c->size()); };
        for (std::size_t i = 0; i < campos.size(); ++i) {
            QWidget* c = campos[i];
            const std::string nombre = c->objectName().toStdString();
            EXPECT_GE(c->height(), c->sizeHint().height()) << panel << " " << nombre;
            for (std::size_t j = i + 1; j < campos.size(); ++j)
                EXPECT_FALSE(rect(c).intersects(rect(campos[j])))
                    << nombre << " over " << campos[j]->objectName().toStdString();
            // One scrolled out of sight is not clicked.
            if (!c->isEnabled() || c->visibleRegion().boundingRect() != c->rect()) continue;
            const QPoint centro = ventana_->mapFromGlobal(c->mapToGlobal(c->rect().center()));
            QTest::mouseClick(ventana_->windowHandle(), Qt::LeftButton, {}, centro);
            QApplication::processEvents();
            QWidget* foco = QApplication::focusWidget();
            EXPECT_TRUE(foco && (foco == c || c->isAncestorOf(foco)))
                << "a click on " << nombre << " went to " << (foco ? foco->objectName().toStdString() : "nothing");
            ++pulsados_;
        }
    }

    std::unique_ptr<VentanasGeneracionPrueba> ventanas_;
    int pulsados_ = 0; // fields clicked
};

// Teachers, groups and rooms on every small screen, then with the solution
// panel dragged up towards half the data panel (the drag stops where the
// tab's grids keep their titles and a few rows).
TEST_F(Pantalla, LasFichasNoSeApretanNiSeTapan) {
    const std::pair<int, const char*> fichas[] = {{TabProfes, "Panel1"}, {TabGrupos, "Panel2"}, {TabAulas, "Panel3"}};
    for (const QSize& tamano : Tamanos) {
        SCOPED_TRACE(Texto(tamano));
        Redimensionar(tamano);
        for (auto [pagina, panel] : fichas) {
            ASSERT_NO_FATAL_FAILURE(PulsarPestanaDatos(pagina));
            ASSERT_NO_FATAL_FAILURE(ComprobarFicha(panel));
        }
    }
    Redimensionar(Tamanos[0]);
    QSplitterHandle* asa = ventana_->findChild<QSplitter*>("SplitHor")->handle(1);
    const int antes = ventana_->PanelDat()->height();
    const QPoint desde = ventana_->mapFromGlobal(asa->mapToGlobal(asa->rect().center()));
    const QPoint hasta = desde - QPoint(0, antes / 2);
    QTest::mousePress(ventana_->windowHandle(), Qt::LeftButton, {}, desde);
    QTest::mouseMove(ventana_->windowHandle(), desde - QPoint(0, 10));
    QTest::mouseMove(ventana_->windowHandle(), hasta);
    QTest::mouseRelease(ventana_->windowHandle(), Qt::LeftButton, {}, hasta);
    QApplication::processEvents();
    ASSERT_LT(ventana_->PanelDat()->height(), antes) << "the splitter was not dragged";
    for (auto [pagina, panel] : fichas) {
        ASSERT_NO_FATAL_FAILURE(PulsarPestanaDatos(pagina));
        ASSERT_NO_FATAL_FAILURE(ComprobarFicha(panel));
    }
    EXPECT_GE(pulsados_, 20);
}

// The department tab: its commands at their own size, its lines grid with
// room for three rows.
TEST_F(Pantalla, DepartamentosConSusBotonesYFilas) {
    for (const QSize& tamano : Tamanos) {
        SCOPED_TRACE(Texto(tamano));
        Redimensionar(tamano);
        ASSERT_NO_FATAL_FAILURE(PulsarPestanaDatos(TabDepart));
        int botones = 0;
        for (QPushButton* b : ventana_->MarcoDatos()->findChildren<QPushButton*>())
            if (b->isVisible() && ventana_->MarcoDatos()->findChild<QWidget*>("Panel4")->isAncestorOf(b)) {
                ++botones;
                EXPECT_GE(b->height(), b->sizeHint().height()) << b->objectName().toStdString();
                EXPECT_GE(b->width(), b->sizeHint().width()) << b->objectName().toStdString();
            }
        EXPECT_GE(botones, 4);
        auto* lineas = ventana_->findChild<RejillaEntrada*>("DBGridAsigDepart");
        EXPECT_GE(lineas->viewport()->height(), 3 * lineas->verticalHeader()->defaultSectionSize());
    }
}

// The session panel's commands show whole, their texts not cut, inside the
// window.
TEST_F(Pantalla, PanelDeSesionEntero) {
    // The timetable clicked: its session takes the panel from the data tab's.
    ASSERT_TRUE(MarcoSoluc);
    QWidget* horario = MarcoSoluc->RejillaActual->viewport();
    QTest::mouseClick(horario, Qt::LeftButton, {}, horario->rect().center());
    QApplication::processEvents();
    QWidget* panel = ventana_->PanelInfo()->findChild<QWidget*>("FormInfoSesion");
    ASSERT_TRUE(panel && panel->isVisible());
    QTabBar* pestanas = panel->findChild<QTabWidget*>("PageControl")->tabBar();
    QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(0).center());
    QApplication::processEvents();
    for (const QSize& tamano : Tamanos) {
        SCOPED_TRACE(Texto(tamano));
        Redimensionar(tamano);
        const QRect visible = Global(ventana_->findChild<QScrollArea*>("DesplazaPaneles")->viewport());
        for (const char* n : {"BLimpiar", "BBuscaSesion", "BDisgregar", "BCopiar", "BQuitar", "BPoner"}) {
            auto* b = panel->findChild<QPushButton*>(n);
            ASSERT_TRUE(b && b->isVisible()) << n;
            EXPECT_GE(b->width(), b->sizeHint().width()) << n;
            EXPECT_TRUE(visible.contains(Global(b))) << n << " reaches past the window";
        }
    }
}

// With the error list open under "Profes." and "Depart.", also at a grid
// font of 20, the panels fit a 1280x720 window: nothing to scroll them by,
// the tabs in sight, the departments' title whole.
TEST_F(Pantalla, ConErroresLosPanelesCabenYLasPestanasSeVen) {
    Redimensionar(Tamanos[0]);
    auto* desplaza = ventana_->findChild<QScrollArea*>("DesplazaPaneles");
    auto* datos = qobject_cast<TMarcoDatos*>(ventana_->MarcoDatos());
    ASSERT_TRUE(desplaza && datos && MarcoSoluc);
    QTabBar* pestanas = datos->findChild<QTabWidget*>("PageControl")->tabBar();
    // A line of the teacher with an unknown subject, checked once the focus goes to the timetable.
    ASSERT_NO_FATAL_FAILURE(PulsarPestanaDatos(TabProfes));
    auto* lineas = datos->findChild<RejillaEntrada*>("DBGridAsigProf");
    ASSERT_TRUE(lineas && lineas->Modelo()->rowCount() > 0);
    const QModelIndex asig = lineas->Modelo()->index(0, lineas->Modelo()->ColumnaDeCampo("ASIG"));
    QTest::mouseClick(lineas->viewport(), Qt::LeftButton, {}, lineas->visualRect(asig).center());
    for (char c : std::string("ZZZ"))
        QTest::keyClick(QApplication::focusWidget(), c);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The line goes to its place in the subjects' order.
    EsperarA(
        [&] {
            for (int f = 0; f < lineas->Modelo()->rowCount(); ++f)
                if (lineas->Modelo()->index(f, asig.column()).data().toString() == "ZZZ") return true;
            return false;
        },
        "the unknown subject posted");
    // Checked as the focus leaves the teacher's lines for the timetable.
    auto comprobar = [&] {
        QTest::mouseClick(lineas->viewport(), Qt::LeftButton, {}, lineas->visualRect(asig).center());
        QWidget* horario = MarcoSoluc->RejillaActual->viewport();
        QTest::mouseClick(horario, Qt::LeftButton, {}, horario->rect().center());
        EsperarA([] { return HayErrores != 0; }, "the checks' errors");
    };
    comprobar();
    auto* errores = datos->findChild<RejillaEntrada*>("gridErrores");
    auto* tamano = ventana_->findChild<QComboBox*>("OvcComboSizeFontBox");
    ASSERT_TRUE(errores && tamano);

    const struct {
        int pagina;
        const char* fuente;
    } casos[] = {{TabProfes, nullptr}, {TabDepart, nullptr}, {TabProfes, "20"}, {TabDepart, "20"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.pagina == TabProfes ? "Profes." : "Depart.") + (c.fuente ? " at 20" : ""));
        if (c.fuente && tamano->currentText() != c.fuente) {
            ASSERT_NO_FATAL_FAILURE(ElegirEnCombo(tamano, c.fuente));
            ASSERT_EQ(FuenteRejillas.Tamano, 20);
            ASSERT_NO_FATAL_FAILURE(PulsarPestanaDatos(TabProfes));
            comprobar();
        }
        ASSERT_NO_FATAL_FAILURE(PulsarPestanaDatos(c.pagina));
        QApplication::processEvents();
        ASSERT_TRUE(errores->isVisible() && errores->height() > 0) << "the error list open";
        // The panels are laid out again a few turns of the event loop after the errors.
        LlegaAntesDelPlazo([&] { return desplaza->verticalScrollBar()->maximum() == 0; }, "the panels laid out");
        EXPECT_EQ(desplaza->verticalScrollBar()->maximum(), 0)
            << "the panels " << desplaza->widget()->height() << " high in " << desplaza->viewport()->height();
        EXPECT_EQ(pestanas->visibleRegion().boundingRect(), pestanas->rect()) << "the tabs in sight";
        if (c.pagina == TabDepart) {
            // The departments' one column shows its title whole.
            auto* deps = datos->findChild<RejillaEntrada*>("DBGridDepart");
            QHeaderView* h = deps->horizontalHeader();
            const QString titulo = deps->model()->headerData(0, Qt::Horizontal).toString();
            EXPECT_EQ(titulo, "Departamento");
            EXPECT_LE(h->sectionViewportPosition(0) + h->sectionSize(0), h->viewport()->width());
            EXPECT_GE(h->sectionSize(0), h->fontMetrics().horizontalAdvance(titulo));
        }
    }
}

// At a grid font of 20 the tabs with a form or list over their lines fit a
// 1280x720 window beside the solution panel.
TEST_F(Pantalla, ConLaFuenteGrandeLosPanelesCaben) {
    Redimensionar(Tamanos[0]);
    auto* desplaza = ventana_->findChild<QScrollArea*>("DesplazaPaneles");
    auto* tamano = ventana_->findChild<QComboBox*>("OvcComboSizeFontBox");
    ASSERT_TRUE(desplaza && tamano);
    // The grid font is chosen on the toolbar of the data window's commands.
    ASSERT_NO_FATAL_FAILURE(PulsarPestanaDatos(TabProfes));
    auto* lineas = ventana_->MarcoDatos()->findChild<RejillaEntrada*>("DBGridAsigProf");
    ASSERT_TRUE(lineas && lineas->Modelo()->rowCount() > 0);
    QTest::mouseClick(lineas->viewport(), Qt::LeftButton, {},
                      lineas->visualRect(lineas->Modelo()->index(0, 2)).center());
    QApplication::processEvents();
    ASSERT_TRUE(tamano->isVisible());
    ASSERT_NO_FATAL_FAILURE(ElegirEnCombo(tamano, "20"));
    ASSERT_EQ(FuenteRejillas.Tamano, 20);
    for (int pagina : {TabProfes, TabGrupos, TabAulas, TabDepart, TabConex, TabAsig}) {
        SCOPED_TRACE(pagina);
        ASSERT_NO_FATAL_FAILURE(PulsarPestanaDatos(pagina));
        LlegaAntesDelPlazo([&] { return desplaza->verticalScrollBar()->maximum() == 0; }, "the panels laid out");
        EXPECT_EQ(desplaza->verticalScrollBar()->maximum(), 0)
            << "the panels " << desplaza->widget()->height() << " high in " << desplaza->viewport()->height();
    }
}

// The wheel over the teacher's form scrolls the form and stops at its end:
// a turn the form does not take goes on to the panels' own scroll area,
// which on a low window scrolled the tabs out of sight.
TEST_F(Pantalla, LaRuedaSobreLaFichaSeQuedaEnLaFicha) {
    Redimensionar(QSize(1100, 520));
    ASSERT_NO_FATAL_FAILURE(PulsarPestanaDatos(TabProfes));
    auto* area = ventana_->MarcoDatos()->findChild<QScrollArea*>("DesplazaFichaPanel1");
    ASSERT_TRUE(area && area->isVisible());
    QScrollBar* barra = area->verticalScrollBar();
    ASSERT_GT(barra->maximum(), 0) << "the form scrolls in this window";
    const QPoint centro = area->viewport()->rect().center();
    for (int k = 0; k < 30; ++k) {
        QWheelEvent rueda(centro, area->viewport()->mapToGlobal(centro), {}, QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        rueda.ignore();
        QApplication::sendEvent(area->viewport(), &rueda);
        ASSERT_TRUE(rueda.isAccepted()) << "turn " << k << " at " << barra->value() << " of " << barra->maximum();
    }
    EXPECT_EQ(barra->value(), barra->maximum());
}

// "Nuevo marco de Soluciones" opens its window below the menus and the toolbar.
void FlotanteBajoLosMenus(TMainForm& ventana) {
    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(ventana, "MMarcoSoluciones"));
    QWidget* flotante = ventana.MarcoSoluc(1);
    ASSERT_TRUE(flotante) << "no floating solution window";
    EsperarA([&] { return flotante->isVisible() && flotante->windowHandle()->isExposed(); },
             "the floating solution window shown");
    // Under a window manager it is framed a moment after it shows.
    if (QGuiApplication::platformName() == "xcb")
        EsperarA([&] { return MarcoDeVentana(flotante).isValid(); },
                 "the window manager's frame around the floating window");
    const QRect marco = MarcoDeVentana(flotante).isValid() ? MarcoDeVentana(flotante) : flotante->frameGeometry();
    for (QWidget* tapado : {static_cast<QWidget*>(ventana.menuBar()), ventana.findChild<QWidget*>("SpeedBarInicio")})
        EXPECT_FALSE(marco.intersects(Global(tapado)))
            << tapado->objectName().toStdString() << " " << Texto(marco.size()) << " at " << marco.y();
}

TEST_F(Pantalla, VentanaFlotanteBajoLosMenus) {
    FlotanteBajoLosMenus(*ventana_);
}

// On a 1280x720 screen under openbox: the window shown as the program shows
// it, then left maximized, stands inside the screen with its frame; and the
// floating solution window leaves the menus free.
TEST(PantallaReal, EnUnaPantallaDe1280x720) {
    if (std::getenv(Hijo)) GTEST_SKIP() << "the half that runs on the virtual display";
    std::string falta;
    if (!HayPantallaVirtual(&falta)) GTEST_SKIP() << falta << " is not installed";
    EjecutarEnPantallaVirtual(Hijo, NuevaCarpetaPrueba("pantalla"), "1280x720", "*EnX.*", 2);
}

class PantallaEnX : public Pantalla {
protected:
    void SetUp() override {
        if (!std::getenv(Hijo)) GTEST_SKIP() << "run by PantallaReal on a virtual display";
        ASSERT_NO_FATAL_FAILURE(Pantalla::SetUp());
    }
    void TearDown() override {
        if (std::getenv(Hijo)) Pantalla::TearDown();
    }
};

class VentanaEnX : public VentanaPrincipalPrueba {
protected:
    void SetUp() override {
        if (!std::getenv(Hijo)) GTEST_SKIP() << "run by PantallaReal on a virtual display";
        ASSERT_NO_FATAL_FAILURE(VentanaPrincipalPrueba::SetUp());
    }
    void TearDown() override {
        if (std::getenv(Hijo)) VentanaPrincipalPrueba::TearDown();
    }
};

TEST_F(VentanaEnX, NormalDentroDeLaPantalla) {
    // As the program starts: maximized, with the size it was made with.
    const QSize normal = ventana_->size();
    ventana_->showMaximized();
    EsperarA([&] { return ventana_->isMaximized() && ventana_->windowHandle()->isExposed(); },
             "the main window shown maximized");
    const QRect libre = ventana_->screen()->availableGeometry();
    ventana_->showNormal();
    EsperarA(
        [&] {
            return !ventana_->isMaximized() && ventana_->size() == normal && MarcoDeVentana(ventana_.get()).isValid();
        },
        "the window manager to give the normal size back, framed");
    // Where the window manager puts it comes with the size or just after:
    // once Qt has the window where the X server has it (asked every tenth
    // of a second).
    EsperarA(Espaciada([&] { return PosicionEnElServidor(ventana_->winId()) == ventana_->geometry().topLeft(); }, 100),
             "Qt to have the main window where the X server has it");
    const QRect marco = MarcoDeVentana(ventana_.get());
    EXPECT_TRUE(libre.contains(marco)) << "frame " << Texto(marco.size()) << " at " << marco.x() << "," << marco.y()
                                       << " on " << Texto(libre.size());
}

TEST_F(PantallaEnX, VentanaFlotanteBajoLosMenus) {
    ventana_->showMaximized();
    EsperarA([&] { return ventana_->isMaximized(); }, "the main window maximized");
    FlotanteBajoLosMenus(*ventana_);
}

} // namespace
