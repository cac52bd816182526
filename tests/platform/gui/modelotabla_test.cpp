/*
 * Checks a grid and its model against a SQLite table: what the model shows, how a cell edit
 * reaches the table, and how the current row stays equal on both sides. The tests start from the
 * same three rows, change the table or the grid, and read the result at the other end. A model
 * tester set to fatal watches throughout, so an inconsistent model ends the run even where no
 * expectation looks.
 */
#include "platform/gui/rejilladatos.h"

#include "../datos_prueba.h"

#include <QAbstractItemModelTester>

namespace {

// Members are destroyed from last to first: the tester goes before the model it watches, and the
// grid before the table it shows.
class Rejilla : public testing::Test {
protected:
    void SetUp() override {
        con_.FijarRuta(NuevaBase("rejilla"));
        t_ = std::make_unique<TablaDatos>(con_, "Asig", "N");
        ASSERT_TRUE(t_->Abrir());
        AnadirLineas(*t_, {{1, "MAT", "P1", "1A"}, {2, "LEN", "P2", "1A"}, {3, "ING", "P1", "1B"}});
        t_->Campo("CUAD").FijarVisible(false);
        t_->Campo("ASIG").FijarEtiqueta("Asig");
        // Adding lines moves the table, so it goes back to the first row before the grid takes it.
        t_->Primero();
        rejilla_.setObjectName("DBGridAsig");
        rejilla_.FijarTabla(t_.get());
        modelo_ = rejilla_.Modelo();
        tester_ =
            std::make_unique<QAbstractItemModelTester>(modelo_, QAbstractItemModelTester::FailureReportingMode::Fatal);
        // Found by field name, since a hidden field has no column and so a column number need not
        // be the field's position.
        columnaProf_ = modelo_->ColumnaDeCampo("PROF");
    }
    QString Celda(int fila, const char* campo) {
        return modelo_->data(modelo_->index(fila, modelo_->ColumnaDeCampo(campo))).toString();
    }
    ConexionSQLite con_;
    std::unique_ptr<TablaDatos> t_;
    RejillaDatos rejilla_;
    ModeloTablaDatos* modelo_ = nullptr;
    std::unique_ptr<QAbstractItemModelTester> tester_;
    int columnaProf_ = -1;
};

TEST_F(Rejilla, ColumnasYFilasDeLaTabla) {
    EXPECT_EQ(modelo_->rowCount(), 3);
    EXPECT_EQ(modelo_->columnCount(), t_->NumCampos() - 1); // CUAD hidden
    EXPECT_EQ(modelo_->ColumnaDeCampo("CUAD"), -1);
    EXPECT_EQ(modelo_->headerData(modelo_->ColumnaDeCampo("ASIG"), Qt::Horizontal).toString(), "Asig");
    t_->Campo("ASIG").FijarEtiqueta("Asig.~Reasig");
    EXPECT_EQ(modelo_->headerData(modelo_->ColumnaDeCampo("ASIG"), Qt::Horizontal).toString(), "Asig.\nReasig")
        << "\"~\" starts a second title line";
    EXPECT_EQ(Celda(1, "ASIG"), "LEN");
    // The row being added counts before it is written: 3 + 1 = 4, with "*" as the title of row 3.
    // Cancelling takes it away.
    ASSERT_TRUE(t_->Anadir());
    EXPECT_EQ(modelo_->rowCount(), 4);
    EXPECT_EQ(modelo_->headerData(3, Qt::Vertical).toString(), "*");
    t_->Cancelar();
    EXPECT_EQ(modelo_->rowCount(), 3);
    t_->FijarFiltro(FiltroDatos::Igual("PROF", "P1"));
    t_->FijarFiltrado(true);
    EXPECT_EQ(modelo_->rowCount(), 2);
    // The filter is still on, so rows 3 and 1 remain and descending order puts 3 first.
    t_->FijarIndice("N:D");
    EXPECT_EQ(Celda(0, "N"), "3");
    t_->Cerrar();
    EXPECT_EQ(modelo_->rowCount(), 0);
    ASSERT_TRUE(t_->Abrir());
    // Filter and filtering outlive closing: 2 rows come back, not 3.
    EXPECT_EQ(modelo_->rowCount(), 2);
}

TEST_F(Rejilla, EditarEnLaRejillaPasaPorAntesDeGrabar) {
    int antes = 0;
    t_->AntesDeGrabar = [&](TablaDatos& t) {
        ++antes;
        if (t.Campo("PROF").Texto() == "NO") AbortarEnSilencio();
    };
    QModelIndex celda = modelo_->index(1, columnaProf_);
    // The model speaks Unicode and the field Latin-1: the two UTF-8 bytes c3 a9 are stored as the
    // single byte e9.
    EXPECT_TRUE(modelo_->setData(celda, QString::fromUtf8("Jos\xc3\xa9")));
    EXPECT_EQ(antes, 1);
    EXPECT_EQ(t_->Estado(), EstadoTabla::Navegacion);
    // Read without moving the table, which was on its first row: setData has made the edited row
    // the current one.
    EXPECT_EQ(t_->Campo("PROF").Texto(), "Jos\xe9");
    EXPECT_EQ(Celda(1, "PROF"), QString::fromUtf8("Jos\xc3\xa9"));
    // A refusal leaves the stored value showing, and says nothing.
    EXPECT_FALSE(modelo_->setData(celda, "NO"));
    EXPECT_EQ(antes, 2);
    // A refused cell edit is undone at once, unlike a refused row change in
    // FilaActualEnLosDosSentidos, which leaves the table editing.
    EXPECT_EQ(t_->Estado(), EstadoTabla::Navegacion);
    EXPECT_EQ(Celda(1, "PROF"), QString::fromUtf8("Jos\xc3\xa9"));
    // An unchanged cell posts nothing.
    EXPECT_TRUE(modelo_->setData(celda, QString::fromUtf8("Jos\xc3\xa9")));
    EXPECT_EQ(antes, 2);
}

TEST_F(Rejilla, ErrorAlGrabarSeMuestraYSeDeshace) {
    ASSERT_TRUE(con_.Ejecutar("CREATE UNIQUE INDEX NUnico ON Asig (N)"));
    // The message is announced before the edit that causes it; no pending message at the end
    // proves that it was shown.
    InterfazDePrueba().Esperar("un dato está repetido en Asig.N");
    EXPECT_FALSE(modelo_->setData(modelo_->index(0, modelo_->ColumnaDeCampo("N")), "2"));
    EXPECT_EQ(t_->Estado(), EstadoTabla::Navegacion);
    EXPECT_EQ(Celda(0, "N"), "1");
    EXPECT_EQ(InterfazDePrueba().Pendientes(), 0u);
}

TEST_F(Rejilla, FilaActualEnLosDosSentidos) {
    EXPECT_EQ(rejilla_.currentIndex().row(), 0);
    t_->Ultimo();
    EXPECT_EQ(rejilla_.currentIndex().row(), 2);
    rejilla_.setCurrentIndex(modelo_->index(1, columnaProf_));
    // NumFila counts from 1 and the model from 0, so grid row 1 is table row 2.
    EXPECT_EQ(t_->NumFila(), 2);
    // Leaving an edited row through the grid writes it.
    t_->Editar();
    t_->Campo("GRUP").PonerTexto("2Z");
    rejilla_.setCurrentIndex(modelo_->index(0, columnaProf_));
    EXPECT_EQ(t_->NumFila(), 1);
    t_->IrAFila(2);
    EXPECT_EQ(t_->Campo("GRUP").Texto(), "2Z");
    // When the edited row cannot be written the grid stays on it.
    t_->AntesDeGrabar = [](TablaDatos&) { AbortarEnSilencio(); };
    t_->Editar();
    t_->Campo("GRUP").PonerTexto("3Z");
    rejilla_.setCurrentIndex(modelo_->index(2, columnaProf_));
    EXPECT_EQ(t_->NumFila(), 2);
    // The refused write cancels the move: the grid asked for row 2 but is back on row 1, and the
    // typed text is still being edited.
    EXPECT_EQ(rejilla_.currentIndex().row(), 1);
    EXPECT_EQ(t_->Estado(), EstadoTabla::Edicion);
    t_->Cancelar();
}

TEST_F(Rejilla, ControlesDesactivadosDejanLaRejillaQuieta) {
    int reinicios = 0;
    QObject::connect(modelo_, &QAbstractItemModel::modelReset, [&] { ++reinicios; });
    t_->DesactivarControles();
    AnadirLineas(*t_, {{4, "FIS", "P3", "2A"}, {5, "QUI", "P3", "2A"}});
    EXPECT_EQ(reinicios, 0);
    t_->ActivarControles();
    // Two lines were added but the model resets just once, when the controls come back; only then
    // must the grid catch up with the table's row.
    EXPECT_EQ(reinicios, 1);
    EXPECT_EQ(modelo_->rowCount(), 5);
    EXPECT_EQ(rejilla_.currentIndex().row(), t_->FilaVistaActual());
}

} // namespace
