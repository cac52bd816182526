// The solution window on the sample school, opened and generated from the
// main window and driven through its widgets by name.

#include "engine/estadogeneracion.h"
#include "engine/generacion.h"
#include "engine/gui/generar.h"
#include "engine/parametros.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/archivos.h"
#include "mainwindow/gui/comandosdocumento.h"
#include "mainwindow/gui/comandosgeneracion.h"
#include "mainwindow/gui/mainform.h"
#include "model/cadenas.h"
#include "platform/gui/rejilladatos.h"
#include "platform/gui/medidorqt.h"
#include "platform/texto.h"
#include "solution/gui/marcosoluc.h"
#include "solution/edicion.h"
#include "solution/listados.h"
#include "solution/gui/rejillasolucion.h"
#include "solution/textocelda.h"
#include "checks/comentarios.h"
#include "support/kit_ventanas_prueba.h"
#include "support/escuela_ejemplo_prueba.h"
#include "support/menu_principal_prueba.h"
#include "solution/gui/ventana_solucion_prueba.h"

#include <QAction>
#include <QApplication>
#include <QFontMetricsF>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QMouseEvent>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <map>
#include <set>

namespace {

// Each test reads the frame's widgets and the shared global data (session and entity lists,
// current session, error flags), acts through tabs, menus and buttons, then compares what is drawn
// or stored with that data. SetUp prepares the main window; tests that need placed sessions call
// Generar first. A solution grid is checked by building its draw list with ConstruirLista, taking
// it from UltimaLista and reducing it with Cajas or Textos. Dialogs run inside the action that
// opens them, so their answers are registered before the action is triggered.
class MarcoSolucVentana : public VentanaSolucionPrueba {
protected:
    void SetUp() override {
        // A fatal failure in the base SetUp only returns from that function; the wrapper stops
        // here too, so the resize never runs on a window that was not made.
        ASSERT_NO_FATAL_FAILURE(VentanaSolucionPrueba::SetUp());
        ventana_->resize(1400, 900);
    }
    // The wrapper ends this method on a fatal failure, not the test that called it; a test that
    // cannot go on without a schedule has to assert on the sessions it needs.
    void Generar() { ASSERT_NO_FATAL_FAILURE(GenerarTodas(*ventana_)); }
    TMarcoSoluc* Marco() { return ventana_->findChild<TMarcoSoluc*>("MarcoSoluc"); }
    // With the default type this only asks whether a widget of that name exists. With a type
    // given, name and type must both match, and a wrong type gives nullptr just as a missing name
    // does. Marco() must not be null here.
    template <typename T = QWidget> T* Hijo(const char* nombre) { return Marco()->findChild<T*>(nombre); }
    // Counts boxes that have both the given fill and an outline; a filled box with zero line width
    // is left out. Each comparison adds 0 or 1.
    static int Cajas(const ListaDibujo& l, ColorRGB relleno) {
        int n = 0;
        for (const ElementoDibujo& e : l.elementos)
            n += e.tipo == TipoElemento::Caja && e.conRelleno && e.relleno == relleno && e.grosor > 0;
        return n;
    }
    // Repeated texts collapse into one entry, so the set tells whether a text is drawn, not how
    // many times.
    static std::set<std::string> Textos(const ListaDibujo& l) {
        std::set<std::string> t;
        for (const ElementoDibujo& e : l.elementos)
            if (e.tipo == TipoElemento::Texto) t.insert(e.texto);
        return t;
    }
};

TEST_F(MarcoSolucVentana, AbrirYGenerarMuestraLaSolucionEnCadaVista) {
    TMarcoSoluc* m = Marco();
    ASSERT_NE(m, nullptr);
    // The frame found by name, the global pointer and slot 0 of the main window must be one and
    // the same object.
    EXPECT_EQ(MarcoSoluc, m);
    EXPECT_EQ(ventana_->MarcoSoluc(0), m);
    // Checks existence only, and prints the missing name. The later tests find widgets by these
    // same strings, so renaming an object breaks them as well.
    for (const char* n :
         {"PageControl",       "TabProfe",          "TabGrupo",         "TabAula",         "TabProfes",
          "TabGrupos",         "TabAulas",          "TabSinColocar",    "TabColocadas",    "TabOtros",
          "TabComent",         "PageControlOtros",  "TabFijas",         "TabMarcadas",     "TabLibres",
          "TabNoProhib",       "TabNoPrefer",       "TabNoAlter",       "TabInfHorProf",   "TabProfDisp",
          "TabAulasDisp",      "DrawGridProf",      "DrawGridGrup",     "DrawGridAula",    "DrawGridProfes",
          "DrawGridGrupos",    "DrawGridAulas",     "DBGridSinColocar", "DBGridInfoProf",  "wwDBNavigatorProf",
          "wwDBNavigatorGrup", "wwDBNavigatorAula", "MemoComent",       "MemoComentIndiv", "EdAplicar",
          "CBVerMarco0Prof",   "CBVerMarco1Aula"})
        EXPECT_NE(Hijo(n), nullptr) << n;
    auto* tabs = Hijo<QTabWidget>("PageControl");
    // An assert, because the tests pick tabs by index: 0 one teacher, 1 one group, 3 to 5 the
    // overviews, 6 unplaced, 7 placed, 8 other reports, 9 comments. Adding or moving a tab shifts
    // all later indexes.
    ASSERT_EQ(tabs->count(), 10);
    EXPECT_EQ(tabs->tabText(9), "Comentarios");

    Generar();
    // The run refreshed the teacher view: the current teacher's sessions are drawn.
    auto* rejilla = Hijo<RejillaSolucion>("DrawGridProf");
    // Built on demand, so the check does not depend on a paint event having reached the grid.
    rejilla->ConstruirLista();
    EXPECT_GT(Cajas(rejilla->UltimaLista(), ColorCaraBoton), 0);
    const std::string nombre = ListaProfesores[m->IndiceEntidad].NOMBRE;
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // "begins with". The same idiom checks the other summaries below.
    EXPECT_EQ(m->Resumen().rfind("Profesor: " + nombre + "\nPuestas: ", 0), 0u) << m->Resumen();
    EXPECT_NE(m->Resumen().find("\nPermanencia: "), std::string::npos);
    EXPECT_EQ(Hijo<QLabel>("DBTAbrevProf")->text().toStdString(), ListaProfesores[m->IndiceEntidad].ABREV);

    // The next teacher of the navigator, never the "*" row.
    std::set<int> vistos;
    for (int i = 0; i < 6; ++i) {
        // The indexes go into a set: six clicks that never moved would leave one entry, which the
        // check after the loop rejects.
        vistos.insert(m->IndiceEntidad);
        EXPECT_STRNE(ListaProfesores[m->IndiceEntidad].ABREV, "*");
        Hijo<QToolButton>("wwDBNavigatorProfNextButton")->click();
    }
    EXPECT_GT(vistos.size(), 1u);
    // The jump to the end is held to the same rule as the single steps.
    Hijo<QToolButton>("wwDBNavigatorProfLastButton")->click();
    EXPECT_STRNE(ListaProfesores[m->IndiceEntidad].ABREV, "*");

    // All teachers: one row per teacher, "*" left out, names in the name column.
    tabs->setCurrentIndex(3);
    EXPECT_EQ(m->Vista, VISTA_PROFES);
    // The expected row count is worked out from the data: entries whose id is NINGUNO or above do
    // not count, and neither does the "*" entry.
    int teachers = 0;
    for (int i = 0; i < NumProfesores; ++i)
        teachers += ListaProfesores[i].id < NINGUNO && std::strcmp(ListaProfesores[i].ABREV, "*") != 0;
    EXPECT_EQ(NumFilasCuadro, teachers);
    auto* cuadro = Hijo<RejillaSolucion>("DrawGridProfes");
    cuadro->ConstruirLista();
    // EntidadDeFila turns a row of the overview into an index of the entity list; rows and list
    // indexes differ as soon as an entry is left out.
    EXPECT_TRUE(Textos(cuadro->UltimaLista()).count(ListaProfesores[EntidadDeFila[0]].NOMBRE));
    EXPECT_GT(Cajas(cuadro->UltimaLista(), ColorCaraBoton), 10);
    EXPECT_EQ(m->Resumen().rfind("Profesor: ", 0), 0u);
    EXPECT_EQ(m->Resumen().back(), '\n');

    // One group: the summary by abbreviation.
    tabs->setCurrentIndex(1);
    EXPECT_EQ(m->Vista, VISTA_GRUPO);
    EXPECT_EQ(m->Resumen().rfind(std::string("Grupo: ") + ListaGrupos[m->IndiceEntidad].ABREV + "\nPuestas: ", 0), 0u);
    auto* grupo = Hijo<RejillaSolucion>("DrawGridGrup");
    grupo->ConstruirLista();
    EXPECT_GT(Cajas(grupo->UltimaLista(), ColorCaraBoton), 0);
    tabs->setCurrentIndex(5);
    EXPECT_EQ(m->Vista, VISTA_AULAS);
    EXPECT_EQ(m->Resumen().rfind("Aula: ", 0), 0u);

    // "&Fijar" of the grid menu works on the layout's selected cell of the teacher shown.
    tabs->setCurrentIndex(0);
    int ses = -1;
    // Stops at the first session that is placed, belongs to the teacher shown and has parte 0.
    // Without the teacher condition the cell chosen below could be empty in this view.
    for (int i = 0; i <= UltimaSesion && ses < 0; ++i)
        if (ListaSesiones[i].posicion >= 0 && ObtenerProfesorEfectivo(ListaSesiones[i]) == m->IndiceEntidad &&
            ListaSesiones[i].parte == 0)
            ses = i;
    ASSERT_GE(ses, 0);
    // The selected cell is set directly instead of by a click. A position counts half-hour slots
    // through the week, 2 * nHoras to a day: with nHoras = 6, position 29 is day 29 / 12 = 2 and
    // slot 29 % 12 = 5.
    m->ConfCelda->CeldaEntidad = m->IndiceEntidad;
    m->ConfCelda->CeldaDia = ListaSesiones[ses].posicion / (2 * nHoras);
    m->ConfCelda->CeldaFranja = ListaSesiones[ses].posicion % (2 * nHoras);
    // The menu is not opened on the screen, so its handler, which sets the enabled items, is run
    // by hand once the cell is chosen.
    m->PopupMenuSolPopup();
    QAction* fijar = m->PopupMenuSol->findChild<QAction*>("MFijar");
    ASSERT_NE(fijar, nullptr);
    fijar->trigger();
    // estado holds flags, so only this bit is tested and the others may have any value.
    EXPECT_TRUE(ListaSesiones[ses].estado & ESTADO_FIJA);
    rejilla->ConstruirLista();
    // The fixed mark is looked for in the outline colour, which Cajas does not compare; it looks
    // at the fill.
    int lima = 0;
    for (const ElementoDibujo& e : rejilla->UltimaLista().elementos)
        lima += e.tipo == TipoElemento::Caja && e.trazo == ColorLima;
    EXPECT_GE(lima, 1);
}

TEST_F(MarcoSolucVentana, SiempreQuedaUnMarcoYLosComentariosSeAplicanPorPatron) {
    TMarcoSoluc* m = Marco();
    ASSERT_NE(m, nullptr);
    auto* cb0 = Hijo<QCheckBox>("CBVerMarco0Prof");
    auto* cb1 = Hijo<QCheckBox>("CBVerMarco1Prof");
    // This click clears box 1, so the click on box 0 that follows would leave neither ticked.
    cb1->click();
    EXPECT_TRUE(cb0->isChecked());
    cb0->click();
    EXPECT_TRUE(cb0->isChecked()); // box "0" comes back when both are off
    EXPECT_FALSE(cb1->isChecked());

    auto* tabs = Hijo<QTabWidget>("PageControl");
    tabs->setCurrentIndex(9);
    // The pattern starts as the abbreviation of the entity shown, so unless it is edited the
    // individual comment is meant for that one alone.
    EXPECT_EQ(Hijo<QLineEdit>("EdAplicar")->text().toStdString(), ListaProfesores[m->IndiceEntidad].ABREV);
    // The euro sign has no place in the Latin-1 text the model keeps and becomes "?". The final
    // line break is there for the check at the end of the test.
    Hijo<QPlainTextEdit>("MemoComent")->setPlainText(QString::fromUtf8("Revisar el lunes \u20ac\n"));
    Hijo<QPlainTextEdit>("MemoComentIndiv")->setPlainText("Tutor de 1A");
    // Here "*" is a pattern that matches every teacher, not the abbreviation of the "*" row.
    Hijo<QLineEdit>("EdAplicar")->setText("*");
    // Leaving the comments tab is what writes both memos to the model, so the checks come after
    // the change of tab.
    tabs->setCurrentIndex(0);
    EXPECT_STREQ(ComentarioSolucion, "Revisar el lunes ?\n");
    int con = 0, vivos = 0;
    for (int i = 0; i < NumProfesores; ++i) {
        if (ListaProfesores[i].id >= NINGUNO) continue;
        ++vivos;
        // The buffer is shared by all reads; emptied each time, it cannot pass off the previous
        // teacher's comment as this one's.
        BufferComentario[0] = 0;
        con += LeeComentario(ListaProfesores, i) && std::strcmp(BufferComentario, "Tutor de 1A") == 0;
    }
    // vivos filters by id alone, so a "*" entry with a valid id must have received the comment
    // too.
    EXPECT_EQ(con, vivos);
    // Shown again: the trailing empty line is gone.
    tabs->setCurrentIndex(9);
    EXPECT_EQ(Hijo<QPlainTextEdit>("MemoComent")->toPlainText(), QString("Revisar el lunes ?"));
}

// Comments typed on the comments tab and saved from there (the toolbar's
// save, which takes no focus) are in the document opened again (they reached
// the model only when the tab was left).
TEST_F(MarcoSolucVentana, LosComentariosSeGuardanDesdeSuPestana) {
    TMarcoSoluc* m = Marco();
    ASSERT_NE(m, nullptr);
    auto* tabs = Hijo<QTabWidget>("PageControl");
    tabs->setCurrentIndex(9);
    // Kept as text, because the document is read again below and the teacher is then searched by
    // abbreviation rather than by an index from before.
    const std::string profesor = ListaProfesores[m->IndiceEntidad].ABREV;
    Hijo<QPlainTextEdit>("MemoComent")->setPlainText(QString::fromUtf8("Revisar el lunes"));
    Hijo<QPlainTextEdit>("MemoComentIndiv")->setPlainText(QString::fromUtf8("Tutora de 1º A"));
    // A copy of the path, used further down to answer the open dialog with the document just
    // saved.
    const std::string ruta = RutaDocumento;
    ventana_->Accion("MSalvarDatos")->trigger();
    QApplication::processEvents();
    ASSERT_STREQ(ComentarioSolucion, "Revisar el lunes");

    // Forgotten in memory, then read from the document.
    ComentarioSolucion[0] = 0;
    // The answer must be waiting before the action runs, since the file is asked for inside
    // trigger().
    InterfazDePrueba().ResponderArchivo(ruta);
    ventana_->Accion("MAbrirDatos")->trigger();
    EXPECT_STREQ(ComentarioSolucion, "Revisar el lunes");
    int p = -1;
    for (int i = 0; i < NumProfesores; ++i)
        if (ListaProfesores[i].id < NINGUNO && profesor == ListaProfesores[i].ABREV) p = i;
    ASSERT_GE(p, 0);
    BufferComentario[0] = 0;
    EXPECT_TRUE(LeeComentario(ListaProfesores, p));
    // The ordinal sign was typed as two UTF-8 bytes and is kept as the single Latin-1 byte BA. The
    // space after it also ends the hex escape in the literal.
    EXPECT_STREQ(BufferComentario, "Tutora de 1\xBA A");
}

// A comment typed on the comments tab is a change of the document: leaving
// the program asks first. The tab visited without typing asks nothing.
TEST_F(MarcoSolucVentana, UnComentarioEscritoPreguntaAntesDeSalir) {
    TMarcoSoluc* m = Marco();
    ASSERT_NE(m, nullptr);
    // Both flags are cleared so that nothing done earlier can cause the question; only the typed
    // comment can.
    DatosModificados = SolucionModificada = 0;
    auto* tabs = Hijo<QTabWidget>("PageControl");
    auto pestana = [tabs](int i) {
        // A real click on the tab bar instead of setCurrentIndex, so focus and events run as they
        // do for a user.
        QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
        QApplication::processEvents();
    };
    pestana(9);
    pestana(0);
    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MSalir"));
    EXPECT_FALSE(ventana_->isVisible()) << "nothing changed: no question";
    // Leaving hid the window; it is shown again because the rest of the test goes on with the same
    // one.
    ventana_->show();

    for (const char* memo : {"MemoComent", "MemoComentIndiv"}) {
        SCOPED_TRACE(memo);
        // Reset on each turn: the first memo's change would otherwise raise the question for the
        // second, and hide that typing there goes unnoticed.
        DatosModificados = SolucionModificada = 0;
        pestana(9);
        auto* texto = Hijo<QPlainTextEdit>(memo);
        // The click gives the memo the focus, which the key events then follow. Ctrl+End moves the
        // cursor to the end, so the words are appended to any text already there.
        QTest::mouseClick(texto->viewport(), Qt::LeftButton, {}, texto->viewport()->rect().center());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), " Revisar el lunes");
        // Question and answer are registered before the menu is used. Cancel must keep the window
        // open, which is what the visibility check after it proves.
        InterfazDePrueba().Esperar("Archivo actual (instituto) ha sido modificado", IDCANCEL);
        ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MSalir"));
        ASSERT_TRUE(ventana_->isVisible()) << "closed without a question";
        pestana(0);
    }
}

TEST_F(MarcoSolucVentana, ConErroresSoloSeOfrecenCopiarYElAsistente) {
    TMarcoSoluc* m = Marco();
    ASSERT_NE(m, nullptr);
    // Returns the object names enabled at the moment of the call. It is a snapshot, so it has to
    // be taken again after each run of a popup handler.
    auto habilitados = [&](QMenu* menu) {
        std::set<std::string> r;
        for (QAction* a : menu->actions())
            if (a->isEnabled()) r.insert(a->objectName().toStdString());
        return r;
    };
    // No schedule is generated: the flags are set by hand, and the popup handlers are run after
    // each change to bring the menus up to date.
    HaySolucion = 1;
    HayErrores = 1;
    m->PopupMenuSolPopup();
    auto sol = habilitados(m->PopupMenuSol);
    EXPECT_TRUE(sol.count("MCopiar"));
    EXPECT_FALSE(sol.count("MQuitar") || sol.count("MFijar") || sol.count("MPoner"));
    m->PopupMenuSinColocarPopup();
    // Compared as a whole set, so any further item left enabled also fails.
    EXPECT_EQ(habilitados(m->PopupMenuSinColocar), (std::set<std::string>{"MCopiar1", "MAsistentePonerGenerar"}));
    HayErrores = 0;
    m->PopupMenuSolPopup();
    sol = habilitados(m->PopupMenuSol);
    EXPECT_TRUE(sol.count("MQuitar") && sol.count("MFijar") && sol.count("MPoner"));
    // On "Prof. disp" the report menu offers nothing.
    Hijo<QTabWidget>("PageControl")->setCurrentIndex(8);
    Hijo<QTabWidget>("PageControlOtros")->setCurrentIndex(7);
    m->PopupMenuOtrosInformesPopup();
    EXPECT_TRUE(habilitados(m->PopupMenuOtrosInformes).empty());
}

// Each wizard item of the solution window opens the wizard on the current
// session: placing it from the unplaced list, moving it from the grids and reports.
TEST_F(MarcoSolucVentana, LosAsistentesAbrenElAsistenteSobreLaSesionActual) {
    Generar();
    TMarcoSoluc* m = Marco();
    ASSERT_NE(m, nullptr);
    int colocada = -1;
    for (int i = 0; i <= UltimaSesion && colocada < 0; ++i)
        if (ListaSesiones[i].posicion >= 0) colocada = i;
    ASSERT_GE(colocada, 0);
    // Each row pairs a menu and its item with the wizard option that must come up already chosen.
    const struct {
        QMenu* menu;
        const char* item;
        const char* opcion;
    } casos[] = {{m->PopupMenuSinColocar, "MAsistentePonerGenerar", "RBPonerActual"},
                 {m->PopupMenuOtrosInformes, "MAsistenteMoverGenerar", "RBMoverActual"},
                 {m->PopupMenuSol, "MAsistenteMoverGenerar2", "RBMoverActual"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.item);
        HayErrores = 1; // offered even with data errors
        // Emitting the signal runs whatever handler is connected to it, so this also proves the
        // connection, which a direct call to the handler would not.
        emit c.menu->aboutToShow();
        QAction* a = c.menu->findChild<QAction*>(c.item);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->isEnabled());
        HayErrores = 0;
        // The wizard works on this global session, so it is set just before the item is triggered.
        SesionActual = colocada;
        // Placing is offered for a session of the unplaced list.
        const bool poner = std::string(c.opcion) == "RBPonerActual";
        // The position is noted before the session is lifted, and used after the wizard closes to
        // put it back; the next cases need it placed again.
        const int posicion = ListaSesiones[colocada].posicion;
        if (poner) QuitarCadena(colocada);
        GuionVentanas g;
        // The script is set up first because trigger() does not return until the wizard is closed.
        // Its step checks the option and presses the close button; Terminado afterwards proves
        // that the step really ran.
        g.Cuando([] { return Visible("FormAsistenteGenerar") && Visible("Panel1"); },
                 [&] {
                     EXPECT_TRUE(Visible<QRadioButton>(c.opcion)->isChecked());
                     Pulsar("BCerrar");
                 });
        a->trigger();
        EXPECT_TRUE(g.Terminado());
        if (poner) PonerCadena(colocada, posicion);
    }
    // "Mover sesión actual." names the placed session.
    GuionVentanas g;
    g.Cuando([] { return Visible("Panel1"); },
             [] {
                 auto* rb = Visible<QRadioButton>("RBMoverActual");
                 EXPECT_TRUE(rb->isEnabled());
                 EXPECT_TRUE(rb->text().startsWith(QString::fromUtf8("Mover sesión actual. (")))
                     << rb->text().toStdString();
                 Pulsar("BCerrar");
             });
    m->PopupMenuSol->findChild<QAction*>("MAsistenteMoverGenerar2")->trigger();
    EXPECT_TRUE(g.Terminado());
    // Closing the wizard without generating must leave no run window behind.
    EXPECT_EQ(FormGenerar, nullptr);
}

TEST_F(MarcoSolucVentana, UnaVentanaFlotanteLiberaSuRanuraAlCerrarse) {
    // Slot 0 belongs to the main window's own frame, so the first floating one takes slot 1.
    ventana_->CrearMarcoSoluc();
    auto* flotante = qobject_cast<TMarcoSoluc*>(ventana_->MarcoSoluc(1));
    ASSERT_NE(flotante, nullptr);
    EXPECT_EQ(ventana_->RanurasSoluc[1], 1);
    flotante->close();
    EXPECT_EQ(ventana_->RanurasSoluc[1], 0);
    // Only the pointer values are compared; the closed frame is not used again.
    EXPECT_NE(MarcoSoluc, flotante);
    ventana_->CrearMarcoSoluc();
    // The next window takes the freed slot 1 again instead of moving on to another.
    EXPECT_EQ(ventana_->RanurasSoluc[1], 1);
}

// After a generation of the sample school, a teacher's cell that holds more
// groups than the layout's lines shows how many it leaves out.
TEST_F(MarcoSolucVentana, UnaCeldaConMasSesionesQueLineasMuestraCuantasFaltan) {
    Generar();
    TMarcoSoluc* m = Marco();
    // With half hours in use a cell has twice the lines: NumLineas = 3 gives 3 * 2 = 6, and 3 * 1
    // = 3 without them.
    const int lineas = m->ConfCelda->NumLineas * (usarMediasHoras + 1);
    // The fullest cell of any teacher.
    int profesor = -1, posicion = -1, mayor = 0;
    // Counts sessions per pair of teacher and position.
    std::map<std::pair<int, int>, int> cuenta;
    for (int i = 0; i <= UltimaSesion; ++i) {
        const RegSesion& s = ListaSesiones[i];
        // Unplaced sessions and those whose line falls outside 0 to MaxAsignaturas - 1 are not
        // counted.
        if (s.linea < 0 || s.linea >= MaxAsignaturas || s.posicion < 0) continue;
        const int n = ++cuenta[{ProfesorEfectivo(s), s.posicion}];
        // The comparison is strict, so among equally full cells the first one to reach the top
        // count is kept.
        if (n > mayor) {
            mayor = n;
            profesor = ProfesorEfectivo(s);
            posicion = s.posicion;
        }
    }
    ASSERT_GT(mayor, lineas) << "the sample school has a cell of several groups";
    auto* barra = Hijo<QTabWidget>("PageControl")->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(0).center());
    // Steps through the navigator until the wanted teacher is shown. The bound stops the loop if
    // that teacher never comes up, and the assert below then reports it.
    for (int i = 0; i < MaxProfesores && m->IndiceEntidad != profesor; ++i)
        Hijo<QToolButton>("wwDBNavigatorProfNextButton")->click();
    ASSERT_EQ(m->IndiceEntidad, profesor);
    auto* rejilla = Hijo<RejillaSolucion>("DrawGridProf");
    rejilla->ConstruirLista();
    // The mark is the count less the lines available: 5 sessions in a cell of 3 lines must show
    // "+2".
    EXPECT_TRUE(Textos(rejilla->UltimaLista()).count("+" + std::to_string(mayor - lineas)))
        << ListaProfesores[profesor].ABREV << " " << posicion;
}

} // namespace

namespace {

// The row of report table t whose POSICION is s, -1 when none.
int FilaDeSesion(TablaDatos& t, int s) {
    int fila = 0;
    // Starts when Primero succeeds or the table simply has records. The search moves the table's
    // own cursor, and rows count from 0 in the table's current order, so the result can be used as
    // a grid row.
    for (bool hay = t.Primero() || !t.Vacia(); hay && !t.Fin(); hay = t.Siguiente(), ++fila)
        if (t.Campo("POSICION").Entero() == s) return fila;
    return -1;
}

TEST_F(MarcoSolucVentana, UnaSesionQuitadaApareceEnSinColocarYSeVuelveAPonerDesdeSuFila) {
    Generar();
    TMarcoSoluc* m = Marco();
    auto* tabs = Hijo<QTabWidget>("PageControl");
    // A placed session outside connections, lifted by hand.
    const int s = PrimeraSesionSueltaColocada();
    ASSERT_GE(s, 0);
    tabs->setCurrentIndex(7);
    EXPECT_EQ(m->NombreInforme, "colocadas");
    // The session must be in the placed report before it is lifted, or finding it among the
    // unplaced ones would prove nothing.
    ASSERT_GE(FilaDeSesion(modulo_->TablaColocadas, s), 0);
    QuitarCadena(s);

    tabs->setCurrentIndex(6);
    EXPECT_EQ(m->NombreInforme, "sincolocar");
    auto* rejilla = Hijo<RejillaDatos>("DBGridSinColocar");
    ASSERT_NE(rejilla, nullptr);
    TablaDatos& t = modulo_->TablaSinColocar;
    const int fila = FilaDeSesion(t, s);
    ASSERT_GE(fila, 0) << "the lifted session is listed";
    // Grid and table must have the same number of rows, because the row found in the table is
    // selected in the grid.
    EXPECT_EQ(rejilla->model()->rowCount(), t.NumRegistros());
    rejilla->selectRow(fila);
    EXPECT_EQ(m->SesionDeFila(0), s);

    m->PopupMenuSinColocar->findChild<QAction*>("MCopiar1")->trigger();
    EXPECT_EQ(SesionEditada, s);

    // Whatever run windows the engine shows are answered.
    GuionVentanas g;
    // These reactions may fire any number of times, or not at all, unlike the single steps given
    // with Cuando. The exit button is pressed only when the run window exists and no generation is
    // under way; the null test comes first.
    g.Siempre([] { return Visible("FormGenerarCondi"); }, [] { Pulsar("BOK"); });
    g.Siempre([] { return FormGenerar && Visible("BSalir") && !GeneracionEnCurso(); }, [] { Pulsar("BSalir"); });
    g.Siempre([] { return Visible("FormIncidencias"); }, [] { Pulsar("BCerrar"); });
    m->PopupMenuSinColocar->findChild<QAction*>("MPonerGenerar")->trigger();
    EXPECT_GE(ListaSesiones[s].posicion, 0) << "placed back";
    EXPECT_LT(FilaDeSesion(t, s), 0) << "the report was filled again";

    // A title click sorts by that column; the free-period columns of Saturday do not.
    tabs->setCurrentIndex(8);
    auto* otros = Hijo<QTabWidget>("PageControlOtros");
    otros->setCurrentIndex(7);
    EXPECT_EQ(m->NombreInforme, "profdisp");
    EXPECT_GT(modulo_->TablaProfDisp.NumRegistros(), 0);
    // Both calls pass column 9, so the field name decides. "S3" leaves the order at NUM, while
    // "L8" becomes the index and, joined to the table name, the sort key "TablaProfDispL8".
    m->DBGridSinColocarTitleButtonClick(9, "S3");
    EXPECT_EQ(modulo_->TablaProfDisp.Indice(), "NUM");
    m->DBGridSinColocarTitleButtonClick(9, "L8");
    EXPECT_EQ(modulo_->TablaProfDisp.Indice(), "L8");
    EXPECT_EQ(ClaveOrdenInforme, "TablaProfDispL8");

    otros->setCurrentIndex(6);
    EXPECT_EQ(m->NombreInforme, "infoprof");
    // One record for each entry of the list, with nothing filtered out as the all-teachers view
    // does.
    EXPECT_EQ(modulo_->TablaInfoProf.NumRegistros(), NumProfesores);
    // The expected text uses the default locale's decimal sign and up to 15 significant digits
    // without trailing zeros: 12.5 may read "12,5", and 12.0 reads "12".
    EXPECT_EQ(Hijo<QLabel>("PieInfoProf")->text().toStdString(),
              "Horas puestas: " + QLocale().toString(TotalPuestasProf, 'g', 15).toStdString() +
                  "    Horas sin poner: " + QLocale().toString(TotalSinPonerProf, 'g', 15).toStdString() +
                  "    Horas de hueco: " + std::to_string(TotalHuecosProf));
}

TEST_F(MarcoSolucVentana, ElTituloOrdenadoSePintaRojoYElInformeVisibleSeRellenaAlRefrescar) {
    Generar();
    // The sort key is a global that outlives the window, so it is cleared here and again at the
    // end; a key left over would colour a title before any click.
    ClaveOrdenInforme.clear();
    Hijo<QTabWidget>("PageControl")->setCurrentIndex(7);
    auto* rejilla = Hijo<RejillaDatos>("DBGridColocadas");
    ASSERT_NE(rejilla, nullptr);
    const int asig = rejilla->Modelo()->ColumnaDeCampo("ASIG");
    const int prof = rejilla->Modelo()->ColumnaDeCampo("PROF");
    ASSERT_GE(asig, 0);
    ASSERT_GE(prof, 0);
    // Reads the grid through the captured variable, so after the refresh, when rejilla is looked
    // up again, it asks the new pointer.
    auto color = [&](int c) {
        return rejilla->model()->headerData(c, Qt::Horizontal, Qt::ForegroundRole).value<QColor>();
    };
    EXPECT_EQ(color(asig), QColor(Qt::black));

    // A click on the title, as the user does it.
    QHeaderView* cabecera = rejilla->horizontalHeader();
    // The middle of the title, in the header viewport's coordinates; nearer the edge the press
    // could start a column resize instead of a click.
    const QPointF punto(cabecera->sectionViewportPosition(asig) + cabecera->sectionSize(asig) / 2,
                        cabecera->height() / 2);
    // A click is a press and a release. The button state still holds the left button on the press
    // but not on the release, as Qt reports it.
    for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(tipo, punto, cabecera->viewport()->mapToGlobal(punto), Qt::LeftButton,
                      tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(cabecera->viewport(), &e);
    }
    EXPECT_EQ(ClaveOrdenInforme, "TablaColocadasASIG");
    EXPECT_EQ(modulo_->TablaColocadas.Indice(), "ASIG");
    EXPECT_EQ(color(asig), QColor(Qt::red));
    EXPECT_EQ(color(prof), QColor(Qt::black));

    // A refresh rebuilds the visible report: a lifted session leaves "Colocadas",
    // the order goes back to NUM and the sorted title stays red.
    int s = -1;
    for (int i = 0; i <= UltimaSesion && s < 0; ++i)
        if (ListaSesiones[i].posicion >= 0 && ListaSesiones[i].parte == 0) s = i;
    ASSERT_GE(s, 0);
    ASSERT_GE(FilaDeSesion(modulo_->TablaColocadas, s), 0);
    QuitarCadena(s);
    // Called on the class, not on a frame. The lifted session is still in the report until this
    // runs, since QuitarCadena changes the schedule and not the table on display.
    TMarcoSoluc::RefrescarSolucion();
    EXPECT_LT(FilaDeSesion(modulo_->TablaColocadas, s), 0);
    EXPECT_EQ(modulo_->TablaColocadas.Indice(), "NUM");
    rejilla = Hijo<RejillaDatos>("DBGridColocadas");
    EXPECT_NE(rejilla->model(), nullptr);
    EXPECT_EQ(color(rejilla->Modelo()->ColumnaDeCampo("ASIG")), QColor(Qt::red));
    ClaveOrdenInforme.clear();
}

// A wide abbreviation fits the name column of the groups and rooms overviews
// as the grid's own font draws it on the screen.
TEST_F(MarcoSolucVentana, LasAbreviaturasAnchasCabenEnLaColumnaDeNombres) {
    auto* tabs = Hijo<QTabWidget>("PageControl");
    struct Caso {
        int pestana;
        const char* rejilla;
        const char* abrev;
        bool refrescar; // renamed while the view is shown, then refreshed
    };
    // Wide letters at lengths of five and ten. The last abbreviation is in Latin-1 bytes: C6 is
    // the letter Æ, and each escape ends at the next backslash or at "@", which is no hex digit.
    const Caso casos[] = {
        {4, "DrawGridGrupos", "WWWWW", false},
        {4, "DrawGridGrupos", "MMMMMMMMMM", true},
        {5, "DrawGridAulas", "MMMMM", true},
        {5, "DrawGridAulas", "\xC6\xC6\xC6\xC6\xC6@@@@@", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.abrev);
        tabs->setCurrentIndex(c.pestana);
        // Read after the tab change, because the frame's entity list follows the view: groups on
        // tab 4, rooms on tab 5.
        RegEntidad* lista = Marco()->Entidades;
        ASSERT_GT(NumFilasCuadro, 0);
        // Renames the entity of the first row directly in the model; the view learns of it only
        // when it is laid out again below.
        CopiarTexto(lista[EntidadDeFila[0]].ABREV, c.abrev);
        // Entering the view, or refreshing it, lays it out again.
        if (c.refrescar)
            TMarcoSoluc::RefrescarSolucion();
        else {
            tabs->setCurrentIndex(0);
            tabs->setCurrentIndex(c.pestana);
        }
        auto* rejilla = Hijo<RejillaSolucion>(c.rejilla);
        rejilla->ConstruirLista();
        const ListaDibujo& l = rejilla->UltimaLista();
        // Points into the draw list, so it is good only until the grid builds its list again.
        const ElementoDibujo* nombre = nullptr;
        for (const ElementoDibujo& e : l.elementos)
            if (e.tipo == TipoElemento::Texto && e.texto == c.abrev) nombre = &e;
        ASSERT_NE(nombre, nullptr);
        QWidget* vista = rejilla->viewport();
        const QFontMetricsF metricas(FuenteQt(l.fuentes[nombre->fuente]), vista);
        // The draw list measures in points, 72 to the inch, and the font metrics in pixels. At 96
        // dpi the scale is 96 / 72 = 1.33, so a column 60 points wide has 80 pixels for the name.
        const double escala = vista->logicalDpiY() / 72.0;
        EXPECT_GE(nombre->rect.Ancho() * escala, metricas.horizontalAdvance(QString::fromLatin1(c.abrev)));
    }
}

} // namespace
