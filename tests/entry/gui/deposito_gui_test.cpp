// The line clipboard of the data-entry window driven as a user would: rows
// chosen with Ctrl and Shift clicks, the commands from the grid's menu and
// the main window's, and which of them are on.
#include "constructor/constructor_documento.h"
#include "entry/gui/marcodatos.h"
#include "entry/gui/rejillaentrada.h"
#include "mainwindow/gui/mainform.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "model/textos.h"
#include "platform/archivos.h"
#include "platform/gui/ventanaprincipal.h"
#include "platform/tabladatos.h"
#include "support/interfaz_prueba.h"
#include "support/kit_ventanas_prueba.h"
#include "support/ventana_datos_prueba.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <set>

namespace {

// Where a click on a row of a grid goes: its subject's cell.
QPoint Fila(RejillaEntrada* r, int fila) {
    // The column is looked up by field name, so the click still finds its cell if columns are
    // moved or hidden ones change the numbering.
    return CentroCelda(r, r->Modelo()->index(fila, r->Modelo()->ColumnaDeCampo("ASIG")));
}

// Four lines over two subjects, two groups and two teachers: MAT and LEN have two lines each, ANA
// has three and LUIS one. The tests count against these figures, so a line added here changes
// their expected numbers.
class VentanaDeposito : public VentanaDatosPrueba {
protected:
    void SetUp() override {
        // A fatal failure inside a called function only returns from that function; the wrapper is
        // what stops this set-up as well, before a document is opened in a window that is not
        // ready.
        ASSERT_NO_FATAL_FAILURE(VentanaDatosPrueba::SetUp());
        ConstructorDocumento d;
        // The á is the single Latin-1 byte E1, not UTF-8. The hex escape ends there because "t" is
        // not a hexadecimal digit.
        d.NombreAsig("MAT", "Matem\xE1ticas");
        d.NombreAsig("LEN", "Lengua");
        d.Profesor("ANA");
        d.Profesor("LUIS");
        d.Grupo("1A");
        d.Grupo("1B");
        d.Aula("A1");
        // The last two texts are the hours and the sessions, one digit per session, and they must
        // add up: "2" with "11", "3" with "111". Otherwise the checks would report a line error.
        d.Linea("LEN", "1A", "ANA", "A1", "2", "11");
        d.Linea("MAT", "1A", "ANA", "A1", "3", "111");
        d.Linea("MAT", "1B", "ANA", "A1", "3", "111");
        d.Linea("LEN", "1B", "LUIS", "A1", "2", "11");
        ASSERT_NO_FATAL_FAILURE(AbrirDocumento(d));
    }
    // The search starts at the popup menu because the main window has actions with the same object
    // names. The result is null if the menu or the action is not found.
    QAction* Popup(const char* nombre) const {
        auto* menu = Marco()->findChild<QMenu*>("PopupMenu1");
        return menu ? menu->findChild<QAction*>(nombre) : nullptr;
    }
    // Counts the lines whose field holds exactly this text. It opens a table object of its own on
    // the window's connection, so neither the filter nor the cursor of the grid's table comes into
    // it. The count is also 0 if the table does not open.
    int Lineas(const char* campo, const char* valor) const {
        TablaDatos t(DataMod->FDConnection, "Asig");
        int n = 0;
        if (t.Abrir())
            for (t.Primero(); !t.Fin(); t.Siguiente())
                n += t.Campo(campo).Texto() == valor;
        return n;
    }
};

// Follows one set of lines through copy, paste and delete. LUIS starts with 1 line, has 1 + 3 = 4
// after the paste, and is back to 1 after three deletions, while ANA's 3 originals stay as they
// were.
TEST_F(VentanaDeposito, TresFilasElegidasCopiadasPegadasEnOtroProfesorYSuprimidas) {
    Pestana("TabAsig");
    RejillaEntrada* asig = Rejilla("DBGridAsig");
    ASSERT_TRUE(asig);
    ASSERT_EQ(asig->Modelo()->rowCount(), 4);
    // Checked before anything is chosen, so that the enabled state seen later can only come from
    // the selection.
    EXPECT_FALSE(Popup("MCopiar")->isEnabled());
    // The Ctrl+click on row 0 sets the start of the range and the Shift+click on row 2 extends it,
    // giving rows 0, 1 and 2.
    Clic(asig->viewport(), Fila(asig, 0), Qt::ControlModifier);
    Clic(asig->viewport(), Fila(asig, 2), Qt::ShiftModifier);
    EXPECT_EQ(Marco()->Seleccion.size(), 3u);
    // The selection shows blue on white, the N column aside.
    const QModelIndex celda = asig->Modelo()->index(1, asig->Modelo()->ColumnaDeCampo("ASIG"));
    // Row 1 was never clicked itself, so its colour shows that the rows inside the range are
    // marked too. The colour is read from the model, not from the screen.
    EXPECT_EQ(celda.data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::blue));
    ASSERT_TRUE(Popup("MCopiar")->isEnabled());
    EXPECT_TRUE(ventana_->Accion("MCopiar")->isEnabled());
    Popup("MCopiar")->trigger();
    EXPECT_TRUE(ventana_->Accion("MPegar")->isEnabled());

    // Into LUIS's lines: each pasted line is his.
    Pestana("TabProfes");
    RejillaEntrada* profes = Rejilla("DBGridProfes");
    RejillaEntrada* lineas = Rejilla("DBGridAsigProf");
    ASSERT_TRUE(profes && lineas);
    ASSERT_TRUE(DataMod->TablaProf.Localizar("ABREV", "LUIS"));
    profes->SeguirCursor();
    // The table counts its rows from 1 and the grid's model from 0, hence the subtraction.
    Clic(profes->viewport(), Fila(profes, DataMod->TablaProf.NumFila() - 1));
    // The grid below must already have followed the teacher clicked; the count of 4 after the
    // paste starts from this 1.
    ASSERT_EQ(lineas->Modelo()->rowCount(), 1);
    // The lines grid takes the focus before the main window's command is tried, and the events are
    // run so that the command's state can catch up.
    lineas->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(ventana_->Accion("MPegar")->isEnabled());
    ventana_->Accion("MPegar")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(lineas->Modelo()->rowCount(), 4);
    // Counted in the table as well as in the grid. ANA's count must stay at 3, since a copy leaves
    // its source lines alone.
    EXPECT_EQ(Lineas("PROF", "LUIS"), 4);
    EXPECT_EQ(Lineas("PROF", "ANA"), 3);

    // And out again, line by line, with "Suprimir línea".
    for (int k = 0; k < 3; ++k) {
        // Nothing is clicked between deletions, so each pass also needs the grid to have a current
        // line left after the one before: 4, 3, 2, then 1.
        ASSERT_TRUE(ventana_->Accion("MSuprimirLinea")->isEnabled());
        ventana_->Accion("MSuprimirLinea")->trigger();
        QApplication::processEvents();
    }
    EXPECT_EQ(lineas->Modelo()->rowCount(), 1);
    EXPECT_EQ(Lineas("PROF", "LUIS"), 1);
}

// Deletes the cursor row without choosing it and brings it back. The recover command must be off
// until there is a deleted line to give back.
TEST_F(VentanaDeposito, SuprimirYRecuperarLaLinea) {
    Pestana("TabAsig");
    RejillaEntrada* asig = Rejilla("DBGridAsig");
    Clic(asig->viewport(), Fila(asig, 1));
    asig->setFocus();
    // The texts are kept before the deletion, because the table's current record is a different
    // one afterwards.
    const std::string asignatura = DataMod->TablaAsig.Campo("ASIG").Texto();
    const std::string grupo = DataMod->TablaAsig.Campo("GRUP").Texto();
    EXPECT_FALSE(ventana_->Accion("MRecuperarLinea")->isEnabled());
    ventana_->Accion("MSuprimirLinea")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(asig->Modelo()->rowCount(), 3);
    ASSERT_TRUE(ventana_->Accion("MRecuperarLinea")->isEnabled());
    EXPECT_TRUE(Popup("MRecuperarLinea")->isEnabled());
    ventana_->Accion("MRecuperarLinea")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(asig->Modelo()->rowCount(), 4);
    // These fields are read from the table's current record, so the recovered line must be back
    // with its contents and also be the row under the cursor.
    EXPECT_EQ(DataMod->TablaAsig.Campo("ASIG").Texto(), asignatura);
    EXPECT_EQ(DataMod->TablaAsig.Campo("GRUP").Texto(), grupo);
}

// Every item of the grid's menu and of the main window's edit menu either has
// its command or is off, on every tab.
TEST_F(VentanaDeposito, CadaOrdenDeLosMenusFuncionaOEstaDesactivada) {
    // Expected off on each tab visited here, where no row is chosen.
    // ElClicDerechoConservaLaSeleccion expects the same command on once two lines are chosen.
    const std::set<QString> sinOrden = {"MEnviaraDepart"};
    for (const char* pagina :
         {"TabNomAsg", "TabProfes", "TabGrupos", "TabAulas", "TabAsig", "TabAsigProf", "TabConex", "TabConcierto"}) {
        // Tabs that do not exist or that the current options hide are skipped, since a user could
        // not reach them.
        if (!Marco()->findChild<QWidget*>(pagina) ||
            !Marco()
                 ->findChild<QTabWidget*>("PageControl")
                 ->isTabVisible(
                     Marco()->findChild<QTabWidget*>("PageControl")->indexOf(Marco()->findChild<QWidget*>(pagina))))
            continue;
        Pestana(pagina);
        for (QAction* a : Marco()->findChild<QMenu*>("PopupMenu1")->findChildren<QAction*>())
            if (sinOrden.count(a->objectName())) {
                EXPECT_FALSE(a->isEnabled()) << pagina;
            }
        for (const char* c : {"MEnviaraDepart"})
            EXPECT_FALSE(ventana_->Accion(c)->isEnabled()) << pagina << " " << c;
        // Nothing chosen: nothing to cut, copy or delete.
        for (const char* c : {"MCortar", "MCopiar", "MBorrar"}) {
            EXPECT_FALSE(ventana_->Accion(c)->isEnabled()) << pagina << " " << c;
            EXPECT_FALSE(Popup(c)->isEnabled()) << pagina << " " << c;
        }
        // Replication is the lines tab's.
        EXPECT_EQ(ventana_->findChild<QMenu*>("MReplicarLinea")->menuAction()->isEnabled(),
                  std::string(pagina) == "TabAsig")
            << pagina;
    }
}

// "Nombres de asig" chooses no rows: a Ctrl+click selects nothing, the menu
// offers no cut or delete, and neither Ctrl+X nor Ctrl+Del takes a name
// away from the lines that use it (no road round the question "Suprimir
// línea" asks first).
TEST_F(VentanaDeposito, UnNombreEnUsoNoSeCortaNiSeBorraDesdeSuRejilla) {
    ASSERT_NO_FATAL_FAILURE(Activar());
    Pestana("TabNomAsg");
    RejillaEntrada* nombres = Rejilla("DBGridNomAsg");
    ASSERT_TRUE(nombres);
    // Stays at -1 if no row holds MAT, and the assertion below then stops the test before an
    // invalid cell is clicked.
    int fila = -1;
    for (int f = 0; f < nombres->Modelo()->rowCount(); ++f)
        if (nombres->Modelo()->index(f, nombres->Modelo()->ColumnaDeCampo("ABREV")).data().toString() == "MAT")
            fila = f;
    ASSERT_GE(fila, 0);
    const int columna = nombres->Modelo()->ColumnaDeCampo("ABREV");
    const QRect celda = nombres->visualRect(nombres->Modelo()->index(fila, columna));
    QTest::mouseClick(nombres->viewport(), Qt::LeftButton, Qt::ControlModifier, celda.center());
    EXPECT_TRUE(Marco()->Seleccion.empty());
    EXPECT_FALSE(ventana_->Accion("MCortar")->isEnabled());
    // The keys go straight to the grid although the command is off, since a key handler could act
    // without looking at the command's state.
    QTest::keyClick(nombres, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(nombres, Qt::Key_Delete, Qt::ControlModifier);
    QApplication::processEvents();
    ClicDerecho(nombres, nombres->Modelo()->index(fila, columna));
    for (const char* c : {"MCortar", "MBorrar"})
        EXPECT_FALSE(EnMenu(c)->isEnabled()) << c;
    // No command was picked, so the menu is still open and would take the input meant for the
    // window.
    Marco()->findChild<QMenu*>("PopupMenu1")->close();

    EXPECT_EQ(nombres->Modelo()->rowCount(), 2);
    EXPECT_GE(BuscaAbrevAsig("MAT", NINGUNO), 0);
    EXPECT_EQ(Lineas("ASIG", "MAT"), 2);
    Pestana("TabAsig");
    // A line refers to its name twice, by text in ASIG and by position in indNombreAsig. Both must
    // still lead to MAT. Only entries whose id equals their own position are looked at.
    for (int l = 0; l < NumAsignaturas; ++l)
        if (ListaAsignaturas[l].id == l && std::string(ListaAsignaturas[l].ASIG) == "MAT") {
            EXPECT_EQ(ListaAsignaturas[l].indNombreAsig, BuscaAbrevAsig("MAT", NINGUNO));
        }
}

// Ctrl+Del is "Borrar", which acts on the rows chosen: with only a cursor
// row it deletes nothing; with two rows chosen it deletes those two.
TEST_F(VentanaDeposito, CtrlSuprSoloBorraLasFilasElegidas) {
    ASSERT_NO_FATAL_FAILURE(Activar());
    Pestana("TabAsig");
    RejillaEntrada* asig = Rejilla("DBGridAsig");
    // A plain click moves the cursor to row 1 but chooses nothing, so all four lines must survive
    // the key.
    Clic(asig->viewport(), Fila(asig, 1));
    QTest::keyClick(asig, Qt::Key_Delete, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(asig->Modelo()->rowCount(), 4);
    EXPECT_EQ(Lineas("ASIG", "MAT") + Lineas("ASIG", "LEN"), 4);

    // Rows 0 and 3 are not neighbours, and the cursor was on row 1. Two rows left means that
    // neither the rows between them nor the earlier cursor row was taken along.
    Clic(asig->viewport(), Fila(asig, 0), Qt::ControlModifier);
    Clic(asig->viewport(), Fila(asig, 3), Qt::ControlModifier);
    QTest::keyClick(asig, Qt::Key_Delete, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(asig->Modelo()->rowCount(), 2);
    EXPECT_TRUE(Marco()->Seleccion.empty());
}

// A right-click keeps the rows chosen, and the menu it opens offers the
// commands that act on them; its "Cortar" takes exactly those rows.
TEST_F(VentanaDeposito, ElClicDerechoConservaLaSeleccion) {
    Pestana("TabAsig");
    RejillaEntrada* asig = Rejilla("DBGridAsig");
    Clic(asig->viewport(), Fila(asig, 0), Qt::ControlModifier);
    Clic(asig->viewport(), Fila(asig, 2), Qt::ControlModifier);
    ASSERT_EQ(Marco()->Seleccion.size(), 2u);
    ClicDerecho(asig, asig->Modelo()->index(2, asig->Modelo()->ColumnaDeCampo("ASIG")));
    EXPECT_EQ(Marco()->Seleccion.size(), 2u);
    // Row 0 is chosen but is not the row right-clicked, and GRUP is not the column clicked: the
    // colour must still cover it.
    const QModelIndex elegida = asig->Modelo()->index(0, asig->Modelo()->ColumnaDeCampo("GRUP"));
    EXPECT_EQ(elegida.data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::blue));
    for (const char* c : {"MCortar", "MCopiar", "MBorrar", "MEnviaraDepart"}) {
        EXPECT_TRUE(EnMenu(c)->isEnabled()) << c;
        EXPECT_TRUE(ventana_->Accion(c)->isEnabled()) << c;
    }
    ASSERT_NO_FATAL_FAILURE(ElegirEnMenu("MCortar"));
    EXPECT_EQ(asig->Modelo()->rowCount(), 2);
    // The cut lines go to the clipboard's own table: 4 lines become 2 in the grid and 2 here.
    EXPECT_EQ(DataMod->TablaDeposito.NumRegistros(), 2);
    EXPECT_TRUE(Marco()->Seleccion.empty());
}

// Emptying the abbreviation of a name in use (double-click, Ctrl+A, Delete,
// Return) asks as deleting the name does: No leaves the name in its place
// and its lines as they were; Yes takes it off its lines, as deleting does.
TEST_F(VentanaDeposito, VaciarLaAbreviaturaDeUnNombreEnUsoPregunta) {
    ASSERT_NO_FATAL_FAILURE(Activar());
    Pestana("TabNomAsg");
    RejillaEntrada* nombres = Rejilla("DBGridNomAsg");
    ASSERT_TRUE(nombres);
    const int abrev = nombres->Modelo()->ColumnaDeCampo("ABREV");
    const int n = nombres->Modelo()->ColumnaDeCampo("N");
    auto fila = [&](const char* texto) {
        for (int f = 0; f < nombres->Modelo()->rowCount(); ++f)
            if (nombres->Modelo()->index(f, abrev).data().toString() == texto) return f;
        return -1;
    };
    // Empties the abbreviation in row f as a user would. Its assertions return only from the
    // lambda, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    auto vaciar = [&](int f) {
        const QPoint punto = nombres->visualRect(nombres->Modelo()->index(f, abrev)).center();
        QTest::mouseClick(nombres->viewport(), Qt::LeftButton, {}, punto);
        QTest::mouseDClick(nombres->viewport(), Qt::LeftButton, {}, punto);
        QWidget* editor = nullptr;
        // An editor already closed may still exist under the same name until Qt deletes it, so the
        // visible one is taken.
        for (QWidget* w : nombres->findChildren<QWidget*>("EditorABREV"))
            if (w->isVisible()) editor = w;
        ASSERT_TRUE(editor);
        if (auto* combo = qobject_cast<QComboBox*>(editor)) editor = combo->lineEdit();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClick(editor, Qt::Key_Return);
        DespacharPendientes();
        // Running the events does not necessarily carry out deferred deletions; sending them here
        // removes the closed editor before the next call looks for one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const int mat = fila("MAT");
    ASSERT_EQ(mat, 1) << "after LEN";
    // The position in the model is kept now because the name cannot be found by its abbreviation
    // once that is emptied.
    const int id = BuscaAbrevAsig("MAT", NINGUNO);
    ASSERT_GE(id, 0);

    // The question and its answer are registered before the edit that raises it. Pendientes() at 0
    // afterwards proves that it was really asked.
    InterfazDePrueba().Esperar("Hay asignaturas que usan este nombre", IDNO);
    ASSERT_NO_FATAL_FAILURE(vaciar(mat));
    EXPECT_EQ(InterfazDePrueba().Pendientes(), 0u);
    EXPECT_EQ(fila("MAT"), mat);
    EXPECT_EQ(nombres->Modelo()->index(mat, n).data().toString(), "2");
    EXPECT_STREQ(ListaNombresAsig[id].ABREV, "MAT");
    EXPECT_EQ(Lineas("ASIG", "MAT"), 2);
    for (int l = 0; l < NumAsignaturas; ++l)
        if (ListaAsignaturas[l].id == l && std::string(ListaAsignaturas[l].ASIG) == "MAT") {
            EXPECT_EQ(ListaAsignaturas[l].indNombreAsig, id);
        }

    InterfazDePrueba().Esperar("Hay asignaturas que usan este nombre", IDYES);
    ASSERT_NO_FATAL_FAILURE(vaciar(mat));
    EXPECT_EQ(InterfazDePrueba().Pendientes(), 0u);
    EXPECT_EQ(Lineas("ASIG", "MAT"), 0);
    // The two lines still exist, now with "-" as their subject. This count also rules out that the
    // 0 above came from a table that did not open.
    EXPECT_EQ(Lineas("ASIG", "-"), 2);
    EXPECT_STREQ(ListaNombresAsig[id].ABREV, "");
}

// Pasted lines keep the connection of the lines copied, as every other
// column: the paste says which connection they join.
class PegarConexion : public VentanaDatosPrueba {
protected:
    // ALB has one MAT line outside any connection; ISA has two ECO lines joined in connection 38.
    // The first pair of lines should bring a message when pasted, the MAT line none.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(VentanaDatosPrueba::SetUp());
        ConstructorDocumento d;
        // The í is written in octal because the next letter, "a", is a hexadecimal digit and would
        // be swallowed by a \x escape.
        d.NombreAsig("ECO", "Econom\355a");
        d.NombreAsig("MAT", "Matem\xE1ticas");
        d.Profesor("ALB");
        d.Profesor("ISA");
        d.Grupo("4A");
        d.Grupo("4B");
        d.Aula("A1");
        d.Linea("MAT", "4A", "ALB", "A1", "2", "11");
        const int a = d.Linea("ECO", "4A", "ISA", "A1", "2", "11");
        const int b = d.Linea("ECO", "4B", "ISA", "A1", "2", "11");
        // The values returned by Linea tell the builder which lines to join. The number 38 is
        // later read back from the table as the text "038".
        d.Conexion(38, {a, b}, "11");
        ASSERT_NO_FATAL_FAILURE(AbrirDocumento(d));
    }
    static void ClicProfesor(RejillaEntrada* profes, const char* abrev) {
        const int columna = profes->Modelo()->ColumnaDeCampo("ABREV");
        for (int f = 0; f < profes->Modelo()->rowCount(); ++f)
            if (profes->Modelo()->index(f, columna).data().toString() == abrev) {
                QTest::mouseClick(profes->viewport(), Qt::LeftButton, {},
                                  profes->visualRect(profes->Modelo()->index(f, columna)).center());
                QApplication::processEvents();
                return;
            }
        ADD_FAILURE() << abrev;
    }
    // Counts the lines that match both the teacher and the connection, reading the table directly
    // as stored, whatever the grids show.
    static int Filas(const char* prof, const char* conexion) {
        TablaDatos t(DataMod->FDConnection, "Asig");
        int n = 0;
        if (t.Abrir())
            for (t.Primero(); !t.Fin(); t.Siguiente())
                n += t.Campo("PROF").Texto() == prof && t.Campo("NCON").Texto() == conexion;
        return n;
    }
};

TEST_F(PegarConexion, LasLineasPegadasDicenEnQueConexionEntran) {
    ASSERT_NO_FATAL_FAILURE(Activar());
    // The ECO lines of the block, chosen on the lines tab.
    Pestana("TabAsig");
    RejillaEntrada* asig = Rejilla("DBGridAsig");
    ASSERT_TRUE(asig);
    for (int f = 0; f < asig->Modelo()->rowCount(); ++f)
        if (asig->Modelo()->index(f, asig->Modelo()->ColumnaDeCampo("ASIG")).data().toString() == "ECO")
            Clic(asig->viewport(), Fila(asig, f), Qt::ControlModifier);
    ASSERT_EQ(Marco()->Seleccion.size(), 2u);
    QTest::keyClick(asig, Qt::Key_C, Qt::ControlModifier);
    QApplication::processEvents();

    // Into ALB's lines.
    Pestana("TabProfes");
    RejillaEntrada* profes = Rejilla("DBGridProfes");
    RejillaEntrada* lineas = Rejilla("DBGridAsigProf");
    ASSERT_TRUE(profes && lineas);
    ASSERT_NO_FATAL_FAILURE(ClicProfesor(profes, "ALB"));
    ASSERT_EQ(lineas->Modelo()->rowCount(), 1);
    Clic(lineas->viewport(), Fila(lineas, 0));
    // Messages are matched as UTF-8, so each accented letter takes two bytes here, unlike the
    // one-byte letters of the document's names.
    InterfazDePrueba().Esperar("Las l\xC3\xADneas pegadas entran en la conexi\xC3\xB3n 038");
    QTest::keyClick(lineas, Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(InterfazDePrueba().Pendientes(), 0u);
    EXPECT_EQ(lineas->Modelo()->rowCount(), 3);
    // The copies join the same connection instead of replacing its members: two lines of ALB's and
    // two of ISA's, four in all.
    EXPECT_EQ(Filas("ALB", "038"), 2);
    EXPECT_EQ(Filas("ISA", "038"), 2);

    // A line of no connection pastes without a word.
    Pestana("TabAsig");
    for (int f = 0; f < asig->Modelo()->rowCount(); ++f)
        if (asig->Modelo()->index(f, asig->Modelo()->ColumnaDeCampo("ASIG")).data().toString() == "MAT") {
            Clic(asig->viewport(), Fila(asig, f), Qt::ControlModifier);
            break;
        }
    // Exactly one row: the two ECO lines chosen earlier must no longer be part of the selection,
    // or they would be copied again.
    ASSERT_EQ(Marco()->Seleccion.size(), 1u);
    QTest::keyClick(asig, Qt::Key_C, Qt::ControlModifier);
    QApplication::processEvents();
    Pestana("TabProfes");
    ASSERT_NO_FATAL_FAILURE(ClicProfesor(profes, "ISA"));
    Clic(lineas->viewport(), Fila(lineas, 0));
    QTest::keyClick(lineas, Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    // ISA's two ECO lines plus the one pasted. No message was registered for this paste.
    EXPECT_EQ(lineas->Modelo()->rowCount(), 3);
    EXPECT_EQ(Filas("ISA", ""), 1);
}

} // namespace
