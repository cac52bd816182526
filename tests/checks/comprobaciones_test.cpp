// The single checks run on their own, as the tabs of the data-entry window
// run them: row numbers, repairs, the sessions texts and the time frames.
#include "checks/error.h"
#include "checks/paragen.h"
#include "checks/tablasdocumento.h"
#include "documento_checks.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/texto.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Filas = std::vector<std::string>;

// Gives the error rows as text: table, row counted from 0, column, message. The messages
// themselves count from 1, so row 0 goes with "línea nº 1". Tests that also care about heading
// rows read Filas() instead.
Filas Describidas() {
    return Describir(DocumentoChecks::FilasDeError());
}

// ---------------------------------------------------------------------------
// Sessions texts of one line

struct CasoSesiones {
    // Becomes part of the test's name, so it must be unique in the list and hold only characters
    // that GoogleTest accepts there.
    const char* nombre;
    const char* nhoras;
    const char* sesi;
    const char* sesicon; // with a connection when not empty
    // The rows in the order in which they must be written; empty when the line is correct, which
    // also decides the expected error flag.
    Filas esperadas;
};

// The digits of a sessions text must add up to the hours: "21" is 3, "22" is 4. Connected sessions
// are taken out of the line's own ones, so "2" fits in "22", but "22" does not fit in a line with
// a single "2". Hours may not exceed the week of 5 x 6 = 30, and 31 without sessions breaks two
// rules, hence two rows.
const std::vector<CasoSesiones>& CasosSesiones() {
    // The byte BD is the half sign. Where a digit follows it the literal is split in two, because
    // a hexadecimal escape takes in every hexadecimal digit after it and "\xBD1" would not be two
    // characters.
    static const std::vector<CasoSesiones> casos = {
        {"MediaHoraCuadra", "2\xBD", "2\xBD", "", {}},
        {"DosMasUnoSonTres", "3", "21", "", {}},
        {"DosMasDosNoSonTres", "3", "22", "", {"ASIG 0 5 Total de sesiones diferente de nº de horas. Línea nº 1"}},
        {"DosMediasSeguidas",
         "3",
         "1\xBD\xBD"
         "1",
         "",
         {"ASIG 0 4 En sesiones. Antes del '½' debe haber un número (0,1,2..)"}},
        {"CatorceSesionesCaben", "14", "11111111111111", "", {}},
        {"QuinceSesionesSonDemasiadas",
         "15",
         "111111111111111",
         "",
         {"ASIG 0 5 Demasiadas sesiones (más de 14) en línea nº 1"}},
        {"HorasFueraDeLaSemana",
         "31",
         "",
         "",
         {"ASIG 0 4 Nº de horas incorrecto en línea nº 1",
          "ASIG 0 5 Total de sesiones diferente de nº de horas. Línea nº 1"}},
        {"ConectadaCabeEnSusSesiones", "4", "22", "2", {}},
        {"ConectadaSinSesionPropia", "2", "2", "22", {"ASIG 0 8 Sesiones de conexión incorrectas en línea nº 1"}},
        {"ConectadaSoloPuntos", "3", "111", "...", {"ASIG 0 8 Sesiones de conexión incorrectas en línea nº 1"}},
        {"MediaConectadaConSuMedia",
         "3",
         "1\xBD"
         "1\xBD",
         "1\xBD",
         {}},
        {"ParentesisCerrado", "2", "2", "(2)", {}},
        {"ParentesisVacio", "2", "2", "()", {"ASIG 0 2 Paréntesis vacío en línea nº 1"}},
        {"ParentesisSinCerrar", "2", "2", "(2", {"ASIG 0 2 Falta cierre de paréntesis en línea nº 1"}},
    };
    return casos;
}

// GoogleTest finds this by the parameter's type and uses it in its messages, which then show the
// case name instead of the raw bytes of the struct. It has to stay in the namespace of
// CasoSesiones.
void PrintTo(const CasoSesiones& c, std::ostream* os) {
    *os << c.nombre;
}

// Carries no state; it exists only to give TEST_P its parameter type.
class SesionesDeLinea : public testing::TestWithParam<CasoSesiones> {};

TEST_P(SesionesDeLinea, DanSusFilas) {
    const CasoSesiones& c = GetParam();
    auto doc = DocumentoChecks::Limpio();
    RegAsignatura& a = ListaAsignaturas[0];
    CopiarTexto(a.NHORAS, c.nhoras);
    CopiarTexto(a.SESI, c.sesi);
    CopiarTexto(a.SESICON, c.sesicon);
    // The connection number is set only for cases with connected sessions, so that the others run
    // as unconnected lines.
    if (*c.sesicon) a.NCON = 1;
    // The records are changed in memory first and then written to the tables, so that the check
    // finds the same data in both.
    doc->EscribirTablas();
    ComprobarAsignaturas();
    EXPECT_EQ(Describidas(), c.esperadas);
    // The flag must agree with the rows: set as soon as the line gives one, clear when it gives
    // none.
    EXPECT_EQ(HayErroresAsig, c.esperadas.empty() ? 0 : 1);
}

// The list is read when the tests are registered, and the lambda names each instance after its
// case, so a single case can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Asignaturas, SesionesDeLinea, testing::ValuesIn(CasosSesiones()),
                         [](const testing::TestParamInfo<CasoSesiones>& i) { return i.param.nombre; });

TEST(Asignaturas, LineaCitadaPorSuFilaEnElOrdenDeLaTabla) {
    auto doc = DocumentoChecks::Limpio();
    // With the line that the document already has, this makes seven, in slots 0 to 6. Slot 2 then
    // gets a subject that does not exist and so causes the only row.
    for (int k = 0; k < 6; ++k)
        doc->Linea("MAT", "1A", "P1", "A1");
    CopiarTexto(ListaAsignaturas[2].ASIG, "LEN");
    doc->EscribirTablas();
    // The grid shows slot 2 seventh.
    TablaDatos& asig = DataMod->TablaAsig;
    ASSERT_TRUE(asig.Localizar("ID", "2"));
    ASSERT_TRUE(asig.Editar());
    // The table is ordered by N, and 70 moves slot 2 behind the other six lines. The row is
    // therefore cited as 6 and the message says 7, while the record keeps its slot 2 in memory.
    asig.Campo("N").PonerEntero(70);
    ASSERT_TRUE(asig.Grabar());
    ComprobarAsignaturas();
    EXPECT_EQ(Describidas(), Filas{"ASIG 6 0 Asignatura desconocida en línea nº 7"});
    ASSERT_NE(ListaAuxAsig, nullptr);
    EXPECT_EQ(ListaAuxAsig[2].N, 7);
}

// The error list cites the line by its row in the whole table: the check
// switches the lines filter off, so a row counted under the filter would
// point at another line.
TEST(Asignaturas, LineaCitadaPorSuFilaAunqueLaTablaEsteFiltrada) {
    auto doc = DocumentoChecks::Limpio();
    doc->Linea("MAT", "1A", "P1", "A1");
    doc->Linea("MAT", "1A", "P1", "A1");
    CopiarTexto(ListaAsignaturas[2].ASIG, "LEN");
    doc->EscribirTablas();
    TablaDatos& asig = DataMod->TablaAsig;
    ASSERT_TRUE(asig.FijarFiltro(FiltroDatos::Igual("ASIG", "LEN")));
    ASSERT_TRUE(asig.FijarFiltrado(true));
    ComprobarAsignaturas();
    EXPECT_EQ(Describidas(), Filas{"ASIG 2 0 Asignatura desconocida en línea nº 3"});
    // The filter is not put back after the check. The row numbers kept for later use, 1 for slot 0
    // and 3 for slot 2, are those of the whole table.
    EXPECT_FALSE(asig.Filtrado());
    ASSERT_NE(ListaAuxAsig, nullptr);
    EXPECT_EQ(ListaAuxAsig[0].N, 1);
    EXPECT_EQ(ListaAuxAsig[2].N, 3);
}

TEST(Asignaturas, ProfesorConComodinNoEsDesconocido) {
    auto doc = DocumentoChecks::Limpio();
    // Only a lone "*" stands for the indeterminate teacher. A name that merely contains the sign
    // gets its own message and is not reported a second time as unknown.
    CopiarTexto(ListaAsignaturas[0].PROF, "P*");
    doc->EscribirTablas();
    ComprobarAsignaturas();
    EXPECT_EQ(Describidas(), Filas{"ASIG 0 2 Profesor indeterminado (prohibido 'P*' p.ej.) en línea nº 1"});
}

TEST(Asignaturas, BlancosFinalesSeQuitanYMediasHorasSeActivan) {
    auto doc = DocumentoChecks::Limpio();
    // The blanks have to go before the name is looked up, or "P1  " would match no teacher. The
    // half hour in the same line turns the half-hour option on.
    CopiarTexto(ListaAsignaturas[0].PROF, "P1  ");
    CopiarTexto(ListaAsignaturas[0].NHORAS, "1\xBD");
    CopiarTexto(ListaAsignaturas[0].SESI, "1\xBD");
    doc->EscribirTablas();
    ComprobarAsignaturas();
    EXPECT_EQ(Describidas(), Filas{});
    EXPECT_STREQ(ListaAsignaturas[0].PROF, "P1");
    EXPECT_EQ(usarMediasHoras, 1);
}

TEST(Asignaturas, UltimaLineaVivaFijaElNumeroDeLineas) {
    auto doc = DocumentoChecks::Limpio();
    doc->Linea("MAT", "1A", "P1", "A1");
    doc->Linea("MAT", "1A", "P1", "A1");
    // Slot 2 is emptied, so the last live line is in slot 1 and the count becomes 1 + 1 = 2.
    ListaAsignaturas[2].id = NINGUNO;
    doc->EscribirTablas();
    ComprobarAsignaturas();
    EXPECT_EQ(NumAsignaturas, 2);
}

TEST(Asignaturas, NadaConLasComprobacionesApagadas) {
    auto doc = DocumentoChecks::Limpio();
    CopiarTexto(ListaAsignaturas[0].ASIG, "LEN");
    doc->EscribirTablas();
    ComprobacionActiva = 0;
    ComprobarAsignaturas();
    // The unknown subject would normally give a row. Filas() is read here so that a heading on its
    // own would fail the test too.
    EXPECT_TRUE(DocumentoChecks::Filas().empty());
}

// ---------------------------------------------------------------------------
// Connections across lines

TEST(Asignaturas, MismoNivelEnUnaFlexible) {
    auto doc = DocumentoChecks::Limpio();
    RegAsignatura& a = ListaAsignaturas[0];
    RegAsignatura& b = doc->Linea("MAT", "1A", "P1", "A1");
    // Both lines share normal connection 4 and level 1 of flexible connection 9, and each of the
    // two is reported.
    a.NCON = b.NCON = 4;
    a.NCONFLEX = b.NCONFLEX = 9;
    a.NIVELCON = b.NIVELCON = 1;
    CopiarTexto(a.SESICON, "1");
    CopiarTexto(b.SESICON, "1");
    // Five columns leave room for the single connected hour of each line, so the limit on hours
    // per level adds no row of its own.
    ListaConexiones[9].columnas = 5;
    doc->EscribirTablas();
    ComprobarAsignaturas();
    EXPECT_EQ(Describidas(),
              (Filas{"ASIG 0 8 Dos asignaturas del mismo nivel conectadas en conexión flexible 9 en línea nº 1",
                     "ASIG 1 8 Dos asignaturas del mismo nivel conectadas en conexión flexible 9 en línea nº 2"}));
}

TEST(Asignaturas, NivelFlexibleConDemasiadasHoras) {
    auto doc = DocumentoChecks::Limpio();
    RegAsignatura& a = ListaAsignaturas[0];
    // The second line has 2 + 2 + 1 = 5 hours, and one of its two-hour sessions is the one
    // connected below.
    RegAsignatura& b = doc->Linea("MAT", "1A", "P1", "A1", "5", "221");
    for (RegAsignatura* l : {&a, &b}) {
        l->NCONFLEX = 6;
        l->NIVELCON = 1;
    }
    // Different normal connections let the two lines share a level without the same-level message,
    // so their hours simply add up.
    a.NCON = 2;
    b.NCON = 3;
    CopiarTexto(a.SESICON, "11");
    CopiarTexto(b.SESICON, "2");
    ListaConexiones[6].columnas = 3;
    doc->EscribirTablas();
    ComprobarAsignaturas();
    // 2 hours on the first line fit the 3 columns; 4 up to the second do not.
    EXPECT_EQ(Describidas(), Filas{"ASIG 1 8 Demasiadas horas en el nivel 1 de la conexión flexible 6 en línea nº 2"});
}

TEST(Asignaturas, MarcoDistintoEnUnaConexion) {
    auto doc = DocumentoChecks::Limpio();
    usarBandas = 1;
    RegAsignatura& b = doc->Linea("MAT", "1A", "P1", "A1");
    ListaAsignaturas[0].NCON = b.NCON = 12;
    CopiarTexto(ListaAsignaturas[0].SESICON, "1");
    CopiarTexto(b.SESICON, "1");
    ListaAuxAsig = new RegAuxAsig[MaxAsignaturas + 5]();
    ListaAuxAsig[1].marco = 1;
    doc->EscribirTablas();
    ComprobarAsignaturas();
    EXPECT_EQ(Describidas(), (Filas{"ASIG 0 8 Marco horario diferente dentro de conexión 12 en línea nº 1",
                                    "ASIG 1 8 Marco horario diferente dentro de conexión 12 en línea nº 2"}));
}

// ---------------------------------------------------------------------------
// Teachers, groups and rooms

TEST(Recursos, FilaDelAsteriscoDesplazaProfesoresPeroNoGrupos) {
    auto doc = DocumentoChecks::Limpio();
    // With this option the teacher table shows a "*" row that has no record in memory. P2 is in
    // slot 1 but is cited as row 2, while the third group, which has no such row above it, is also
    // row 2.
    usarProfIndet = 1;
    // The third rows of Prof ("*", P1, P2) and of Grup (1A, 1B, 1C).
    const int p2 = doc->Profesor("P2");
    ListaProfesores[p2].CUAD[0] = 'k';
    doc->Grupo("1B");
    doc->Grupo("1C", "");
    doc->EscribirTablas();
    // Table names are matched whatever their case, and -1 asks for all records. The result is true
    // when something was reported.
    EXPECT_TRUE(ComprobarRecursos("prof", -1));
    EXPECT_TRUE(ComprobarRecursos("GRUP", -1));
    EXPECT_EQ(Describidas(),
              (Filas{"PROFES 2 -1 Caracter incorrecto en el cuadro horario Nº 3", "GRUPOS 2 -1 Grupo nº 3 sin nivel"}));
}

// The table sorts by abbreviation: an empty one, or one that begins with a
// sign below "*", lies before the "*" row, and only the rows after that row
// move down by one.
TEST(Recursos, FilasAntesDelAsteriscoNoSeDesplazan) {
    auto doc = DocumentoChecks::Limpio();
    usarProfIndet = 1;
    // Prof shows "", "(B)", "*", P1, P2.
    doc->Profesor("");
    const int parentesis = doc->Profesor("(B)");
    ListaProfesores[parentesis].CUAD[0] = 'k';
    const int p2 = doc->Profesor("P2");
    ListaProfesores[p2].CUAD[0] = 'k';
    doc->EscribirTablas();
    EXPECT_TRUE(ComprobarRecursos("Prof", -1));
    EXPECT_EQ(Describidas(),
              (Filas{"PROFES 0 -1 Nº 1 sin abreviatura", "PROFES 1 -1 Caracter incorrecto en el cuadro horario Nº 2",
                     "PROFES 4 -1 Caracter incorrecto en el cuadro horario Nº 5"}));
}

TEST(Recursos, AulasAlternativasTambienTienenFilaAsterisco) {
    auto doc = DocumentoChecks::Limpio();
    usarAulasAlter = 1; // the room table then holds its "*" row first
    // The faulty room is the first in memory, so row 1 in the result can only come from the "*"
    // row above it.
    ListaAulas[0].CUAD[0] = 'k';
    doc->EscribirTablas();
    EXPECT_TRUE(ComprobarRecursos("Aula", -1));
    EXPECT_EQ(Describidas(), Filas{"AULAS 1 -1 Caracter incorrecto en el cuadro horario Nº 2"});
}

TEST(Recursos, CuadroDeAulaAdmiteCifrasYElDeProfesorSeRepara) {
    auto doc = DocumentoChecks::Limpio();
    ListaAulas[0].CUAD[0] = '3';
    ListaProfesores[0].CUAD[0] = '3';
    ListaProfesores[0].CUAD[59] = 'q';
    // The grid in use has 5 x 6 x 2 = 60 cells, so index 59 is the last one checked and index 60
    // must be left as it is.
    ListaProfesores[0].CUAD[60] = 'q'; // beyond the 5 x 6 x 2 cells in use
    doc->EscribirTablas();
    EXPECT_FALSE(ComprobarRecursos("Aula", -1));
    EXPECT_TRUE(ComprobarRecursos("Prof", -1));
    EXPECT_EQ(Describidas(), (Filas{"PROFES 0 -1 Caracter incorrecto en el cuadro horario Nº 1",
                                    "PROFES 0 -1 Caracter incorrecto en el cuadro horario Nº 1"}));
    // A wrong mark is replaced by '.', the free cell, after it has been reported. Two wrong cells
    // give two equal rows, since the message names the teacher and not the cell.
    EXPECT_EQ(ListaProfesores[0].CUAD[0], '.');
    EXPECT_EQ(ListaProfesores[0].CUAD[59], '.');
    EXPECT_EQ(ListaProfesores[0].CUAD[60], 'q');
    EXPECT_EQ(ListaAulas[0].CUAD[0], '3');
}

TEST(Recursos, TablaVaciaNoDaFilasYSueltaElRecorrido) {
    // This document is built without the starting records of Limpio(), so the room table is empty.
    DocumentoChecks doc;
    doc.EscribirTablas();
    EXPECT_FALSE(ComprobarRecursos("Aula", -1));
    EXPECT_TRUE(DocumentoChecks::Filas().empty());
    // The walk marker must be back at 0 even when there was no record to visit, or the tables
    // would still count as being walked through.
    EXPECT_EQ(DataMod->Recorriendo, 0);
    // A name that belongs to no table also gives true, so true alone does not prove that a row was
    // written.
    EXPECT_TRUE(ComprobarRecursos("Otro", -1));
}

TEST(Recursos, UnSoloRegistro) {
    auto doc = DocumentoChecks::Limpio();
    doc->Profesor("");
    doc->Profesor("");
    doc->EscribirTablas();
    // A slot number limits the check to that record: slot 1 has the same fault but gives no row.
    EXPECT_TRUE(ComprobarRecursos("Prof", 2));
    // Both empty abbreviations sort first; slot 2 is the second row.
    EXPECT_EQ(Describidas(), Filas{"PROFES 1 -1 Nº 2 sin abreviatura"});
}

// ---------------------------------------------------------------------------
// Subject names, concierto types, subjects of the indeterminate teacher

TEST(Conciertos, CodigoVacioYRepetido) {
    auto doc = DocumentoChecks::Limpio();
    // Both holders of a repeated code are reported, not just the later one. The empty code between
    // them is reported as missing.
    doc->Concierto("C1");
    doc->Concierto("");
    doc->Concierto("C1");
    doc->EscribirTablas();
    ComprobarConciertos();
    EXPECT_EQ(Describidas(),
              (Filas{"CONCIERTO 0 0 Abreviatura repetida en nº 1", "CONCIERTO 1 0 Sin abreviatura en línea nº 2",
                     "CONCIERTO 2 0 Abreviatura repetida en nº 3"}));
}

TEST(AsigProfes, ColumnaSinProfesorYSumaDeGrupos) {
    auto doc = DocumentoChecks::Limpio();
    // The line must have the indeterminate teacher, because the group total of an entry is
    // compared with the lines of that kind.
    CopiarTexto(ListaAsignaturas[0].PROF, "*");
    // Each pair is a teacher and a number of groups. The sum 1 + 2 + 1 = 4 counts the columns with
    // a missing or unknown teacher as well, and only one line asks for the subject.
    doc->AsigProf("MAT", "1ESO", "1", {{"P1", 1}, {"", 2}, {"P7", 1}});
    doc->EscribirTablas();
    ComprobarAsigProfes();
    EXPECT_EQ(Describidas(),
              (Filas{"ASIGPROF 0 0 Sin profesor en columna 2, línea 1.",
                     "ASIGPROF 0 1 Profesor desconocido en columna 3 línea 1.",
                     "ASIGPROF 0 0 Suma de grupos en línea 1 incorrecto (puestos: 4; en asignaturas:1)"}));
}

TEST(AsigProfes, EntradaIncompletaYConexionSinProfesoresBastantes) {
    auto doc = DocumentoChecks::Limpio();
    doc->Grupo("1B");
    // An entry with nothing filled in after its course and level shows that the faults add up: one
    // record gives four rows.
    doc->AsigProf("MAT", "2ESO", "", {});
    for (const char* grupo : {"1A", "1B"}) {
        RegAsignatura& l = doc->Linea("MAT", grupo, "*", "A1");
        l.NCON = 3;
    }
    // Two groups for two lines make the total right, so only the connection fails: its two lines
    // are taught at the same time and the entry has one teacher for them.
    doc->AsigProf("MAT", "1ESO", "1", {{"P1", 2}});
    doc->EscribirTablas();
    ComprobarAsigProfes();
    EXPECT_EQ(Describidas(),
              (Filas{"ASIGPROF 0 2 Sin curso en línea nº 1", "ASIGPROF 0 1 No existe Nivel/Curso de línea nº 1",
                     "ASIGPROF 0 0 No se ha asignado ningún Nº de grupos en línea nº 1",
                     "ASIGPROF 0 0 No se ha asignado ningún profesor en línea nº 1",
                     "ASIGPROF 1 0 No hay suficientes profesores para la conexión 3."}));
}

TEST(AsigProfes, NadaSinProfesorIndeterminado) {
    auto doc = DocumentoChecks::Limpio();
    doc->AsigProf("MAT", "", "", {});
    // The option is switched off after the incomplete entry has been added. The check must then
    // write nothing, not even a heading.
    usarProfIndet = 0;
    doc->EscribirTablas();
    ComprobarAsigProfes();
    EXPECT_TRUE(DocumentoChecks::Filas().empty());
}

// ---------------------------------------------------------------------------
// Time frames

TEST(Marcos, HorasEnterasQueSeSolapan) {
    DocumentoChecks doc;
    MarcoEnUso[0] = 1;
    // The first hour runs from minute 540 to 600 and the next whole hour starts at 595, so they
    // overlap by five minutes. Whole hours lie two half periods apart, hence indexes 0 and 2.
    HorasMarco[0][0].inicioMinutos = 9 * 60;
    HorasMarco[0][0].duracionMinutos = 60;
    HorasMarco[0][2].inicioMinutos = 9 * 60 + 55;
    // The remaining half periods start at 13:00 and go on every 30 minutes, well clear of the
    // first two hours, so that the pair above gives the only overlap.
    for (int r = 4; r < FranjasDia; ++r)
        HorasMarco[0][r].inicioMinutos = 11 * 60 + 30 * r;
    // Frame 1 overlaps everywhere, but is not used without usarBandas.
    for (int r = 0; r < FranjasDia; ++r)
        HorasMarco[1][r].inicioMinutos = 0;
    MarcoEnUso[1] = 1;
    ComprobarMarcos();
    EXPECT_EQ(HayErrores, 1);
    Filas filas;
    // All rows are read here, so the heading that comes before the overlap is checked as well.
    for (const RegError& e : DocumentoChecks::Filas())
        filas.push_back(Describir(e));
    EXPECT_EQ(filas, (Filas{" -1 -1 EN MARCOS HORARIOS",
                            "MARCOSHORARIOS -1 -1 Superposición de hora 1 con hora 2 en marco 0"}));
}

TEST(Marcos, MarcoUnoEmpiezaAntes) {
    DocumentoChecks doc;
    usarBandas = 1;
    MarcoEnUso[0] = 1;
    // Half an hour before the start of frame 0 is enough to break the rule that frame 1 may not
    // begin earlier. Only the last row is compared, as the heading comes before it.
    HorasMarco[1][0].inicioMinutos = HorasMarco[0][0].inicioMinutos - 30;
    ComprobarMarcos();
    EXPECT_EQ(HayErrores, 1);
    EXPECT_EQ(Describir(DocumentoChecks::Filas().back()),
              "MARCOSHORARIOS -1 -1 La primera hora del marco 1 empieza antes que la primera hora del marco 0");
}

// ---------------------------------------------------------------------------
// The row writer

TEST(AnadirError, MarcaErroresYErroresDeAsignaturas) {
    DocumentoChecks doc;
    // Row -1 with column -1 makes the text a heading, which must not raise either error flag. The
    // same table with a real row raises both.
    AnadirError("EN ASIGNATURAS", TABLA_ASIG, -1, -1);
    EXPECT_EQ(HayErrores, 0);
    EXPECT_EQ(HayErroresAsig, 0);
    // A caller's own TextoMensaje is copied before the lookup overwrites it.
    CopiarTexto(TextoMensaje, "Otro texto");
    AnadirError(TextoMensaje, TABLA_ASIG, 0, 4);
    EXPECT_EQ(HayErrores, 1);
    EXPECT_EQ(HayErroresAsig, 1);
    // The buffer now holds the heading of the table, which shows that the lookup did reuse it,
    // while the row written still has the caller's text.
    EXPECT_STREQ(TextoMensaje, "EN ASIGNATURAS");
    EXPECT_EQ(Describir(DocumentoChecks::Filas().back()), "ASIG 0 4 Otro texto");
}

} // namespace
