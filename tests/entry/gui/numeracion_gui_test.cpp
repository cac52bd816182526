// A save stores the lines numbered 1 to n, once each, whatever the data-entry
// window shows: the lines of one teacher, group or connection, or the lines
// tab under a filter, each numbered from 1 in the grid.

#include "entry/gui/marcodatos.h"
#include "entry/gui/rejillaentrada.h"
#include "model/modulo.h"
#include "platform/conexion.h"
#include "shell/documento.h"
#include "support/menu_principal_prueba.h"
#include "support/ventana_datos_prueba.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>

namespace {

// Saves the sample school once for each view of the data-entry window and reads the file back to
// see how the lines were numbered. A Vista pairs a lines grid with the steps that bring it up. The
// test opens the document, runs those steps, notes the ID and N shown on each row and saves
// through the main menu. The pairs noted before the save are the measure for both the grid
// afterwards and the stored rows, so they must be taken first.
struct Vista {
    const char* nombre;
    const char* rejilla; // the lines grid it shows
    std::function<void(VentanaDatosPrueba&, TMarcoDatos&)> elegir;
    friend void PrintTo(const Vista& v, std::ostream* os) { *os << v.nombre; }
};

// The using line makes Pestana public, since the lambdas of the views lie outside the class. They
// get a plain VentanaDatosPrueba and cast it down, which holds because the test passes its own
// *this.
class NumeracionGuardada : public VentanaDatosPrueba, public testing::WithParamInterface<Vista> {
public:
    using VentanaDatosPrueba::Pestana;
};

// The row of a grid that holds a text in a field.
void ClicEnFila(RejillaEntrada* r, const char* campo, const QString& texto) {
    ModeloEntrada* m = r->Modelo();
    for (int f = 0; f < m->rowCount(); ++f) {
        const QModelIndex i = m->index(f, m->ColumnaDeCampo(campo));
        if (i.data().toString() == texto) {
            // Scroll first, then ask for the rectangle: a row out of view has its centre outside
            // the viewport, where a click would miss it.
            r->scrollTo(i);
            QTest::mouseClick(r->viewport(), Qt::LeftButton, {}, r->visualRect(i).center());
            return;
        }
    }
    ADD_FAILURE() << "no row " << texto.toStdString();
}

TEST_P(NumeracionGuardada, LasLineasSeGuardanNumeradasUnaVezCadaUna) {
    const Vista& v = GetParam();
    ASSERT_NO_FATAL_FAILURE(AbrirMuestra());
    ASSERT_NO_FATAL_FAILURE(Activar());
    ASSERT_NO_FATAL_FAILURE(v.elegir(*this, *Marco()));
    QApplication::processEvents();
    RejillaEntrada* lineas = Rejilla(v.rejilla);
    ASSERT_TRUE(lineas && lineas->isVisible());
    TablaDatos* t = lineas->Tabla();
    // Keyed by ID, so two readings compare equal whatever the order of the rows. Each call reads
    // the table anew, before and after the save.
    auto vistas = [&] {
        std::map<long long, long long> n; // ID, N shown
        for (int f = 0; f < t->NumRegistros(); ++f)
            n[t->ValorEn(f, t->Campo("ID").Posicion()).Entero()] = t->ValorEn(f, t->Campo("N").Posicion()).Entero();
        return n;
    };
    const auto antes = vistas();
    ASSERT_GT(antes.size(), 1u);
    // Works together with the check below that the file holds more than 200 lines: the grid then
    // shows only a part of them.
    ASSERT_LT(antes.size(), 200u) << "the grid shows some of the lines";

    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MSalvarDatos"));
    // The file is read next through a connection of its own, so the save must have ended.
    EsperarA([] { return DatosModificados == 0; }, "the document saved");
    ConexionSQLite guardado(RutaDocumento);
    ASSERT_TRUE(guardado.Abrir());
    // For whole numbers these four figures are enough. Rows numbered 1, 2, 2 give 2 distinct for a
    // count of 3; rows numbered 1, 2, 4 give a maximum of 4 for a count of 3.
    SentenciaSQL s = guardado.Preparar("SELECT COUNT(*), COUNT(DISTINCT N), MIN(N), MAX(N) FROM Asig");
    ASSERT_TRUE(s.Siguiente());
    EXPECT_GT(s.Entero(0), 200);
    EXPECT_EQ(s.Entero(1), s.Entero(0)) << "distinct numbers";
    EXPECT_EQ(s.Entero(2), 1);
    EXPECT_EQ(s.Entero(3), s.Entero(0));
    // The grid goes on showing its lines numbered as before, and they are stored so.
    EXPECT_EQ(vistas(), antes);
    // Keeps just the IDs the grid showed; one missing from the file leaves the maps unequal. As
    // numbers may not repeat, the other lines must take those the grid does not use.
    std::map<long long, long long> guardadas;
    SentenciaSQL n = guardado.Preparar("SELECT ID, N FROM Asig");
    while (n.Siguiente())
        if (antes.count(n.Entero(0))) guardadas[n.Entero(0)] = n.Entero(1);
    EXPECT_EQ(guardadas, antes);
}

// The last lambda makes nombre the end of the test's name, so it must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Vistas, NumeracionGuardada,
                         testing::Values(Vista{"Profesor", "DBGridAsigProf",
                                               [](VentanaDatosPrueba& p, TMarcoDatos&) {
                                                   // No row is clicked: the lines are those of
                                                   // whichever teacher the tab opens on.
                                                   static_cast<NumeracionGuardada&>(p).Pestana("TabProfes");
                                               }},
                                         Vista{"Grupo1A", "DBGridAsigGrup",
                                               [](VentanaDatosPrueba& p, TMarcoDatos& m) {
                                                   static_cast<NumeracionGuardada&>(p).Pestana("TabGrupos");
                                                   ClicEnFila(m.findChild<RejillaEntrada*>("DBGridGrupos"), "ABREV",
                                                              "1A");
                                               }},
                                         Vista{"Conexion", "DBGridConex",
                                               [](VentanaDatosPrueba& p, TMarcoDatos& m) {
                                                   static_cast<NumeracionGuardada&>(p).Pestana("TabConex");
                                                   // The last connection: its lines are not the first of the whole
                                                   // order.
                                                   auto* conexiones = m.findChild<RejillaEntrada*>("DBGridConexiones");
                                                   // With a single connection the last would also be
                                                   // the first.
                                                   ASSERT_TRUE(conexiones && conexiones->Modelo()->rowCount() > 1);
                                                   const QModelIndex i = conexiones->Modelo()->index(
                                                       conexiones->Modelo()->rowCount() - 1, 0);
                                                   conexiones->scrollTo(i);
                                                   QTest::mouseClick(conexiones->viewport(), Qt::LeftButton, {},
                                                                     conexiones->visualRect(i).center());
                                               }},
                                         Vista{"FiltroMAT", "DBGridAsig",
                                               [](VentanaDatosPrueba& p, TMarcoDatos& m) {
                                                   static_cast<NumeracionGuardada&>(p).Pestana("TabAsig");
                                                   auto* filtro = m.findChild<QComboBox*>("CBAsigFiltro");
                                                   ASSERT_TRUE(filtro);
                                                   QTest::mouseClick(filtro->lineEdit(), Qt::LeftButton);
                                                   QTest::keyClicks(filtro->lineEdit(), "MAT");
                                                   QTest::keyClick(filtro->lineEdit(), Qt::Key_Return);
                                               }}),
                         [](const testing::TestParamInfo<Vista>& i) { return std::string(i.param.nombre); });

} // namespace
