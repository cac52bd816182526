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

#include <QLabel>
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

} // namespace
