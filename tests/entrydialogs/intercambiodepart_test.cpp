// The department exchange file: an export read back, the department tool's
// answer imported into the lines and the teachers' grids, and files that are
// no department file refused without changing anything.
#include "support/tablas_prueba.h"

#include "checks/tablasdocumento.h"
#include "entrydialogs/intercambiodepart.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/archivos.h"
#include "platform/conexion.h"
#include "platform/tabladatos.h"
#include "platform/texto.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

RegAsigDepart LineaDepart(const char* dep, const char* asig, const char* curso, int grupos, const char* horas,
                          int marca) {
    RegAsigDepart r;
    VaciarAsigDepart(r);
    r.MARCA = static_cast<unsigned char>(marca);
    CopiarTexto(r.DEPART, dep);
    CopiarTexto(r.ASIG, asig);
    CopiarTexto(r.NIVEL, "ESO");
    CopiarTexto(r.CURSO, curso);
    CopiarTexto(r.NHORAS, horas);
    r.NGRUPOS = grupos;
    return r;
}

class IntercambioDepart : public PruebaTablas {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PruebaTablas::SetUp());
        ConstructorDocumento d;
        d.Marco(5, 6);
        d.NombreAsig("MAT", "Matem\xE1ticas");
        d.Profesor("ANA", "Ana Ruiz", "MATES");
        d.Profesor("LUIS", "Luis G\xF3mez", "MATES");
        d.Profesor("EVA", "Eva Sol", "LENGUA");
        Cargar(d);
        const RegAsigDepart lineas[] = {LineaDepart("MATES", "MAT", "1", 3, "1\xBD", 1),
                                        LineaDepart("MATES", "FIS", "2", 2, "2", 0),
                                        LineaDepart("LENGUA", "LEN", "1", 3, "4", 1)};
        for (int i = 0; i < 3; ++i) {
            ListaAsigDepart[i] = lineas[i];
            ListaAsigDepart[i].id = i;
        }
        NumAsigDepart = 3;
        EscribirTablaAsigDepart();
        // The department lines as the tab shows them.
        tabla_ = std::make_unique<TablaDatos>(DataMod->FDConnection, "AsigDepart", "N");
        ASSERT_TRUE(tabla_->Abrir());
        destino_ = NuevaCarpetaPrueba("destino");
    }
    // The file the department tool hands back, after `sql` ran on the exported one.
    void Responder(const std::string& sql) {
        ConexionSQLite con(UnirRuta(destino_, "zarvisdep.db"));
        ASSERT_TRUE(con.Abrir());
        ASSERT_TRUE(con.Ejecutar(sql)) << sql;
        con.Cerrar();
    }
    void Exportar() {
        ASSERT_TRUE(ExportarDepartamento("MATES", *tabla_));
        // What was copied where is said.
        InterfazDePrueba().Esperar("Proceso terminado\nSe ha copiado 1 archivo en " + destino_ + ".");
        ASSERT_TRUE(CopiarExportacion(destino_));
    }
    std::vector<std::string> Lineas() { return Filas("AsigDepart", {"ASIG", "PR1", "NGR1", "PR2", "NGR2", "PR3"}); }

    void TearDown() override {
        tabla_.reset();
        PruebaTablas::TearDown();
    }

    std::unique_ptr<TablaDatos> tabla_;
    std::string destino_;
};

std::vector<std::string> FilasDe(const std::string& ruta, const std::string& sql) {
    ConexionSQLite con(ruta);
    std::vector<std::string> filas;
    if (!con.Abrir()) return filas;
    SentenciaSQL s = con.Preparar(sql);
    while (s.Siguiente()) {
        std::string f;
        for (int c = 0; c < s.NumColumnas(); ++c)
            f += (c ? "|" : "") + s.TextoUtf8(c);
        filas.push_back(f);
    }
    return filas;
}

TEST_F(IntercambioDepart, LaExportacionLlevaElDepartamentoSusLineasActivasYSusProfesores) {
    ASSERT_NO_FATAL_FAILURE(Exportar());
    const std::string ruta = UnirRuta(destino_, "zarvisdep.db");
    EXPECT_EQ(FilasDe(ruta, "SELECT DEPART, NDIAS, NHORAS, USARMH FROM Depart"),
              (std::vector<std::string>{"MATES|5|6|0"}));
    EXPECT_EQ(FilasDe(ruta, "SELECT ASIG, NIVEL, CURSO, ASIGTEXT, NGRUPOS, NHORAS, NGRUPOSUSADOS, THORAS FROM "
                            "AsigDepart"),
              (std::vector<std::string>{"MAT|ESO|1|Matemáticas (ESO - 1 )|3|1.5|0|4.5"}));
    EXPECT_EQ(FilasDe(ruta, "SELECT NOMBRE, ABREV, THORAS, DEPART, length(CUAD), replace(CUAD, '.', '') FROM Profe"),
              (std::vector<std::string>{"Ana Ruiz|ANA|0|MATES|400|", "Luis Gómez|LUIS|0|MATES|400|"}));
    EXPECT_EQ(FilasDe(ruta, "SELECT PROF, ASIG, NGRUPOSPROF FROM AsigDeProf"),
              (std::vector<std::string>{"ANA|MAT|0", "LUIS|MAT|0"}));
    // Not into the program's own exchange folder.
    InterfazDePrueba().Esperar("No se puede exportar a esta carpeta.");
    EXPECT_FALSE(CopiarExportacion(CarpetaDepartamentos()));
}

// The count of files copied, in the singular for one.
TEST_F(IntercambioDepart, LaCopiaDiceCuantosArchivos) {
    ASSERT_TRUE(ExportarDepartamento("MATES", *tabla_));
    const struct {
        const char* otro; // one more file in the exchange folder
        std::string mensaje;
    } casos[] = {{nullptr, "Proceso terminado\nSe ha copiado 1 archivo en "},
                 {"leeme.txt", "Proceso terminado\nSe han copiado 2 archivos en "}};
    for (const auto& c : casos) {
        if (c.otro) std::ofstream(UnirRuta(CarpetaDepartamentos(), c.otro)) << "x";
        InterfazDePrueba().Esperar(c.mensaje + destino_ + ".");
        ASSERT_TRUE(CopiarExportacion(destino_));
        EXPECT_EQ(InterfazDePrueba().Pendientes(), 0u) << c.mensaje;
    }
}

TEST_F(IntercambioDepart, LaRespuestaPoneProfesoresGruposYDisponibilidad) {
    ASSERT_NO_FATAL_FAILURE(Exportar());
    Responder("UPDATE AsigDeProf SET NGRUPOSPROF = CASE PROF WHEN 'ANA' THEN 1 ELSE 2 END;"
              "UPDATE Profe SET CUAD = 'xx' || substr(CUAD, 3) WHERE ABREV = 'ANA';"
              "INSERT INTO Profe (ABREV, DEPART, CUAD) VALUES ('EVA', 'LENGUA', 'xxxx');");
    InterfazDePrueba().Esperar("Proceso terminado\nSe han aplicado ");
    ASSERT_TRUE(ImportarDepartamento(destino_, "MATES", *tabla_));
    EXPECT_NE(InterfazDePrueba().Mensajes().back().texto.find(" cambios del departamento MATES (archivo "),
              std::string::npos);
    EXPECT_EQ(Lineas()[0], "MAT|ANA|1|LUIS|2|");
    // Only MATES teachers take their grid; the model follows.
    int ana = -1, eva = -1;
    for (int i = 0; i < NumProfesores; ++i) {
        if (std::string(ListaProfesores[i].ABREV) == "ANA") ana = i;
        if (std::string(ListaProfesores[i].ABREV) == "EVA") eva = i;
    }
    ASSERT_GE(ana, 0);
    EXPECT_EQ(std::string(ListaProfesores[ana].CUAD, 4), "xx..");
    EXPECT_EQ(std::string(ListaProfesores[eva].CUAD, 4), "....");
    EXPECT_EQ(Filas("Prof", {"ABREV", "CUAD"}, "ABREV")[0].substr(0, 8), "ANA|xx..");

    // A teacher already on the line only changes its count.
    Responder("UPDATE AsigDeProf SET NGRUPOSPROF = 3 WHERE PROF = 'LUIS';");
    InterfazDePrueba().Esperar("Proceso terminado");
    ASSERT_TRUE(ImportarDepartamento(destino_, "MATES", *tabla_));
    EXPECT_EQ(Lineas()[0], "MAT|ANA|1|LUIS|3|");
    // Nothing for another department.
    InterfazDePrueba().Esperar("No hay datos de este departamento.");
    EXPECT_FALSE(ImportarDepartamento(destino_, "FISICA", *tabla_));
    InterfazDePrueba().Esperar("No hay datos para importar");
    EXPECT_FALSE(ImportarDepartamento(NuevaCarpetaPrueba("vacia"), "MATES", *tabla_));
}

// Two active lines of one subject, level and course (a class split by its
// sessions): the tool's answer for each line comes back to that line, also
// when the grid shows the lines in another order by the time of the import,
// and from a file whose rows do not name their line or that has no column for
// it, as the earlier versions write (matched by their order).
TEST_F(IntercambioDepart, CadaLineaDeUnaMismaAsignaturaRecibeSuRespuesta) {
    ListaAsigDepart[3] = LineaDepart("MATES", "MAT", "1", 1, "1", 1);
    ListaAsigDepart[3].id = 3;
    NumAsigDepart = 4;
    const struct {
        const char* orden; // the grid's order at the import
        const char* linea; // what the answer does to the rows' line: "" keeps it
    } casos[] = {{"N", ""},
                 {"NGRUPOS", ""},
                 {"N", "UPDATE AsigDeProf SET IDLINEA = NULL;"},
                 {"N", "ALTER TABLE AsigDeProf DROP COLUMN IDLINEA; ALTER TABLE AsigDepart DROP COLUMN IDLINEA;"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.orden) + " " + c.linea);
        EscribirTablaAsigDepart();
        ASSERT_TRUE(tabla_->FijarIndice("N"));
        tabla_->Refrescar();
        ASSERT_NO_FATAL_FAILURE(Exportar());
        // One row per teacher and line, teacher by teacher: ANA takes the first line, LUIS the second.
        Responder(std::string("UPDATE AsigDeProf SET NGRUPOSPROF = CASE rowid "
                              "WHEN (SELECT min(rowid) FROM AsigDeProf WHERE PROF = 'ANA') THEN 3 "
                              "WHEN (SELECT max(rowid) FROM AsigDeProf WHERE PROF = 'LUIS') THEN 1 ELSE 0 END;") +
                  c.linea);
        // Sorted by groups, the second line (one group) comes first.
        ASSERT_TRUE(tabla_->FijarIndice(c.orden));
        InterfazDePrueba().Esperar("Proceso terminado\nSe han aplicado ");
        ASSERT_TRUE(ImportarDepartamento(destino_, "MATES", *tabla_));
        const std::vector<std::string> lineas = Lineas();
        ASSERT_EQ(lineas.size(), 4u);
        EXPECT_EQ(lineas[0], "MAT|ANA|3||0|");
        EXPECT_EQ(lineas[3], "MAT|LUIS|1||0|");
    }
}

// A template from before the lines' identity travelled gains its column.
TEST_F(IntercambioDepart, UnaPlantillaAntiguaLlevaLaLineaDeCadaFila) {
    const std::string plantilla = UnirRuta(UnirRuta(CarpetaPrograma, CarpetaReferencias), "ZarvisDep.db");
    {
        ConexionSQLite con(plantilla);
        ASSERT_TRUE(con.Abrir());
        ASSERT_TRUE(
            con.Ejecutar("ALTER TABLE AsigDepart DROP COLUMN IDLINEA; ALTER TABLE AsigDeProf DROP COLUMN IDLINEA;"));
    }
    ASSERT_NO_FATAL_FAILURE(Exportar());
    const std::string ruta = UnirRuta(destino_, "zarvisdep.db");
    EXPECT_EQ(FilasDe(ruta, "SELECT ASIG, IDLINEA FROM AsigDepart"), (std::vector<std::string>{"MAT|0"}));
    EXPECT_EQ(FilasDe(ruta, "SELECT PROF, IDLINEA FROM AsigDeProf"), (std::vector<std::string>{"ANA|0", "LUIS|0"}));
}

TEST_F(IntercambioDepart, UnArchivoQueNoEsDeDepartamentoSeRechazaSinCambiarNada) {
    ASSERT_NO_FATAL_FAILURE(Exportar());
    const std::string ruta = UnirRuta(destino_, "zarvisdep.db");
    std::string original;
    ASSERT_TRUE(LeerArchivo(ruta, original));
    const std::vector<std::string> antes = Lineas();
    const std::string cuadAntes(ListaProfesores[0].CUAD, 10);
    struct Caso {
        const char* nombre;
        std::string sql; // run on the exported file; empty: `contenido` replaces the file
        std::string contenido;
        const char* motivo; // what the refusal says
    };
    const std::string sinPrimeraColumna =
        "CREATE TABLE X AS SELECT PROF AS PROFE, ASIG, NIVEL, CURSO, NGRUPOSPROF FROM "
        "AsigDeProf; DROP TABLE AsigDeProf; ALTER TABLE X RENAME TO AsigDeProf;";
    const Caso casos[] = {
        {"sin tabla Profe", "DROP TABLE Profe;", {}, "falta la tabla Profe"},
        {"columna renombrada", sinPrimeraColumna, {}, "falta la columna PROF"},
        {"grupos no numericos", "UPDATE AsigDeProf SET NGRUPOSPROF = 'muchos';", {}, "no es un número entero"},
        {"grupos enormes", "UPDATE AsigDeProf SET NGRUPOSPROF = 4000000000;", {}, "fuera de 0 a 99"},
        {"grupos blob", "UPDATE AsigDeProf SET NGRUPOSPROF = x'00ff';", {}, "no es un número entero"},
        {"profesor demasiado largo",
         "UPDATE AsigDeProf SET PROF = 'ANA' || printf('%.5000c', 'x');",
         {},
         "columna PROF de la tabla AsigDeProf"},
        {"cuadro con controles", "UPDATE Profe SET CUAD = 'x' || char(1) || 'x';", {}, "caracteres no válidos"},
        {"cuadro demasiado largo", "UPDATE Profe SET CUAD = printf('%.900c', '.');", {}, "CUAD de la tabla Profe"},
        {"no es una base", {}, "esto no es una base de datos", "no es una base de datos"},
    };
    for (const Caso& c : casos) {
        ASSERT_TRUE(EscribirArchivoSeguro(ruta, c.sql.empty() ? c.contenido : original)) << c.nombre;
        if (!c.sql.empty()) {
            ASSERT_NO_FATAL_FAILURE(Responder("UPDATE AsigDeProf SET NGRUPOSPROF = 1; UPDATE Profe SET CUAD = "
                                              "'xxxx';" +
                                              c.sql));
        }
        InterfazDePrueba().Esperar(c.motivo);
        EXPECT_FALSE(ImportarDepartamento(destino_, "MATES", *tabla_)) << c.nombre;
        EXPECT_EQ(Lineas(), antes) << c.nombre;
        EXPECT_EQ(std::string(ListaProfesores[0].CUAD, 10), cuadAntes) << c.nombre;
    }
}

} // namespace
