// The department tab of the sample school driven as a user would: a
// department chosen, its lines rebuilt from the subject lines, activated and
// turned back into subject lines.
#include "entry/gui/marcodatos.h"
#include "entry/gui/rejillaentrada.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/tabladatos.h"
#include "support/escuela_ejemplo_prueba.h"
#include "support/interfaz_prueba.h"
#include "support/ventana_datos_prueba.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cstring>

namespace {

class PestanaDepart : public VentanaDatosPrueba {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(VentanaDatosPrueba::SetUp());
        ASSERT_NO_FATAL_FAILURE(AbrirEscuelaEjemplo(*ventana_, carpeta_));
        ASSERT_TRUE(Marco());
        ASSERT_NO_FATAL_FAILURE(Pestana("TabDepart"));
    }
    QString Etiqueta(const char* nombre) const {
        auto* l = Marco()->findChild<QLabel*>(nombre);
        return l ? l->text() : QStringLiteral("<ninguna>");
    }
    void Pulsar(const char* nombre) {
        auto* b = Marco()->findChild<QPushButton*>(nombre);
        ASSERT_TRUE(b && b->isVisible() && b->isEnabled()) << nombre;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Clicks the department's row in the departments grid.
    void ElegirDepartamento(const QString& nombre) {
        RejillaEntrada* r = Rejilla("DBGridDepart");
        ASSERT_TRUE(r);
        for (int f = 0; f < r->Modelo()->rowCount(); ++f) {
            const QModelIndex i = r->Modelo()->index(f, 0);
            if (i.data().toString() != nombre) continue;
            QTest::mouseClick(r->viewport(), Qt::LeftButton, {}, r->visualRect(i).center());
            ASSERT_EQ(Etiqueta("LDepartDepart2"), nombre);
            return;
        }
        FAIL() << nombre.toStdString();
    }
    static void Clic(RejillaEntrada* r, const QModelIndex& i) {
        r->scrollTo(i);
        QTest::mouseClick(r->viewport(), Qt::LeftButton, {}, r->visualRect(i).center());
    }
    // The queued posts of the editors run, and the closed editors go.
    static void Procesar() {
        for (int k = 0; k < 3; ++k)
            QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Double-clicks a cell and returns its open lookup editor.
    static QComboBox* AbrirEditor(RejillaEntrada* r, const QModelIndex& i, const char* nombre) {
        r->scrollTo(i);
        const QPoint punto = r->visualRect(i).center();
        QTest::mousePress(r->viewport(), Qt::LeftButton, {}, punto);
        QTest::mouseRelease(r->viewport(), Qt::LeftButton, {}, punto);
        QTest::mouseDClick(r->viewport(), Qt::LeftButton, {}, punto);
        QComboBox* editor = nullptr;
        for (QComboBox* c : r->findChildren<QComboBox*>(nombre))
            if (c->isVisible()) editor = c;
        EXPECT_TRUE(editor) << nombre;
        return editor;
    }
};

TEST_F(PestanaDepart, ReconstruirActivarYCrearLasAsignaturasDeUnDepartamento) {
    ASSERT_NO_FATAL_FAILURE(ElegirDepartamento(QString::fromUtf8("Matemáticas")));
    EXPECT_EQ(Etiqueta("LNumProfDepart2"), "4");
    EXPECT_EQ(Rejilla("DBGridProfesDepart")->Modelo()->rowCount(), 4);
    EXPECT_EQ(Etiqueta("LTotalHorasDepart2"), "0");

    ASSERT_NO_FATAL_FAILURE(Pulsar("BReconstruirDepart"));
    RejillaEntrada* lineas = Rejilla("DBGridAsigDepart");
    const int filas = lineas->Modelo()->rowCount();
    ASSERT_GT(filas, 0);
    EXPECT_NE(Etiqueta("LTotalHorasDepart2"), "0");
    int enModelo = 0;
    for (int i = 0; i < NumAsigDepart; ++i)
        if (ListaAsigDepart[i].id == i) {
            ++enModelo;
            EXPECT_STREQ(ListaAsigDepart[i].DEPART, "Matem\xE1ticas");
            EXPECT_EQ(ListaAsigDepart[i].MARCA, 0);
        }
    EXPECT_EQ(enModelo, filas);

    ASSERT_NO_FATAL_FAILURE(Pulsar("BMarcarDepart"));
    for (int i = 0; i < NumAsigDepart; ++i)
        if (ListaAsigDepart[i].id == i) EXPECT_EQ(ListaAsigDepart[i].MARCA, 1);

    // The lines exist already: each only keeps (or takes) its teacher, none is added.
    const int antes = NumAsignaturas;
    InterfazDePrueba().Esperar("Proceso terminado");
    ASSERT_NO_FATAL_FAILURE(Pulsar("BCrearAsignaturas"));
    EXPECT_EQ(NumAsignaturas, antes);
    EXPECT_EQ(HayErrores, 0);
}

// A fault shows the error rows and creates nothing.
TEST_F(PestanaDepart, UnaLineaErroneaSoloDejaErrores) {
    ASSERT_NO_FATAL_FAILURE(ElegirDepartamento(QString::fromUtf8("Matemáticas")));
    ASSERT_NO_FATAL_FAILURE(Pulsar("BReconstruirDepart"));
    ASSERT_NO_FATAL_FAILURE(Pulsar("BMarcarDepart"));
    TablaDatos& t = DataMod->TablaAsigDepart;
    ASSERT_TRUE(t.IrAFila(1));
    ASSERT_TRUE(t.Editar());
    t.Campo("NGRUPOS").PonerEntero(99);
    ASSERT_TRUE(t.Grabar());
    const int antes = NumAsignaturas;
    ASSERT_NO_FATAL_FAILURE(Pulsar("BCrearAsignaturas"));
    EXPECT_EQ(NumAsignaturas, antes);
    EXPECT_NE(HayErrores, 0);
    RejillaEntrada* errores = Rejilla("gridErrores");
    ASSERT_TRUE(errores && errores->isVisible());
    EXPECT_GE(errores->Modelo()->rowCount(), 3);
}

// A line appended in the grid, its subject chosen from the lookup's list
// and its teacher typed, keeps both once the cursor leaves for another row:
// in the grid, in the table and in the model.
TEST_F(PestanaDepart, UnaLineaNuevaGuardaLaAsignaturaElegidaEnLaLista) {
    ASSERT_NO_FATAL_FAILURE(ElegirDepartamento(QString::fromUtf8("Matemáticas")));
    ASSERT_NO_FATAL_FAILURE(Pulsar("BReconstruirDepart"));
    RejillaEntrada* lineas = Rejilla("DBGridAsigDepart");
    ModeloEntrada* m = lineas->Modelo();
    const int filas = m->rowCount();
    ASSERT_GT(filas, 1);
    Clic(lineas, m->index(0, 0));
    QTest::keyClick(lineas, Qt::Key_Insert);
    ASSERT_EQ(m->rowCount(), filas + 1);
    const int nueva = m->FilaActual();

    // The subject: the editor opened by a double click, its list dropped and
    // an entry clicked (scrolled into view first: a click beside the list
    // chooses nothing and the cell keeps its placeholder).
    QComboBox* combo = nullptr;
    ASSERT_NO_FATAL_FAILURE(combo = AbrirEditor(lineas, m->index(nueva, m->ColumnaDeCampo("ASIG")), "EditorASIG"));
    const int k = combo->findText("LAT");
    ASSERT_GE(k, 0);
    combo->showPopup();
    QAbstractItemView* vista = combo->view();
    const QModelIndex item = vista->model()->index(k, 0);
    vista->scrollTo(item);
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, vista->visualRect(item).center());
    EXPECT_EQ(combo->currentText(), "LAT");
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    Procesar();
    EXPECT_EQ(m->index(nueva, m->ColumnaDeCampo("ASIG")).data().toString(), "LAT");

    // The teacher, typed; a click on another row leaves the editor.
    ASSERT_GT(NumProfesores, 0);
    const std::string profesor = ListaProfesores[0].ABREV;
    ASSERT_NO_FATAL_FAILURE(combo = AbrirEditor(lineas, m->index(nueva, m->ColumnaDeCampo("PR1")), "EditorPR1"));
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), QString::fromLatin1(profesor));
    Clic(lineas, m->index(0, 0));
    Procesar();

    ASSERT_EQ(m->rowCount(), filas + 1);
    EXPECT_EQ(m->index(nueva, m->ColumnaDeCampo("PR1")).data().toString(), QString::fromLatin1(profesor));
    TablaDatos& t = DataMod->TablaAsigDepart;
    ASSERT_TRUE(t.Localizar("ASIG", "LAT"));
    EXPECT_EQ(t.Campo("PR1").Texto(), profesor);
    EXPECT_EQ(t.Campo("DEPART").Texto(), "Matem\xE1ticas");
    const int id = static_cast<int>(t.Campo("ID").Entero());
    ASSERT_TRUE(id >= 0 && id < NumAsigDepart);
    EXPECT_STREQ(ListaAsigDepart[id].ASIG, "LAT");
    EXPECT_EQ(ListaAsigDepart[id].PR[0], profesor);
    EXPECT_STREQ(ListaAsigDepart[id].DEPART, "Matem\xE1ticas");
    EXPECT_EQ(ListaAsigDepart[id].MARCA, 1);
}

} // namespace
