// The import from the converter exchange database into a new document, and
// files that are not what they should be.

#include "checks/paragen.h"
#include "exchange/importadores.h"
#include "exchange/importarconversor.h"
#include "exchange/simulados_prueba.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "model/servicios.h"
#include "platform/archivos.h"
#include "platform/conexion.h"
#include "platform/texto.h"
#include "shell/documento.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string LeerArchivoEntero(const std::string& ruta) {
    std::string d;
    EXPECT_TRUE(LeerArchivo(ruta, d));
    return d;
}

class ImportarConversor : public ::testing::Test {
protected:
    void SetUp() override {
        RestablecerModelo();
        programa_ = NuevaCarpetaPrueba("programa");
        std::string error;
        ASSERT_TRUE(PrepararCarpetaPrograma(programa_, CarpetaSuministrada(), error)) << error;
        CopiarTexto(CarpetaPrograma, programa_);
        modulo_ = std::make_unique<TDataMod>(programa_);
        ASSERT_TRUE(ReiniciarBasesTrabajo());
        GanchosDeDocumento() = {};
        actual_ = std::filesystem::current_path().string();
        std::filesystem::current_path(NuevaCarpetaPrueba("actual"));
    }
    void TearDown() override {
        std::filesystem::current_path(actual_);
        modulo_.reset();
        RestablecerModelo();
    }
    // An exchange database from the schema above and `cambio` after it.
    std::string Base(const std::string& cambio = {}) {
        const std::string ruta = UnirRuta(NuevaCarpetaPrueba("ztemp"), "Zarviseximt.db");
        EXPECT_TRUE(EscribirBaseConversor(ruta, cambio));
        return ruta;
    }
    // An import of the file `cambio` makes is refused saying `motivo`, and the
    // open document's settings and path stay.
    std::string RechazadaSinCambiar(const char* cambio, const char* motivo) {
        SCOPED_TRACE(cambio);
        const std::string ruta = Base(cambio);
        DatosCargados = 1;
        nHoras = 7;
        CopiarTexto(RutaDocumento, "/documentos/curso.dat");
        InterfazDePrueba().Esperar(motivo);
        EXPECT_FALSE(ImportardatosGestion(ruta));
        EXPECT_EQ(nHoras, 7);
        EXPECT_STREQ(RutaDocumento, "/documentos/curso.dat");
        return ruta;
    }
    std::vector<std::string> Filas(const std::string& sql) {
        std::vector<std::string> r;
        SentenciaSQL s = DataMod->FDConnection.Preparar(sql);
        EXPECT_TRUE(s.Valida()) << s.Error();
        while (s.Siguiente()) {
            std::string fila;
            for (int c = 0; c < s.NumColumnas(); ++c)
                fila += (c ? "|" : "") + s.TextoUtf8(c);
            r.push_back(fila);
        }
        return r;
    }

    std::string programa_, actual_;
    std::unique_ptr<TDataMod> modulo_;
};

TEST_F(ImportarConversor, UnDocumentoNuevoConLasReglasDeNumeracionYDefecto) {
    int dialogos = 0;
    GanchosDeDocumento().ParametrosGenerales = [&] { return ++dialogos < 2 ? PARAGEN_REPETIR : PARAGEN_CERRAR; };
    InterfazDePrueba().Esperar("2 marcos horarios distintos");
    ASSERT_TRUE(ImportardatosGestion(Base()));
    EXPECT_EQ(dialogos, 2);
    EXPECT_EQ(Filas("SELECT N, ID, ABREV, NOMBRE, ABREV8, ACTIV FROM NomAsg ORDER BY N"),
              (std::vector<std::string>{"1|0|MAT|Matemáticas|MATEM|0", "2|1|GUA|Guardia|GUARD|1"}));
    EXPECT_EQ(Filas("SELECT N, ID, ABREV, TURNO, NIVEL, CURSO, GRUPO, BANDAH, MAXALUM FROM Grup ORDER BY N"),
              (std::vector<std::string>{"10|0|1A|M|ESO|1|A|0|30", "20|1|1B|M|ESO|1|B|1|25"}));
    EXPECT_EQ(Filas("SELECT N, ID, ABREV, NOMBRE, DEPART, EMAIL, MAXHDIA, MINHDIA FROM Prof WHERE ABREV <> '*' "
                    "ORDER BY N"),
              (std::vector<std::string>{"10|0|ANA|Ana Pérez|MAT|ana@centro.es|5|2", "20|1|LUIS|Luis Gil|LEN||5|2"}));
    EXPECT_EQ(Filas("SELECT ABREV, NOMBRE, EDIFICIO FROM Aula WHERE ABREV <> '*'"),
              (std::vector<std::string>{"A1|Aula 1|Norte"}));
    // HORAS 2.7 gives 2; 0 gives 1 and "1"; SESIONES is cut to 14; a line in a connection repeats its split (the model
    // writes NCON back in its normal form).
    EXPECT_EQ(Filas("SELECT ASIG, PROF, GRUP, AULA0, NHORAS, SESI, NCON, SESICON FROM Asig ORDER BY N"),
              (std::vector<std::string>{"MAT|ANA|1A|A1|2|11||", "MAT|ANA|1B|A1|1|1||",
                                        "GUA|LUIS|1A|A1|5|11111111111111|003|11111111111111"}));
    EXPECT_EQ(Filas("SELECT CODCONC, DESCONC FROM Concierto"), (std::vector<std::string>{"C1|Concierto uno"}));
    EXPECT_EQ(nDias, 5);
    EXPECT_EQ(nHoras, 3); // the row with an empty MARCO counts as a period
    EXPECT_EQ(usarBandas, 1);
    EXPECT_STREQ(NombresDias[0], "Lunes");
    EXPECT_STREQ(NombresDias[1], "Martes");
    EXPECT_STREQ(HorasMarco[0][0].TEXTO, "Primera");
    EXPECT_STREQ(HorasMarco[0][2].HORA, "08:55");
    EXPECT_STREQ(HorasMarco[1][0].HORA, "15:00");
    EXPECT_STREQ(HorasMarco[1][0].DURA, "60");
    EXPECT_EQ(DatosCargados, 1);
    EXPECT_EQ(DatosModificados, 1);
    EXPECT_EQ(HaySolucion, 0);
    EXPECT_EQ(NombreDeRuta(RutaDocumento), "anonimo.dat");
    EXPECT_STREQ(ListaNombresAsig[1].ABREV, "GUA");
}

TEST_F(ImportarConversor, SinArchivoNoHaceNadaYSinMensaje) {
    EXPECT_FALSE(ImportardatosGestion(UnirRuta(programa_, "ZTEMP/Zarviseximt.db")));
    EXPECT_EQ(DatosCargados, 0);
}

TEST_F(ImportarConversor, UnArchivoQueNoEsLoQueDebeSeRechazaYElDocumentoQuedaComoEstaba) {
    struct Caso {
        const char* cambio;
        const char* motivo;
    } casos[] = {
        {"DROP TABLE PROFT;", "falta la tabla PROFT"},
        {"ALTER TABLE ASIGT RENAME COLUMN HORAS TO HORITAS;", "falta la columna HORAS"},
        {"CREATE TABLE x (a); DROP TABLE DIASHORAST; CREATE TABLE DIASHORAST (DIA, HORA, TEXTODIA, HORADESDE, "
         "MINUTOS, MARCO, \"a\"\"b\");",
         "nombre de columna no v"},
    };
    for (const Caso& c : casos)
        RechazadaSinCambiar(c.cambio, c.motivo);
    // Not a database at all.
    const std::string texto = UnirRuta(NuevaCarpetaPrueba("texto"), "Zarviseximt.db");
    EscribirArchivoSeguro(texto, "ABREV;NOMBRE\r\n");
    InterfazDePrueba().Esperar("no es una base de datos de intercambio");
    EXPECT_FALSE(ImportardatosGestion(texto));
}

TEST_F(ImportarConversor, ComillasYValoresHostilesLleganComoTexto) {
    GanchosDeDocumento().ParametrosGenerales = [] { return PARAGEN_CERRAR; };
    InterfazDePrueba().Esperar("2 marcos horarios distintos");
    ASSERT_TRUE(ImportardatosGestion(Base("INSERT INTO PROFT VALUES ('O''B', 'x''); DROP TABLE Prof; --', '\"', 'a'); "
                                          "INSERT INTO ASIGT VALUES ('M''X', 'O''B', '1A', '', 1e300, NULL, NULL); "
                                          "INSERT INTO DIASHORAST VALUES ('99', '-4', 'Nunca', '', '', '', '0');")));
    EXPECT_EQ(Filas("SELECT ABREV, NOMBRE, DEPART FROM Prof WHERE ABREV = 'O''B'"),
              (std::vector<std::string>{"O'B|x'); DROP TABLE Prof; --|\""}));
    EXPECT_EQ(Filas("SELECT ASIG, NHORAS, SESI FROM Asig WHERE PROF = 'O''B'"), (std::vector<std::string>{"M'X|1|1"}));
    EXPECT_EQ(nHoras, 3);
}

// The group organiser's tables after the converter's: two group types that
// both select 1A, one also 1B; subjects with 7, 4 and 6 periods and one that
// ASIGCURT does not list.
std::string Organizador() {
    std::string columnas = "TNCG TEXT, TNC TEXT";
    for (const char* p : {"ASIG", "CON", "DIV"})
        for (int j = 1; j <= 20; ++j)
            columnas += std::string(", ") + p + std::to_string(j) + " TEXT";
    return "CREATE TABLE TIPGRUP (" + columnas +
           ");"
           "INSERT INTO TIPGRUP (TNCG, TNC, ASIG1, CON1, DIV1, ASIG2, DIV2, ASIG3, DIV3, ASIG4, DIV4, ASIG5, DIV5) "
           "  VALUES ('MESO1A', 'K', 'MAT', '1', '1', 'LEN', '1', 'EF', '1', 'MAT', '2', 'NOC', '1');"
           "INSERT INTO TIPGRUP (TNCG, TNC, ASIG1, CON1, DIV1, ASIG2, CON2, DIV2) "
           "  VALUES ('MESO1A', 'K', 'MAT', '1', '1', 'LEN', 'x', '1'), ('MESO1B', 'K', 'LEN', '2', '1', '', '', '');"
           "CREATE TABLE CONEX (TNCCON TEXT, NCON INTEGER);"
           "INSERT INTO CONEX VALUES ('K2', 0), ('K1', 0), ('K1', 0);"
           "CREATE TABLE ASIGCURT (ASIG TEXT, NIVEL TEXT, CURSO TEXT, HORAS REAL);"
           "INSERT INTO ASIGCURT VALUES ('MAT', 'ESO', '1', 7), ('LEN', 'ESO', '1', 4), ('EF', 'ESO', '1', 6), "
           "  ('MAT', 'ESO', '2', 1);";
}

TEST_F(ImportarConversor, OrganizadorDeGrupos) {
    int dialogos = 0;
    // The general parameters come first: their number of days decides the splits.
    GanchosDeDocumento().ParametrosGenerales = [&] {
        ++dialogos;
        nDias = 5;
        return PARAGEN_CERRAR;
    };
    const std::string ruta = Base(Organizador());
    ASSERT_TRUE(ImportarDatosGrupos(ruta));
    EXPECT_EQ(dialogos, 1);
    // One line per group, subject and division; 7 periods in 5 days are "2221", 4 "1111", 6 "222"; the
    // connection keys are numbered in their order, K1 before K2; an unknown code gives no connection.
    EXPECT_EQ(Filas("SELECT N, ID, ASIG, GRUP, PROF, AULA0, NHORAS, SESI, NCON, SESICON FROM Asig ORDER BY N"),
              (std::vector<std::string>{"1|0|MAT|1A|||7|2221|001|2221", "2|1|LEN|1A|||4|1111||", "3|2|EF|1A|||6|222||",
                                        "4|3|MAT|1A|||7|2221||", "5|4|NOC|1A||||||", "6|5|LEN|1B|||4|1111|002|1111"}));
    EXPECT_EQ(Filas("SELECT ABREV FROM Grup ORDER BY N"), (std::vector<std::string>{"1A", "1B"}));
    ConexionSQLite con(ruta);
    ASSERT_TRUE(con.Abrir(false));
    SentenciaSQL s = con.Preparar("SELECT group_concat(TNCCON || '=' || NCON, ' ') FROM (SELECT * FROM CONEX ORDER "
                                  "BY TNCCON, rowid)");
    ASSERT_TRUE(s.Siguiente());
    EXPECT_EQ(s.Texto(0), "K1=1 K1=1 K2=2");
    EXPECT_EQ(DatosModificados, 1);
    EXPECT_EQ(NombreDeRuta(RutaDocumento), "anonimo.dat");
}

TEST_F(ImportarConversor, OrganizadorSinTablaNiMasDe999Claves) {
    // Past the 999th key the rows keep their number.
    const std::string ruta =
        Base(Organizador() + "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999) "
                             "INSERT INTO CONEX SELECT printf('Z%04d', i), 7 FROM n;");
    ASSERT_TRUE(ImportarDatosGrupos(ruta));
    ConexionSQLite con(ruta);
    ASSERT_TRUE(con.Abrir(false));
    SentenciaSQL s = con.Preparar("SELECT NCON FROM CONEX WHERE TNCCON IN ('Z0996', 'Z0997') ORDER BY TNCCON");
    ASSERT_TRUE(s.Siguiente());
    EXPECT_EQ(s.Entero(0), 999);
    ASSERT_TRUE(s.Siguiente());
    EXPECT_EQ(s.Entero(0), 7);
    con.Cerrar();
    // A file without the organiser's tables is refused, the document as it was.
    DatosCargados = 1;
    CopiarTexto(RutaDocumento, "/documentos/curso.dat");
    InterfazDePrueba().Esperar("falta la tabla TIPGRUP");
    EXPECT_FALSE(ImportarDatosGrupos(Base()));
    EXPECT_STREQ(RutaDocumento, "/documentos/curso.dat");
    InterfazDePrueba().Esperar("falta la columna DIV20");
    EXPECT_FALSE(ImportarDatosGrupos(Base(Organizador() + "ALTER TABLE TIPGRUP DROP COLUMN DIV20;")));
}

// A 2001 exchange file: the five tables with the columns that version wrote.
std::string Archivo2001(const std::string& cambio = {}) {
    const std::string ruta = UnirRuta(NuevaCarpetaPrueba("import"), "zarvisexpimp.db");
    ConexionSQLite con(ruta);
    EXPECT_TRUE(con.Abrir(true));
    EXPECT_TRUE(con.Ejecutar(
        "CREATE TABLE ASIG (ASIG, PROF, GRUP, AULA0, NHORAS, SESI, TIPO, NCON, SESICON, EDIFICIO, PREF, CUAD, CORIGEN);"
        "INSERT INTO ASIG VALUES ('MAT', 'ANA', '1A', 'A1', 3, '1111111111111111', 'N', '', '', 'A', '', '', 'C1'),"
        "  ('LEN', 'O''B', '1B', '', 0, '22', 'N', '', '', '', '', '', ''),"
        "  ('MAT', 'ANA', '1C', '', 'x', '2', 'N', '', '', '', '', '', '');"
        "CREATE TABLE NOMASG (NOMBRE, ABREV, ABREV8, OTRA);"
        "INSERT INTO NOMASG VALUES ('Matemáticas', 'MAT', 'MATEM', 1), ('Lengua', 'LEN', 'LENG', 2);"
        "CREATE TABLE GRUP (ABREV, TURNO, NIVEL, CURSO, GRUPO, MAXALUM, PREF, CUAD);"
        "INSERT INTO GRUP VALUES ('1A', 'M', 'ESO', '1', 'A', 30, '', ''), ('1B', 'M', 'ESO', '1', 'B', 0, '', ''),"
        "  ('1C', 'M', 'ESO', '1', 'C', 20, '', '');"
        "CREATE TABLE PROF (ABREV, NOMBRE, DEPART, MAXHDIA, MINHDIA, PREF, CUAD);"
        "INSERT INTO PROF VALUES ('ANA', 'Ana', 'MAT', 0, 0, '', ''), ('O''B', 'x''); DROP TABLE Prof; --', '', 6, 3, "
        "  '', '');"
        "CREATE TABLE AULA (ABREV, NOMBRE, EDIFICIO, MAXALUM, PREF, CUAD);"
        "INSERT INTO AULA VALUES ('A1', 'Aula 1', 'A', 0, '', '');" +
        cambio));
    con.Cerrar();
    return ruta;
}

TEST_F(ImportarConversor, ArchivosDe2001) {
    int dialogos = 0;
    // Cancelling the general parameters does not cancel the import.
    GanchosDeDocumento().ParametrosGenerales = [&] { return ++dialogos, 0; };
    ASSERT_TRUE(ImportarDatosGestionM10(Archivo2001()));
    EXPECT_EQ(dialogos, 1);
    // NHORAS 0 or not a number gives 1 and "1"; SESI is cut to 14; the concierto comes from CORIGEN.
    EXPECT_EQ(
        Filas("SELECT N, ID, ASIG, PROF, GRUP, NHORAS, SESI, CCONCIERTO FROM Asig ORDER BY N"),
        (std::vector<std::string>{"1|0|MAT|ANA|1A|3|11111111111111|C1", "2|1|LEN|O'B|1B|1|1|", "3|2|MAT|ANA|1C|1|1|"}));
    EXPECT_EQ(Filas("SELECT N, ID, ABREV, ABREV8, ESTILOFOND, POND FROM NomAsg ORDER BY N"),
              (std::vector<std::string>{"1|0|MAT|MATEM|5|1", "2|1|LEN|LENG|5|1"}));
    EXPECT_EQ(ListaNombresAsig[1].COLORFONDO, ColorConexion(1));
    EXPECT_EQ(Filas("SELECT N, ID, ABREV, MAXALUM, BANDAH FROM Grup ORDER BY N"),
              (std::vector<std::string>{"10|0|1A|30|0", "20|1|1B|0|0", "30|2|1C|20|0"}));
    // MAXHDIA and MINHDIA of 0 become 5 and 2; a hostile text is a plain value.
    EXPECT_EQ(Filas("SELECT N, ABREV, NOMBRE, MAXHDIA, MINHDIA FROM Prof WHERE ABREV <> '*' ORDER BY N"),
              (std::vector<std::string>{"10|ANA|Ana|5|2", "20|O'B|x'); DROP TABLE Prof; --|6|3"}));
    EXPECT_EQ(Filas("SELECT ABREV, MAXALUM FROM Aula WHERE ABREV <> '*'"), (std::vector<std::string>{"A1|0"}));
    EXPECT_EQ(DatosModificados, 1);
    EXPECT_EQ(HaySolucion, 0);
}

TEST_F(ImportarConversor, ArchivoDe2001QueNoEsLoQueDebe) {
    EXPECT_FALSE(ImportarDatosGestionM10(UnirRuta(programa_, "Import/zarvisexpimp.db")));
    DatosCargados = 1;
    CopiarTexto(RutaDocumento, "/documentos/curso.dat");
    InterfazDePrueba().Esperar("falta la columna CUAD de la tabla PROF");
    EXPECT_FALSE(ImportarDatosGestionM10(Archivo2001("ALTER TABLE PROF DROP COLUMN CUAD;")));
    EXPECT_STREQ(RutaDocumento, "/documentos/curso.dat");
}

// `n` more rows of `tabla` (its first column a distinct text, the rest NULL).
std::string FilasDeMas(const char* tabla, const char* columna, int n) {
    return std::string("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ") +
           std::to_string(n) + ") INSERT INTO " + tabla + " (" + columna + ") SELECT 'X' || i FROM n;";
}

// `n` rows of `valores` (a SELECT list, `i` the row's number) into `tabla` (`columnas`).
std::string FilasCon(const char* tabla, const char* columnas, const char* valores, int n) {
    return std::string("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ") +
           std::to_string(n) + ") INSERT INTO " + tabla + " (" + columnas + ") SELECT " + valores + " FROM n;";
}

// A file larger than the model is refused before anything changes, naming
// the table and the limit, by each of the three importers: one row past each
// limit, and exactly at the limit still imported.
TEST_F(ImportarConversor, UnaImportacionMayorQueElModeloSeRechazaAntesDeCambiarNada) {
    enum Importador { Conversor, Grupos, De2001 };
    const struct {
        Importador importador;
        std::string cambio;
        const char* motivo;
    } casos[] = {
        {Conversor, FilasDeMas("GRUPOST", "ABREV", MaxGrupos - 1),
         "la tabla GRUPOST tiene 1001 filas y Zarviwin admite 1000"},
        {Conversor, FilasDeMas("PROFT", "ABREV", LimiteProfesores - 1), "la tabla PROFT tiene 1001 filas"},
        {Conversor, FilasDeMas("AULAT", "ABREV", MaxAulas), "la tabla AULAT tiene 1001 filas"},
        {Conversor, FilasDeMas("AsigNomt", "COD", MaxNombresAsig - 1), "la tabla AsigNomt tiene 4001 filas"},
        {Conversor, FilasDeMas("ASIGT", "CASIG", MaxAsignaturas - 2), "la tabla ASIGT tiene 10001 filas"},
        {Conversor, FilasDeMas("ORIGENES_C", "C_ORIHOR", MaxConciertos), "la tabla ORIGENES_C tiene 101 filas"},
        {Grupos, Organizador() + FilasDeMas("GRUPOST", "ABREV", MaxGrupos - 1), "la tabla GRUPOST tiene 1001 filas"},
        {Grupos, Organizador() + FilasDeMas("PROFT", "ABREV", LimiteProfesores - 1), "la tabla PROFT tiene 1001 filas"},
        // 1A's 5 lines and 1B's 1 line, and a type giving 9,995 more for 1A: 10,001 lines.
        {Grupos,
         Organizador() +
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 9995) INSERT INTO TIPGRUP "
             "(TNCG, TNC, ASIG1, DIV1) SELECT 'MESO1A', 'K', 'S' || i, '1' FROM n;",
         "dan 10001 l\xC3\xADneas de asignatura y Zarviwin admite 10000"},
        {De2001, FilasDeMas("ASIG", "ASIG", MaxAsignaturas - 2), "la tabla ASIG tiene 10001 filas"},
        {De2001, FilasDeMas("NOMASG", "NOMBRE", MaxNombresAsig - 1), "la tabla NOMASG tiene 4001 filas"},
        {De2001, FilasDeMas("GRUP", "ABREV", MaxGrupos - 2), "la tabla GRUP tiene 1001 filas"},
        {De2001, FilasDeMas("PROF", "ABREV", LimiteProfesores - 1), "la tabla PROF tiene 1001 filas"},
        {De2001, FilasDeMas("AULA", "ABREV", MaxAulas), "la tabla AULA tiene 1001 filas"},
        // Every table within its rows, but more sessions than the model holds: 2,143 lines of 14.
        {Conversor,
         "DELETE FROM ASIGT;" + FilasCon("ASIGT", "CASIG, CPROF, CGRUP, CAULA, HORAS, SESIONES",
                                         "'MAT', 'ANA', '1A', 'A1', 14, '11111111111111'", 2143),
         "las l\xC3\xADneas de la tabla ASIGT dar\xC3\xAD"
         "an 30002 sesiones y Zarviwin admite 30000 como mucho"},
        {De2001,
         "DELETE FROM ASIG;" +
             FilasCon("ASIG", "ASIG, PROF, GRUP, NHORAS, SESI", "'MAT', 'ANA', '1A', 14, '2222222'", 2143),
         "las l\xC3\xADneas de la tabla ASIG dar\xC3\xAD"
         "an 30002 sesiones"},
        // 1,072 subjects of 28 periods for 1A, and the 28 periods of the organiser's own lines.
        {Grupos,
         Organizador() + FilasCon("TIPGRUP", "TNCG, TNC, ASIG1, DIV1", "'MESO1A', 'K', 'S' || i, '1'", 1072) +
             FilasCon("ASIGCURT", "ASIG, NIVEL, CURSO, HORAS", "'S' || i, 'ESO', '1', 28", 1072),
         "las l\xC3\xADneas de la tabla TIPGRUP dar\xC3\xAD"
         "an 30044 sesiones"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.motivo);
        const std::string ruta = c.importador == De2001 ? Archivo2001(c.cambio) : Base(c.cambio);
        const std::string antes = LeerArchivoEntero(ruta);
        DatosCargados = 1;
        nHoras = 7;
        CopiarTexto(RutaDocumento, "/documentos/curso.dat");
        InterfazDePrueba().Esperar(c.motivo);
        const bool hecho = c.importador == Conversor ? ImportardatosGestion(ruta)
                           : c.importador == Grupos  ? ImportarDatosGrupos(ruta)
                                                     : ImportarDatosGestionM10(ruta);
        EXPECT_FALSE(hecho);
        EXPECT_EQ(nHoras, 7);
        EXPECT_STREQ(RutaDocumento, "/documentos/curso.dat");
        // Nothing written into the file either (the organiser's CONEX included).
        EXPECT_EQ(LeerArchivoEntero(ruta), antes);
    }
    // At the limit the import goes on.
    GanchosDeDocumento().ParametrosGenerales = [] { return PARAGEN_CERRAR; };
    EXPECT_TRUE(ImportarDatosGestionM10(Archivo2001(FilasDeMas("GRUP", "ABREV", MaxGrupos - 3))));
    EXPECT_EQ(NumGrupos, MaxGrupos);
    // 2,142 lines of 14 sessions and one of 12: exactly the sessions the model holds.
    InterfazDePrueba().Esperar("2 marcos horarios distintos");
    EXPECT_TRUE(ImportardatosGestion(
        Base("DELETE FROM ASIGT;" + FilasCon("ASIGT", "CASIG, CPROF, CGRUP, CAULA, HORAS, SESIONES",
                                             "'MAT', 'ANA', '1A', 'A1', 14, CASE WHEN i = 1 THEN '444' ELSE '77' END",
                                             2143))));
    EXPECT_EQ(NumAsignaturas, 2143);
}

// A text longer than the exchange tables allow is refused, naming the bound,
// before anything changes; one of tens of megabytes is refused before SQLite
// reads it. At the bound, in characters and not in bytes, the import goes on.
TEST_F(ImportarConversor, UnTextoMasLargoDeLoQueAdmitenLasTablasSeRechaza) {
    const struct {
        const char* cambio;
        const char* motivo;
    } casos[] = {
        {"UPDATE ASIGT SET CASIG = replace(hex(zeroblob(401)), '00', 'M') WHERE rowid = 1;",
         "la columna CASIG de la tabla ASIGT tiene un texto de m\xC3\xA1s de 400 caracteres, el largo que Zarviwin "
         "admite como mucho"},
        {"UPDATE PROFT SET EMAIL = zeroblob(401);", "la columna EMAIL de la tabla PROFT tiene un texto de m"},
        {"UPDATE ASIGT SET CAULA = printf('%.*c', 67108865, 'A') WHERE rowid = 2;",
         "la tabla ASIGT tiene un texto de m\xC3\xA1s de 400 caracteres"},
        // Bytes that are no UTF-8 are read as one Latin-1 character each.
        {"UPDATE PROFT SET NOMBRE = 'A' || replace(hex(zeroblob(1048576)), '00', CAST(x'80' AS TEXT));",
         "la columna NOMBRE de la tabla PROFT tiene un texto de m\xC3\xA1s de 400 caracteres"},
        {"UPDATE PROFT SET NOMBRE = 'A' || replace(hex(zeroblob(400)), '00', CAST(x'80' AS TEXT));",
         "la columna NOMBRE de la tabla PROFT tiene un texto de m\xC3\xA1s de 400 caracteres"},
    };
    for (const auto& c : casos)
        std::filesystem::remove(RechazadaSinCambiar(c.cambio, c.motivo));
    GanchosDeDocumento().ParametrosGenerales = [] { return PARAGEN_CERRAR; };
    InterfazDePrueba().Esperar("2 marcos horarios distintos");
    EXPECT_TRUE(ImportardatosGestion(
        Base("UPDATE PROFT SET DEPART = replace(hex(zeroblob(400)), '00', '\xC3\xB1') WHERE ABREV = 'ANA';"
             "UPDATE PROFT SET NOMBRE = 'A' || replace(hex(zeroblob(399)), '00', CAST(x'80' AS TEXT));")));
    EXPECT_EQ(DatosCargados, 1);
}

// What is at the file's path, or beside it, and is not a regular file is
// refused at once by each importer, and says why; a file with a pending
// write-ahead log is read without anything written into it.
TEST_F(ImportarConversor, LoQueNoEsUnArchivoNormalSeRechazaDiciendoPorQue) {
    enum Importador { Conversor, Grupos, De2001 };
    const struct {
        const char* nombre;
        void (*crear)(const std::string& ruta);
        const char* motivo;
    } casos[] = {
        {"FIFO",
         [](const std::string& r) {
             std::filesystem::remove(r);
             ASSERT_EQ(::mkfifo(r.c_str(), 0600), 0);
         },
         "es una FIFO"},
        {"carpeta",
         [](const std::string& r) {
             std::filesystem::remove(r);
             std::filesystem::create_directory(r);
         },
         "es una carpeta"},
        {"enlace roto",
         [](const std::string& r) {
             std::filesystem::remove(r);
             std::filesystem::create_symlink("no-existe.db", r);
         },
         "es un enlace simb\xC3\xB3lico roto"},
        {"diario como FIFO", [](const std::string& r) { ASSERT_EQ(::mkfifo((r + "-journal").c_str(), 0600), 0); },
         "-journal no es un archivo normal"},
        {"diario como enlace roto",
         [](const std::string& r) { std::filesystem::create_symlink("no-existe", r + "-journal"); },
         "-journal no es un archivo normal"},
        {"WAL como carpeta", [](const std::string& r) { std::filesystem::create_directory(r + "-wal"); },
         "-wal no es un archivo normal"},
    };
    for (const Importador importador : {Conversor, Grupos, De2001})
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(c.nombre) + " " + std::to_string(importador));
            const std::string ruta = importador == De2001   ? Archivo2001()
                                     : importador == Grupos ? Base(Organizador())
                                                            : Base();
            c.crear(ruta);
            DatosCargados = 1;
            CopiarTexto(RutaDocumento, "/documentos/curso.dat");
            InterfazDePrueba().Esperar(c.motivo);
            const bool hecho = importador == Conversor ? ImportardatosGestion(ruta)
                               : importador == Grupos  ? ImportarDatosGrupos(ruta)
                                                       : ImportarDatosGestionM10(ruta);
            EXPECT_FALSE(hecho);
            EXPECT_STREQ(RutaDocumento, "/documentos/curso.dat");
        }
}

// A rollback journal left beside the file by a write that never ended: the
// file is read only, so it cannot be rolled back, and that is said in
// Spanish with the file's name, the file left as it was.
TEST_F(ImportarConversor, UnDiarioPendienteJuntoAlArchivoSeDiceEnCastellano) {
    for (const bool de2001 : {false, true}) {
        SCOPED_TRACE(de2001);
        const std::string ruta = de2001 ? Archivo2001() : Base();
        {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(ruta.c_str(), &db), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db,
                                   "PRAGMA journal_mode=DELETE; CREATE TABLE relleno (x);"
                                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                                   "INSERT INTO relleno SELECT randomblob(1000) FROM n;"
                                   "PRAGMA cache_size=1; BEGIN; UPDATE relleno SET x = randomblob(1000);",
                                   nullptr, nullptr, nullptr),
                      SQLITE_OK);
            // Copies of the file and its journal, taken in the middle of the write.
            std::filesystem::copy_file(ruta, ruta + ".copia");
            std::filesystem::copy_file(ruta + "-journal", ruta + ".copia-journal");
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
        std::filesystem::rename(ruta + ".copia", ruta);
        std::filesystem::rename(ruta + ".copia-journal", ruta + "-journal");
        const std::string antes = LeerArchivoEntero(ruta);
        DatosCargados = 1;
        CopiarTexto(RutaDocumento, "/documentos/curso.dat");
        InterfazDePrueba().Esperar(": junto al archivo queda el diario de una escritura sin terminar (" +
                                   NombreDeRuta(ruta) + "-journal o -wal) y no se puede leer sin terminarla.");
        EXPECT_FALSE(de2001 ? ImportarDatosGestionM10(ruta) : ImportardatosGestion(ruta));
        EXPECT_STREQ(RutaDocumento, "/documentos/curso.dat");
        EXPECT_EQ(LeerArchivoEntero(ruta), antes);
        EXPECT_EQ(InterfazDePrueba().Mensajes().back().texto.find("readonly"), std::string::npos);
    }
}

TEST_F(ImportarConversor, UnArchivoConSuRegistroPendienteSeLeeSinEscribirEnEl) {
    const std::string ruta = Base();
    {
        ConexionSQLite con(ruta);
        ASSERT_TRUE(con.Abrir());
        ASSERT_TRUE(con.Ejecutar("PRAGMA journal_mode=WAL"));
    }
    // A change left in the log, as a converter that stopped would leave it.
    std::string wal;
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(ruta.c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0; INSERT INTO AULAT VALUES ('A2', 'Aula 2', 'Sur');", nullptr,
                     nullptr, nullptr);
        ASSERT_TRUE(LeerArchivo(ruta + "-wal", wal));
        // Copies of the file and its log, taken while the log is still pending.
        std::filesystem::copy_file(ruta, ruta + ".copia");
        std::filesystem::copy_file(ruta + "-wal", ruta + ".copia-wal");
        sqlite3_close(db);
    }
    std::filesystem::remove(ruta + "-shm");
    std::filesystem::rename(ruta + ".copia", ruta);
    std::filesystem::rename(ruta + ".copia-wal", ruta + "-wal");
    std::string antes;
    ASSERT_TRUE(LeerArchivo(ruta, antes));
    GanchosDeDocumento().ParametrosGenerales = [] { return PARAGEN_CERRAR; };
    InterfazDePrueba().Esperar("2 marcos horarios distintos");
    ImportardatosGestion(ruta);
    std::string despues;
    ASSERT_TRUE(LeerArchivo(ruta, despues));
    EXPECT_EQ(despues, antes);
}

} // namespace
