// The import wizard and command driven as a user would, with a stand-in
// converter that leaves an exchange database and the stand-in tool.

#include "checks/paragen.h"
#include "exchange/gui/asistenteimportar.h"
#include "exchange/gui/asistente_prueba.h"
#include "exchange/gui/comandosintercambio.h"
#include "exchange/gui/esperatransformador.h"
#include "exchange/fuentesimportacion.h"
#include "exchange/importadores.h"
#include "exchange/importarconversor.h"
#include "exchange/simulados_prueba.h"
#include "model/modulo.h"
#include "model/servicios.h"
#include "platform/conexion.h"
#include "platform/interfaz.h"
#include "platform/texto.h"
#include "shell/documento.h"
#include "support/esperar_prueba.h"
#include "support/guion_ventanas_prueba.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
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
    // Every source is offered, its button named by its key.
    for (const FuenteImportacion& f : FuentesImportacion()) {
        auto* b = asistente.findChild<QRadioButton*>(f.clave);
        ASSERT_TRUE(b) << f.clave;
        EXPECT_TRUE(b->isEnabled()) << f.clave;
        EXPECT_EQ(b->text(), QString::fromUtf8(f.texto));
    }
    asistente.findChild<QRadioButton*>("RBSaga")->click();
    QSignalSpy fin(&asistente, &QDialog::finished);
    Pulsar("BSiguiente", &asistente);
    EsperarA([&fin] { return !fin.isEmpty(); }, "the wizard to finish");
    EXPECT_EQ(asistente.result(), QDialog::Accepted);
    EXPECT_STREQ(FuentesImportacion()[asistente.Tag].clave, "RBSaga");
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
        Pulsar("BSiguiente", &propios);
        EXPECT_TRUE(ExisteArchivo(catalogo));
    }
    TFormAsistenteImportarDatos asistente;
    ASSERT_NO_FATAL_FAILURE(VolverDuranteLaEspera(asistente, "RBSaga", 5));
    Pulsar("BSiguiente", &asistente);
    Pulsar("BCerrar", &asistente);
    EXPECT_EQ(asistente.result(), QDialog::Rejected);
    EXPECT_EQ(asistente.Tag, -1);
    EXPECT_FALSE(ExisteArchivo(catalogo));
}

// The import wizard on screen, or null.
TFormAsistenteImportarDatos* AsistenteVisible() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* a = qobject_cast<TFormAsistenteImportarDatos*>(w); a && a->isVisible()) return a;
    return nullptr;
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
    // The user picks `entrada` in the wizard the command is about to show,
    // and goes on, as the script returned does while it lives.
    [[nodiscard]] static std::unique_ptr<GuionVentanas> Elegir(const char* entrada) {
        auto g = std::make_unique<GuionVentanas>(SegundosEspera);
        g->Cuando("the import wizard", AsistenteVisible, [entrada] {
            TFormAsistenteImportarDatos* a = AsistenteVisible();
            a->findChild<QRadioButton*>(entrada)->click();
            a->findChild<QPushButton*>("BSiguiente")->click();
        });
        return g;
    }

    std::unique_ptr<CarpetasIntercambio> carpetas_;
    std::unique_ptr<TDataMod> modulo_;
};

// What the user does in the wizard the command is about to show, with the
// mouse: `entrada`, "Siguiente", then "Cerrar" when `cerrar`, as the script
// returned does while it lives.
[[nodiscard]] std::unique_ptr<GuionVentanas> ElegirConRaton(const char* entrada, bool cerrar) {
    auto g = std::make_unique<GuionVentanas>(SegundosEspera);
    g->Cuando("the import wizard", AsistenteVisible, [entrada, cerrar] {
        TFormAsistenteImportarDatos* a = AsistenteVisible();
        // On its round mark: the button is wider than its text.
        auto* b = a->findChild<QRadioButton*>(entrada);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
        EXPECT_TRUE(b->isChecked()) << entrada;
        QTest::mouseClick(a->findChild<QPushButton*>("BSiguiente"), Qt::LeftButton);
        if (cerrar) QTest::mouseClick(a->findChild<QPushButton*>("BCerrar"), Qt::LeftButton);
    });
    return g;
}

// An exchange file of an earlier run is never imported: a converter that is
// not installed, that leaves no file, that says it has nothing or that exits
// without its word leaves the open document as it was, and each says why.
TEST_F(ComandoImportar, SoloSeImportaLoQueElConversorDejaEnEstaVez) {
    CarpetasIntercambio& c = *carpetas_;
    std::filesystem::create_directories(UnirRuta(c.programa, "ZTEMP"));
    c.Instalar(ZARVIS_SIMULADO_TRANSFORMADOR, "TransZarvisSaga");
    const struct {
        const char* caso;
        const char* entrada;
        const char* variante; // of the stand-in; null: not installed
        bool cerrar;
        std::string mensaje;
    } casos[] = {
        {"no instalado", "RBIES2000", nullptr, true, "ZarviIES de la carpeta del programa"},
        {"sin archivo", "RBSaga", "", false,
         "No se pueden importar los datos de " + RutaBaseConversores() + ": no existe el archivo."},
        {"nada que importar", "RBSaga", "nada", false,
         "el programa TransZarvisSaga no ha dejado datos que importar (Transformado vale -1 en zarviwin.ini)"},
        {"sale sin valor", "RBSaga", "sale", false, "El programa TransZarvisSaga ha terminado sin dejar datos."},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.caso);
        // The exchange file an earlier import left, with lines that would import.
        std::filesystem::remove(RutaBaseConversores());
        ASSERT_TRUE(EscribirBaseConversor(RutaBaseConversores()));
        if (k.variante) setenv("ZARVIS_SIMULADO", k.variante, 1);
        DatosCargados = 1;
        DatosModificados = 0;
        RutaDocumento = "/documentos/curso.dat";
        CopiarTexto(ListaNombresAsig[0].ABREV, "LEN");
        const std::size_t antes = InterfazDePrueba().Mensajes().size();
        const auto guion = ElegirConRaton(k.entrada, k.cerrar);
        InterfazDePrueba().Esperar(k.mensaje);
        MImportardatosClick(nullptr, {});
        EXPECT_EQ(InterfazDePrueba().Mensajes().size(), antes + 1);
        EXPECT_EQ(DatosCargados, 1);
        EXPECT_EQ(DatosModificados, 0);
        EXPECT_EQ(RutaDocumento, "/documentos/curso.dat");
        EXPECT_STREQ(ListaNombresAsig[0].ABREV, "LEN");
        EXPECT_EQ(NoNuevosNomasgProfGrupAula, 0);
    }
}

// The IES 2000 converter need not write the value: what it left is imported
// once it exits, or when the user closes the wizard after its work.
TEST_F(ComandoImportar, IES2000ImportaLoQueDejaAlSalirOAlCerrar) {
    CarpetasIntercambio& c = *carpetas_;
    std::filesystem::create_directories(UnirRuta(c.programa, "ZTEMP"));
    c.Instalar(ZARVIS_SIMULADO_TRANSFORMADOR, "ZarviIES");
    const std::string origen = UnirRuta(c.trabajo, "origen.db");
    ASSERT_TRUE(EscribirBaseConversor(origen, "UPDATE AsigNomt SET COD = 'IES' WHERE COD = 'MAT';"
                                              "UPDATE ASIGT SET CASIG = 'IES' WHERE CASIG = 'MAT';"));
    setenv("ZARVIS_SIMULADO_ORIGEN", origen.c_str(), 1);
    setenv("ZARVIS_SIMULADO_DESTINO", RutaBaseConversores().c_str(), 1);
    for (const char* variante : {"sale", "nunca"}) {
        SCOPED_TRACE(variante);
        setenv("ZARVIS_SIMULADO", variante, 1);
        DatosCargados = 1;
        DatosModificados = 0;
        CopiarTexto(ListaNombresAsig[0].ABREV, "LEN");
        const bool cerrar = std::string(variante) == "nunca";
        std::unique_ptr<GuionVentanas> guion;
        if (cerrar) {
            // Closed once the converter has left its file.
            guion = std::make_unique<GuionVentanas>(SegundosEspera);
            guion->Cuando("the import wizard", AsistenteVisible, [] {
                TFormAsistenteImportarDatos* a = AsistenteVisible();
                auto* b = a->findChild<QRadioButton*>("RBIES2000");
                QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
                QTest::mouseClick(a->findChild<QPushButton*>("BSiguiente"), Qt::LeftButton);
                EsperarA([] { return ExisteArchivo(RutaBaseConversores()); }, "the converter's file");
                QTest::mouseClick(a->findChild<QPushButton*>("BCerrar"), Qt::LeftButton);
            });
        } else
            guion = ElegirConRaton("RBIES2000", false);
        InterfazDePrueba().Esperar("2 marcos horarios distintos");
        MImportardatosClick(nullptr, {});
        EXPECT_EQ(DatosModificados, 1);
        EXPECT_STREQ(ListaNombresAsig[0].ABREV, "IES");
        EXPECT_EQ(NombreDeRuta(RutaDocumento), "anonimo.dat");
    }
}

TEST_F(ComandoImportar, DeLaEleccionAlDocumentoNuevo) {
    CarpetasIntercambio& c = *carpetas_;
    PrepararSaga(c, "sigue");
    // The user picks Saga and goes on; the converter's value ends the wait.
    const auto guion = Elegir("RBSaga");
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

// Without the exchange-database tool an import that cannot bring data in
// (no file, or the export's own file with no subject lines) leaves the open
// document as it was and says why, one line of it telling the tool did not run.
TEST_F(ComandoImportar, SinHerramientaLoQueNoTraeDatosDejaElDocumentoYDiceElMotivo) {
    std::filesystem::create_directories(UnirRuta(carpetas_->programa, "ZTEMP"));
    const struct {
        const char* caso;
        bool archivo;
        const char* motivo;
    } casos[] = {{"sin archivo", false, "no existe el archivo"},
                 {"sin lineas", true, "no tiene l\u00edneas de asignatura (tabla ASIGT)"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        std::filesystem::remove(RutaBaseConversores());
        if (c.archivo) {
            ASSERT_TRUE(EscribirBaseConversor(RutaBaseConversores(), "DELETE FROM ASIGT;"));
        }
        DatosCargados = 1;
        DatosModificados = 1;
        RutaDocumento = "/documentos/curso.dat";
        CopiarTexto(ListaNombresAsig[0].ABREV, "LEN");
        const auto guion = Elegir("RBInterZarviwin");
        InterfazDePrueba().Esperar("ha sido modificado", IDNO);
        InterfazDePrueba().Esperar(std::string("No se pueden importar los datos de ") + RutaBaseConversores() + ": " +
                                   c.motivo +
                                   ".\nNo se ha ejecutado el programa SQLiteDBase (no est\u00e1 instalado).");
        MImportardatosClick(nullptr, {});
        EXPECT_EQ(InterfazDePrueba().Mensajes().back().flags & MB_ICONSTOP, MB_ICONSTOP);
        EXPECT_EQ(DatosCargados, 1);
        EXPECT_EQ(DatosModificados, 1);
        EXPECT_EQ(RutaDocumento, "/documentos/curso.dat");
        EXPECT_STREQ(ListaNombresAsig[0].ABREV, "LEN");
        EXPECT_EQ(NoNuevosNomasgProfGrupAula, 0);
    }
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
    const auto guion = Elegir("RBInterZarviwin2001");
    MImportardatosClick(nullptr, {});
    EXPECT_EQ(DatosModificados, 1);
    EXPECT_EQ(NoNuevosNomasgProfGrupAula, 1);
    EXPECT_STREQ(ListaNombresAsig[0].ABREV, "FIS");
    EXPECT_STREQ(ListaProfesores[0].ABREV, "EVA");
    // The tool was handed the 2001 files in mode 2.
    EXPECT_EQ(c.LeerTrabajo("sqlitedbase.txt").rfind("2|" + UnirRuta(c.programa, "Import/Zarvisexim.db") + "|", 0), 0u);
}

} // namespace
