// The import wizard and command driven as a user would, with a stand-in
// converter that leaves an exchange database and the stand-in tool.

#include "checks/paragen.h"
#include "exchange/gui/asistenteimportar.h"
#include "exchange/gui/asistente_prueba.h"
#include "exchange/gui/comandosintercambio.h"
#include "exchange/gui/esperatransformador.h"
#include "exchange/importarconversor.h"
#include "exchange/simulados_prueba.h"
#include "model/modulo.h"
#include "model/servicios.h"
#include "platform/conexion.h"
#include "platform/texto.h"
#include "shell/documento.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

// The stand-in converter as "TransZarvisSaga", which leaves the exchange database in ZTEMP.
void PrepararSaga(CarpetasIntercambio& c, const char* variante) {
    c.Instalar(ZARVIS_SIMULADO_TRANSFORMADOR, "TransZarvisSaga");
    c.Instalar(ZARVIS_SIMULADO_SQLITEDBASE, "SQLiteDBase");
    const std::string origen = UnirRuta(c.trabajo, "origen.db");
    ASSERT_TRUE(EscribirBaseConversor(origen));
    std::filesystem::create_directories(UnirRuta(c.programa, "ZTEMP"));
    setenv("ZARVIS_SIMULADO", variante, 1);
    setenv("ZARVIS_SIMULADO_ORIGEN", origen.c_str(), 1);
    setenv("ZARVIS_SIMULADO_DESTINO", RutaBaseConversores().c_str(), 1);
}

TEST(AsistenteImportar, ElConversorElegidoSeArrancaYSuValorCierraElAsistente) {
    CarpetasIntercambio c("asistente");
    PrepararSaga(c, "");
    TFormAsistenteImportarDatos asistente;
    asistente.show();
    EXPECT_FALSE(asistente.findChild<QWidget*>("BAnterior")->isVisible());
    // Every entry is offered.
    for (int i = 0; i < NumEntradasImportacion; ++i)
        EXPECT_TRUE(asistente.findChild<QRadioButton*>(QString("RadioGroup1_%1").arg(i))->isEnabled()) << i;
    asistente.findChild<QRadioButton*>("RadioGroup1_7")->click();
    QSignalSpy fin(&asistente, &QDialog::finished);
    Pulsar(asistente, "BSiguiente");
    ASSERT_TRUE(fin.wait(30000));
    EXPECT_EQ(asistente.result(), QDialog::Accepted);
    EXPECT_EQ(asistente.Tag, 7);
    EXPECT_EQ(LeerTransformado(), 1);
    EXPECT_TRUE(c.LeerTrabajo("argumentos.txt").rfind("exportar\n", 0) == 0);
    EXPECT_TRUE(ExisteArchivo(RutaBaseConversores()));
}

TEST(AsistenteImportar, CerrarDuranteLaEsperaNoImportaYAnteriorVuelveAEscribirCero) {
    CarpetasIntercambio c("cerrar");
    PrepararSaga(c, "nunca");
    // The subject catalogue goes once another source than the program's own files is chosen.
    const std::string catalogo = UnirRuta(c.programa, "ZTEMP/MATIB.DB");
    ASSERT_TRUE(EscribirArchivoSeguro(catalogo, "x"));
    {
        TFormAsistenteImportarDatos propios;
        propios.show();
        Pulsar(propios, "BSiguiente");
        EXPECT_TRUE(ExisteArchivo(catalogo));
    }
    TFormAsistenteImportarDatos asistente;
    ASSERT_NO_FATAL_FAILURE(VolverDuranteLaEspera(asistente, "RadioGroup1_7", 5));
    Pulsar(asistente, "BSiguiente");
    Pulsar(asistente, "BCerrar");
    EXPECT_EQ(asistente.result(), QDialog::Rejected);
    EXPECT_EQ(asistente.Tag, -1);
    EXPECT_FALSE(ExisteArchivo(catalogo));
}

// The whole command on an empty working copy, the general parameters closed at once.
class ComandoImportar : public ::testing::Test {
protected:
    void SetUp() override {
        RestablecerModelo();
        carpetas_ = std::make_unique<CarpetasIntercambio>("comando");
        std::string error;
        ASSERT_TRUE(PrepararCarpetaPrograma(carpetas_->programa, CarpetaSuministrada(), error)) << error;
        modulo_ = std::make_unique<TDataMod>(carpetas_->programa);
        ASSERT_TRUE(ReiniciarBasesTrabajo());
        GanchosDeDocumento() = {};
        GanchosDeDocumento().ParametrosGenerales = [] { return PARAGEN_CERRAR; };
    }
    void TearDown() override {
        modulo_.reset();
        carpetas_.reset();
        RestablecerModelo();
    }
    // The user picks `entrada` in the wizard the command is about to show, and goes on.
    static void Elegir(const char* entrada) {
        QTimer::singleShot(0, [entrada] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* a = qobject_cast<TFormAsistenteImportarDatos*>(w)) {
                    a->findChild<QRadioButton*>(entrada)->click();
                    a->findChild<QPushButton*>("BSiguiente")->click();
                }
        });
    }

    std::unique_ptr<CarpetasIntercambio> carpetas_;
    std::unique_ptr<TDataMod> modulo_;
};

TEST_F(ComandoImportar, DeLaEleccionAlDocumentoNuevo) {
    CarpetasIntercambio& c = *carpetas_;
    PrepararSaga(c, "sigue");
    // The user picks Saga and goes on; the converter's value ends the wait.
    Elegir("RadioGroup1_7");
    InterfazDePrueba().Esperar("2 marcos horarios distintos");
    MImportardatosClick(nullptr, {});
    EXPECT_EQ(DatosCargados, 1);
    EXPECT_EQ(DatosModificados, 1);
    EXPECT_EQ(NoNuevosNomasgProfGrupAula, 1);
    EXPECT_STREQ(ListaNombresAsig[0].ABREV, "MAT");
    EXPECT_EQ(NombreDeRuta(RutaDocumento), "anonimo.dat");
    // The tool ran on the exchange database in mode 2.
    EXPECT_EQ(c.LeerTrabajo("sqlitedbase.txt").substr(0, 2), "2|");
}

TEST_F(ComandoImportar, ArchivosDe2001) {
    CarpetasIntercambio& c = *carpetas_;
    c.Instalar(ZARVIS_SIMULADO_SQLITEDBASE, "SQLiteDBase");
    std::filesystem::create_directories(UnirRuta(c.programa, "Import"));
    {
        ConexionSQLite con(RutaImportacion2001());
        ASSERT_TRUE(con.Abrir(true));
        ASSERT_TRUE(con.Ejecutar(
            "CREATE TABLE ASIG (ASIG, PROF, GRUP, AULA0, NHORAS, SESI, TIPO, NCON, SESICON, EDIFICIO, PREF, CUAD);"
            "INSERT INTO ASIG VALUES ('FIS', 'EVA', '2A', '', 2, '11', 'N', '', '', '', '', '');"
            "CREATE TABLE NOMASG (NOMBRE, ABREV, ABREV8); INSERT INTO NOMASG VALUES ('Física', 'FIS', 'FIS');"
            "CREATE TABLE GRUP (ABREV, TURNO, NIVEL, CURSO, GRUPO, MAXALUM, PREF, CUAD);"
            "INSERT INTO GRUP VALUES ('2A', 'M', 'ESO', '2', 'A', 25, '', '');"
            "CREATE TABLE PROF (ABREV, NOMBRE, DEPART, MAXHDIA, MINHDIA, PREF, CUAD);"
            "INSERT INTO PROF VALUES ('EVA', 'Eva', 'FQ', 5, 2, '', '');"
            "CREATE TABLE AULA (ABREV, NOMBRE, EDIFICIO, MAXALUM, PREF, CUAD);"));
    }
    // The 2001 entry closes the wizard at once.
    Elegir("RadioGroup1_1");
    MImportardatosClick(nullptr, {});
    EXPECT_EQ(DatosModificados, 1);
    EXPECT_EQ(NoNuevosNomasgProfGrupAula, 1);
    EXPECT_STREQ(ListaNombresAsig[0].ABREV, "FIS");
    EXPECT_STREQ(ListaProfesores[0].ABREV, "EVA");
    // The tool was handed the 2001 files in mode 2.
    EXPECT_EQ(c.LeerTrabajo("sqlitedbase.txt").rfind("2|" + UnirRuta(c.programa, "Import/Zarvisexim.db") + "|", 0), 0u);
}

} // namespace
