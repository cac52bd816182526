// The session panel on the generated sample school, driven by its widgets:
// a clicked session shows in it, "&Quitar" lifts it with an undo step, the
// panel's list and the "Sin colocar" report find it, a report row shows it
// and places it back; free texts, the split button and the summary.

#include "engine/generacion.h"
#include "engine/gui/generar.h"
#include "engine/motor_prueba.h"
#include "engine/parametros.h"
#include "model/cadenas.h"
#include "model/modulo.h"
#include "platform/archivos.h"
#include "platform/gui/rejilladatos.h"
#include "mainwindow/gui/comandosdocumento.h"
#include "mainwindow/gui/comandosedicion.h"
#include "mainwindow/gui/comandosgeneracion.h"
#include "mainwindow/gui/mainform.h"
#include "solution/edicion.h"
#include "solution/gui/buscarsesion.h"
#include "solution/gui/cajabusqueda.h"
#include "solution/gui/infosesion.h"
#include "solution/gui/marcosoluc.h"
#include "solution/gui/rejillasolucion.h"
#include "solution/localizar.h"
#include "support/escuela_ejemplo_prueba.h"
#include "support/guion_ventanas_prueba.h"
#include "solution/gui/ventana_solucion_prueba.h"
#include "support/kit_ventanas_prueba.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

// Follows sessions and free texts between the timetable, the docked session panel and the "Sin
// colocar" report on a generated school. The tests pick a session or an empty cell from the shown
// teacher's occupation array, click it in the grid, press the panel's buttons by name and then
// compare the labels with the session records. SesionActual is the session on show and
// SesionEditada the stored one; clicks and buttons change them, and the checks read them directly.
// Dialogs that a button may open are answered by a script armed before the press. Model texts are
// Latin-1, so they are converted before being compared with a widget's text.
QString L1(const char* s) {
    return QString::fromLatin1(s);
}

// Adds the docked panel to the solution window fixture. Each test starts with a generated
// timetable, and the helpers look up panel widgets by name and choose sessions that can be
// clicked.
class PanelSesion : public VentanaSolucionPrueba {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(VentanaSolucionPrueba::SetUp());
        ASSERT_NO_FATAL_FAILURE(Generar());
        pestanas_ = marco_->findChild<QTabWidget*>("PageControl");
        ASSERT_NE(FormInfoSesion, nullptr) << "the panel docks beside the solution window";
        // A borrowed pointer: the panel goes away with the window, and TearDown checks that the
        // global is null after the base class has closed it.
        panel_ = FormInfoSesion;
    }
    void TearDown() override {
        VentanaSolucionPrueba::TearDown();
        EXPECT_EQ(FormInfoSesion, nullptr);
    }
    // A placed first session of the current teacher's timetable, shown, of
    // the given number of parts (0 any), not fixed.
    int SesionMostrada(int& slot, int partes = 0) {
        const int* oc = ListaProfesores[marco_->IndiceEntidad].ocupacion;
        for (int x = 0; x < nDias * 2 * nHoras; x += 2) {
            const int s = oc[x];
            // Only the slot where a first part begins is accepted. Other slots of the array can
            // hold a later part, or an index whose session starts elsewhere, and `slot` would then
            // not be its position.
            if (s < 0 || ListaSesiones[s].posicion != x || ListaSesiones[s].parte != 0) continue;
            // A cell below the viewport, or within four pixels of its lower edge, could not be hit
            // by the simulated click.
            if (Punto(x).y() >= rejilla_->viewport()->height() - 4 || (ListaSesiones[s].estado & ESTADO_FIJA)) continue;
            // Zero lets blocks of any size through; the split test passes 2.
            if (partes && ListaSesiones[s].partes != partes) continue;
            // Sessions of connections are left out, so the tests handle a block that is not tied
            // to other lines.
            if (ListaSesiones[s].conexion != NINGUNO || ListaSesiones[s].conexionFlex != NINGUNO) continue;
            slot = x;
            return s;
        }
        return -1;
    }
    QLabel* Etiqueta(const char* n) { return panel_->findChild<QLabel*>(n); }
    QPushButton* Boton(const char* n) { return panel_->findChild<QPushButton*>(n); }
    // The row of a data grid whose POSICION is s, -1 none.
    static int FilaDe(RejillaDatos* r, int s) {
        // The search goes through the table behind the grid, with the column found by its field
        // name, so it depends neither on the current row nor on the column order.
        ModeloTablaDatos* m = r->Modelo();
        const int c = m->Tabla().Campo("POSICION").Posicion();
        for (int f = 0; f < m->rowCount(); ++f)
            if (m->Tabla().ValorEn(f, c).Entero() == s) return f;
        return -1;
    }

    QTabWidget* pestanas_ = nullptr;
    // Both pointers are set in SetUp after the timetable is generated, and are not owned by the
    // fixture.
    TFormInfoSesion* panel_ = nullptr;
};

// A click on the timetable of an inactive main window: the activation that
// moves the focus in arrives after the press and must not clear its session.
TEST_F(PanelSesion, ElPrimerClicEnLaVentanaInactivaMuestraLaSesion) {
    QWidget otra;
    otra.setObjectName("OtraVentana");
    otra.show();
    // Another window has to take the activation first; without it the main window would already be
    // active and the late focus change would not happen.
    otra.activateWindow();
    QApplication::processEvents();
    ASSERT_FALSE(ventana_->isActiveWindow());
    // In an inactive window this only settles which widget receives the focus on activation. The
    // data grid will get it after the click, and that is the event that could replace the session
    // in the panel.
    ventana_->findChild<QWidget*>("DBGridNomAsg")->setFocus();
    int slot = 0;
    const int s = SesionMostrada(slot);
    ASSERT_GE(s, 0);
    Clic(rejilla_->viewport(), Punto(slot).toPoint());
    // Activated only after the click, to have the press arrive first and the focus change second.
    // The reverse order would not exercise the case.
    ventana_->activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(ventana_->isActiveWindow());
    EXPECT_EQ(SesionActual, s);
    EXPECT_EQ(panel_->findChild<QTabWidget*>("PageControl")->currentIndex(), 0);
    EXPECT_EQ(Etiqueta("labNomAsg")->text(), L1(ListaNombresAsig[ListaSesiones[s].nombreAsig].ABREV));
}

TEST_F(PanelSesion, ClicQuitarEncontrarEnSinColocarYPonerDesdeElInforme) {
    int slot = 0;
    const int s = SesionMostrada(slot);
    ASSERT_GE(s, 0);
    // The click in the timetable gives the information panel to the session
    // (the data tab in front had it since the document opened).
    Clic(rejilla_->viewport(), Punto(slot).toPoint());
    EXPECT_TRUE(panel_->isVisible());
    EXPECT_GT(ventana_->PanelInfo()->width(), 200) << "the collapsed side panel opens";
    EXPECT_TRUE(Etiqueta("labHoras")->text().startsWith("Profesor: ")) << "the teacher's summary";
    // The click must make the session current before BQuitar is pressed, as the button works on
    // the session the panel shows.
    EXPECT_EQ(SesionActual, s);
    EXPECT_EQ(panel_->findChild<QTabWidget*>("PageControl")->currentIndex(), 0);
    EXPECT_EQ(Etiqueta("labNomAsg")->text(), L1(ListaNombresAsig[ListaSesiones[s].nombreAsig].ABREV));
    EXPECT_EQ(Etiqueta("labProf")->text(), L1(ListaProfesores[marco_->IndiceEntidad].ABREV));
    EXPECT_TRUE(Etiqueta("labdh")->text().startsWith(QString::fromLatin1("D\xED"
                                                                         "a: ")));
    EXPECT_TRUE(Boton("BQuitar")->isEnabled());
    EXPECT_TRUE(panel_->findChild<QWidget*>("DGConex")->isVisible());

    Boton("BQuitar")->click();
    // A position of -1 marks an unplaced session; its record stays in the list, so the index s
    // remains valid for the rest of the test.
    EXPECT_EQ(ListaSesiones[s].posicion, -1);
    EXPECT_TRUE(ventana_->findChild<QToolButton*>("SpeedButtonUndo")->isEnabled()) << "one undo step";
    EXPECT_EQ(Etiqueta("labdh")->text(), "Sin colocar");
    EXPECT_FALSE(Etiqueta("LSesEditada")->text().isEmpty()) << "the lifted session is the stored one";
    auto* lista = panel_->findChild<RejillaDatos*>("DBGridSinColocar");
    ASSERT_NE(lista, nullptr);
    EXPECT_TRUE(lista->isVisible());
    EXPECT_GE(FilaDe(lista, s), 0) << "listed among the teacher's unplaced sessions";

    // Undo puts it back; redo lifts it again.
    ventana_->findChild<QToolButton*>("SpeedButtonUndo")->click();
    // Undo has to restore the very slot, not merely some placement, and redo must then lift the
    // session again so that the report has a row for it.
    EXPECT_EQ(ListaSesiones[s].posicion, slot);
    ventana_->findChild<QToolButton*>("SpeedButtonRedo")->click();
    EXPECT_EQ(ListaSesiones[s].posicion, -1);

    // The report "Sin colocar": its row shows the session in the panel and places it back.
    pestanas_->setCurrentIndex(6);
    RejillaDatos* informe = marco_->RejillaInforme(0);
    const int fila = FilaDe(informe, s);
    ASSERT_GE(fila, 0);
    // Cleared so that the check below can only pass if the report row itself sets the session.
    SesionActual = -1;
    informe->setCurrentIndex(informe->model()->index(fila, 1));
    // The focus event is sent by hand, since moving the current row does not by itself tell the
    // grid that it was entered.
    QFocusEvent entrar(QEvent::FocusIn);
    QApplication::sendEvent(informe, &entrar);
    EXPECT_EQ(SesionActual, s) << "the row's session is the current one";
    EXPECT_TRUE(panel_->isVisible());
    EXPECT_EQ(Etiqueta("labHoras")->text(), "") << "a report row empties the summary";
    EXPECT_EQ(Etiqueta("labNomAsg")->text(), L1(ListaNombresAsig[ListaSesiones[s].nombreAsig].ABREV));
    EXPECT_FALSE(lista->isVisible()) << "no unplaced list on a report tab";
    // How many of these dialogs the placement brings up is not fixed, so each has a standing
    // answer instead of one expected turn.
    GuionVentanas g;
    g.Siempre([] { return Visible("FormGenerarCondi"); }, [] { Pulsar("BOK"); });
    // The exit button is pressed only when the generation has stopped, so the run is not cut short
    // before the session is placed.
    g.Siempre([] { return FormGenerar && Visible("BSalir") && !GeneracionEnCurso(); }, [] { Pulsar("BSalir"); });
    g.Siempre([] { return Visible("FormIncidencias"); }, [] { Pulsar("BCerrar"); });
    marco_->PopupMenuSinColocar->findChild<QAction*>("MPonerGenerar")->trigger();
    // The generator is free to choose the place, so any position counts, not only the original
    // slot.
    EXPECT_GE(ListaSesiones[s].posicion, 0);

    // The panel hides on "Comentarios" and shows again on a timetable.
    pestanas_->setCurrentIndex(9);
    EXPECT_FALSE(panel_->isVisible());
    pestanas_->setCurrentIndex(0);
    EXPECT_TRUE(panel_->isVisible());
}

TEST_F(PanelSesion, LimpiarYCopiarConReasignacion) {
    int slot = 0;
    const int s = SesionMostrada(slot);
    ASSERT_GE(s, 0);
    Clic(rejilla_->viewport(), Punto(slot).toPoint());
    // A teacher with no session in the ring: no question; the block takes him.
    int otro = -1;
    // The candidate must be a teacher in use, not the one shown, and not an entry whose
    // abbreviation starts with "*".
    for (int t = 0; t < NumProfesores && otro < 0; ++t)
        if (ListaProfesores[t].id < NINGUNO && t != marco_->IndiceEntidad && ListaProfesores[t].ABREV[0] != '*') {
            bool enAnillo = false;
            // Walks the ring of linked sessions and notes whether t teaches one of them; a single
            // match is enough to rule him out.
            RecorrerCadena(s, [&](int m) { enAnillo |= ListaSesiones[m].profesor == t; });
            if (!enAnillo) otro = t;
        }
    ASSERT_GE(otro, 0);
    auto* caja = panel_->findChild<ComboBusqueda*>("wwDBLookupComboDlgProfesLib");
    ASSERT_NE(caja, nullptr);
    caja->setEditText(L1(ListaProfesores[otro].ABREV));
    Boton("BCopiar")->click();
    EXPECT_EQ(SesionEditada, s);
    // The parts of a block are consecutive records, and the reassignment has to reach each of
    // them, not just the head.
    for (int k = 0; k < ListaSesiones[s].partes; ++k)
        EXPECT_EQ(ListaSesiones[s + k].profesorReasignado, otro);
    EXPECT_EQ(caja->currentText(), L1(ListaProfesores[otro].ABREV)) << "the box shows the reassignment";

    Boton("BLimpiar")->click();
    // Clearing empties both the session on show and the stored one, whereas BCopiar had set the
    // stored one to s.
    EXPECT_EQ(SesionActual, -1);
    EXPECT_EQ(SesionEditada, -1);
    EXPECT_EQ(Etiqueta("labNomAsg")->text(), "");
}

TEST_F(PanelSesion, DisgregarYAgregarConElBoton) {
    int slot = 0;
    const int s = SesionMostrada(slot, 2);
    // Whether such a block is in view depends on the generated timetable, so its absence skips the
    // test rather than failing it.
    if (s < 0) GTEST_SKIP() << "no placed block of two shown";
    Clic(rejilla_->viewport(), Punto(slot).toPoint());
    QPushButton* b = Boton("BDisgregar");
    ASSERT_TRUE(b->isVisible());
    EXPECT_EQ(b->text(), "Disgregar");
    b->click();
    EXPECT_EQ(ListaSesiones[s].partes, 1);
    // Split off, the head is a ring of one and its next session is itself.
    EXPECT_EQ(ListaSesiones[s].siguiente, s);
    EXPECT_EQ(b->text(), "Agregar");
    EXPECT_TRUE(Etiqueta("labses")->text().contains("disgregada"));
    b->click();
    EXPECT_EQ(ListaSesiones[s].partes, 2);
    // Joining must bring back the block of two in the slot where it stood, so the pair of clicks
    // leaves the timetable as it was.
    EXPECT_EQ(ListaSesiones[s].posicion, slot);
    EXPECT_EQ(b->text(), "Disgregar");
}

TEST_F(PanelSesion, TextoLibreEnUnaCelda) {
    // An empty cell of the teacher's timetable.
    const int* oc = ListaProfesores[marco_->IndiceEntidad].ocupacion;
    int slot = -1;
    // Steps through whole periods and stops at the first one that starts free and lies high enough
    // in the viewport to be clicked.
    for (int x = 0; x < nDias * 2 * nHoras && slot < 0; x += 2)
        if (oc[x] < 0 && Punto(x).y() < rejilla_->viewport()->height() - 4) slot = x;
    ASSERT_GE(slot, 0);
    Clic(rejilla_->viewport(), Punto(slot).toPoint());
    EXPECT_EQ(panel_->findChild<QTabWidget*>("PageControl")->currentIndex(), 1) << "no session: the free-text tab";
    auto* linea = panel_->findChild<ComboBusqueda*>("DBLookupComboDlgTexto1");
    ASSERT_NE(linea, nullptr);
    linea->setEditText(QString::fromLatin1("Reuni\xF3n"));
    EXPECT_EQ(panel_->findChild<ComboBusqueda*>("wwDBLookupComboDlgProfesTexto")->currentText(),
              L1(ListaProfesores[marco_->IndiceEntidad].ABREV))
        << "the teacher shown is the target";
    Boton("BPonerTexto")->click();
    // The lookup wants the day and the offset within it. With six periods a day, slot 26 gives day
    // 26 / 12 = 2 and offset 26 % 12 = 2.
    const int t = BuscarTextoEnCelda(slot / (2 * nHoras), slot % (2 * nHoras), ListaProfesores, marco_->IndiceEntidad);
    ASSERT_GE(t, 0);
    EXPECT_STREQ(ListaTextosLibres[t].lineas[0], "Reuni\xF3n");
    EXPECT_EQ(ListaTextosLibres[t].profesor, marco_->IndiceEntidad);
    EXPECT_EQ(SolucionModificada, 1);

    Boton("BQuitarTexto")->click();
    // A negative result means that the cell holds no text, so the button must have removed the
    // record just found.
    EXPECT_LT(BuscarTextoEnCelda(slot / (2 * nHoras), slot % (2 * nHoras), ListaProfesores, marco_->IndiceEntidad), 0);
}

} // namespace

TEST_F(PanelSesion, BuscarMuestraLaSesionYElHorarioDeSuProfesor) {
    // The first session of a line of another teacher than the one shown.
    int f = -1;
    for (int i = 0; i <= UltimaSesion && f < 0; ++i) {
        const RegSesion& x = ListaSesiones[i];
        // The teacher must differ from the one shown, otherwise the later check on IndiceEntidad
        // would hold even if the view had not moved.
        if (x.linea < MaxAsignaturas && x.profesor < VARIOS && x.profesor != marco_->IndiceEntidad) f = i;
    }
    ASSERT_GE(f, 0);
    // A copy of the line, so the texts typed by the script do not depend on what the search does
    // to the list.
    const RegAsignatura l = ListaAsignaturas[ListaSesiones[f].linea];
    GuionVentanas g(SegundosEspera);
    // The script is armed before the button is pressed, since the search dialog waits for its
    // answer before the click returns.
    g.Cuando(
        "the session search", [] { return FormBuscarSesion && FormBuscarSesion->isVisible(); },
        [&l] {
            FormBuscarSesion->wwDBLookupComboDlgNomAsg->setEditText(L1(l.ASIG));
            FormBuscarSesion->wwDBLookupComboDlgGrupos->setEditText(L1(l.GRUP));
            FormBuscarSesion->wwDBLookupComboDlgProfes->setEditText(L1(l.PROF));
            FormBuscarSesion->findChild<QPushButton*>("BOK")->click();
        });
    Boton("BBuscaSesion")->click();
    EXPECT_TRUE(g.Terminado()) << "the session search did not open";
    // The search by subject, group and teacher has to stop at the first matching session, which
    // becomes both the current and the stored one.
    EXPECT_EQ(SesionActual, f);
    EXPECT_EQ(SesionEditada, f);
    EXPECT_EQ(marco_->IndiceEntidad, ListaSesiones[f].profesor) << "the view shows the line's teacher";
    EXPECT_EQ(Etiqueta("labNomAsg")->text(), L1(ListaNombresAsig[ListaSesiones[f].nombreAsig].ABREV));
}

TEST_F(PanelSesion, PonerConOtroProfesorVuelveAColocarElAnilloDondeEstaba) {
    int slot = 0;
    const int s = SesionMostrada(slot);
    ASSERT_GE(s, 0);
    // A teacher free wherever the ring stands and outside it.
    std::vector<int> miembros;
    // The ring is collected once, because each candidate teacher has to be tested against all its
    // members.
    RecorrerCadena(s, [&](int m) { miembros.push_back(m); });
    int libre = -1;
    for (int t = 0; t < NumProfesores && libre < 0; ++t) {
        const RegEntidad& e = ListaProfesores[t];
        // Unused entries, those starting with "*" and those without an occupation array are passed
        // over; the array is read just below.
        if (e.id >= NINGUNO || e.ABREV[0] == '*' || !e.ocupacion) continue;
        bool vale = true;
        for (int m : miembros) {
            const RegSesion& x = ListaSesiones[m];
            // The candidate may be neither the teacher nor the chosen teacher of a member, so that
            // reassigning the ring to him is a real change.
            vale &= x.profesor != t && x.profesorElegido != t;
            // Every step the member lasts must be free for the candidate. The index is the frame's
            // offset plus the position plus k, and the test on posicion in the loop condition
            // keeps an unplaced member, at -1, from being used as an index.
            for (int k = 0; k < x.duracion && x.posicion >= 0; ++k)
                vale &= e.ocupacion[x.marco * FranjasPorMarco + x.posicion + k] < 0;
        }
        if (vale) libre = t;
    }
    ASSERT_GE(libre, 0);
    Clic(rejilla_->viewport(), Punto(slot).toPoint());
    panel_->findChild<ComboBusqueda*>("wwDBLookupComboDlgProfesLib")->setEditText(L1(ListaProfesores[libre].ABREV));
    GuionVentanas g;
    // The changes window is answered whenever it appears, and the test does not demand that it
    // does.
    g.Siempre([] { return Visible("FormVerCambios"); }, [] { PulsarEn("FormVerCambios", "BPoner"); });
    Boton("BPoner")->click();
    EXPECT_EQ(ListaSesiones[s].posicion, slot) << "placed again where it was";
    for (int k = 0; k < ListaSesiones[s].partes; ++k)
        EXPECT_EQ(ListaSesiones[s + k].profesorReasignado, libre);
    // The occupation array stores session indices, so finding s there shows that the placement
    // reached the new teacher's timetable and not only the session record.
    EXPECT_EQ(ListaProfesores[libre].ocupacion[ListaSesiones[s].marco * FranjasPorMarco + slot], s)
        << "the new teacher's timetable holds it";
    EXPECT_EQ(SesionActual, s);
}
