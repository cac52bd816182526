// The session editor and the find-session dialog on the sample school,
// opened and generated from the main window and driven through their
// widgets by name: the editor opens with a double click on a timetable cell.

#include "engine/generacion.h"
#include "engine/parametros.h"
#include "model/cadenas.h"
#include "model/modelo.h"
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
#include "solution/gui/editarsesion.h"
#include "solution/gui/marcosoluc.h"
#include "solution/gui/rejillasolucion.h"
#include "solution/localizar.h"
#include "support/escuela_ejemplo_prueba.h"
#include "support/guion_ventanas_prueba.h"
#include "solution/gui/ventana_solucion_prueba.h"
#include "support/kit_ventanas_prueba.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

// Opens the session editor by double clicks on a generated timetable and checks both its widgets
// and the session records it changes. DobleClic arms a callback, sends the mouse events to the
// grid and returns once the editor is closed and freed, so widget checks belong inside the
// callback and checks on the lists after it. Tests that need a particular kind of session scan
// ListaSesiones for one, bring up its teacher with VerProfesor and only then click. The search
// dialog is tested on its own first and later from inside the editor.
class EditarSesionVentana : public VentanaSolucionPrueba {
protected:
    // Shows teacher t in the one-teacher view.
    void VerProfesor(int t) {
        // The teacher is changed by moving the row of the teacher table, and the view has to
        // follow it; events are processed before IndiceEntidad is compared. A failed ASSERT only
        // leaves this helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(marco_->TablaProf()->Localizar("ID", std::to_string(ListaProfesores[t].id)));
        QApplication::processEvents();
        ASSERT_EQ(marco_->IndiceEntidad, t);
    }
    // A double click on a slot of the shown teacher; `mientras` runs while the editor is open, then it closes.
    void DobleClic(int slot, std::function<void(TFormEditarSesion1&)> mientras) {
        bool visto = false;
        GuionVentanas g(SegundosEspera);
        // The script has to be armed before the mouse events go out: the checks below the loop
        // expect the editor to have opened, run `mientras` and gone by the time sendEvent returns.
        g.Cuando(
            "the session editor", [] { return FormEditarSesion1 && FormEditarSesion1->isVisible(); },
            [&] {
                visto = true;
                mientras(*FormEditarSesion1);
                // `mientras` may already have closed the editor with one of its own buttons, so
                // both the pointer and the visibility are looked at again. An editor left open is
                // rejected here, otherwise the double click would not come back.
                if (FormEditarSesion1 && FormEditarSesion1->isVisible()) FormEditarSesion1->reject();
            });
        QWidget* v = marco_->Rejilla(1)->viewport();
        const QPointF p = Punto(slot);
        // Qt reports a double click as press, release, double click, release. The sequence is sent
        // straight to the viewport, where the grid receives its mouse events.
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                               QEvent::MouseButtonRelease}) {
            // The last button argument is the set of buttons still held, which is empty on a
            // release.
            QMouseEvent e(t, p, v->mapToGlobal(p), Qt::LeftButton,
                          t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(v, &e);
        }
        EXPECT_TRUE(visto) << "the editor opened";
        EXPECT_EQ(FormEditarSesion1, nullptr) << "and was freed";
    }
    template <typename T = QWidget> static T* Hijo(QWidget& w, const char* nombre) {
        T* h = w.findChild<T*>(nombre);
        // A function that returns a value cannot hold an ASSERT, so a missing widget is recorded
        // as a failure with its name and the null pointer is still returned.
        EXPECT_NE(h, nullptr) << nombre;
        return h;
    }
    // The model keeps its texts as Latin-1 bytes, so label texts are brought to the same encoding
    // before they are compared.
    static std::string L1(const QString& s) { return s.toLatin1().toStdString(); }
};

TEST_F(EditarSesionVentana, BuscarSesionDaLosCriteriosRecortadosYCancelarNoDaNada) {
    TFormBuscarSesion d(ventana_.get());
    EXPECT_EQ(d.windowTitle(), "Buscar sesion");
    // The dialog announces itself in this global pointer, through which the scripts of other tests
    // reach it when a button has opened it.
    EXPECT_EQ(FormBuscarSesion, &d);
    EXPECT_EQ(Hijo<QLabel>(d, "LBuscar")->text(),
              QString::fromUtf8("Buscar una sesi\u00f3n con las siguientes caracter\u00edsticas:"));
    for (const char* n : {"LAsig", "LProf", "LGrup", "LAula", "LSesion", "LTipo", "BOK", "BCancelar"})
        Hijo(d, n);
    // Every teacher and subject name of the school is offered.
    for (int i = 0; i < NumProfesores; ++i)
        if (ListaProfesores[i].id != NINGUNO) {
            EXPECT_GE(d.wwDBLookupComboDlgProfes->findText(QString::fromLatin1(ListaProfesores[i].ABREV)), 0);
        }
    for (int i = 0; i < NumNombresAsig; ++i)
        EXPECT_GE(d.wwDBLookupComboDlgNomAsg->findText(QString::fromLatin1(ListaNombresAsig[i].ABREV)), 0);
    EXPECT_EQ(d.wwDBComboBoxTipo->count(), 2);

    // Esc cancels.
    d.show();
    // The dialog is only shown, not run with exec(), so the key is sent to it directly and the
    // outcome is read from result().
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&d, &esc);
    EXPECT_EQ(d.result(), QDialog::Rejected);

    d.show();
    // The blanks around the subject must be gone in Asig(), which is compared with the bare
    // abbreviation.
    d.wwDBLookupComboDlgNomAsg->setEditText("  " + QString::fromLatin1(ListaNombresAsig[0].ABREV) + " ");
    d.wwDBLookupComboDlgProfes->setEditText(QString::fromUtf8("ABCDEFGHIJKLMN"));
    d.wwDBLookupComboDlgGrupos->setEditText(QString::fromUtf8("1\u00ba A"));
    d.EdSesion->setText("12345");
    Hijo<QPushButton>(d, "BOK")->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.Asig(), std::string(ListaNombresAsig[0].ABREV));
    // Fourteen letters were typed and the first ten remain; in the same way the session "12345"
    // comes back as "1234".
    EXPECT_EQ(d.Prof(), "ABCDEFGHIJ");
    // The ordinal sign typed as a Unicode character comes back as the single Latin-1 byte 0xBA.
    EXPECT_EQ(d.Grup(), "1\xBA A");
    EXPECT_EQ(d.Aula(), "");
    EXPECT_EQ(d.Sesion(), "1234");
}

TEST_F(EditarSesionVentana, DobleClicSobreUnBloqueLoMuestraYLoDisgrega) {
    ASSERT_NO_FATAL_FAILURE(Generar());
    // A placed block of two or more parts outside connections, shown in its teacher's timetable.
    int s = -1, t = -1;
    for (int i = 0; i <= UltimaSesion && s < 0; ++i) {
        const RegSesion& q = ListaSesiones[i];
        // Positions advance by two for each period, so the last part of the block stands at
        // posicion + 2 * (partes - 1): a block of three placed at 4 ends at 8. Asking for parte 0
        // gives the head of the block, from which the other parts follow at s + 1, s + 2 and so
        // on.
        if (q.posicion >= 0 && q.partes > 1 && q.parte == 0 && q.conexion == NINGUNO && q.conexionFlex == NINGUNO &&
            q.profesor < VARIOS && q.marco == 0 && Mostrada(q.posicion + 2 * (q.partes - 1))) {
            s = i;
            t = q.profesor;
        }
    }
    ASSERT_GE(s, 0);
    ASSERT_NO_FATAL_FAILURE(VerProfesor(t));
    // The scan tested visibility while another teacher may have been shown, so the slot is tested
    // again now that t is in view.
    ASSERT_TRUE(Mostrada(ListaSesiones[s].posicion));
    // Kept from before the split, because splitting changes the records and the loop after the
    // editor still has to visit each former part.
    const int partes = ListaSesiones[s].partes;
    DobleClic(ListaSesiones[s].posicion, [&](TFormEditarSesion1& e) {
        EXPECT_EQ(e.windowTitle(), "Editar");
        EXPECT_EQ(e.SesionDialogo, s);
        EXPECT_EQ(Hijo<QTabWidget>(e, "PageControl")->currentIndex(), 0);
        EXPECT_EQ(L1(e.labNomAsg->text()), EdicionSesion.Asig);
        EXPECT_EQ(L1(e.labProf->text()), ListaProfesores[t].ABREV);
        EXPECT_EQ(e.labdh->text().toStdString().rfind("D\u00eda: ", 0), 0u) << e.labdh->text().toStdString();
        EXPECT_TRUE(e.labses->text().startsWith(QString::fromUtf8("Sesi\u00f3n actual - Duraci\u00f3n :")));
        EXPECT_FALSE(e.wwDBLookupComboDlgProfesLib->isEnabled()) << "a placed session is not reassigned";
        // The line alone in the grid, and one distribution column per period of the line.
        ASSERT_NE(e.DBGridAsig->model(), nullptr);
        EXPECT_EQ(e.DBGridAsig->model()->rowCount(), 1);
        EXPECT_EQ(e.DGConex->Actual().filas, 1);
        EXPECT_GE(e.DGConex->Actual().columnas, partes);
        EXPECT_TRUE(e.BDisgregar->isEnabled());
        // Adds up the `ensanchar` marks of the distribution grid, which join a cell to a
        // neighbour. It reads the grid anew on each call, so the values before and after the click
        // can be compared.
        auto unidas = [&e] {
            int n = 0;
            for (const CeldaDistribucion& c : e.DGConex->Actual().celdas)
                n += c.ensanchar;
            return n;
        };
        const int antes = unidas();
        EXPECT_GE(antes, partes - 1) << "the parts are drawn joined";
        e.BDisgregar->click();
        // A block of n parts is held together by n - 1 joins, so splitting one of three parts must
        // lower the sum by exactly 2. Comparing differences leaves room for other joined blocks of
        // the same line.
        EXPECT_EQ(unidas(), antes - (partes - 1)) << "and now apart";
        EXPECT_TRUE(e.labses->text().startsWith(QString::fromUtf8("Sesi\u00f3n actual disgregada")));
        EXPECT_FALSE(e.BDisgregar->isEnabled());
        e.BCerrar->click();
    });
    for (int k = 0; k < partes; ++k) {
        // A record whose `siguiente` is its own index forms a ring of one. After the split each
        // part has to be such a ring, while `disgregada` keeps the mark that it came from a block.
        EXPECT_EQ(ListaSesiones[s + k].siguiente, s + k);
        EXPECT_EQ(ListaSesiones[s + k].disgregada, 1);
        EXPECT_GE(ListaSesiones[s + k].posicion, 0) << "each part stays where it was";
    }
    // Once the editor is closed the timetable must accept input again.
    EXPECT_TRUE(marco_->Rejilla(1)->isEnabled());
}

TEST_F(EditarSesionVentana, UnaCeldaVaciaAbreElTextoLibreYSuOKLoGuarda) {
    ASSERT_NO_FATAL_FAILURE(Generar());
    const int t = marco_->IndiceEntidad;
    const int* oc = ListaProfesores[t].ocupacion;
    int slot = -1;
    // The occupation array has two entries per period and 2 * nHoras per day, and a negative entry
    // is free. Both halves of the period must be free and no free text may stand there. With six
    // periods a day, x = 14 gives day 14 / 12 = 1 and offset 14 % 12 = 2, the second period of the
    // second day.
    for (int x = 0; x < nDias * 2 * nHoras && slot < 0; x += 2)
        if (oc[x] < 0 && oc[x + 1] < 0 && Mostrada(x) &&
            BuscarTextoEnCelda(x / (2 * nHoras), x % (2 * nHoras), ListaProfesores, t) < 0)
            slot = x;
    ASSERT_GE(slot, 0);
    // With an unplaced session stored here, the editor would show that session for an empty cell
    // instead of the free-text page.
    SesionEditada = -1;
    DobleClic(slot, [&](TFormEditarSesion1& e) {
        EXPECT_EQ(Hijo<QTabWidget>(e, "PageControl")->currentIndex(), 1);
        EXPECT_GE(TextoLibreEditado, 0) << "a record is reserved";
        ASSERT_NE(e.DBGridAsig->model(), nullptr);
        EXPECT_EQ(e.DBGridAsig->model()->rowCount(), 0);
        EXPECT_EQ(L1(e.wwDBLookupComboDlgProfesTexto->currentText()), ListaProfesores[t].ABREV);
        e.wwDBLookupComboDlgTexto[0]->setEditText(QString::fromUtf8("Reuni\u00f3n"));
        e.wwDBLookupComboDlgTexto[1]->setEditText(QString::fromUtf8("de departamento, sala de profesores"));
        e.BOKTextos->click();
        EXPECT_FALSE(e.isVisible());
    });
    // The same lookup found nothing in this cell when the slot was chosen, so a hit now can only
    // be the text just saved.
    const int k = BuscarTextoEnCelda(slot / (2 * nHoras), slot % (2 * nHoras), ListaProfesores, t);
    ASSERT_GE(k, 0);
    EXPECT_STREQ(ListaTextosLibres[k].lineas[0], "Reuni\xF3n");
    // The 25th character is the blank after the last "de", so the cut text ends in a space that is
    // not trimmed away.
    EXPECT_STREQ(ListaTextosLibres[k].lineas[1], "de departamento, sala de ") << "cut to 25 characters";
    EXPECT_EQ(SolucionModificada, 1);
}

TEST_F(EditarSesionVentana, UnaSesionSinColocarSeReasignaYSeBuscaOtra) {
    ASSERT_NO_FATAL_FAILURE(Generar());
    // A single placed session outside connections is lifted; its teacher's timetable is shown.
    int s = -1;
    for (int i = 0; i <= UltimaSesion && s < 0; ++i) {
        const RegSesion& q = ListaSesiones[i];
        // A session of one part outside connections is wanted, so that lifting it empties just the
        // cell that is clicked afterwards.
        if (q.posicion >= 0 && q.partes == 1 && q.conexion == NINGUNO && q.conexionFlex == NINGUNO &&
            q.profesor < VARIOS && q.marco == 0 && Mostrada(q.posicion))
            s = i;
    }
    ASSERT_GE(s, 0);
    const int t = ListaSesiones[s].profesor;
    // Noted before the session is lifted, since a lifted session no longer has a position to click
    // on.
    const int slot = ListaSesiones[s].posicion;
    ASSERT_NO_FATAL_FAILURE(VerProfesor(t));
    ASSERT_TRUE(Mostrada(slot));
    // Lifting the session and storing it as the edited one go together: the first empties the
    // cell, the second tells the editor which session to show there.
    QuitarCadena(s);
    SesionEditada = s;
    // Another teacher for it.
    int otro = 0;
    // Relies on the school having a second teacher in use; entries with the id NINGUNO are passed
    // over.
    while (otro == t || ListaProfesores[otro].id == NINGUNO)
        ++otro;
    DobleClic(slot, [&](TFormEditarSesion1& e) {
        EXPECT_EQ(e.SesionDialogo, s) << "the empty cell shows the unplaced edited session";
        EXPECT_TRUE(e.wwDBLookupComboDlgProfesLib->isEnabled());
        EXPECT_EQ(e.labdh->text(), "Sin colocar");
        e.wwDBLookupComboDlgProfesLib->setEditText(QString::fromLatin1(ListaProfesores[otro].ABREV));
        // "&Buscar": the criteria dialog finds a session of another subject.
        const int otra = s == 0 ? 1 : 0;
        const std::string asig = ListaNombresAsig[ListaSesiones[otra].nombreAsig].ABREV;
        // This second script is armed inside the callback of the first, and before the click that
        // opens the search, because the lines after the click already expect the search to be
        // finished.
        GuionVentanas g(SegundosEspera);
        g.Cuando(
            "the session search", [] { return FormBuscarSesion && FormBuscarSesion->isVisible(); },
            [&] {
                FormBuscarSesion->wwDBLookupComboDlgNomAsg->setEditText(QString::fromLatin1(asig.c_str()));
                FormBuscarSesion->findChild<QPushButton*>("BOK")->click();
            });
        e.BBuscaSesion->click();
        EXPECT_EQ(ListaSesiones[s].profesorReasignado, otro) << "applied before searching";
        ASSERT_GE(e.SesionDialogo, 0);
        // The search was given a subject only, so it may stop at any session of that subject; the
        // subjects are compared rather than the indices.
        EXPECT_EQ(ListaSesiones[e.SesionDialogo].nombreAsig, ListaSesiones[otra].nombreAsig);
        EXPECT_EQ(L1(e.labNomAsg->text()), asig);
        e.BCerrar->click();
    });
    // Checked again once the editor has gone: the reassignment belongs to the session record and
    // must outlive the dialog and the move to another session.
    EXPECT_EQ(ListaSesiones[s].profesorReasignado, otro);
    EXPECT_EQ(SolucionModificada, 1);
}

TEST_F(EditarSesionVentana, LasLineasDeUnaConexionSeEligenPorSuFila) {
    ASSERT_NO_FATAL_FAILURE(Generar());
    int s = -1;
    for (int i = 0; i <= UltimaSesion && s < 0; ++i) {
        const RegSesion& q = ListaSesiones[i];
        // Here the session must belong to a fixed connection and not a flexible one, and its
        // `linea` must lie below MaxAsignaturas.
        if (q.posicion >= 0 && q.conexion != NINGUNO && q.conexionFlex == NINGUNO && q.parte == 0 &&
            q.profesor < VARIOS && q.marco == 0 && q.linea < MaxAsignaturas && Mostrada(q.posicion))
            s = i;
    }
    ASSERT_GE(s, 0);
    ASSERT_NO_FATAL_FAILURE(VerProfesor(ListaSesiones[s].profesor));
    const int conexion = ListaSesiones[s].conexion;
    DobleClic(ListaSesiones[s].posicion, [&](TFormEditarSesion1& e) {
        EXPECT_EQ(ConexionMostrada, conexion);
        QAbstractItemModel* m = e.DBGridAsig->model();
        ASSERT_NE(m, nullptr);
        ASSERT_GE(m->rowCount(), 2) << "every line of the connection";
        EXPECT_EQ(e.DGConex->Actual().filas, ListaConexiones[conexion].filas + 1);
        EXPECT_EQ(e.DGConex->Actual().alto0, 3);
        // Another row: its line's session becomes the dialog's.
        const int actual = e.DBGridAsig->currentIndex().row();
        // At least two rows were asserted above, so row 1 exists when row 0 is the current one.
        const int otra = actual == 0 ? 1 : 0;
        // Looks the column up by field name, so the check does not depend on the order in which
        // the grid shows its columns.
        auto celda = [&](const char* campo) {
            return m->data(m->index(otra, e.DBGridAsig->Modelo()->ColumnaDeCampo(campo))).toString();
        };
        // The three texts are copied before the selection moves, so the labels are compared with
        // what the row held when it was picked.
        const QString asig = celda("ASIG"), grup = celda("GRUP"), prof = celda("PROF");
        e.DBGridAsig->selectRow(otra);
        ASSERT_GE(e.SesionDialogo, 0);
        EXPECT_EQ(e.labNomAsg->text(), asig);
        EXPECT_EQ(e.labGrup->text(), grup);
        if (prof != "*") {
            EXPECT_EQ(e.labProf->text(), prof);
        }
        // Choosing a row moves the global edited session along with the dialog's own.
        EXPECT_EQ(SesionEditada, e.SesionDialogo);
        e.BCerrar->click();
    });
}

} // namespace
