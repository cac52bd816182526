// The template window from the main window's menu, worked as a user would:
// the shipped template shown, a new one created, a course typed into it.
#include "entrydialogs/gui/planti.h"
#include "entrydialogs/plantillas.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/archivos.h"
#include "platform/gui/rejilladatos.h"
#include "platform/tabladatos.h"
#include "support/combo_prueba.h"
#include "support/interfaz_prueba.h"
#include "support/menu_principal_prueba.h"
#include "support/kit_ventanas_prueba.h"
#include "support/ventana_principal_prueba.h"

#include "mainwindow/gui/mainform.h"
#include "mainwindow/gui/traducir.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Looks the window up afresh on each call, so no pointer outlives it. Gives null if the window is
// not showing, or if it has no child with that name and type.
template <typename T> T* En(const char* nombre) {
    QWidget* d = Visible("MarcoPlanti");
    return d ? d->findChild<T*>(nombre) : nullptr;
}

using VentanaPlantillas = VentanaPrincipalPrueba;

TEST_F(VentanaPlantillas, LaPlantillaDelProgramaYUnaNuevaConUnCurso) {
    // Supplies the name that creating a template asks for, so the click on BCrearPlantilla further
    // down goes through without a dialog.
    TMarcoPlanti::PedirNombre = [](QWidget*) { return QStringLiteral("Nuevo"); };
    GuionVentanas g;
    // The script is registered before the menu action is triggered, because its steps have to run
    // while the window is up.
    g.Cuando([] { return Visible("MarcoPlanti"); },
             [] {
                 EXPECT_EQ(En<QComboBox>("cbPlantillas")->currentText(), "Secundaria");
                 EXPECT_EQ(En<RejillaDatos>("DBGridNomAsgPl")->Modelo()->rowCount(), 23);
                 // The colour button is the window's own: it takes its text from the window's section.
                 QStringList claves;
                 for (const TituloTraducible& t : TitulosTraducibles(Visible("MarcoPlanti")))
                     claves << t.clave;
                 EXPECT_TRUE(claves.contains("BColorAsig") && claves.contains("LabelMuestra"))
                     << claves.join(' ').toStdString();
                 // The courses page shows the subjects of the current course.
                 En<QTabWidget>("PageControl")->setCurrentIndex(1);
                 EXPECT_EQ(En<QLineEdit>("EditNivel")->text(), "ESO");
                 EXPECT_EQ(En<QLineEdit>("EditCurso")->text(), "1");
                 RejillaDatos* asig = En<RejillaDatos>("DBGridAsigCurPl");
                 EXPECT_EQ(asig->Modelo()->rowCount(), 15);
                 // A double quote typed into a sessions cell is a half period.
                 const QModelIndex sesiones = asig->Modelo()->index(0, asig->Modelo()->ColumnaDeCampo("SESIONES"));
                 asig->setCurrentIndex(sesiones);
                 asig->edit(sesiones);
                 // The view creates the cell's editor as a child of its viewport, so it can be
                 // found there once edit has opened it.
                 auto* editor = asig->viewport()->findChild<QLineEdit*>();
                 EXPECT_TRUE(editor);
                 // EXPECT_TRUE does not stop the step, so the pointer is tested again before use.
                 if (editor) {
                     editor->clear();
                     // Sent as single key presses, since the replacement happens during typing: 1,
                     // a double quote and 1 leave 1½1 in the editor.
                     QTest::keyClicks(editor, QStringLiteral("1\"1"));
                     EXPECT_EQ(editor->text(), QString::fromUtf8("1½1"));
                     // Escape drops the edit, so the shipped template keeps its sessions.
                     QTest::keyClick(editor, Qt::Key_Escape);
                 }

                 En<QPushButton>("BCrearPlantilla")->click();
                 EXPECT_EQ(En<QComboBox>("cbPlantillas")->currentText(), "Nuevo");
                 EXPECT_STREQ(PlantillaActual, "Nuevo");
                 // A new template starts empty instead of copying the 23 subjects of the one shown
                 // before.
                 EXPECT_EQ(En<RejillaDatos>("DBGridNomAsgPl")->Modelo()->rowCount(), 0);
                 En<QTabWidget>("PageControl")->setCurrentIndex(1);
                 // Inserts the course record that the level and course typed next will fill.
                 En<QToolButton>("wwDBNavigator2Insertar")->click();
                 En<QLineEdit>("EditNivel")->setText(QStringLiteral("BAC"));
                 // Setting the text from code does not emit editingFinished, so it is emitted by
                 // hand, as leaving the field would do.
                 emit En<QLineEdit>("EditNivel")->editingFinished();
                 En<QLineEdit>("EditCurso")->setText(QStringLiteral("1"));
                 emit En<QLineEdit>("EditCurso")->editingFinished();
                 // The key joins level and course: BAC and 1 give BAC1.
                 EXPECT_EQ(DataMod->TablaNivCurPl.Campo("NIVCUR").Texto(), "BAC1");
                 PulsarEn("MarcoPlanti", "BSalir");
             });
    ventana_->Accion("MConfigurarplantillas0")->trigger();
    // Without this check the test would pass with none of the script's expectations run if the
    // window had never appeared.
    ASSERT_TRUE(g.Terminado());
    EXPECT_FALSE(DataMod->FDConnectionPlanti.Abierta());
    // Opened through a separate connection once the window's own is closed, so the count below is
    // of what reached the file: the single course BAC1.
    ConexionSQLite con(BuscarArchivo(UnirRuta(carpeta_, "Plantillas/ZarvisPlNuevo.db")));
    ASSERT_TRUE(con.Abrir());
    TablaDatos cursos(con, "NivCurPl", "NIVCUR");
    ASSERT_TRUE(cursos.Abrir());
    EXPECT_EQ(cursos.NumRegistros(), 1);
}

// A refused template first in the list: the window opens on the first one
// that opens, having said why it passed over the other; picking the refused
// one keeps the open one shown and current; the window opens again on the
// last template picked.
TEST_F(VentanaPlantillas, SoloUnaPlantillaQueSeAbreEsLaActual) {
    ASSERT_TRUE(CrearPlantilla("Aaa"));
    {
        // The inner block closes this connection before the window tries the file. The missing
        // table is what makes the template refused.
        ConexionSQLite con(RutaPlantilla("Aaa"));
        ASSERT_TRUE(con.Abrir());
        ASSERT_TRUE(con.Ejecutar("DROP TABLE AsigCurPl"));
    }
    ASSERT_TRUE(CrearPlantilla("Nuevo"));
    // Leaves no current template by name, so the window has to choose one from the list.
    PlantillaActual[0] = 0;
    const std::string rechazo = "La plantilla Aaa no se puede usar: no tiene AsigCurPl";
    // Queued before the window opens, since the refusal is announced while it looks for a template
    // it can use.
    InterfazDePrueba().Esperar(rechazo);
    GuionVentanas g;
    g.Cuando([] { return Visible("MarcoPlanti"); },
             [&rechazo] {
                 auto* combo = En<QComboBox>("cbPlantillas");
                 auto* nombres = En<RejillaDatos>("DBGridNomAsgPl");
                 ASSERT_TRUE(combo && nombres);
                 EXPECT_EQ(combo->currentText(), "Nuevo");
                 EXPECT_TRUE(DataMod->TablaNomAsgPl.Abierta());
                 // Falling back to a template that opens does not make it the current name; the
                 // pick from the combo just below does.
                 EXPECT_STREQ(PlantillaActual, "");
                 ASSERT_NO_FATAL_FAILURE(ElegirEnCombo(combo, QStringLiteral("Secundaria")));
                 EXPECT_STREQ(PlantillaActual, "Secundaria");
                 EXPECT_EQ(nombres->Modelo()->rowCount(), 23);
                 // The first expectation was used up on opening, so picking the refused template
                 // needs its own. None pending afterwards proves the message was given again.
                 InterfazDePrueba().Esperar(rechazo);
                 ASSERT_NO_FATAL_FAILURE(ElegirEnCombo(combo, QStringLiteral("Aaa")));
                 EXPECT_EQ(InterfazDePrueba().Pendientes(), 0u);
                 // The combo must return to the template still open, and its 23 rows must still be
                 // there.
                 EXPECT_EQ(combo->currentText(), "Secundaria");
                 EXPECT_STREQ(PlantillaActual, "Secundaria");
                 EXPECT_EQ(nombres->Modelo()->rowCount(), 23);
                 PulsarEn("MarcoPlanti", "BSalir");
             });
    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MConfigurarPlantillas"));
    ASSERT_TRUE(g.Terminado());
    EXPECT_EQ(InterfazDePrueba().Pendientes(), 0u);

    // Again: straight on the last one picked, with nothing to say.
    GuionVentanas otra;
    // No message is queued this time: PlantillaActual names Secundaria, so the window must go to
    // it without trying the refused template, which is still in the list.
    otra.Cuando([] { return Visible("MarcoPlanti"); },
                [] {
                    EXPECT_EQ(En<QComboBox>("cbPlantillas")->currentText(), "Secundaria");
                    EXPECT_EQ(En<RejillaDatos>("DBGridNomAsgPl")->Modelo()->rowCount(), 23);
                    PulsarEn("MarcoPlanti", "BSalir");
                });
    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MConfigurarPlantillas"));
    ASSERT_TRUE(otra.Terminado());
}

} // namespace
