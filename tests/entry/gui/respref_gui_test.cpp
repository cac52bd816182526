// The preference summary tab and the subject lookup's buttons, driven as a user would.
#include "constructor/constructor_documento.h"
#include "entry/gui/marcodatos.h"
#include "entry/gui/rejillaentrada.h"
#include "mainwindow/gui/mainform.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/archivos.h"
#include "platform/gui/ventanaprincipal.h"
#include "platform/tabladatos.h"
#include "support/interfaz_prueba.h"
#include "support/ventana_datos_prueba.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// Drives three parts of the data-entry window over a small document built in SetUp: the preference
// summary, the subject editor of the lines grid and the department box of a teacher. The subjects,
// groups and lines are chosen so that each pattern or button changes a count or a list in a way
// the tests can tell apart. Changes go in through the widgets or the model's lists, and results
// are read from the grid, the combo or the table behind it.
class VentanaResumen : public VentanaDatosPrueba {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(VentanaDatosPrueba::SetUp());
        ConstructorDocumento d;
        d.Marco(5, 6);
        auto nombre = [&d](const char* abrev, const char* nivel, const char* curso) {
            RegNombreAsig& r = d.NombreAsigEn(d.NombreAsig(abrev));
            std::strcpy(r.DENIVEL, nivel);
            std::strcpy(r.DECURSO, curso);
            r.ACTIV = 1;
        };
        nombre("MAT", "1ESO", "1");
        // The empty course is what tells the two narrowing steps apart: LEN passes a filter on
        // level 1ESO but not one on level and course 1.
        nombre("LEN", "1ESO", "");
        nombre("FIS", "2ESO", "2");
        d.Profesor("ANA");
        d.Profesor("LUIS");
        d.Grupo("1A", "1ESO", "1", "A");
        d.Grupo("1B", "1ESO", "1", "B");
        d.Grupo("2A", "2ESO", "2", "A");
        d.Aula("A1");
        d.Linea("MAT", "1A", "ANA", "A1", "3", "111");
        d.Linea("FIS", "2A", "LUIS", "A1", "2", "11");
        ASSERT_NO_FATAL_FAILURE(AbrirDocumento(d));
    }
    QComboBox* Caja(const char* nombre) const { return Marco()->findChild<QComboBox*>(nombre); }
    static QStringList Elementos(QComboBox* c) {
        QStringList l;
        for (int i = 0; i < c->count(); ++i)
            l << c->itemText(i);
        return l;
    }
};

// The counts are made when a kind button is clicked, so the mark in the model and the typed
// pattern each come before their click.
TEST_F(VentanaResumen, CadaBotonCuentaLoPermitidoYProhibidoPorFranja) {
    // ANA forbids Monday's first period.
    ListaProfesores[0].CUAD[0] = ListaProfesores[0].CUAD[1] = 'x';
    ASSERT_NO_FATAL_FAILURE(Pestana("TabResPref"));
    auto* rejilla = Marco()->findChild<QTableWidget*>("SGResPref");
    ASSERT_TRUE(rejilla);
    for (const char* c : {"wwDBLookupComboDlgNomAsg1", "wwDBLookupComboDlgProfes1", "wwDBLookupComboDlgGrupos1",
                          "wwDBLookupComboDlgAulas1"})
        EXPECT_EQ(Caja(c)->currentText(), "*") << c;
    EXPECT_TRUE(Elementos(Caja("wwDBLookupComboDlgGrupos1")).contains("2A"));
    // Nothing to edit on this tab.
    EXPECT_FALSE(ventana_->Accion("MCortar")->isEnabled());
    EXPECT_FALSE(ventana_->Accion("MInsertar")->isEnabled());

    QTest::mouseClick(Marco()->findChild<QRadioButton*>("BPrefProf"), Qt::LeftButton);
    // One column of labels and two for each of the 5 days: 1 + 2 * 5 = 11. The rows are 3 of
    // headings and the 6 periods, so the first period is row 3.
    ASSERT_EQ(rejilla->columnCount(), 11);
    ASSERT_EQ(rejilla->rowCount(), 9);
    EXPECT_EQ(rejilla->item(1, 0)->text(), "Hora");
    // The legend of the counts: marks that allow stand before the slash, marks that forbid after
    // it.
    EXPECT_EQ(rejilla->item(2, 1)->text(), ".p/xz");
    EXPECT_EQ(rejilla->item(3, 0)->text(), " 1");
    // LUIS is free and ANA is not, hence 1/1; in the next period both are free, hence 2/0.
    EXPECT_EQ(rejilla->item(3, 1)->text(), "1/1");
    EXPECT_EQ(rejilla->item(4, 1)->text(), "2/0");
    EXPECT_TRUE(rejilla->isColumnHidden(2));
    EXPECT_FALSE(rejilla->isColumnHidden(3));

    // Groups whose abbreviation begins with 1.
    Caja("wwDBLookupComboDlgGrupos1")->setEditText("1*");
    QTest::mouseClick(Marco()->findChild<QRadioButton*>("BPrefGrup"), Qt::LeftButton);
    // 1A and 1B match the pattern and 2A does not; with "*" the count would be 3/0.
    EXPECT_EQ(rejilla->item(3, 1)->text(), "2/0");

    // Showing the tab again keeps the summary and puts the patterns back to "*".
    ASSERT_NO_FATAL_FAILURE(Pestana("TabAsig"));
    ASSERT_NO_FATAL_FAILURE(Pestana("TabResPref"));
    EXPECT_EQ(Caja("wwDBLookupComboDlgGrupos1")->currentText(), "*");
    EXPECT_EQ(rejilla->item(3, 1)->text(), "2/0");
}

TEST_F(VentanaResumen, ElEditorDeAsignaturaEstrechaSuListaAlNivelYCursoDelGrupo) {
    // The Return key is later sent to the focus widget, and there is none unless a window of the
    // program is active.
    ventana_->activateWindow();
    QApplication::processEvents();
    ASSERT_NO_FATAL_FAILURE(Pestana("TabAsig"));
    RejillaEntrada* r = Rejilla("DBGridAsig");
    ASSERT_TRUE(r);
    ASSERT_TRUE(DataMod->TablaAsig.Localizar("ASIG", "MAT"));
    // Localizar moves the table's cursor; the grid has to follow it before the field is activated,
    // so that F2 opens the editor on the MAT line.
    r->SeguirCursor();
    ASSERT_TRUE(r->ActivarCampo("ASIG"));
    r->setFocus();
    QTest::keyClick(r, Qt::Key_F2);
    auto* editor = r->findChild<QComboBox*>("EditorASIG");
    ASSERT_TRUE(editor);
    EXPECT_EQ(Elementos(editor), (QStringList{"FIS", "LEN", "MAT"}));
    auto* todo = r->findChild<QToolButton*>("BotonUsuario1");
    auto* nivel = r->findChild<QToolButton*>("BotonUsuario2");
    ASSERT_TRUE(todo && nivel);
    EXPECT_EQ(todo->text(), "Todo");
    EXPECT_EQ(nivel->text(), "Niv<-->NivCur");
    QTest::mouseClick(nivel, Qt::LeftButton);
    // The line's group is 1A, of level 1ESO and course 1. The first click drops FIS, which is
    // 2ESO; the second also asks for the course and drops LEN.
    EXPECT_EQ(Elementos(editor), (QStringList{"LEN", "MAT"}));
    // The editor stays open with its text.
    EXPECT_EQ(r->findChild<QComboBox*>("EditorASIG"), editor);
    EXPECT_EQ(editor->currentText(), "MAT");
    QTest::mouseClick(nivel, Qt::LeftButton);
    EXPECT_EQ(Elementos(editor), (QStringList{"MAT"}));
    QTest::mouseClick(todo, Qt::LeftButton);
    EXPECT_EQ(Elementos(editor).size(), 3);
    // A choice reaches the line.
    editor->setEditText("LEN");
    ASSERT_TRUE(QApplication::focusWidget());
    // The focus may be on the combo itself or on the line edit inside it; either way the key must
    // land in this editor.
    EXPECT_TRUE(editor->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == editor);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(DataMod->TablaAsig.Campo("ASIG").Texto(), "LEN");
}

// A typed quote in a teacher's department becomes a blank: the names go into filters.
TEST_F(VentanaResumen, ElDepartamentoDelProfesorNoAdmiteComillas) {
    ASSERT_NO_FATAL_FAILURE(Pestana("TabProfes"));
    auto* depart = Marco()->findChild<QComboBox*>("wwDBLookupDepartProf");
    ASSERT_TRUE(depart && depart->lineEdit());
    depart->lineEdit()->clear();
    // Typed key by key, so the text passes through the line edit's own input. Each quote is
    // replaced, not removed: the length stays 10 and the last blank is kept.
    QTest::keyClicks(depart->lineEdit(), "Cien'cias\"");
    EXPECT_EQ(depart->currentText(), "Cien cias ");
}

} // namespace
