// The preference panel and the colour panel beside the data-entry window of
// the sample school, driven through their widgets as a user would.

#include "engine/estadogeneracion.h"
#include "engine/generacion.h"
#include "engine/parametros.h"
#include "entry/gui/marcodatos.h"
#include "entrydialogs/gui/color.h"
#include "entrydialogs/gui/prefer.h"
#include "entrydialogs/gui/preferasist.h"
#include "model/condicion.h"
#include "model/cuadros.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/tabladatos.h"
#include "mainwindow/gui/comandosdocumento.h"
#include "mainwindow/gui/comandosgeneracion.h"
#include "support/escuela_ejemplo_prueba.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

namespace {

// Builds a real main window with the sample school open for each test, then drives its side panels
// with mouse, keyboard and menu actions. A test usually picks a tab, paints a grid or types a
// macro, and compares the model's global lists with what the widgets show. Dialogs opened on the
// way are answered by scripts or replies prepared before the action that opens them. The model,
// the generation parameters and the working directory are global to the process, so set-up puts
// them in a known state and tear-down undoes it in an order that leaves the window until near the
// end.
class PanelPref : public testing::Test {
protected:
    void SetUp() override {
        // The window must exist first, as the command connections and the generation windows below
        // are built on it.
        ASSERT_NO_FATAL_FAILURE(CrearVentanaPrincipal(carpeta_, modulo_, ventana_));
        ConectarComandosDocumento(*ventana_);
        ConectarComandosGeneracion(*ventana_);
        FijarInterfaz(&interfaz_);
        ventanas_.emplace(*ventana_);
        ventana_->resize(1300, 850);
        ventana_->show();
        // The working directory is remembered before the move to a new test folder, so that
        // TearDown can put it back for the tests that follow.
        actual_ = std::filesystem::current_path();
        std::filesystem::current_path(NuevaCarpetaPrueba("actual"));
        ReiniciarGeneracion();
        ParametrosGeneracionPorDefecto();
        ASSERT_NO_FATAL_FAILURE(AbrirEscuelaEjemplo(*ventana_, carpeta_));
    }
    void TearDown() override {
        FijarInterfaz(&InterfazDePrueba());
        // The generation windows were built on the main window, so they go before it, and the
        // window goes before the module that was created with it.
        ventanas_.reset();
        std::filesystem::current_path(actual_);
        DesconectarComandosGeneracion();
        DesconectarComandosDocumento();
        ReiniciarGeneracion();
        RestablecerModelo();
        ventana_.reset();
        modulo_.reset();
    }

    TMarcoDatos* Marco() const { return qobject_cast<TMarcoDatos*>(ventana_->MarcoDatos()); }
    RejillaPref* Rejilla(const char* nombre) const { return FormPref->findChild<RejillaPref*>(nombre); }

    // A press on one cell and a drag to another, then a key.
    static void Pintar(RejillaPref* g, int f0, int c0, int f1, int c1, char tecla) {
        // Clicks aim at the centre of a cell, so a border pixel cannot land the press in a
        // neighbour. With equal start and end cells the gesture selects that one cell.
        const QPoint a = g->RectCelda(f0, c0).center(), b = g->RectCelda(f1, c1).center();
        QTest::mousePress(g, Qt::LeftButton, {}, a);
        // A move event has no button of its own, hence NoButton, while LeftButton is given as held
        // down; that pair is what marks a drag rather than a hover. sendEvent delivers it at once,
        // before the release that follows.
        QMouseEvent mover(QEvent::MouseMove, QPointF(b), g->mapToGlobal(QPointF(b)), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(g, &mover);
        QTest::mouseRelease(g, Qt::LeftButton, {}, b);
        QTest::keyClicks(g, QString(QChar(tecla)));
    }

    // Looks a teacher up by abbreviation, passing over entries whose id differs from their
    // position. It returns -1 when there is no match, so check the result before using it as an
    // index.
    int Profesor(const char* abrev) const {
        for (int i = 0; i < NumProfesores; i++)
            if (ListaProfesores[i].id == i && !std::strcmp(ListaProfesores[i].ABREV, abrev)) return i;
        return -1;
    }

    std::string carpeta_;
    std::filesystem::path actual_;
    std::unique_ptr<TDataMod> modulo_;
    std::unique_ptr<TMainForm> ventana_;
    InterfazVentanasPrueba interfaz_;
    // Optional so that it can be built after the window in SetUp and destroyed ahead of it in
    // TearDown.
    std::optional<VentanasGeneracionPrueba> ventanas_;
};

// "x" painted over Monday's first two periods of a teacher keeps the
// teacher's sessions out of them when prohibitions are respected.
TEST_F(PanelPref, UnaProhibicionPintadaSeRespetaAlGenerar) {
    Marco()->ElegirPagina(TabProfes);
    ASSERT_TRUE(FormPref && FormPref->isVisible());
    EXPECT_EQ(FormPref->parentWidget(), ventana_->PanelInfo());
    const std::string abrev = FormPref->AbrevProf;
    const int t = Profesor(abrev.c_str());
    ASSERT_GE(t, 0) << abrev;
    EXPECT_FALSE(FormPref->findChild<QWidget*>("PanelAsig")->isVisible());
    EXPECT_TRUE(FormPref->findChild<QWidget*>("PanelProf")->isVisible());

    RejillaPref* g = Rejilla("gridPrefProf");
    ASSERT_TRUE(g && g->isVisible());
    // Whole periods in the sample: Monday is column 1 alone.
    EXPECT_FALSE(g->ColumnaVisible(2));
    // Each row is a whole period and takes two slots of CUAD, so rows 1 and 2 of Monday fill slots
    // 0 to 3. Slot 4, the first half of the third period, must keep its '.'.
    Pintar(g, 1, 1, 2, 1, 'x');
    for (int s = 0; s < 4; s++)
        EXPECT_EQ(ListaProfesores[t].CUAD[s], 'x') << s;
    EXPECT_EQ(ListaProfesores[t].CUAD[4], '.');
    EXPECT_EQ(FormPref->CeldasProf[2][0], 'x');
    // Disp counts what the new marks leave.
    char disp[32];
    // CuentaDisponibles counts half-period slots and the label shows periods: 57 free slots would
    // read "Disp:28.5 ". The closing space is part of the search, so a longer number cannot match
    // by its beginning.
    std::snprintf(disp, sizeof disp, "Disp:%3.1f ",
                  CuentaDisponibles(ListaProfesores[t].CUAD, ListaProfesores[t].condicion) / 2.0);
    EXPECT_NE(FormPref->findChild<QLabel*>("stRecuentoProf")->text().toStdString().find(disp), std::string::npos);
    EXPECT_EQ(DatosModificados, 1);

    // The script is complete before the menu action is triggered, because the dialogs it answers
    // come up while that action runs.
    GuionVentanas guion;
    InterfazDePrueba().Esperar("COMPROBACIONES", IDNO);
    guion.Cuando([] { return Visible("FormGenerarCondi"); }, [] { Pulsar("BOK"); });
    guion.Cuando([] { return Visible("BGenerar") && FormGenerar; },
                 [] {
                     // Set just before the button is pressed, so that the run it starts works with
                     // prohibitions respected.
                     RespetarProhib = 1;
                     Pulsar("BGenerar");
                 });
    // Waiting for GeneracionEnCurso to turn false keeps the form open until the run has ended;
    // HaySolucion is read after that.
    guion.Cuando([] { return FormGenerar && Visible("BSalir") && !GeneracionEnCurso(); }, [] { Pulsar("BSalir"); });
    guion.Siempre([] { return Visible("FormIncidencias"); }, [] { Pulsar("BCerrar"); });
    ventana_->Accion("MPonerTodas")->trigger();
    ASSERT_TRUE(guion.Terminado());
    ASSERT_EQ(HaySolucion, 1);
    // The grid survived the checks and the rebuilding of the sessions.
    EXPECT_EQ(ListaProfesores[t].CUAD[0], 'x');
    int colocadas = 0;
    for (int i = 0; i <= UltimaSesion; i++) {
        const RegSesion& s = ListaSesiones[i];
        // Skips sessions that do not belong to a subject line, those left unplaced (negative
        // position) and those of other teachers.
        if (s.linea >= MaxAsignaturas || s.posicion < 0 || ProfesorEfectivo(s) != t) continue;
        colocadas++;
        // A session covers the slots from posicion up to, but not including, posicion + duracion,
        // and must not touch 0 to 3. One at 3 lasting 2 fails; one at 4 passes.
        EXPECT_TRUE(s.posicion + s.duracion <= 0 || s.posicion >= 4) << "session " << i << " at " << s.posicion;
    }
    // Without at least one placed session the loop would have checked nothing and the test would
    // pass empty.
    EXPECT_GT(colocadas, 0);
}

// A macro typed into the teacher's edit, the pair copied and pasted into
// three teachers chosen in the lookup, and the assistant on a group.
TEST_F(PanelPref, MacroCopiarPegarEnYAsistente) {
    // Set before the tab is chosen, since the macro edit is expected to be visible once the panel
    // is up.
    UsarMacrosPref = 1;
    Marco()->ElegirPagina(TabProfes);
    ASSERT_TRUE(FormPref);
    FormPref->show();
    auto* edit = FormPref->findChild<QPlainTextEdit*>("EditPrefProf");
    ASSERT_TRUE(edit && edit->isVisible());
    const int t = Profesor(FormPref->AbrevProf);
    // A widget can hold the keyboard focus only in the active window, so the window is activated
    // before the edit is given the focus.
    QApplication::setActiveWindow(ventana_.get());
    edit->setFocus();
    ASSERT_TRUE(edit->hasFocus());
    edit->clear();
    QTest::keyClicks(edit, "Mz(1,3");
    // The quote key is the way to type a half: the edit must end up with the Latin-1 character
    // \xBD in its place, as the text check below expects.
    QTest::keyClick(edit, '"');
    QTest::keyClicks(edit, ")");
    RejillaPref* g = Rejilla("gridPrefProf");
    // Moving the focus to the grid ends the typing before the model is read, and leaves the grid
    // as the source for the copy button.
    g->setFocus();
    CodigoCondicion esperado;
    TextoACondicion(esperado, "Mz(1,3\xBD)");
    // The whole length of the code is compared, including whatever lies after its last used byte.
    EXPECT_EQ(std::memcmp(ListaProfesores[t].condicion, esperado, LargoCondicion), 0);
    EXPECT_EQ(edit->toPlainText(), QString::fromLatin1("Mz(1,3\xBD)"));
    // Six periods of two halves make 12 cells a day, so day 1 starts at 12 and its second period
    // at 12 + 2 = 14.
    EXPECT_EQ(FormPref->CeldasProf[6 * 1 * 2 + 2][0], 'z'); // Tuesday, second period

    auto* copiar = FormPref->findChild<QPushButton*>("BCopiar");
    auto* pegarEn = FormPref->findChild<QPushButton*>("BPegarEn");
    EXPECT_FALSE(pegarEn->isEnabled());
    EXPECT_TRUE(g->hasFocus());
    EXPECT_TRUE(copiar->isEnabled());
    QTest::mouseClick(copiar, Qt::LeftButton);
    EXPECT_TRUE(pegarEn->isEnabled());

    std::vector<int> elegidos;
    GuionVentanas guion;
    guion.Cuando([] { return Visible("wwLookupDialogProfes"); },
                 [&] {
                     auto* lista = Visible<QTableWidget>("Lista");
                     ASSERT_TRUE(lista);
                     // Select without a clear adds each row to those already chosen, so three
                     // teachers stay marked. Their indices are noted here, while the dialog's list
                     // still exists.
                     for (int fila : {1, 2, 3}) {
                         lista->selectionModel()->select(lista->model()->index(fila, 0),
                                                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
                         elegidos.push_back(Profesor(lista->item(fila, 0)->text().toLatin1().constData()));
                     }
                     QTest::mouseClick(lista->window()->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                                       Qt::LeftButton);
                 });
    QTest::mouseClick(pegarEn, Qt::LeftButton);
    ASSERT_TRUE(guion.Terminado());
    ASSERT_EQ(elegidos.size(), 3u);
    for (int e : elegidos) {
        ASSERT_GE(e, 0);
        EXPECT_EQ(std::memcmp(ListaProfesores[e].condicion, esperado, LargoCondicion), 0) << e;
        EXPECT_EQ(std::memcmp(ListaProfesores[e].CUAD, ListaProfesores[t].CUAD, 60), 0) << e;
    }

    // The assistant on a group's grid.
    Marco()->ElegirPagina(TabGrupos);
    ASSERT_TRUE(FormPref->isVisible());
    RejillaPref* gg = Rejilla("gridPrefGrup");
    QApplication::setActiveWindow(ventana_.get());
    gg->setFocus();
    ASSERT_TRUE(gg->hasFocus());
    const std::string grupo = FormPref->AbrevGrup;
    GuionVentanas asistente;
    asistente.Cuando([] { return Visible("FormPrefAsist"); },
                     [] {
                         // PulsarYa takes effect before the next line, which lets the checks here
                         // read the result of each click. Choosing Monday must clear the box for
                         // all days, and Saturday must not be on view, so its lookup gives null.
                         PulsarYa("CBLunes");
                         EXPECT_FALSE(Visible<QCheckBox>("CBTodosDias")->isChecked());
                         EXPECT_FALSE(Visible<QCheckBox>("CBSabado"));
                         PulsarYa("RBPonObli");
                         Visible<QLineEdit>("EdDesde")->setText("2");
                         Visible<QLineEdit>("EdHasta")->setText("4");
                         PulsarYa("BAnadir");
                         // The macro is made of the day, the kind of mark and the range: Monday,
                         // obligatory, 2 to 4 gives "Lo(2,4)".
                         EXPECT_EQ(Visible<QLineEdit>("EdMuestra")->text(), "Lo(2,4)");
                         Pulsar("BOK");
                     });
    QTest::mouseClick(FormPref->findChild<QPushButton*>("BAsistente"), Qt::LeftButton);
    ASSERT_TRUE(asistente.Terminado());
    EXPECT_STREQ(FormPref->MacroGrup, "Lo(2,4)");
    CodigoCondicion codigoGrupo;
    TextoACondicion(codigoGrupo, "Lo(2,4)");
    // Records that the group was met; otherwise a loop without a match would skip the comparison
    // unnoticed.
    bool encontrado = false;
    for (int i = 0; i < NumGrupos; i++)
        if (!std::strcmp(ListaGrupos[i].ABREV, grupo.c_str())) {
            encontrado = true;
            EXPECT_EQ(std::memcmp(ListaGrupos[i].condicion, codigoGrupo, LargoCondicion), 0);
        }
    EXPECT_TRUE(encontrado);
}

// What the panel writes is not undone by a later edit of the teacher's row
// nor by the connection tab re-reading the lines, and it is saved.
TEST_F(PanelPref, LasMarcasSobrevivenALaEdicionDeLaFilaYAlGuardado) {
    Marco()->ElegirPagina(TabProfes);
    ASSERT_TRUE(FormPref && FormPref->isVisible());
    const std::string abrev = FormPref->AbrevProf;
    const int t = Profesor(abrev.c_str());
    ASSERT_GE(t, 0);
    QApplication::setActiveWindow(ventana_.get());
    Pintar(Rejilla("gridPrefProf"), 4, 3, 4, 3, 'z');
    // Grid cells count from 1 and FranjaDeCelda from 0, so cell (4, 3) becomes (3, 2). Column 2 is
    // hidden with whole periods, which makes column 3 the second one shown.
    const int slot = FranjaDeCelda(3, 2);
    ASSERT_EQ(ListaProfesores[t].CUAD[slot], 'z');
    TablaDatos& prof = DataMod->TablaProf;
    // The edit below goes to the table's current row, so that row has to be the teacher just
    // painted.
    ASSERT_EQ(prof.Campo("ABREV").Texto(), abrev);
    ASSERT_TRUE(prof.Editar());
    prof.Campo("NOMBRE").PonerTexto("Otro nombre");
    // Saving the row refreshes the teacher in the model, as the new NOMBRE proves. A grid taken
    // from stale row data would wipe the mark at this point.
    ASSERT_TRUE(prof.Grabar());
    EXPECT_STREQ(ListaProfesores[t].NOMBRE, "Otro nombre");
    EXPECT_EQ(ListaProfesores[t].CUAD[slot], 'z');

    Marco()->ElegirPagina(TabAsig);
    ASSERT_TRUE(FormPref->isVisible());
    ASSERT_TRUE(FormPref->Linea);
    // The line's index is kept rather than the pointer, because the panel may point elsewhere
    // after the tab changes and the document is reopened.
    const int linea = FormPref->Linea->id;
    QApplication::setActiveWindow(ventana_.get());
    Pintar(Rejilla("gridPref"), 5, 1, 5, 1, 'x');
    ASSERT_EQ(ListaAsignaturas[linea].CUAD[FranjaDeCelda(4, 0)], 'x');
    Marco()->ElegirPagina(TabConex);
    EXPECT_EQ(ListaAsignaturas[linea].CUAD[FranjaDeCelda(4, 0)], 'x');

    const std::string ruta = RutaDocumento;
    ventana_->Accion("MSalvarDatos")->trigger();
    ASSERT_EQ(DatosModificados, 0);
    // The answer to the file dialog is queued before the action that asks for it.
    InterfazDePrueba().ResponderArchivo(ruta);
    ventana_->Accion("MAbrirDatos")->trigger();
    ASSERT_EQ(DatosCargados, 1);
    // The teacher is looked up again by abbreviation after the reload, while the subject line is
    // expected at the same index as before.
    EXPECT_EQ(ListaProfesores[Profesor(abrev.c_str())].CUAD[slot], 'z');
    EXPECT_EQ(ListaAsignaturas[linea].CUAD[FranjaDeCelda(4, 0)], 'x');
}

// "Cortar" pressed while a group's macro is being typed cuts what was typed:
// the group is left without code or marks, the pair goes to the clipboard.
TEST_F(PanelPref, CortarLaMacroQueSeEstaEscribiendo) {
    UsarMacrosPref = 1;
    Marco()->ElegirPagina(TabGrupos);
    ASSERT_TRUE(FormPref && FormPref->isVisible());
    const std::string grupo = FormPref->AbrevGrup;
    RegEntidad* g = nullptr;
    for (int i = 0; i < NumGrupos; i++)
        if (!std::strcmp(ListaGrupos[i].ABREV, grupo.c_str())) g = &ListaGrupos[i];
    ASSERT_TRUE(g);
    QApplication::setActiveWindow(ventana_.get());
    Pintar(Rejilla("gridPrefGrup"), 3, 1, 3, 1, 'p');
    // Row 3 starts at slot (3 - 1) * 2 = 4.
    EXPECT_EQ(g->CUAD[4], 'p');
    auto* edit = FormPref->findChild<QPlainTextEdit*>("EditPrefGrup");
    edit->setFocus();
    ASSERT_TRUE(edit->hasFocus());
    QTest::keyClicks(edit, "Jx(0,1)");
    // The edit still has the focus, so the cut has to take in the typed text first and then clear
    // the group. Clearing first would leave the clipboard without the macro.
    QTest::mouseClick(FormPref->findChild<QPushButton*>("BCortar"), Qt::LeftButton);
    EXPECT_STREQ(FormPref->MacroCopiada, "Jx(0,1)");
    EXPECT_EQ(FormPref->CuadroCopiado[4], 'p');
    // A zero first byte means that there is no code.
    EXPECT_EQ(g->condicion[0], 0);
    EXPECT_EQ(g->CUAD[4], '.');
    EXPECT_TRUE(edit->toPlainText().isEmpty());
    EXPECT_TRUE(FormPref->findChild<QPushButton*>("BPegar")->isEnabled());

    // A time frame changed since the panel was made lays its grids out again.
    RejillaPref* rejilla = Rejilla("gridPrefGrup");
    const int alto = rejilla->height();
    // One more period adds one row of 15 pixels once the preferences are loaded again. nHoras is
    // global, so it is lowered again afterwards, which also checks that the grid shrinks back.
    nHoras++;
    FormPref->CargarPreferencias();
    EXPECT_EQ(rejilla->height(), alto + 15);
    nHoras--;
    FormPref->CargarPreferencias();
    EXPECT_EQ(rejilla->height(), alto);
}

TEST_F(PanelPref, ElPanelDeColoresGuardaLosColoresDeLaAsignatura) {
    // One side panel at a time, by the tab shown.
    Marco()->ElegirPagina(TabAulas);
    // The indeterminate room "*" has no preferences of its own: the panel hides on it.
    ASSERT_TRUE(FormPref);
    EXPECT_EQ(FormPref->isVisible(), DataMod->TablaAula.Campo("ABREV").Texto() != "*");
    Marco()->ElegirPagina(TabGrupos);
    ASSERT_TRUE(FormPref->isVisible());
    Marco()->ElegirPagina(TabComent);
    EXPECT_FALSE(FormPref->isVisible());
    Marco()->ElegirPagina(TabNomAsg);
    ASSERT_TRUE(FormColorNomAsg && FormColorNomAsg->isVisible());
    EXPECT_FALSE(FormPref->isVisible());
    // Hiding the panels must not be lasting: choosing a tab afterwards brings the right one back.
    ventana_->OcultarPanelesDatos();
    EXPECT_FALSE(FormColorNomAsg->isVisible());
    Marco()->ElegirPagina(TabGrupos);
    EXPECT_TRUE(FormPref->isVisible());
    Marco()->ElegirPagina(TabNomAsg);
    TablaDatos& t = DataMod->TablaNomAsg;
    ASSERT_FALSE(t.Vacia());
    const std::string abrev = t.Campo("ABREV").Texto();
    // An empty colour reads as black.
    ASSERT_TRUE(t.Editar());
    t.Campo("COLORFONDO").PonerTexto("");
    ASSERT_TRUE(t.Grabar());
    // Counts the times the dialog has been shown. The first showing ends in cancel and the second
    // in accept.
    int cancelado = 0;
    // Takes the place of showing the dialog and waiting for a user; its return value is the
    // dialog's result.
    MostrarFormColor = [&](TFormColor& d) {
        if (!cancelado) {
            EXPECT_EQ(d.ColorFondo, 0);
        }
        d.show();
        EXPECT_EQ(d.windowTitle(), "Color de la asignatura en el horario");
        auto* estilo = d.findChild<QComboBox*>("ComboBoxEstilo");
        EXPECT_EQ(estilo->count(), 8);
        EXPECT_EQ(estilo->itemText(7), "Cruz diagonal");
        estilo->setCurrentIndex(7);
        d.ComboBoxEstiloChange(7);
        auto* fondo = d.findChild<QListWidget*>("fcColorListFondo");
        fondo->setCurrentRow(10);
        d.fcColorListFondoDblClick();
        // "Otros Colores" sets the background only.
        const int letra = d.ColorLetra;
        // Replaces the colour picker with a fixed answer. It comes after the double click on the
        // list, so this colour and not the one in row 10 is what gets saved.
        d.ElegirOtroColor = [](int& c) {
            c = 0x123456;
            return true;
        };
        d.BOtrosColoresClick();
        EXPECT_EQ(d.ColorLetra, letra);
        // The old value is tested before the increment: 0 gives 2, which cancels, and 1 gives 1,
        // which accepts.
        return cancelado++ ? 1 : 2;
    };
    auto* boton = FormColorNomAsg->findChild<QPushButton*>("BColorAsig");
    ASSERT_TRUE(boton->isEnabled() && boton->isVisible());
    // TablaActual is a callable that may be empty, so it is tested before being called. It must
    // yield this very table, because the button writes to whatever it returns.
    ASSERT_TRUE(FormColorNomAsg->TablaActual && FormColorNomAsg->TablaActual() == &t);
    QTest::mouseClick(boton, Qt::LeftButton); // Cancelar: nothing written
    EXPECT_NE(t.Campo("ESTILOFOND").Texto(), "7");
    QTest::mouseClick(boton, Qt::LeftButton);
    // The current row must not have moved, or the fields read next would belong to another
    // subject.
    EXPECT_EQ(t.Campo("ABREV").Texto(), abrev);
    EXPECT_EQ(cancelado, 2);
    EXPECT_EQ(t.Campo("ESTILOFOND").Texto(), "7") << t.UltimoError();
    // Colours are stored as decimal text: 0x123456 is saved as "1193046".
    EXPECT_EQ(t.Campo("COLORFONDO").Texto(), std::to_string(0x123456));
    auto* shape = FormColorNomAsg->findChild<ShapeColor*>("ShapeMuestra");
    EXPECT_EQ(shape->Estilo(), 7);
    // The solid sample keeps style 0 whatever pattern is chosen for the other one.
    EXPECT_EQ(FormColorNomAsg->findChild<ShapeColor*>("ShapeMuestraSolido")->Estilo(), 0);
}

} // namespace

// On the cross table the panel shows the line of the current cell.
TEST_F(PanelPref, EnLaTablaCruzadaElPanelSigueALaCeldaActual) {
    // The option is set before AplicarTextosYOpciones applies it; the check on PaginaVisible
    // confirms that the cross table really came up.
    usarPrGrAs = 1;
    Marco()->AplicarTextosYOpciones();
    Marco()->ElegirPagina(TabPGA);
    ASSERT_EQ(Marco()->PaginaVisible(), TabPGA);
    ASSERT_TRUE(FormPref && FormPref->isVisible());
    int fila = 0, columna = 0;
    // Both loops stop at the first cell that has a line. Cells count from 1, so fila still being 0
    // means that none was found.
    for (int f = 1; f <= Marco()->FilasPGA() && !fila; ++f)
        for (int c = 1; c <= Marco()->ColumnasPGA() && !fila; ++c)
            if (Marco()->LineaCeldaPGA(f, c) != NINGUNO) fila = f, columna = c;
    ASSERT_GT(fila, 0);
    Marco()->FilaPGA = fila;
    Marco()->ColumnaPGA = columna;
    // The current cell is set here through the fields, without a click, so the panel has to be
    // told to follow.
    Marco()->ActualizarPanelPref();
    ASSERT_TRUE(FormPref->Linea);
    const RegAsignatura& a = ListaAsignaturas[Marco()->LineaCeldaPGA(fila, columna)];
    // The panel must point at the entry in ListaAsignaturas itself, since marks painted on a copy
    // would not reach the model.
    EXPECT_EQ(FormPref->Linea, &a);
    EXPECT_EQ(FormPref->AbrevProf, std::string(a.PROF));
}
