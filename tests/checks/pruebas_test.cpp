// The pre-generation checks: the gate before sessions are built.
#include "checks/error.h"
#include "checks/numerar.h"
#include "checks/pruebas.h"
#include "documento_checks.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/texto.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Filas = std::vector<std::string>;

Filas Describidas() {
    return Describir(DocumentoChecks::FilasDeError());
}

// The work arrays Numerar gives the checks to fill.
class ArraysDeNumerar {
public:
    // The document must be filled before this object is made, since the sizes are taken from the
    // entity counts at that moment. The trailing () zeroes each array, so totals start from 0.
    ArraysDeNumerar() {
        LiberarArraysNumerar(); // an earlier test in this process may have left them allocated
        HorasClaseGrupo = new int[NumGrupos]();
        HorasClaseProfesor = new int[NumProfesores]();
        HorasClaseAula = new int[NumAulas]();
        CargaRelativaGrupo = new float[NumGrupos + 5]();
        CargaRelativaProfesor = new float[NumProfesores + 5]();
        CargaRelativaAula = new float[NumAulas + 5]();
        CargaConexion = new float[1000]();
        OrdenDificultad = new RegDificultad[NumAsignaturas + 5]();
    }
    // Runs on every way out of the test, including a failed ASSERT, so the arrays do not outlive
    // it.
    ~ArraysDeNumerar() { LiberarArraysNumerar(); }
};

// A grid of 5 days x 6 periods from the pattern of one day.
void CuadroPorDias(char* cuadro, const char* dia) {
    // A day is 12 half periods, so day d starts at cell 12 * d and the five copies fill cells 0 to
    // 59. No terminator is written; the cells after 59 keep their values.
    for (int d = 0; d < 5; ++d)
        std::memcpy(cuadro + d * 12, dia, 12);
}

// With PreguntarComprobar at 0 the advisory checks are not asked about, so tests that start here
// queue no answer for a dialog.
std::unique_ptr<DocumentoChecks> Preparado() {
    auto doc = DocumentoChecks::Limpio();
    PreguntarComprobar = 0;
    return doc;
}

TEST(Pruebas, SinNombresDeAsignaturaNoSigueNiEscribe) {
    DocumentoChecks doc;
    doc.EscribirTablas();
    EXPECT_EQ(Pruebas(), 0);
    // Without subject names the run stops silently: it returns 0 but leaves no row, not even the
    // heading, and HayErrores stays 0.
    EXPECT_TRUE(DocumentoChecks::Filas().empty());
    EXPECT_EQ(HayErrores, 0);
}

TEST(Pruebas, SinLineasNoHayNadaQueColocar) {
    DocumentoChecks doc;
    doc.Nombre("MAT");
    doc.EscribirTablas();
    EXPECT_EQ(Pruebas(), 0);
    // One name is enough to get past the silent stop. The missing lines are then reported as an
    // error, under the heading row.
    EXPECT_EQ(Describir(DocumentoChecks::Filas()),
              (Filas{" -1 -1 ERRORES:", " -1 -1 No hay asignaturas para colocar."}));
    EXPECT_EQ(HayErrores, 1);
}

TEST(Pruebas, DocumentoLimpioSigueYCuentaHorasYHuecos) {
    auto doc = Preparado();
    doc->EscribirTablas();
    ArraysDeNumerar arrays;
    ClavesPendientes = 1;
    EXPECT_EQ(Pruebas(), 1);
    EXPECT_EQ(Describidas(), Filas{});
    EXPECT_EQ(HorasClaseGrupo[0], 6);
    EXPECT_EQ(HorasClaseProfesor[0], 6);
    EXPECT_EQ(HorasClaseAula[0], 6);
    EXPECT_EQ(OrdenDificultad[0].linea, 0);
    // The whole week is free, which gives 5 days x 12 half periods = 60 places.
    EXPECT_EQ(OrdenDificultad[0].huecosDisponibles, 60);
    // A run that passes leaves the pending flag as it found it.
    EXPECT_EQ(ClavesPendientes, 1);
    EXPECT_EQ(DataMod->Recorriendo, 0);
}

TEST(Pruebas, ConRespuestaNoSoloCuentanLasTablas) {
    auto doc = DocumentoChecks::Limpio();
    PreguntarComprobar = 1;
    doc->EscribirTablas();
    // The answer has to be queued before Pruebas asks. Answering no still returns 1, because the
    // tables hold no error.
    InterfazDePrueba().Esperar("HACER COMPROBACIONES", IDNO);
    EXPECT_EQ(Pruebas(), 1);
}

TEST(Pruebas, UnErrorDeTablaDetieneLaGeneracion) {
    auto doc = Preparado();
    // No teacher P9 exists in the document, so the line cites an unknown name. The check reads the
    // tables, which is why the change comes before EscribirTablas.
    CopiarTexto(ListaAsignaturas[0].PROF, "P9");
    doc->EscribirTablas();
    EXPECT_EQ(Pruebas(), 0);
    EXPECT_EQ(HayErrores, 1);
    EXPECT_EQ(Describidas(), Filas{"ASIG 0 2 Profesor desconocido en línea nº 1"});
}

TEST(Pruebas, RenumeraLasLineasEnElOrdenDeLaRejilla) {
    auto doc = Preparado();
    doc->Nombre("LEN");
    doc->Linea("LEN", "1A", "P9", "A1");
    doc->EscribirTablas();
    // The order chosen here is the one Pruebas numbers by. LEN was added second and has ID 1, but
    // sorts before MAT.
    ASSERT_TRUE(DataMod->TablaAsig.FijarIndice("ASIG"));
    EXPECT_EQ(Pruebas(), 0);
    // LEN sorts first: it becomes line 1 and is cited so.
    EXPECT_EQ(Describidas(), Filas{"ASIG 0 2 Profesor desconocido en línea nº 1"});
    // A separate table object ordered by N reads what was stored, independently of the order set
    // on TablaAsig.
    TablaDatos asig(DataMod->FDConnection, "Asig", "N");
    ASSERT_TRUE(asig.Abrir());
    asig.Primero();
    EXPECT_EQ(asig.Campo("ID").Entero(), 1);
    EXPECT_EQ(asig.Campo("N").Entero(), 1);
}

// ---------------------------------------------------------------------------
// The advisory tests, asked for and accepted

struct CasoAdvertencia {
    const char* nombre;
    // Changes the clean document in the model; it runs before the tables are written, so they
    // carry the change too.
    std::function<void(DocumentoChecks&)> preparar;
    Filas esperadas;
};

const std::vector<CasoAdvertencia>& Advertencias() {
    static const std::vector<CasoAdvertencia> casos = {
        {"GrupoConMasHorasQueHuecos",
         [](DocumentoChecks&) {
             // 28 free half periods for 30 of class.
             CuadroPorDias(ListaGrupos[0].CUAD, "xxxxxxxxxxxx");
             // 28 cells are two whole days (24) and four half periods of the third. The 15 hours
             // below need 30, and the sessions 3+3+3+3+1+1+1 add up to the same 15.
             std::memset(ListaGrupos[0].CUAD, '.', 28);
             CopiarTexto(ListaAsignaturas[0].NHORAS, "15");
             CopiarTexto(ListaAsignaturas[0].SESI, "3333111");
         },
         {"GRUPOS 0 -1 Nº de huecos menor que nº de horas de clase en grupo:  1A",
          "ASIG 0 -1 Nº de huecos insuficiente para asig. nº  1",
          "GRUPOS 0 -1 Nº de h. de clase mayor que nº de h. permit. en grupo  1A"}},
        {"SesionQueNoCabeEnNingunDia",
         [](DocumentoChecks&) {
             // The longest free run is 5 half periods, or 2.5 hours, while a session of 3 hours
             // needs 6 in a row. The total of free places is still ample, so only the session is
             // reported.
             CuadroPorDias(ListaGrupos[0].CUAD, ".....x.....x");
             CopiarTexto(ListaAsignaturas[0].SESI, "3");
         },
         {"ASIG 0 -1 No cabe la sesión de 3.0 horas de la asig. nº 1"}},
        {"MismaAulaDistintoProfesorEnUnaConexion",
         [](DocumentoChecks& d) {
             d.Profesor("P2");
             d.Grupo("1B");
             RegAsignatura& b = d.Linea("MAT", "1B", "P2", "A1");
             // Both lines share connection 4 and room A1 but have different teachers. The later
             // line, record 1, is the one reported.
             ListaAsignaturas[0].NCON = b.NCON = 4;
             CopiarTexto(ListaAsignaturas[0].SESICON, "1");
             CopiarTexto(b.SESICON, "1");
         },
         {"ASIG 1 -1 Revise la conexión nº 4. Asigs.en conexión tienen igual aula y distinto profesor. Línea nº 2."}},
        {"MismaAulaDistintoProfesorConVariasLineas",
         [](DocumentoChecks& d) {
             // A row for each earlier line of the same connection; another
             // connection's line in the same room is not compared.
             d.Profesor("P2");
             d.Profesor("P3");
             d.Grupo("1B");
             d.Grupo("1C");
             RegAsignatura& b = d.Linea("MAT", "1B", "P2", "A1");
             RegAsignatura& c = d.Linea("MAT", "1C", "P3", "A1");
             RegAsignatura& e = d.Linea("MAT", "1C", "P2", "A1");
             ListaAsignaturas[0].NCON = b.NCON = c.NCON = 4;
             // In connection 5 this line is compared with none of the others, although it shares
             // their room. The line in 1C with P3 clashes with both earlier ones and so gives two
             // equal rows.
             e.NCON = 5;
             for (RegAsignatura* a : {&ListaAsignaturas[0], &b, &c, &e})
                 CopiarTexto(a->SESICON, "1");
         },
         {"ASIG 1 -1 Revise la conexión nº 4. Asigs.en conexión tienen igual aula y distinto profesor. Línea nº 2.",
          "ASIG 2 -1 Revise la conexión nº 4. Asigs.en conexión tienen igual aula y distinto profesor. Línea nº 3.",
          "ASIG 2 -1 Revise la conexión nº 4. Asigs.en conexión tienen igual aula y distinto profesor. Línea nº 3."}},
        {"DiasLibresInsuficientes",
         [](DocumentoChecks&) {
             CuadroPorDias(ListaGrupos[0].CUAD, "xxxxxxxxxxxx");
             // 24 free cells are exactly two days, one fewer than the three connection sessions in
             // "111".
             std::memset(ListaGrupos[0].CUAD, '.', 24);
             ListaAsignaturas[0].NCON = 2;
             CopiarTexto(ListaAsignaturas[0].SESICON, "111");
         },
         {"ASIG 0 -1 Nº de dias libres insuf. para las sesiones de asig nº  1"}},
    };
    return casos;
}

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// CasoAdvertencia. Failures then show the case's name instead of its raw bytes.
void PrintTo(const CasoAdvertencia& c, std::ostream* os) {
    *os << c.nombre;
}

class PruebasConAdvertencias : public testing::TestWithParam<CasoAdvertencia> {};

TEST_P(PruebasConAdvertencias, DanSusFilasYDetienenLaGeneracion) {
    auto doc = DocumentoChecks::Limpio();
    PreguntarComprobar = 1;
    GetParam().preparar(*doc);
    doc->EscribirTablas();
    ArraysDeNumerar arrays;
    InterfazDePrueba().Esperar("HACER COMPROBACIONES", IDYES);
    EXPECT_EQ(Pruebas(), 0);
    // Describidas lists the error rows without the heading, which is why the heading is checked
    // apart below.
    EXPECT_EQ(Describidas(), GetParam().esperadas);
    EXPECT_EQ(HayErrores, 1);
    const std::vector<RegError> filas = DocumentoChecks::Filas();
    // The heading and at least one finding. A fatal check, because filas[0] is read next.
    ASSERT_GE(filas.size(), 2u);
    EXPECT_EQ(Describir(filas[0]), " -1 -1 ERRORES:");
}

// The case name becomes part of the test name, so it must be unique and made of letters and digits
// only.
INSTANTIATE_TEST_SUITE_P(Pruebas, PruebasConAdvertencias, testing::ValuesIn(Advertencias()),
                         [](const testing::TestParamInfo<CasoAdvertencia>& i) { return i.param.nombre; });

TEST(Pruebas, LineaDeTipoGNoPasaLaPruebaDeDias) {
    // The document of DiasLibresInsuficientes, with a line of type "G".
    auto doc = DocumentoChecks::Limpio();
    PreguntarComprobar = 1;
    CuadroPorDias(ListaGrupos[0].CUAD, "xxxxxxxxxxxx");
    std::memset(ListaGrupos[0].CUAD, '.', 24);
    ListaAsignaturas[0].NCON = 2;
    // The type is the only difference from that case, and it is enough to turn the result from 0
    // to 1.
    ListaAsignaturas[0].TIPO = 'G';
    CopiarTexto(ListaAsignaturas[0].SESICON, "111");
    doc->EscribirTablas();
    InterfazDePrueba().Esperar("HACER COMPROBACIONES", IDYES);
    EXPECT_EQ(Pruebas(), 1);
    EXPECT_EQ(Describidas(), Filas{});
}

TEST(Pruebas, CargaRelativaDeLasEntidades) {
    auto doc = DocumentoChecks::Limpio();
    PreguntarComprobar = 1;
    doc->EscribirTablas();
    ArraysDeNumerar arrays;
    InterfazDePrueba().Esperar("HACER COMPROBACIONES", IDYES);
    EXPECT_EQ(Pruebas(), 1);
    // Load is class time over free places, both in half periods: 6 of 60 gives 0.1.
    EXPECT_FLOAT_EQ(CargaRelativaGrupo[0], 6.0f / 60.0f);
    EXPECT_FLOAT_EQ(CargaRelativaProfesor[0], 6.0f / 60.0f);
    EXPECT_FLOAT_EQ(CargaRelativaAula[0], 6.0f / 60.0f);
}

TEST(Pruebas, ConMediasHorasNoSeResumenLosPermisos) {
    auto doc = DocumentoChecks::Limpio();
    PreguntarComprobar = 1;
    // The data are those of GrupoConMasHorasQueHuecos. With half periods on, the third row of that
    // case, class hours against permitted hours, is not expected.
    usarMediasHoras = 1;
    CuadroPorDias(ListaGrupos[0].CUAD, "xxxxxxxxxxxx");
    std::memset(ListaGrupos[0].CUAD, '.', 28);
    CopiarTexto(ListaAsignaturas[0].NHORAS, "15");
    CopiarTexto(ListaAsignaturas[0].SESI, "3333111");
    doc->EscribirTablas();
    InterfazDePrueba().Esperar("HACER COMPROBACIONES", IDYES);
    EXPECT_EQ(Pruebas(), 0);
    EXPECT_EQ(Describidas(), (Filas{"GRUPOS 0 -1 Nº de huecos menor que nº de horas de clase en grupo:  1A",
                                    "ASIG 0 -1 Nº de huecos insuficiente para asig. nº  1"}));
}

} // namespace
