// The checks of every input table: one faulty document per fault, each
// giving exactly its rows of the error list, and a clean one giving none.
#include "checks/asignaclav.h"
#include "checks/comprobar.h"
#include "checks/error.h"
#include "checks/paragen.h"
#include "documento_checks.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/texto.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Filas = std::vector<std::string>;

// Rows that report a fault: those naming a table row and those of the time frames.
Filas RowsDeFallo() {
    // Time frame faults carry LINEA -1 just as headings do, so they are let in by table name;
    // FilasDeError would lose them.
    Filas filas;
    for (const RegError& e : DocumentoChecks::Filas())
        if (e.LINEA >= 0 || e.TABLA == TABLA_MARCOS) filas.push_back(Describir(e));
    return filas;
}

// The document as an opened one is: its tables written and its names
// resolved, with an edit pending confirmation.
void Abrir(DocumentoChecks& doc) {
    // Any fault must be in the model before this call, because the tables and the resolved names
    // are taken from it here.
    doc.EscribirTablas();
    ClavesPendientes = 1;
    ASSERT_EQ(AsignaClav(), 1);
    // Set again after AsignaClav so that ComprobarTodo starts with the keys pending, whatever the
    // first pass left. CambiosSinConfirmar starts at 1 so that a test can tell a confirmed check
    // (0) from a rejected one (still 1).
    ClavesPendientes = 1;
    CambiosSinConfirmar = 1;
}

// k must be 0 to 4. The array holds bare pointers, which have lost the size of their fields, so
// the size of AULA0 is passed for all five; they must have the same length.
void PonerAula(RegAsignatura& a, int k, const char* aula) {
    char* aulas[] = {a.AULA0, a.AULA1, a.AULA2, a.AULA3, a.AULA4};
    CopiarTexto(aulas[k], sizeof a.AULA0, aula);
}

// One fault and the rows it must give. estropear receives the clean document before its tables are
// written. nombre becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores.
struct DocumentoDefectuoso {
    const char* nombre;
    std::function<void(DocumentoChecks&)> estropear;
    Filas esperadas;
};

// Expected rows read "TABLA LINEA ITEM TEXTO": LINEA counts from 0 while the text counts from 1,
// so row 0 is "nº 1". Each case should break one rule only, since an extra row fails the test. For
// example, sessions "22" add up to 4 against the 3 hours of the clean line, and moving slot 2 to
// 08:20 puts it before slot 1, which runs from 08:30 to 09:00.
const std::vector<DocumentoDefectuoso>& Defectuosos() {
    static const std::vector<DocumentoDefectuoso> casos = {
        {"AsignaturaDesconocida",
         [](DocumentoChecks&) { CopiarTexto(ListaAsignaturas[0].ASIG, "LEN"); },
         {"ASIG 0 0 Asignatura desconocida en línea nº 1"}},
        {"GrupoDesconocido",
         [](DocumentoChecks&) { CopiarTexto(ListaAsignaturas[0].GRUP, "2B"); },
         {"ASIG 0 1 Grupo desconocido en línea nº 1"}},
        {"ProfesorDesconocido",
         [](DocumentoChecks&) { CopiarTexto(ListaAsignaturas[0].PROF, "P9"); },
         {"ASIG 0 2 Profesor desconocido en línea nº 1"}},
        {"AulaDesconocida",
         [](DocumentoChecks&) { PonerAula(ListaAsignaturas[0], 0, "X9"); },
         {"ASIG 0 3 Aula desconocida en línea nº 1"}},
        {"AulaAlternativaDesconocida",
         [](DocumentoChecks&) {
             // AULA0 keeps the known room "A1". Each unknown alternative gives its own row, so the
             // same text is expected twice.
             PonerAula(ListaAsignaturas[0], 1, "X8");
             PonerAula(ListaAsignaturas[0], 2, "X9");
         },
         {"ASIG 0 3 Aula desconocida en línea nº 1", "ASIG 0 3 Aula desconocida en línea nº 1"}},
        {"ActividadDesconocida",
         [](DocumentoChecks&) { CopiarTexto(ListaAsignaturas[0].ACTIV, "MAT"); },
         {"ASIG 0 0 Actividad desconocida en línea nº 1"}},
        {"ConciertoDesconocido",
         [](DocumentoChecks&) { CopiarTexto(ListaAsignaturas[0].CCONCIERTO, "C9"); },
         {"ASIG 0 0 Tipo de concierto desconocido en línea nº 1"}},
        {"ProfesorRepetido",
         [](DocumentoChecks& d) { d.Profesor("P1"); },
         {"PROFES 0 -1 Abreviatura repetida en nº 1", "PROFES 1 -1 Abreviatura repetida en nº 2"}},
        {"NombreRepetido",
         [](DocumentoChecks& d) { d.Nombre("MAT"); },
         {"NOMASG 0 0 Abreviatura repetida en nº 1", "NOMASG 1 0 Abreviatura repetida en nº 2"}},
        // Trimmed as the check goes: only the later copy finds the earlier one.
        {"NombreRepetidoConBlancoAlFinal",
         [](DocumentoChecks& d) { d.Nombre("MAT "); },
         {"NOMASG 1 0 Abreviatura repetida en nº 2"}},
        {"NombreSinAbreviatura",
         [](DocumentoChecks& d) { d.Nombre(""); },
         {"NOMASG 1 0 Sin abreviatura en línea nº 2"}},
        {"PonderacionFuera",
         [](DocumentoChecks&) { ListaNombresAsig[0].POND = 6; },
         {"NOMASG 0 2 Ponderación errónea en línea nº 1 (entre 1 y 5)"}},
        {"GrupoSinNivel",
         [](DocumentoChecks&) { ListaGrupos[0].NIVEL[0] = '\0'; },
         {"GRUPOS 0 -1 Grupo nº 1 sin nivel"}},
        {"AulaLlamadaAsterisco", [](DocumentoChecks& d) { d.Aula("*"); }, {"AULAS 0 -1 Abreviatura repetida en nº 1"}},
        {"HorasDistintasDeSesiones",
         [](DocumentoChecks&) { CopiarTexto(ListaAsignaturas[0].SESI, "22"); },
         {"ASIG 0 5 Total de sesiones diferente de nº de horas. Línea nº 1"}},
        {"MediaSinNumeroDelante",
         [](DocumentoChecks&) {
             // Byte BD is '½' in Latin-1, the encoding of the model's texts. The hours are a valid
             // 2½; only the sessions have the half with no digit before it.
             CopiarTexto(ListaAsignaturas[0].NHORAS, "2\xBD");
             // The literal is split because a hex escape takes as many hex digits as follow:
             // joined, the 2 would become part of the escape.
             CopiarTexto(ListaAsignaturas[0].SESI, "\xBD"
                                                   "2");
         },
         {"ASIG 0 4 En sesiones. Antes del '½' debe haber un número (0,1,2..)"}},
        {"TipoIncorrecto",
         [](DocumentoChecks&) { ListaAsignaturas[0].TIPO = 'X'; },
         {"ASIG 0 6 Tipo incorrecto (' ' o 'G' o 'B') en línea nº 1"}},
        {"ConexionFueraDeRango",
         [](DocumentoChecks&) {
             // Just above the limit of 999. SESICON is filled so that the fault of the next case,
             // a number without connected sessions, does not appear too.
             ListaAsignaturas[0].NCON = 1000;
             CopiarTexto(ListaAsignaturas[0].SESICON, "1");
         },
         {"ASIG 0 8 Nº de conexión incorrecto (nº con<1 o nº con>999) en línea nº 1"}},
        {"ConexionSinSesiones",
         [](DocumentoChecks&) { ListaAsignaturas[0].NCON = 3; },
         {"ASIG 0 8 Hay nº de conexión y no hay sesiones conectadas en línea nº 1"}},
        {"FlexibleConOtraForma",
         [](DocumentoChecks& d) {
             // Both lines share connection 7 on levels 1 and 2, but "1" is one session and "11" is
             // two. The mismatch is reported once for each line.
             RegAsignatura& a = ListaAsignaturas[0];
             RegAsignatura& b = d.Linea("MAT", "1A", "P1", "A1");
             a.NCON = b.NCON = 5;
             a.NCONFLEX = b.NCONFLEX = 7;
             a.NIVELCON = 1;
             b.NIVELCON = 2;
             CopiarTexto(a.SESICON, "1");
             CopiarTexto(b.SESICON, "11");
         },
         {"ASIG 0 8 Dos asig. conectadas en conex. flexible deben tener el mismo nº de sesiones. Línea nº 1",
          "ASIG 1 8 Dos asig. conectadas en conex. flexible deben tener el mismo nº de sesiones. Línea nº 2"}},
        {"CuadroConCaracterIncorrecto",
         [](DocumentoChecks&) {
             // Two wrong characters give two identical rows: the check does not stop at the first
             // one.
             ListaProfesores[0].CUAD[3] = '3';
             ListaProfesores[0].CUAD[7] = '?';
         },
         {"PROFES 0 -1 Caracter incorrecto en el cuadro horario Nº 1",
          "PROFES 0 -1 Caracter incorrecto en el cuadro horario Nº 1"}},
        {"HorasDelMarcoSuperpuestas",
         [](DocumentoChecks&) { PonerHoraMarco(HorasMarco[0][2], "08:20"); },
         {"MARCOSHORARIOS -1 -1 Superposición de hora 1 con hora 2 en marco 0"}},
    };
    return casos;
}

// GoogleTest finds this function through the namespace of its argument, so it must stay beside the
// struct. Failures then show the case's name instead of its raw bytes.
void PrintTo(const DocumentoDefectuoso& c, std::ostream* os) {
    *os << c.nombre;
}

class DocumentosDefectuosos : public testing::TestWithParam<DocumentoDefectuoso> {};

// The comparison covers order and number of rows, so a missing, repeated or additional row fails
// as well as a wrong text.
TEST_P(DocumentosDefectuosos, DanExactamenteSusFilas) {
    auto doc = DocumentoChecks::Limpio();
    GetParam().estropear(*doc);
    Abrir(*doc);
    EXPECT_EQ(ComprobarTodo(), 1);
    EXPECT_EQ(RowsDeFallo(), GetParam().esperadas);
    EXPECT_EQ(HayErrores, 1);
}

INSTANTIATE_TEST_SUITE_P(Errores, DocumentosDefectuosos, testing::ValuesIn(Defectuosos()),
                         [](const testing::TestParamInfo<DocumentoDefectuoso>& i) { return i.param.nombre; });

TEST(ComprobarTodo, DocumentoLimpioNoDaFilasYConfirmaLosCambios) {
    auto doc = DocumentoChecks::Limpio();
    Abrir(*doc);
    // Cleared after Abrir, so that a value other than 0 can come only from ComprobarTodo.
    DatosModificados = 0;
    EXPECT_EQ(ComprobarTodo(), 0);
    EXPECT_EQ(RowsDeFallo(), Filas{});
    EXPECT_EQ(CambiosSinConfirmar, 0);
    // A check is no change: nothing to save.
    EXPECT_EQ(DatosModificados, 0);
    // A check that finds nothing leaves no heading alone in the list.
    EXPECT_EQ(DocumentoChecks::Filas().size(), 0u);
}

// Reads the whole list, without the filter of RowsDeFallo, to see the headings too. Just two rows,
// one heading and its fault, prove that the other checks left none.
TEST(ComprobarTodo, SoloLasComprobacionesConFallosDejanSuCabecera) {
    auto doc = DocumentoChecks::Limpio();
    ListaGrupos[0].NIVEL[0] = '\0';
    Abrir(*doc);
    EXPECT_EQ(ComprobarTodo(), 1);
    Filas filas;
    for (const RegError& e : DocumentoChecks::Filas())
        filas.push_back(Describir(e));
    ASSERT_EQ(filas.size(), 2u);
    EXPECT_EQ(filas[0], "GRUPOS -1 -1 EN GRUPOS: ");
    EXPECT_NE(filas[1].find("sin nivel"), std::string::npos) << filas[1];
}

TEST(ComprobarTodo, DocumentoConErroresSeRechazaSinCambiarNadaMas) {
    auto doc = DocumentoChecks::Limpio();
    CopiarTexto(ListaAsignaturas[0].PROF, "P9");
    Abrir(*doc);
    // Copied after Abrir, because AsignaClav may itself write to the line; from here on only
    // ComprobarTodo can change it.
    const RegAsignatura antes = ListaAsignaturas[0];
    const int numAsignaturas = NumAsignaturas;
    EXPECT_EQ(ComprobarTodo(), 1);
    EXPECT_EQ(CambiosSinConfirmar, 1);
    EXPECT_EQ(DatosModificados, 0);
    EXPECT_EQ(NumAsignaturas, numAsignaturas);
    // Compares the whole record byte by byte, so a change in a field this test does not name is
    // noticed too.
    EXPECT_EQ(std::memcmp(&antes, &ListaAsignaturas[0], sizeof antes), 0);
    // The lines keep their numbers in the table.
    TablaDatos& asig = DataMod->TablaAsig;
    // The table is reread before looking at it, so that the number comes from the stored row. Slot
    // 0 was written with N = 1.
    asig.Refrescar();
    asig.Primero();
    EXPECT_EQ(asig.Campo("N").Entero(), 1);
    EXPECT_EQ(DataMod->Recorriendo, 0);
}

} // namespace
