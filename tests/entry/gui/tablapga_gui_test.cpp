// The tab "Pr/Gr/As" driven as a user would: cells clicked, the panel typed
// into, a line dragged to another cell, the kind buttons, and the cell menu.
#include "constructor/constructor_documento.h"
#include "entry/gui/marcodatos.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/archivos.h"
#include "platform/gui/ventanaprincipal.h"
#include "platform/tabladatos.h"
#include "support/interfaz_prueba.h"
#include "support/kit_ventanas_prueba.h"
#include "support/ventana_datos_prueba.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class VentanaPGA : public VentanaDatosPrueba {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(VentanaDatosPrueba::SetUp());
        ConstructorDocumento d;
        d.Parametro("usarPrGrAs", 1);
        d.NombreAsig("MAT", "Matem\xE1ticas");
        d.NombreAsig("LEN", "Lengua");
        d.Profesor("ANA");
        d.Profesor("LUIS");
        d.Grupo("1A");
        d.Grupo("1B");
        d.Aula("A1");
        d.Aula("A2");
        d.Linea("LEN", "1A", "ANA", "A1", "2", "11");
        d.Linea("MAT", "1B", "ANA", "A1", "3", "111");
        ASSERT_NO_FATAL_FAILURE(AbrirDocumento(d));
        ASSERT_NO_FATAL_FAILURE(Pestana("TabPGA"));
        tabla_ = Marco()->findChild<QTableView*>("OvcTablePGA");
        ASSERT_TRUE(tabla_);
    }
    QString Texto(int fila, int columna) const { return tabla_->model()->index(fila, columna).data().toString(); }
    QPoint Centro(int fila, int columna) const {
        return tabla_->visualRect(tabla_->model()->index(fila, columna)).center();
    }
    template <typename W = QWidget> W* Hijo(const char* nombre) const { return Marco()->findChild<W*>(nombre); }
    QAction* Menu(const char* nombre) const {
        auto* m = Hijo<QMenu>("PopupMenu2");
        return m ? m->findChild<QAction*>(nombre) : nullptr;
    }
    int Lineas(const char* campo, const char* valor) const {
        TablaDatos t(DataMod->FDConnection, "Asig");
        int n = 0;
        if (t.Abrir())
            for (t.Primero(); !t.Fin(); t.Siguiente())
                n += t.Campo(campo).Texto() == valor;
        return n;
    }
    QTableView* tabla_ = nullptr;
};

TEST_F(VentanaPGA, CeldasPanelArrastreYMenuDeLaTabla) {
    // Teachers in rows, groups in columns, each cell the subject of its line.
    ASSERT_EQ(tabla_->model()->rowCount(), 2);
    ASSERT_EQ(tabla_->model()->columnCount(), 2);
    EXPECT_EQ(tabla_->model()->headerData(1, Qt::Horizontal).toString(), "1B");
    EXPECT_EQ(tabla_->model()->headerData(1, Qt::Vertical).toString(), "LUIS");
    EXPECT_EQ(Texto(0, 0), "LEN");
    EXPECT_EQ(Texto(0, 1), "MAT");
    EXPECT_EQ(Texto(1, 0), "");
    EXPECT_TRUE(Hijo<QRadioButton>("BProfFilas")->isChecked());
    EXPECT_TRUE(Hijo<QRadioButton>("BGrupColum")->isChecked());
    // Only the third kind's combo is open.
    EXPECT_TRUE(Hijo<QComboBox>("wwDBLookupComboDlgAsig2")->isEnabled());
    EXPECT_FALSE(Hijo<QComboBox>("wwDBLookupComboDlgProf2")->isEnabled());
    EXPECT_FALSE(Hijo<QComboBox>("wwDBLookupComboDlgGrup2")->isEnabled());

    // The table offers only cut, copy, paste and delete.
    for (const char* c :
         {"MSuprimirLinea", "MInsertar", "MDuplicarLinea", "MRecuperarLinea", "MFiltro", "MBuscar", "MEnviaraDepart"})
        EXPECT_FALSE(ventana_->Accion(c)->isEnabled()) << c;

    // The first click after the show only ends what the panel had; then cells are picked.
    Clic(tabla_->viewport(), Centro(1, 0));
    Clic(tabla_->viewport(), Centro(1, 0));
    EXPECT_EQ(Hijo<QComboBox>("wwDBLookupComboDlgProf2")->currentText(), "LUIS");
    EXPECT_EQ(Hijo<QComboBox>("wwDBLookupComboDlgGrup2")->currentText(), "1A");
    EXPECT_EQ(Hijo<QComboBox>("wwDBLookupComboDlgAsig2")->currentText(), "");
    for (const char* c : {"MCortar0", "MCopiar0", "MBorrar0", "MPegar0"})
        EXPECT_FALSE(Menu(c)->isEnabled()) << c;

    // A line's fields in the panel, and an edit there written into the line.
    Clic(tabla_->viewport(), Centro(0, 1));
    auto* horas = Hijo<QLineEdit>("EdNHoras");
    EXPECT_EQ(horas->text(), "3");
    EXPECT_EQ(Hijo<QComboBox>("wwDBLookupComboDlgAulas2")->currentText(), "A1");
    EXPECT_TRUE(Menu("MCortar0")->isEnabled());
    EXPECT_TRUE(ventana_->Accion("MCopiar")->isEnabled());
    horas->setFocus();
    horas->selectAll();
    QTest::keyClicks(horas, "4");
    QTest::keyClick(horas, Qt::Key_Return);
    QApplication::processEvents();

    // Dragged onto LUIS's cell of 1B: the line is LUIS's there and the old cell empty.
    Clic(tabla_->viewport(), Centro(0, 1)); // ends the panel's edit
    QTest::mousePress(tabla_->viewport(), Qt::LeftButton, {}, Centro(0, 1));
    QTest::mouseRelease(tabla_->viewport(), Qt::LeftButton, {}, Centro(1, 1));
    QApplication::processEvents();
    EXPECT_EQ(Texto(0, 1), "");
    EXPECT_EQ(Texto(1, 1), "MAT");
    EXPECT_EQ(Hijo<QComboBox>("wwDBLookupComboDlgProf2")->currentText(), "LUIS");
    EXPECT_EQ(horas->text(), "4");

    // Copied from the cell menu and pasted with the main window's command into an empty cell.
    Menu("MCopiar0")->trigger();
    EXPECT_TRUE(Menu("MPegar0")->isEnabled());
    Clic(tabla_->viewport(), Centro(0, 1));
    ASSERT_TRUE(ventana_->Accion("MPegar")->isEnabled());
    ventana_->Accion("MPegar")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(Texto(0, 1), "MAT");
    // And deleted again.
    Menu("MBorrar0")->trigger();
    EXPECT_EQ(Texto(0, 1), "");
    EXPECT_FALSE(Menu("MPegar0")->isEnabled() && Menu("MCortar0")->isEnabled());

    // A subject chosen for an empty cell makes a new line there.
    Clic(tabla_->viewport(), Centro(1, 0));
    auto* asig = Hijo<QComboBox>("wwDBLookupComboDlgAsig2");
    asig->setFocus();
    asig->setCurrentIndex(asig->findText("MAT"));
    emit asig->activated(asig->currentIndex());
    QApplication::processEvents();
    EXPECT_EQ(Texto(1, 0), "MAT");

    // Subjects in rows; groups for the rows while the columns show groups is refused.
    QTest::mouseClick(Hijo<QRadioButton>("BAsigFilas"), Qt::LeftButton);
    EXPECT_EQ(tabla_->model()->rowCount(), 2);
    // In the subject names table's order, by abbreviation.
    EXPECT_EQ(tabla_->model()->headerData(0, Qt::Vertical).toString(), "LEN");
    EXPECT_FALSE(Hijo<QComboBox>("wwDBLookupComboDlgAsig2")->isEnabled());
    EXPECT_TRUE(Hijo<QComboBox>("wwDBLookupComboDlgProf2")->isEnabled());
    QTest::mouseClick(Hijo<QRadioButton>("BGrupFilas"), Qt::LeftButton);
    EXPECT_TRUE(Hijo<QRadioButton>("BAsigFilas")->isChecked());
    EXPECT_EQ(Marco()->TipoFilasPGA, 'A');

    // Leaving the tab writes the lines into table Asig.
    ASSERT_NO_FATAL_FAILURE(Pestana("TabAsig"));
    EXPECT_EQ(Lineas("PROF", "LUIS"), 2);
    EXPECT_EQ(Lineas("NHORAS", "4"), 1);
    EXPECT_EQ(Lineas("ASIG", "MAT"), 2);
}

} // namespace
