// The filter bar of the lines tab typed into while a line error stands: the
// first key runs the checks, which hide the bar; what is typed after it
// never reaches a line.

#include "checks/error.h"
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

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>

namespace {

// Every field a user edits of every line, by ID and field, as a document holds them.
std::map<std::pair<long long, std::string>, std::string> Lineas(ConexionSQLite& con) {
    static const char* campos[] = {"ASIG",  "GRUP",     "PROF",     "AULA0",   "AULA1",  "AULA2",      "AULA3",
                                   "AULA4", "ACTIV",    "EDIFICIO", "NALUM",   "NHORAS", "SESI",       "TIPO",
                                   "NCON",  "NCONFLEX", "NIVELCON", "SESICON", "MARCA",  "CCONCIERTO", "BANDAH"};
    std::map<std::pair<long long, std::string>, std::string> r;
    for (const char* c : campos) {
        SentenciaSQL s = con.Preparar(std::string("SELECT ID, COALESCE(") + c + ", '') FROM Asig");
        while (s.Siguiente())
            r[{s.Entero(0), c}] = s.TextoUtf8(1);
    }
    return r;
}

// A filter box, what is typed into it, and the column of the lines grid's
// cursor (what would take the keys after the first).
struct Tecleo {
    const char* filtro;
    const char* texto;
    const char* columna;
    friend void PrintTo(const Tecleo& t, std::ostream* os) { *os << t.filtro << " " << t.texto; }
};

class FiltroConLineaMal : public VentanaDatosPrueba, public testing::WithParamInterface<Tecleo> {};

TEST_P(FiltroConLineaMal, LoTecleadoNoLlegaAUnaLinea) {
    const auto [filtro, texto, columna] = GetParam();
    ASSERT_NO_FATAL_FAILURE(AbrirMuestra());
    ASSERT_NO_FATAL_FAILURE(Activar());
    ASSERT_NO_FATAL_FAILURE(Pestana("TabAsig"));
    RejillaEntrada* lineas = Rejilla("DBGridAsig");
    ModeloEntrada* m = lineas->Modelo();
    auto* combo = Marco()->findChild<QComboBox*>(filtro);
    ASSERT_TRUE(combo && combo->isVisible());
    const auto antes = Lineas(DataMod->FDConnection);
    ASSERT_GT(antes.size(), 100u);

    // REF 1A ELE from 2 hours to 5, its sessions left: a line error, not yet checked.
    int fila = -1;
    for (int f = 0; f < m->rowCount() && fila < 0; ++f)
        if (m->index(f, m->ColumnaDeCampo("ASIG")).data().toString() == "REF" &&
            m->index(f, m->ColumnaDeCampo("GRUP")).data().toString() == "1A" &&
            m->index(f, m->ColumnaDeCampo("PROF")).data().toString() == "ELE")
            fila = f;
    ASSERT_GE(fila, 0);
    TablaDatos& asig = DataMod->TablaAsig;
    const long long id = asig.ValorEn(fila, asig.Campo("ID").Posicion()).Entero();
    const QModelIndex horas = m->index(fila, m->ColumnaDeCampo("NHORAS"));
    ASSERT_EQ(horas.data().toString(), "2");
    QTest::mouseClick(lineas->viewport(), Qt::LeftButton, {}, lineas->visualRect(horas).center());
    QTest::keyClicks(lineas, "5");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EsperarA([&] { return m->index(fila, horas.column()).data().toString() == "5"; }, "the hours 5 posted");
    ASSERT_EQ(HayErroresAsig, 0);
    const QModelIndex cursor = m->index(fila, m->ColumnaDeCampo(columna));
    QTest::mouseClick(lineas->viewport(), Qt::LeftButton, {}, lineas->visualRect(cursor).center());
    ASSERT_EQ(lineas->CampoActivo(), columna);

    // Typed key by key into whatever holds the focus, as a keyboard does.
    QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), combo) << "the combo takes the focus for its text";
    for (QChar c : QString(texto)) {
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QApplication::processEvents();
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    DespacharPendientes();
    EXPECT_EQ(HayErroresAsig, 1) << "the first key ran the checks";
    EXPECT_FALSE(lineas->Editando());
    QWidget* foco = QApplication::focusWidget();
    EXPECT_FALSE(foco && (foco == lineas || lineas->isAncestorOf(foco)))
        << "the keys after the first went to the lines";

    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MSalvarDatos"));
    EsperarA([] { return DatosModificados == 0; }, "the document saved");
    ConexionSQLite guardado(RutaDocumento);
    ASSERT_TRUE(guardado.Abrir());
    const auto despues = Lineas(guardado);
    ASSERT_EQ(despues.size(), antes.size());
    std::set<std::pair<long long, std::string>> cambiados;
    for (const auto& [clave, valor] : despues)
        if (antes.at(clave) != valor) cambiados.insert(clave);
    EXPECT_EQ(cambiados, (std::set<std::pair<long long, std::string>>{{id, "NHORAS"}}));
    EXPECT_EQ(despues.at({id, "NHORAS"}), "5");
}

INSTANTIATE_TEST_SUITE_P(Filtros, FiltroConLineaMal,
                         testing::Values(Tecleo{"CBConexFiltro", "19", "NHORAS"},
                                         Tecleo{"CBAsigFiltro", "MAT", "EDIFICIO"}),
                         [](const testing::TestParamInfo<Tecleo>& i) {
                             return std::string(i.param.filtro + 2) + "_" + i.param.texto;
                         });

} // namespace
