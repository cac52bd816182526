// The information panel when the data-entry window is entered: the tab in
// front shows its own panel there, never the solution window's session
// panel it was left to.

#include "entry/gui/marcodatos.h"
#include "entry/gui/rejillaentrada.h"
#include "entrydialogs/gui/color.h"
#include "entrydialogs/gui/districonex.h"
#include "mainwindow/gui/mainform.h"
#include "platform/gui/ventanaprincipal.h"
#include "solution/gui/infosesion.h"
#include "solution/gui/marcosoluc.h"
#include "solution/gui/rejillasolucion.h"
#include "support/escuela_ejemplo_prueba.h"
#include "support/esperar_prueba.h"
#include "support/kit_ventanas_prueba.h"
#include "support/ventana_principal_prueba.h"

#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

// Opens the sample school in a shown, active main window and checks which information panel is
// visible as clicks move between the data-entry tabs and the timetable. The fixture leaves datos_
// and the global MarcoSoluc ready, and the test bodies then drive the widgets, found by object
// name. The parameterized test takes its tab, grid and expected panel from the list at the end.
// The other test opens the document again with a dialog in front.
class PanelAlEntrar : public VentanaPrincipalPrueba {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(VentanaPrincipalPrueba::SetUp());
        ventana_->resize(1300, 850);
        ventana_->show();
        ASSERT_NO_FATAL_FAILURE(ActivarVentana(ventana_.get()));
        ASSERT_NO_FATAL_FAILURE(AbrirEscuelaEjemplo(*ventana_, carpeta_));
        FijarPrincipal(ventana_.get());
        QApplication::processEvents();
        // The cast gives null for any other type. A fatal failure here keeps the test body from
        // running, so the bodies use both pointers without checking them again.
        datos_ = qobject_cast<TMarcoDatos*>(ventana_->MarcoDatos());
        ASSERT_TRUE(datos_ && MarcoSoluc);
    }
    void TearDown() override {
        // Withdrawn before the base teardown, so that the pointer set in SetUp does not outlast
        // the fixture's window.
        FijarPrincipal(nullptr);
        VentanaPrincipalPrueba::TearDown();
    }
    // A null panel counts as not visible, so EXPECT_FALSE also passes when the form does not
    // exist.
    static bool Ve(QWidget* w) { return w && w->isVisible(); }
    TMarcoDatos* datos_ = nullptr;
};

struct PestanaConPanel {
    const char* pestana;
    const char* rejilla;
    // A function, not a pointer: the parameters are built before SetUp runs, so the form's global
    // has to be read when the test asks for it.
    std::function<QWidget*()> panel;
    friend void PrintTo(const PestanaConPanel& p, std::ostream* os) { *os << p.pestana; }
};

class PanelDeLaPestana : public PanelAlEntrar, public testing::WithParamInterface<PestanaConPanel> {};

// The names tab right after the document opens, then each tab entered
// again from a click in the timetable.
TEST_P(PanelDeLaPestana, VuelveAlEntrarEnLaVentana) {
    const PestanaConPanel& p = GetParam();
    ASSERT_EQ(datos_->PaginaVisible(), TabNomAsg);
    EXPECT_TRUE(Ve(FormColorNomAsg)) << "after opening the document";
    EXPECT_FALSE(Ve(FormInfoSesion)) << "after opening the document";

    auto* paginas = datos_->findChild<QTabWidget*>("PageControl");
    QWidget* pagina = datos_->findChild<QWidget*>(p.pestana);
    ASSERT_TRUE(paginas && pagina);
    Clic(paginas->tabBar(), paginas->tabBar()->tabRect(paginas->indexOf(pagina)).center());
    ASSERT_EQ(paginas->currentWidget(), pagina);
    EXPECT_TRUE(Ve(p.panel())) << "the tab shown";

    QWidget* horario = MarcoSoluc->RejillaActual->viewport();
    Clic(horario, QPoint(horario->width() / 2, horario->height() / 2));
    // Fatal, because the return to the grid proves nothing unless the session panel had taken over
    // first.
    ASSERT_TRUE(Ve(FormInfoSesion)) << "a click in the timetable shows the session";

    auto* rejilla = datos_->findChild<RejillaEntrada*>(p.rejilla);
    ASSERT_TRUE(rejilla && rejilla->Modelo()->rowCount() > 0);
    // visualRect is in viewport coordinates, so the viewport gets the click; the row count checked
    // above ensures there is a cell to hit.
    Clic(rejilla->viewport(), rejilla->visualRect(rejilla->Modelo()->index(0, 0)).center());
    EXPECT_TRUE(Ve(p.panel())) << "entered again";
    EXPECT_FALSE(Ve(FormInfoSesion)) << "entered again";
}

// The document opened while the file dialog holds the activation, as it
// does on a desktop: the window gets it back once the document shows.
TEST_F(PanelAlEntrar, TrasAbrirConElDialogoDelante) {
    QWidget dialogo(nullptr, Qt::Dialog);
    dialogo.resize(200, 100);
    dialogo.show();
    ASSERT_NO_FATAL_FAILURE(ActivarVentana(&dialogo));
    ASSERT_NO_FATAL_FAILURE(AbrirEscuelaEjemplo(*ventana_, carpeta_));
    dialogo.hide();
    ASSERT_NO_FATAL_FAILURE(ActivarVentana(ventana_.get()));
    QApplication::processEvents();
    // SetUp's pointer dates from the first opening, so the frame is fetched again after the
    // second.
    datos_ = qobject_cast<TMarcoDatos*>(ventana_->MarcoDatos());
    ASSERT_TRUE(datos_ && MarcoSoluc);
    ASSERT_EQ(datos_->PaginaVisible(), TabNomAsg);
    EXPECT_TRUE(Ve(FormColorNomAsg));
    EXPECT_FALSE(Ve(FormInfoSesion));
}

// The last argument names each case by its tab, as in VuelveAlEntrarEnLaVentana/TabConex, so tab
// names must be unique and valid in a test name.
INSTANTIATE_TEST_SUITE_P(Pestanas, PanelDeLaPestana,
                         testing::Values(PestanaConPanel{"TabNomAsg", "DBGridNomAsg",
                                                         [] { return static_cast<QWidget*>(FormColorNomAsg); }},
                                         PestanaConPanel{"TabConex", "DBGridConexiones",
                                                         [] { return static_cast<QWidget*>(FormDistriConex); }}),
                         [](const testing::TestParamInfo<PestanaConPanel>& i) { return std::string(i.param.pestana); });

} // namespace
