// The import from the converter exchange database into a new document, and
// files that are not what they should be.

#include "checks/paragen.h"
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

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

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
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cambio);
        const std::string ruta = Base(c.cambio);
        DatosCargados = 1;
        nHoras = 7;
        CopiarTexto(RutaDocumento, "/documentos/curso.dat");
        InterfazDePrueba().Esperar(c.motivo);
        EXPECT_FALSE(ImportardatosGestion(ruta));
        EXPECT_EQ(nHoras, 7);
        EXPECT_STREQ(RutaDocumento, "/documentos/curso.dat");
    }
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

} // namespace
