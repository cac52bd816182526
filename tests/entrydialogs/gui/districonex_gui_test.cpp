// The connection distribution panel on the sample school, driven through its
// widgets: a session dragged within its row, the per-level search, "Fijar",
// the placed sessions with their day and hour, and applying the distribution.
#include "entrydialogs/gui/districonex.h"

#include "engine/parametros.h"
#include "entry/gui/marcodatos.h"
#include "entry/gui/rejillaentrada.h"
#include "entrydialogs/gui/color.h"
#include "platform/gui/modelotabla.h"
#include "mainwindow/gui/comandosdocumento.h"
#include "mainwindow/gui/comandosgeneracion.h"
#include "support/escuela_ejemplo_prueba.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Each test starts with the sample school open in the main window, the connections tab in front
// and the panel docked on the flexible connection in conexion_. The lists, the current panel and
// the document's modified flag are globals shared by the whole process, so what SetUp changes
// there has to be undone in TearDown.
class PanelConexion : public testing::Test {
protected:
    void SetUp() override {
        // A fatal assertion inside a helper returns from the helper alone; this wrapper makes
        // SetUp stop too, before it uses a window that was not created.
        ASSERT_NO_FATAL_FAILURE(CrearVentanaPrincipal(carpeta_, modulo_, ventana_));
        ConectarComandosDocumento(*ventana_);
        ConectarComandosGeneracion(*ventana_);
        // The global interface now points at a member of the fixture, so it must be pointed
        // elsewhere before the fixture is destroyed.
        FijarInterfaz(&interfaz_);
        ventanas_.emplace(*ventana_);
        // The working directory belongs to the process, so the old one is kept for TearDown to
        // restore.
        actual_ = std::filesystem::current_path();
        std::filesystem::current_path(NuevaCarpetaPrueba("actual"));
        ReiniciarGeneracion();
        ParametrosGeneracionPorDefecto();
        ventana_->resize(1300, 850);
        ventana_->show();
        ASSERT_NO_FATAL_FAILURE(AbrirEscuelaEjemplo(*ventana_, carpeta_));
        // The flexible connection with the most rows.
        for (int c = 1; c <= MaxConexion; ++c) {
            const RegConexion& r = ListaConexiones[c];
            // The test for a negative conexion_ comes first because it keeps -1 from being used as
            // an index. The comparison is strict, so the first of equals stays: with 2, 4 and 4
            // rows at connections 3, 5 and 9, conexion_ becomes 3, then 5, and 9 does not replace
            // it.
            if (r.flex == 1 && r.celdas && (conexion_ < 0 || r.filas > ListaConexiones[conexion_].filas)) conexion_ = c;
        }
        ASSERT_GT(conexion_, 0) << "the sample school has no flexible connection";
        // The connections tab, then that connection's row: the panel docks beside the tabs.
        auto* marco = qobject_cast<TMarcoDatos*>(ventana_->MarcoDatos());
        ASSERT_TRUE(marco);
        auto* tabs = marco->findChild<QTabWidget*>("PageControl");
        QWidget* pagina = marco->findChild<QWidget*>("TabConex");
        ASSERT_TRUE(tabs && pagina);
        // The click lands in the middle of the tab's own rectangle, so the page changes by the
        // road a user takes.
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(tabs->indexOf(pagina)).center());
        auto* conexiones = marco->findChild<RejillaEntrada*>("DBGridConexiones");
        ASSERT_TRUE(conexiones);
        ModeloEntrada* m = conexiones->Modelo();
        const int abrev = m->ColumnaDeCampo("ABREV");
        // ABREV is read as text and compared as a number with the connection's index in
        // ListaConexiones. If no row matches, the current row stays where it was and the check of
        // ConexionActual below fails.
        for (int f = 0; f < m->rowCount(); ++f)
            if (m->index(f, abrev).data().toString().toInt() == conexion_) {
                conexiones->setFocus();
                conexiones->setCurrentIndex(m->index(f, abrev));
            }
        // Read after the row is chosen; nothing in SetUp calls Mostrar, so the change of row alone
        // has to bring the panel to conexion_.
        panel_ = FormDistriConex;
        ASSERT_TRUE(panel_);
        EXPECT_TRUE(panel_->isVisible());
        EXPECT_EQ(panel_->parentWidget(), ventana_->PanelInfo());
        ASSERT_EQ(panel_->ConexionActual, conexion_);
        rejilla_ = panel_->findChild<RejillaConex*>("DGConex");
        ASSERT_TRUE(rejilla_);
    }
    void TearDown() override {
        FijarInterfaz(&InterfazDePrueba());
        ventanas_.reset();
        std::filesystem::current_path(actual_);
        DesconectarComandosGeneracion();
        DesconectarComandosDocumento();
        ReiniciarGeneracion();
        // The window goes first, then the model is reset, and the data module the window was
        // created with goes last.
        ventana_.reset();
        RestablecerModelo();
        modulo_.reset();
    }

    QPushButton* Boton(const char* nombre) const { return panel_->findChild<QPushButton*>(nombre); }
    // Cells lie row after row in one block, with columnas as the stride: with 10 columns, row 2
    // and column 3 give cell 23. Indices count from 0 and are not checked here. The stride is not
    // NumColumnas, the count of columns in use.
    static const CeldaConexion& En(int c, int f, int k) {
        const RegConexion& r = ListaConexiones[c];
        return r.celdas[f * r.columnas + k];
    }
    // The lines of a row over its used columns.
    std::vector<int> Fila(int f) const {
        std::vector<int> v;
        for (int k = 0; k < panel_->NumColumnas; ++k)
            v.push_back(En(conexion_, f, k).linea);
        return v;
    }
    // A drag with the mouse from one grid cell to another.
    void Arrastrar(int fila, int desde, int hasta) {
        QWidget* v = rejilla_->viewport();
        QTest::mousePress(v, Qt::LeftButton, {}, rejilla_->CentroCelda(fila, desde));
        QTest::mouseRelease(v, Qt::LeftButton, {}, rejilla_->CentroCelda(fila, hasta));
    }

    std::string carpeta_;
    std::filesystem::path actual_;
    std::unique_ptr<TDataMod> modulo_;
    std::unique_ptr<TMainForm> ventana_;
    // Borrowed, like rejilla_: the window's widgets own them, so neither is deleted here nor
    // usable once ventana_ is reset.
    TFormDistriConex* panel_ = nullptr;
    RejillaConex* rejilla_ = nullptr;
    // -1 means none found yet; real connections count from 1.
    int conexion_ = -1;
    InterfazVentanasPrueba interfaz_;
    // Optional because it needs the window, which does not exist when the fixture is constructed;
    // it is emptied before the window is destroyed.
    std::optional<VentanasGeneracionPrueba> ventanas_;
};

TEST_F(PanelConexion, ArrastreBusquedaPorNivelYFijar) {
    for (const char* n : {"Panel1", "BColorConex", "ShapeMuestraConex", "LMuestraConex", "ShapeMuestraSolidoConex",
                          "LMuestraSolidoConex", "LDistribucion", "BActDistribSes", "BOtra", "BOtra2", "CBFijarConex",
                          "LDiaHora", "Panel6"})
        EXPECT_TRUE(panel_->findChild<QWidget*>(n)) << n;
    EXPECT_EQ(Boton("BOtra2")->text(), QString::fromUtf8("Otra combinación por nivel"));

    // The first session of row 0 goes after the last used column.
    const int usadas = panel_->NumColumnas;
    const int linea = En(conexion_, 0, 0).linea;
    // Values of linea from MaxAsignaturas up are not sessions to drag, and a single part means one
    // cell is enough to follow the move.
    ASSERT_LT(linea, MaxAsignaturas);
    ASSERT_EQ(En(conexion_, 0, 0).partes, 1);
    // From cell column 0 to the first unused one. With 6 columns in use the release falls on grid
    // column 7, which is cell column 6, and NumColumnas grows to 7.
    Arrastrar(2, 1, usadas + 1);
    EXPECT_EQ(panel_->FilaActual, 0);
    EXPECT_EQ(En(conexion_, 0, 0).linea, NINGUNO);
    EXPECT_EQ(En(conexion_, 0, usadas).linea, linea);
    EXPECT_EQ(panel_->NumColumnas, usadas + 1);

    // Back onto its own column now that it is empty, through the checked road.
    Arrastrar(2, usadas + 1, 1);
    EXPECT_EQ(En(conexion_, 0, 0).linea, linea);

    // The per-level search changes the order of the selected row only.
    QTest::mousePress(rejilla_->viewport(), Qt::LeftButton, {}, rejilla_->CentroCelda(3, 1));
    QTest::mouseRelease(rejilla_->viewport(), Qt::LeftButton, {}, rejilla_->CentroCelda(3, 1));
    const std::vector<int> fila0 = Fila(0), fila1 = Fila(1);
    QTest::mouseClick(Boton("BOtra2"), Qt::LeftButton);
    EXPECT_EQ(Fila(0), fila0);
    // Sorted copies are compared because the search may change the order but must not lose, add or
    // repeat a session. An unchanged order passes too.
    std::vector<int> antes = fila1, despues = Fila(1);
    std::sort(antes.begin(), antes.end());
    std::sort(despues.begin(), despues.end());
    EXPECT_EQ(antes, despues);

    auto* fijar = panel_->findChild<QCheckBox*>("CBFijarConex");
    QTest::mouseClick(fijar, Qt::LeftButton);
    EXPECT_EQ(ListaConexiones[conexion_].flex, 2);
    // Taken after fixing, since the earlier search may have reordered the row. With flex at 2
    // neither search button may touch it; the second click on the box brings flex back to 1.
    const std::vector<int> fijada = Fila(1);
    QTest::mouseClick(Boton("BOtra2"), Qt::LeftButton);
    QTest::mouseClick(Boton("BOtra"), Qt::LeftButton);
    EXPECT_EQ(Fila(1), fijada);
    QTest::mouseClick(fijar, Qt::LeftButton);
    EXPECT_EQ(ListaConexiones[conexion_].flex, 1);
}

TEST_F(PanelConexion, SesionesColocadasDiaHoraYAplicar) {
    ASSERT_NO_FATAL_FAILURE(GenerarTodas(*ventana_));
    // Shown again so that the panel works from the positions the generation has just given.
    panel_->Mostrar(conexion_);
    // A placed cell shows its day and hour when clicked.
    int fila = -1, columna = -1;
    // Both loops also test fila, so the search ends at the first placed session instead of running
    // on to a later one.
    for (int f = 0; f < panel_->NumFilas && fila < 0; ++f)
        for (int k = 0; k < panel_->NumColumnas && fila < 0; ++k)
            if (En(conexion_, f, k).posicion >= 0 && En(conexion_, f, k).linea < MaxAsignaturas) {
                fila = f;
                columna = k;
            }
    ASSERT_GE(fila, 0);
    QTest::mouseClick(rejilla_->viewport(), Qt::LeftButton, {}, rejilla_->CentroCelda(fila + 2, columna + 1));
    EXPECT_TRUE(panel_->findChild<QLabel*>("LDiaHora")->text().startsWith(QString::fromUtf8("Día: ")));
    // A placed session does not move.
    const std::vector<int> antes = Fila(fila);
    // The same gesture that moved a session in the other test, towards the first unused column;
    // here the position held by the session must stop it.
    Arrastrar(fila + 2, columna + 1, panel_->NumColumnas + 1);
    EXPECT_EQ(Fila(fila), antes);

    // The answer is queued before the click because the question comes up while the click is being
    // handled. Answering no must leave the session placed.
    InterfazDePrueba().Esperar("Hay sesiones colocadas en esta conexi", IDNO);
    QTest::mouseClick(Boton("BActDistribSes"), Qt::LeftButton);
    EXPECT_GE(En(conexion_, fila, columna).posicion, 0);

    InterfazDePrueba().Esperar("Hay sesiones colocadas en esta conexi", IDYES);
    QTest::mouseClick(Boton("BActDistribSes"), Qt::LeftButton);
    // UltimaSesion is itself a valid index, hence the inclusive bound. After a yes, the sessions
    // of this connection must all have a negative position, which means not placed.
    for (int s = 0; s <= UltimaSesion; ++s) {
        if (ListaSesiones[s].conexionFlex == conexion_) {
            EXPECT_LT(ListaSesiones[s].posicion, 0);
        }
    }
    // Applying takes the sessions off the timetable but keeps their order in the row.
    EXPECT_EQ(Fila(fila), antes);
    EXPECT_TRUE(panel_->findChild<QLabel*>("LDiaHora")->text().isEmpty());
}

// The colours are saved with the document: new ones mark it modified, the
// same ones again or a cancelled choice do not.
TEST_F(PanelConexion, ColorDeLaConexionYOtraPestana) {
    // The hook stands in for the colour dialog: it fills in the form as a user would and returns 1
    // to accept or 0 to cancel.
    MostrarFormColor = [](TFormColor& f) {
        f.ColorFondo = 0x123456;
        f.EstiloFondo = 2;
        f.ColorLetra = 0x00FF00;
        return 1;
    };
    // Cleared by hand before the click, so the check below sees the effect of this click alone.
    DatosModificados = 0;
    QTest::mouseClick(Boton("BColorConex"), Qt::LeftButton);
    EXPECT_EQ(ListaConexiones[conexion_].COLORFONDO, 0x123456);
    EXPECT_EQ(ListaConexiones[conexion_].ESTILOFOND, 2);
    EXPECT_EQ(ListaConexiones[conexion_].COLORFUENT, 0x00FF00);
    EXPECT_EQ(DatosModificados, 1);
    DatosModificados = 0;
    QTest::mouseClick(Boton("BColorConex"), Qt::LeftButton);
    EXPECT_EQ(DatosModificados, 0) << "the same colours";
    // Cancelled, the model still takes what the row holds.
    ListaConexiones[conexion_].COLORFONDO = 7;
    MostrarFormColor = [](TFormColor&) { return 0; };
    QTest::mouseClick(Boton("BColorConex"), Qt::LeftButton);
    EXPECT_EQ(ListaConexiones[conexion_].COLORFONDO, 0x123456);
    EXPECT_EQ(DatosModificados, 0) << "cancelled";
    // The hook is global and would otherwise reach later tests.
    MostrarFormColor = nullptr;

    auto* marco = qobject_cast<TMarcoDatos*>(ventana_->MarcoDatos());
    auto* tabs = marco->findChild<QTabWidget*>("PageControl");
    QWidget* pagina = marco->findChild<QWidget*>("TabGrupos");
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(tabs->indexOf(pagina)).center());
    EXPECT_FALSE(panel_->isVisible());
}

// A click on a normal connection's row hides the flexible connection's
// controls; a click back on the flexible one shows them again.
TEST_F(PanelConexion, ConexionNormalSinControlesDeFlexible) {
    int normal = -1;
    for (int c = 1; c <= MaxConexion && normal < 0; ++c)
        if (ListaConexiones[c].lineas && ListaConexiones[c].flex == 0) normal = c;
    ASSERT_GT(normal, 0) << "the sample school has no normal connection";
    auto* marco = qobject_cast<TMarcoDatos*>(ventana_->MarcoDatos());
    auto* conexiones = marco->findChild<RejillaEntrada*>("DBGridConexiones");
    ModeloEntrada* m = conexiones->Modelo();
    const int abrev = m->ColumnaDeCampo("ABREV");
    auto pulsarConexion = [&](int c) {
        for (int f = 0; f < m->rowCount(); ++f)
            if (m->index(f, abrev).data().toString().toInt() == c) {
                // The row may be out of view, and a click on its rectangle would then fall outside
                // the viewport.
                conexiones->scrollTo(m->index(f, abrev));
                QTest::mouseClick(conexiones->viewport(), Qt::LeftButton, {},
                                  conexiones->visualRect(m->index(f, abrev)).center());
            }
        // Lets events still queued by the click run before the checks.
        QApplication::processEvents();
    };
    auto* lFlex = marco->findChild<QLabel*>("LFlex");
    ASSERT_TRUE(lFlex);
    pulsarConexion(normal);
    ASSERT_EQ(panel_->ConexionActual, normal);
    for (const char* n : {"BOtra", "BOtra2"})
        EXPECT_FALSE(Boton(n)->isVisible()) << n;
    EXPECT_FALSE(panel_->findChild<QCheckBox*>("CBFijarConex")->isVisible());
    // A widget counts as visible only if its parents are, so this also shows that the buttons
    // above are hidden themselves and not merely inside a hidden panel.
    EXPECT_TRUE(Boton("BActDistribSes")->isVisible());
    EXPECT_TRUE(lFlex->text().isEmpty());

    pulsarConexion(conexion_);
    ASSERT_EQ(panel_->ConexionActual, conexion_);
    for (const char* n : {"BOtra", "BOtra2"})
        EXPECT_TRUE(Boton(n)->isVisible()) << n;
    EXPECT_TRUE(panel_->findChild<QCheckBox*>("CBFijarConex")->isVisible());
    EXPECT_EQ(lFlex->text(), "Flexible");
}

} // namespace
