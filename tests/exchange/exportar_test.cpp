// The export into the two exchange databases and the CSV files, from a small
// document held both in the model and in the working copy.

#include "constructor/constructor_documento.h"
#include "exchange/exportar.h"
#include "exchange/importarconversor.h"
#include "exchange/simulados_prueba.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/archivos.h"
#include "platform/conexion.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Filas(const std::string& ruta, const std::string& sql) {
    ConexionSQLite con(ruta);
    std::vector<std::string> r;
    EXPECT_TRUE(con.Abrir(false)) << ruta;
    SentenciaSQL s = con.Preparar(sql);
    EXPECT_TRUE(s.Valida()) << s.Error();
    while (s.Siguiente()) {
        std::string fila;
        for (int c = 0; c < s.NumColumnas(); ++c)
            fila += (c ? "|" : "") + (s.EsNulo(c) ? std::string("null") : s.TextoUtf8(c));
        r.push_back(fila);
    }
    return r;
}

class Exportacion : public ::testing::Test {
protected:
    void SetUp() override {
        RestablecerModelo();
        carpetas_ = std::make_unique<CarpetasIntercambio>("exportar");
        std::string error;
        ASSERT_TRUE(PrepararCarpetaPrograma(carpetas_->programa, CarpetaSuministrada(), error)) << error;
        carpetas_->Instalar(ZARVIS_SIMULADO_SQLITEDBASE, "SQLiteDBase");
    }
    void TearDown() override {
        modulo_.reset();
        carpetas_.reset();
        RestablecerModelo();
    }
    // The document below (with half periods when asked) as the working copy and in the model.
    void Cargar(bool mediasHoras = false) {
        ConstructorDocumento d;
        d.Marco(5, 6, mediasHoras);
        d.Hora(0, 0, "08:00", "55", "Primera");
        d.Hora(0, 2, "08:55", "60");
        if (mediasHoras) d.Hora(0, 1, "08:27", "28");
        d.NombreAsig("MAT", "Matem\xE1ticas");
        d.NombreAsig("MAT", "Otra");
        d.NombreAsig("LEN", "Lengua");
        const int ana = d.Profesor("ANA", "Ana", "Ciencias", "ana@centro.es");
        const int ob = d.Profesor("O'B", "x\"); DROP TABLE PROF; --", "**");
        d.Profesor("*");
        const int g = d.Grupo("1A", "1ESO", "1", "A", 25);
        d.Aula("A1", "Aula 1", 30, "Norte");
        d.Aula("*");
        const int mat = d.Linea("MAT", "1A", "ANA", "A1", "3", "21");
        const int len = d.Linea("LEN", "1A", "*", "A1", "1", "1");
        d.LineaEn(mat).ACTIV[0] = 'T';
        std::snprintf(d.LineaEn(mat).CCONCIERTO, sizeof d.LineaEn(mat).CCONCIERTO, "C1");
        d.ConstruirSesiones();
        lineaMat_ = mat;
        const std::vector<int> s = d.SesionesDeLinea(mat);
        d.Colocar(s[0], d.Franja(1, 2)); // Tuesday, third period
        // The "*" line's session is given to O'B in the solution.
        const int sl = d.SesionesDeLinea(len)[0];
        d.SesionEn(sl).profesorReasignado = ob;
        d.Colocar(sl, d.Franja(0, 0) + (mediasHoras ? 1 : 0));
        d.TextoLibre(d.Franja(2, 1), ana, g, -1, {"", "segunda"});
        d.TextoLibre(d.Franja(3, 0), -1, -1, -1, {"sola"}, 1);
        std::string error;
        ASSERT_TRUE(d.Escribir(UnirRuta(carpetas_->programa, "zarvis.db"),
                               UnirRuta(carpetas_->programa, "dbrefer/zarvis.db"), &error))
            << error;
        modulo_ = std::make_unique<TDataMod>(carpetas_->programa);
        ASSERT_TRUE(DataMod->FDConnection.Abrir());
        const char* dias[MaxDias] = {"LUNES", "MARTES", "MIERCOLES", "JUEVES", "VIERNES", "SABADO", "DOMINGO"};
        for (int k = 0; k < MaxDias; ++k)
            std::snprintf(NombresDias[k], sizeof NombresDias[k], "%s", dias[k]);
        // As after a read: the derived tables are stale.
        ClavesPendientes = 1;
    }
    std::string Propia() const { return RutaBaseExportacion(); }

    std::unique_ptr<CarpetasIntercambio> carpetas_;
    std::unique_ptr<TDataMod> modulo_;
    int lineaMat_ = 0;
};

TEST_F(Exportacion, BasePropiaConLasTablasDelDocumentoYLasDelModelo) {
    Cargar();
    ASSERT_EQ(Exportar(), 1);
    const std::string r = Propia();
    EXPECT_EQ(Filas(r, "SELECT N, ABREV, NOMBRE FROM NOMASG"),
              (std::vector<std::string>{"1|MAT|Matemáticas", "2|MAT|Otra", "3|LEN|Lengua"}));
    EXPECT_EQ(Filas(r, "SELECT ASIG, GRUP, PROF, NHORAS, SESI FROM ASIG"),
              (std::vector<std::string>{"MAT|1A|ANA|3|21", "LEN|1A|*|1|1"}));
    // Neither the "*" teacher nor the "*" room; hostile texts are plain values.
    EXPECT_EQ(Filas(r, "SELECT ABREV, NOMBRE, DEPART FROM PROF"),
              (std::vector<std::string>{"ANA|Ana|Ciencias", "O'B|x\"); DROP TABLE PROF; --|**"}));
    EXPECT_EQ(Filas(r, "SELECT ABREV, MAXALUM, EDIFICIO FROM AULA"), (std::vector<std::string>{"A1|30|Norte"}));
    EXPECT_EQ(Filas(r, "SELECT ABREV, NIVEL, CURSO, GRUPO, MAXALUM FROM GRUP"),
              (std::vector<std::string>{"1A|1ESO|1|A|25"}));
    // One row per period of the first frame.
    const std::vector<std::string> marcos = Filas(r, "SELECT HORA, INICIO, MINUTOS, TEXTO, MARCO FROM MARCOS");
    ASSERT_EQ(marcos.size(), 6u);
    EXPECT_EQ(marcos[0], "1|08:00|55|Primera|0");
    EXPECT_EQ(marcos[1], "2|08:55|60||0");
    EXPECT_EQ(Filas(r, "SELECT DIA1, DIA7, NDIAS, NHORAS FROM DIAS"), (std::vector<std::string>{"LUNES|DOMINGO|5|6"}));
    // Placed sessions by day and hour, the unplaced one at 0; the reassigned teacher wins.
    EXPECT_EQ(Filas(r, "SELECT ASIG, PROF, CODGRUPO, NIVEL, AULA, DIA, HORA, SESIONES, MARCO FROM SOLUC"),
              (std::vector<std::string>{"MAT|ANA|1A|1ESO|A1|2|3|1|0", "MAT|ANA|1A|1ESO|A1|2|4|1|0",
                                        "MAT|ANA|1A|1ESO|A1|0|0|1|0", "LEN|O'B|1A|1ESO|A1|1|1|1|0"}));
    EXPECT_EQ(Filas(r, "SELECT H, D, PROF, GRUP, AULA, TEXTO, MARCO FROM TEXTOCEL"),
              (std::vector<std::string>{"2|3|ANA|1A|null|<br>segunda|0", "1|4|null|null|null|sola|1"}));
    EXPECT_EQ(carpetas_->LeerTrabajo("sqlitedbase.txt").substr(0, 2 + r.size() + 1), "3|" + r + "|");
}

TEST_F(Exportacion, BaseDeLosConversores) {
    Cargar();
    ASSERT_TRUE(Exportar2());
    const std::string r = RutaBaseConversores();
    // The second subject name of the same abbreviation is not written again.
    EXPECT_EQ(Filas(r, "SELECT COD, NOMBRE, CODLARGO FROM AsigNomt"),
              (std::vector<std::string>{"MAT|Matemáticas|MAT", "LEN|Lengua|LEN"}));
    EXPECT_EQ(Filas(r, "SELECT ABREV, EMAIL FROM PROFT"), (std::vector<std::string>{"ANA|ana@centro.es", "O'B|"}));
    EXPECT_EQ(Filas(r, "SELECT ABREV FROM AULAT"), (std::vector<std::string>{"A1"}));
    EXPECT_EQ(Filas(r, "SELECT ASIG, PROF, CODGRUPO, TAREA, CCONCIERTO, DIA, HORA, SESIONES FROM Soluc"),
              (std::vector<std::string>{"MAT|ANA|1A|T|C1|2|3|1", "MAT|ANA|1A|T|C1|2|4|1", "MAT|ANA|1A|T|C1|0|0|1",
                                        "LEN|O'B|1A|||1|1|1"}));
    EXPECT_EQ(Filas(r, "SELECT COUNT(*) FROM MARCOS").front(), "6");
    // One row per day and period, with its DIHO; the end of a slot from its start and length.
    EXPECT_EQ(Filas(r, "SELECT COUNT(*) FROM DIASHORAST").front(), "30");
    EXPECT_EQ(Filas(r, "SELECT DIA, HORA, DIHO, TEXTODIA, HORADESDE, HORAHASTA, MINUTOS, TEXTOHOR FROM DIASHORAST "
                       "WHERE DIA = '2' AND HORA IN ('1', '2')"),
              (std::vector<std::string>{"2|1|21|MARTES|08:00|8:55|55|null", "2|2|22|MARTES|08:55|9:55|60|null"}));
    EXPECT_EQ(carpetas_->LeerTrabajo("sqlitedbase.txt").substr(0, 2), "1|");
    // A second export starts again from the template.
    ASSERT_TRUE(Exportar2());
    EXPECT_EQ(Filas(r, "SELECT COUNT(*) FROM DIASHORAST").front(), "30");
    EXPECT_EQ(Filas(r, "SELECT COUNT(*) FROM Soluc").front(), "4");
}

TEST_F(Exportacion, ConMediasHorasLasPartesDeUnaSesionPartida) {
    Cargar(true);
    // A template row of a day and slot is updated; the others are appended.
    ConexionSQLite plantilla(UnirRuta(carpetas_->programa, "dbrefer/Zarviseximt.db"));
    ASSERT_TRUE(plantilla.Abrir(false));
    ASSERT_TRUE(plantilla.Ejecutar("ALTER TABLE PROFT DROP COLUMN EMAIL; "
                                   "INSERT INTO DIASHORAST (DIA, HORA, DIHO) VALUES ('1', '2', 'x');"));
    plantilla.Cerrar();
    ASSERT_EQ(Exportar(), 1);
    ASSERT_TRUE(Exportar2());
    const std::string r = RutaBaseConversores();
    EXPECT_EQ(Filas(r, "SELECT COUNT(*) FROM DIASHORAST").front(), "60");
    EXPECT_EQ(Filas(r, "SELECT DIHO, TEXTODIA, HORADESDE, HORAHASTA, TEXTOHOR FROM DIASHORAST WHERE DIA = '1' AND "
                       "HORA = '2'"),
              (std::vector<std::string>{"x|LUNES|08:27|08:55|"}));
    EXPECT_EQ(Filas(r, "SELECT ABREV FROM PROFT"), (std::vector<std::string>{"ANA", "O'B"}));
    // Half periods: MARCOS holds every half period, DIAS counts them, HORA is the half period's number.
    EXPECT_EQ(Filas(Propia(), "SELECT COUNT(*) FROM MARCOS").front(), "12");
    EXPECT_EQ(Filas(Propia(), "SELECT NHORAS FROM DIAS").front(), "12");
    EXPECT_EQ(Filas(Propia(), "SELECT DIA, HORA FROM SOLUC WHERE ASIG = 'LEN'").front(), "1|2");
}

TEST_F(Exportacion, SesionesConMediasHorasSegunSuParte) {
    Cargar(true);
    // One session split in three parts, placed by hand.
    const int base = UltimaSesion + 1;
    for (int p = 0; p < 3; ++p) {
        RegSesion& s = ListaSesiones[base + p];
        s = ListaSesiones[0];
        s.parte = static_cast<int16_t>(p);
        s.partes = 3;
        s.duracion = 1;
        s.alumnos = 77;
        AnotarSesionEscrita(base + p);
    }
    ListaSesiones[base].posicion = 1;     // first part on a second half: 1
    ListaSesiones[base + 1].posicion = 2; // middle part on a first half: 2
    ListaSesiones[base + 2].posicion = 5; // last part on a second half: 0, left out
    UltimaSesion = base + 2;
    ASSERT_TRUE(Exportar2());
    EXPECT_EQ(Filas(RutaBaseConversores(), "SELECT HORA, SESIONES FROM Soluc WHERE NALUM = 77"),
              (std::vector<std::string>{"1.5|1", "2|2"}));
}

TEST_F(Exportacion, SinPlantillaNadaYUnaPlantillaIncompletaSeDice) {
    Cargar();
    ASSERT_EQ(Exportar(), 1);
    std::filesystem::remove(UnirRuta(carpetas_->programa, "dbrefer/zarvisexim.db"));
    // No template: nothing, no message, no stale file left for a converter.
    EXPECT_EQ(Exportar(), 0);
    EXPECT_FALSE(ExisteArchivo(Propia()));
    ConexionSQLite plantilla(UnirRuta(carpetas_->programa, "dbrefer/Zarviseximt.db"));
    ASSERT_TRUE(plantilla.Abrir(false));
    ASSERT_TRUE(plantilla.Ejecutar("DROP TABLE Soluc;"));
    plantilla.Cerrar();
    InterfazDePrueba().Esperar("falta la tabla Soluc");
    EXPECT_FALSE(Exportar2());
    EXPECT_FALSE(ExisteArchivo(RutaBaseConversores()));
    EXPECT_EQ(carpetas_->LeerTrabajo("sqlitedbase.txt").find("1|"), std::string::npos);
    // A column default the supplied template does not have (megabytes in every row) is refused.
    std::filesystem::copy_file(UnirRuta(CarpetaSuministrada(), "dbrefer/Zarviseximt.db"),
                               UnirRuta(carpetas_->programa, "dbrefer/Zarviseximt.db"),
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(plantilla.Abrir(false));
    ASSERT_TRUE(plantilla.Ejecutar("ALTER TABLE PROFT ADD COLUMN relleno BLOB DEFAULT (zeroblob(2000000));"));
    plantilla.Cerrar();
    InterfazDePrueba().Esperar("la definici\xC3\xB3n de PROFT.RELLENO no es la de Zarviwin");
    EXPECT_FALSE(Exportar2());
    EXPECT_FALSE(ExisteArchivo(RutaBaseConversores()));
}

TEST(CampoCsv, SeparadoresComillasYSaltosQuedanDentroDelCampo) {
    const struct {
        const char* valor;
        const char* campo;
    } casos[] = {
        {"Ana", "Ana"},
        {"", ""},
        {"a;b", "\"a;b\""},
        {"di \"hola\"", "\"di \"\"hola\"\"\""},
        {"l\xEDnea\r\notra", "\"l\xEDnea\r\notra\""},
        {"fin\n", "\"fin\n\""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CampoCsv(c.valor), c.campo) << c.valor;
}

TEST_F(Exportacion, ArchivosCsv) {
    Cargar();
    ASSERT_EQ(Exportar(), 1);
    for (int vez = 0; vez < 2; ++vez)
        ASSERT_TRUE(ExportarCsv());
    const std::string carpeta = CarpetaDeRuta(Propia());
    std::string prof, nomasg;
    ASSERT_TRUE(LeerArchivo(UnirRuta(carpeta, "Prof.csv"), prof));
    // Header with every column; the "**" value is left out with its ";".
    EXPECT_EQ(prof.substr(0, prof.find("\r\n")), "N;ABREV;NOMBRE;MAXHDIA;MINHDIA;DEPART;EMAIL;BANDAH;ID;PREF;CUAD;");
    // A value with ";" or a quote is one quoted field, as CSV quotes it.
    EXPECT_NE(prof.find("\r\n2;O'B;\"x\"\"); DROP TABLE PROF; --\";5;2;; ;1;"), std::string::npos);
    EXPECT_EQ(prof.find("**"), std::string::npos);
    ASSERT_TRUE(LeerArchivo(UnirRuta(carpeta, "NomAsg.csv"), nomasg));
    EXPECT_NE(nomasg.find("Matem\xE1ticas;"), std::string::npos) << "Latin-1, no UTF-8";
    for (std::size_t p = nomasg.find('\n'); p != std::string::npos; p = nomasg.find('\n', p + 1))
        EXPECT_EQ(nomasg.substr(p - 2, 2), ";\r");
    for (const ArchivoCsv& a : ArchivosCsv)
        EXPECT_TRUE(ExisteArchivo(UnirRuta(carpeta, a.archivo))) << a.archivo;
    int archivos = 0;
    for (const auto& e : std::filesystem::directory_iterator(carpeta))
        archivos += e.path().extension() == ".csv";
    EXPECT_EQ(archivos, NumArchivosCsv);
    // A folder where a file must go is refused with a message.
    std::filesystem::remove(UnirRuta(carpeta, "soluc.csv"));
    std::filesystem::create_directory(UnirRuta(carpeta, "soluc.csv"));
    InterfazDePrueba().Esperar("no es un archivo normal");
    EXPECT_FALSE(ExportarCsv());
}

} // namespace
