/*
 * Drives the main window through real menu commands and dialogs to check three things: the
 * numbered states saved beside a document, the timed backup copy with its settings, and which
 * information panel shows beside the data. One fixture writes a tiny document and opens it, the
 * other opens the sample school. A modal dialog holds up the call that opens it, so each script or
 * expected message is set up before the command that needs it. Results are read from the program's
 * globals, from widgets and from the files on disk.
 */
#include "constructor/constructor_documento.h"
#include "entry/gui/marcodatos.h"
#include "entry/gui/rejillaentrada.h"
#include "entrydialogs/gui/prefer.h"
#include "mainwindow/gui/estados.h"
#include "mainwindow/gui/mainform.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/archivos.h"
#include "platform/gui/ventanaprincipal.h"
#include "solution/gui/infosesion.h"
#include "solution/gui/marcosoluc.h"
#include "solution/gui/rejillasolucion.h"
#include "support/escuela_ejemplo_prueba.h"
#include "support/guion_ventanas_prueba.h"
#include "support/interfaz_prueba.h"
#include "support/menu_principal_prueba.h"
#include "support/kit_ventanas_prueba.h"
#include "support/teclado_prueba.h"
#include "support/ventanas_generacion_prueba.h"
#include "support/ventana_principal_prueba.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Starts each test with a one-line document already open, stored in a folder made for the test, so
// that the states in the list can be counted exactly.
class Estados : public VentanaPrincipalPrueba {
protected:
    void SetUp() override {
        VentanaPrincipalPrueba::SetUp();
        ConectarComandosEstados(*ventana_);
        documentos_ = NuevaCarpetaPrueba("documentos");
        ruta_ = UnirRuta(documentos_, "curso.dat");
        // The subject, teacher, group and room are declared first, then the line joins them by
        // those same names.
        ConstructorDocumento d;
        d.NombreAsig("MAT");
        d.Profesor("P1");
        d.Grupo("1A");
        d.Aula("A1");
        d.Linea("MAT", "1A", "P1", "A1", "2", "11");
        ASSERT_TRUE(d.Escribir(ruta_, UnirRuta(CarpetaSuministrada(), "dbrefer/zarvis.db")));
        // The file answer is queued before the trigger, because the open command asks for its file
        // while it runs.
        InterfazDePrueba().ResponderArchivo(ruta_);
        ventana_->Accion("MAbrirDatos")->trigger();
        ASSERT_EQ(DatosCargados, 1);
    }
    // The folder that receives the states, and the full path of the document inside it.
    std::string documentos_, ruta_;
};

TEST_F(Estados, SalvarListarBorrarYRecuperar) {
    QAction* salvar = ventana_->Accion("MSalvarestadoactual");
    ASSERT_TRUE(salvar->isEnabled());
    // Each save takes the next number: two triggers give "curso.Z01" and "curso.Z02".
    salvar->trigger();
    salvar->trigger();
    // A state with a three-digit number, planted by hand. Its content is never opened here; it
    // only has to be listed and later deleted.
    std::ofstream(UnirRuta(documentos_, "curso.Z123")) << "x";
    EXPECT_TRUE(fs::exists(UnirRuta(documentos_, "curso.Z01")));
    EXPECT_TRUE(fs::exists(UnirRuta(documentos_, "curso.Z02")));

    TFormEstados estados(ventana_.get());
    QListWidget* lista = estados.findChild<QListWidget*>("ListBoxEstados");
    ASSERT_EQ(lista->count(), 3);
    QStringList numeros;
    // The number is the first word of the row's text. Sorting the numbers keeps the check
    // independent of the order in which the list shows them.
    for (int i = 0; i < lista->count(); ++i)
        numeros << lista->item(i)->text().section(' ', 0, 0);
    numeros.sort();
    EXPECT_EQ(numeros, (QStringList{"01", "02", "123"}));

    // Finds the row of a state, or -1 if there is none. The space after the number makes the match
    // exact, so "12" would not find "123". Rows move after a deletion, so the row is looked up
    // anew before each use.
    auto fila = [&](const QString& n) {
        for (int i = 0; i < lista->count(); ++i)
            if (lista->item(i)->text().startsWith(n + " ")) return i;
        return -1;
    };
    lista->setCurrentRow(fila("02"));
    estados.findChild<QPushButton*>("BBorrar")->click();
    EXPECT_EQ(lista->count(), 2);
    EXPECT_FALSE(fs::exists(UnirRuta(documentos_, "curso.Z02")));

    // Recovering a changed document asks first; No opens the state.
    DatosModificados = 1;
    // The question appears because the document was just marked as modified. Answering No still
    // loads the state, which leaves the document loaded and the modified mark back at 0.
    InterfazDePrueba().Esperar("Archivo actual (curso) ha sido modificado", IDNO);
    lista->setCurrentRow(fila("01"));
    estados.findChild<QPushButton*>("BRecuperar")->click();
    EXPECT_EQ(estados.result(), 1);
    EXPECT_EQ(DatosCargados, 1);
    EXPECT_EQ(DatosModificados, 0);

    // A new dialog lists the states that are left. Deleting them all must also take the
    // three-digit one, yet spare "curso.dat" in the same folder.
    TFormEstados otra(ventana_.get());
    otra.findChild<QPushButton*>("BBorrartodos")->click();
    EXPECT_EQ(otra.findChild<QListWidget*>("ListBoxEstados")->count(), 0);
    EXPECT_FALSE(fs::exists(UnirRuta(documentos_, "curso.Z123")));
    EXPECT_TRUE(fs::exists(ruta_));
}

TEST_F(Estados, AjustesYRespaldoDesdeLaVentana) {
    GuionVentanas ajustes(SegundosEspera);
    // The script runs while the settings dialog is open and must end by clicking a button that
    // closes it, or the trigger below would not return. The values 10 and "RESPALDO" are what the
    // dialog shows before anything is changed.
    ajustes.EnModal<QWidget>("the backup settings", [](QWidget& d) {
        EXPECT_EQ(d.findChild<QSpinBox*>("SpinIntervalo")->value(), 10);
        EXPECT_EQ(d.findChild<QLineEdit*>("EdArchivo")->text(), "RESPALDO");
        d.findChild<QSpinBox*>("SpinIntervalo")->setValue(2);
        d.findChild<QLineEdit*>("EdArchivo")->setText("COPIA");
        d.findChild<QPushButton*>("BOK")->click();
    });
    ventana_->Accion("MCopiaSeguridad0")->trigger();
    EXPECT_TRUE(ajustes.Terminado()) << "the backup settings did not open";
    EXPECT_EQ(MinutosRespaldo, 2.0);
    EXPECT_EQ(NombreRespaldo, "COPIA");

    // The interval was set to 2 minutes, 120 seconds, so 121 is just past it. The time is worked
    // out before the clock is replaced; the new clock then stands still at that value.
    long long ahora = SegundosActuales() + 121;
    SegundosActuales = [&] { return ahora; };
    // The idle handler is called directly instead of waiting for the event loop. The copy lands in
    // the program's folder, not beside the document, with ".DAT" added to the name.
    ventana_->AplicacionInactiva();
    EXPECT_TRUE(fs::exists(UnirRuta(CarpetaPrograma, "COPIA.DAT")));

    // A name that is a path, or too long for a file name with ".DAT", is
    // refused with a message, and the dialog stays open with it to be
    // corrected; Cancelar then keeps the name as it was.
    const std::string largo(252, 'x');
    // The long name has 252 characters; with the 4 of ".DAT" it makes 256, one more than the 255
    // that common file systems allow. The table keeps only a pointer to its text, so the string
    // must outlive the table.
    const struct {
        const char* malo;
        const char* mensaje;
    } casos[] = {
        {"../victima", "El nombre de la copia de seguridad es un nombre de archivo"},
        {"sub/copia", "El nombre de la copia de seguridad es un nombre de archivo"},
        {"..", "El nombre de la copia de seguridad es un nombre de archivo"},
        {largo.c_str(), "El nombre del archivo es demasiado largo."},
    };
    for (const auto& [malo, mensaje] : casos) {
        bool abierto = false;
        GuionVentanas g;
        // The condition is polled until the dialog is on screen, then the action plays the user's
        // part.
        g.Cuando([] { return Visible("FormRespaldo") != nullptr; },
                 [malo, &abierto] {
                     QWidget* d = Visible("FormRespaldo");
                     auto* nombre = d->findChild<QLineEdit*>("EdArchivo");
                     QTest::mouseDClick(nombre, Qt::LeftButton, {}, nombre->rect().center());
                     // Selecting everything makes the typed name replace the old one instead of
                     // being inserted into it.
                     QTest::keyClick(nombre, Qt::Key_A, Qt::ControlModifier);
                     QTest::keyClicks(nombre, malo);
                     auto* ok = d->findChild<QPushButton*>("BOK");
                     QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
                     // Noted inside the script, because the dialog is gone once the menu command
                     // returns. Being the active modal widget again shows that the message has
                     // closed and the dialog is still waiting.
                     abierto = d->isVisible() && QApplication::activeModalWidget() == d && nombre->text() == malo;
                     auto* cancelar = d->findChild<QPushButton*>("BCancelar");
                     QTest::mouseClick(cancelar, Qt::LeftButton, {}, cancelar->rect().center());
                 });
        InterfazDePrueba().Esperar(mensaje);
        ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MCopiaSeguridad"));
        EXPECT_TRUE(g.Terminado()) << malo;
        EXPECT_TRUE(abierto) << malo;
        // "COPIA" comes from the first part of the test, and each refused case must leave it
        // untouched for the next.
        EXPECT_EQ(NombreRespaldo, "COPIA") << malo;
    }

    // Corrected in the same dialog, the name is taken.
    GuionVentanas g;
    g.Cuando([] { return Visible("FormRespaldo") != nullptr; },
             [] {
                 QWidget* d = Visible("FormRespaldo");
                 auto* nombre = d->findChild<QLineEdit*>("EdArchivo");
                 auto* ok = d->findChild<QPushButton*>("BOK");
                 QTest::mouseClick(nombre, Qt::LeftButton, {}, nombre->rect().center());
                 QTest::keyClick(nombre, Qt::Key_End);
                 // The name becomes "COPIA/x", which is refused as a path.
                 QTest::keyClicks(nombre, "/x");
                 QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
                 // The refused name comes back selected: the end of it is mended.
                 QTest::keyClick(nombre, Qt::Key_End);
                 // Two backspaces remove "/x" and leave "COPIA"; the "2" typed next gives
                 // "COPIA2", which the second click on OK accepts.
                 for (int k = 0; k < 2; ++k)
                     QTest::keyClick(nombre, Qt::Key_Backspace);
                 QTest::keyClicks(nombre, "2");
                 QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
             });
    InterfazDePrueba().Esperar("El nombre de la copia de seguridad es un nombre de archivo");
    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MCopiaSeguridad"));
    EXPECT_TRUE(g.Terminado());
    EXPECT_EQ(NombreRespaldo, "COPIA2");
}

// A backup name typed with an accent is a file name as the system spells
// names (UTF-8): the copy is written under it, the open dialog lists it, and
// the settings dialog shows it again as typed.
TEST_F(Estados, UnNombreConAcentoEsElNombreDelArchivo) {
    GuionVentanas g;
    g.Cuando([] { return Visible("FormRespaldo") != nullptr; },
             [] {
                 QWidget* d = Visible("FormRespaldo");
                 auto* nombre = d->findChild<QLineEdit*>("EdArchivo");
                 QTest::mouseDClick(nombre, Qt::LeftButton, {}, nombre->rect().center());
                 QTest::keyClick(nombre, Qt::Key_A, Qt::ControlModifier);
                 // The name is spelled in UTF-8 bytes: C3 B1 is ñ and C3 81 is Á. A hex escape
                 // runs on while hex digits follow, so these end properly only because "o" and "r"
                 // are not hex digits.
                 Teclear(nombre, QString::fromUtf8("Copia_a\xC3\xB1o \xC3\x81rea"));
                 auto* ok = d->findChild<QPushButton*>("BOK");
                 QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
             });
    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MCopiaSeguridad"));
    EXPECT_TRUE(g.Terminado());
    EXPECT_EQ(NombreRespaldo, "Copia_a\xC3\xB1o \xC3\x81rea");

    // Eleven minutes, 660 seconds, is past the 10-minute interval, which this test leaves
    // unchanged.
    long long ahora = SegundosActuales() + 11 * 60;
    SegundosActuales = [&] { return ahora; };
    ventana_->AplicacionInactiva();
    EXPECT_TRUE(fs::exists(UnirRuta(CarpetaPrograma, "Copia_a\xC3\xB1o \xC3\x81rea.DAT")));
    // F1 and C1 are the same two letters as single Latin-1 bytes, so this file would exist only if
    // the name had been converted on its way to the disk.
    EXPECT_FALSE(fs::exists(UnirRuta(CarpetaPrograma, "Copia_a\xF1o \xC1rea.DAT"))) << "written in Latin-1";
    // The program's file dialog lists the folder by the names Qt reads.
    EXPECT_TRUE(QDir(QString::fromStdString(CarpetaPrograma))
                    .entryList({"*.DAT"})
                    .contains(QString::fromUtf8("Copia_a\xC3\xB1o \xC3\x81rea.DAT")));

    GuionVentanas otra;
    // Declared outside the script so that the text survives the dialog, which is cancelled to
    // leave the settings alone.
    QString visto;
    otra.Cuando([] { return Visible("FormRespaldo") != nullptr; },
                [&visto] {
                    QWidget* d = Visible("FormRespaldo");
                    visto = d->findChild<QLineEdit*>("EdArchivo")->text();
                    auto* cancelar = d->findChild<QPushButton*>("BCancelar");
                    QTest::mouseClick(cancelar, Qt::LeftButton, {}, cancelar->rect().center());
                });
    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MCopiaSeguridad"));
    EXPECT_TRUE(otra.Terminado());
    EXPECT_EQ(visto, QString::fromUtf8("Copia_a\xC3\xB1o \xC3\x81rea"));
}

} // namespace

namespace {

// The information panel beside the data-entry window of the sample school:
// the solution window's session panel or the data tab's preference grids,
// never both stacked.
class PanelesConEstados : public VentanaPrincipalPrueba {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(VentanaPrincipalPrueba::SetUp());
        ConectarComandosEstados(*ventana_);
        ventana_->resize(1300, 850);
        // The window has to be shown, since a widget counts as visible only when its ancestors are
        // visible too.
        ventana_->show();
        QApplication::setActiveWindow(ventana_.get());
        ASSERT_NO_FATAL_FAILURE(AbrirEscuelaEjemplo(*ventana_, carpeta_));
        FijarPrincipal(ventana_.get());
        // The data frame is fetched after the school is opened; the cast gives null for a widget
        // of another type, which the check below catches.
        datos_ = qobject_cast<TMarcoDatos*>(ventana_->MarcoDatos());
        ASSERT_TRUE(datos_ && MarcoSoluc);
    }
    void TearDown() override {
        // Cleared before the base class takes the window down, so that no pointer to it is left
        // behind.
        FijarPrincipal(nullptr);
        VentanaPrincipalPrueba::TearDown();
    }
    // A panel that does not exist counts as not visible.
    static bool Ve(QWidget* w) { return w && w->isVisible(); }
    // "sesion", "pref", "ambos" or "ninguno".
    static std::string Panel() {
        // Both panels are read together, so a failed check names the state found, "ambos" when
        // they are stacked.
        const bool sesion = Ve(FormInfoSesion), pref = Ve(FormPref);
        return sesion && pref ? "ambos" : sesion ? "sesion" : pref ? "pref" : "ninguno";
    }
    TMarcoDatos* datos_ = nullptr;
};

// On "Profes.", a click on the teacher's lines gives the panel to the
// preference grids, a click in the timetable to the session; "Recuperar
// estados anteriores" cancelled and a menu opened change nothing; a click on
// the lines again gives it back to the preference grids.
TEST_F(PanelesConEstados, LaSesionYLasPreferenciasNoSeApilan) {
    auto* paginas = datos_->findChild<QTabWidget*>("PageControl");
    QWidget* profes = datos_->findChild<QWidget*>("TabProfes");
    ASSERT_TRUE(paginas && profes);
    // The tab's place is looked up from its page, so the order of the tabs does not matter.
    Clic(paginas->tabBar(), paginas->tabBar()->tabRect(paginas->indexOf(profes)).center());
    ASSERT_EQ(datos_->PaginaVisible(), TabProfes);
    RejillaEntrada* lineas = datos_->findChild<RejillaEntrada*>("DBGridAsigProf");
    ASSERT_TRUE(lineas && lineas->model()->rowCount() > 0);
    // The centre of the third column in the first row, in viewport coordinates. It is used again
    // at the end, so the grid must not scroll in between.
    const QPoint linea = lineas->visualRect(lineas->model()->index(0, 2)).center();
    Clic(lineas->viewport(), linea);
    EXPECT_EQ(Panel(), "pref");

    QWidget* horario = MarcoSoluc->RejillaActual->viewport();
    Clic(horario, QPoint(horario->width() / 2, horario->height() / 2));
    QApplication::processEvents();
    EXPECT_EQ(Panel(), "sesion");

    GuionVentanas g;
    // Cancels the list of states as soon as it appears; the menu command returns only after that.
    g.Cuando([] { return Visible("FormEstados") != nullptr; }, [] { Pulsar("BCancelar"); });
    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MRecuperarEstadosAnteriores"));
    ASSERT_TRUE(g.Terminado());
    // The window manager gives the main window back its activation.
    QApplication::setActiveWindow(ventana_.get());
    QApplication::processEvents();
    QMenuBar* barra = ventana_->menuBar();
    QAction* editar = nullptr;
    // The menu is found by its object name, not by the title the user sees.
    for (QAction* a : barra->actions())
        if (a->menu() && a->menu()->objectName() == "MEditar") editar = a;
    ASSERT_TRUE(editar);
    Clic(barra, barra->actionGeometry(editar).center());
    // The panel is checked while the menu is still open, since opening it is what must not switch
    // panels. The menu is closed before the next click so that the popup does not hold the mouse.
    EsperarA([editar] { return editar->menu()->isVisible(); }, "the menu Editar open");
    EXPECT_EQ(Panel(), "sesion");
    editar->menu()->close();

    Clic(lineas->viewport(), linea);
    EXPECT_EQ(Panel(), "pref");
}

} // namespace
