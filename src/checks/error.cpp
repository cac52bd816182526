// The error list and the checks of the subject names, concierto types,
// subjects of the indeterminate teacher, teachers, groups, rooms and time frames.
#include "checks/error.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "checks/paragen.h"
#include "checks/recorrido.h"
#include "checks/tablasdocumento.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "model/textos.h"
#include "platform/texto.h"

// Checks the lists held in memory and writes one row per fault to the error table. Each check
// opens a heading object, walks its list, trims texts in place and sends its faults through
// AnadirErrorClave to AnadirError. The heading waits in a shared variable and reaches the table
// just before the first row, so a check without faults leaves nothing behind. Checks that report
// table rows number them first, because messages and stored positions use those numbers.
// HayErrores and TextoMensaje are shared by all of this, so results must be read or copied before
// the next call.
int HayErroresAsig = 0;

namespace {

// The heading of the running check, until its first row.
struct Pendiente {
    // True from the construction of a CabeceraErrores until its first row or its end. There is a
    // single slot, so a heading opened inside another replaces it.
    bool activa = false;
    std::string texto, tabla;
} cabecera;

// Opens the table on demand. A row that can't be added is dropped silently, and one that can't be
// saved is cancelled; the caller learns of neither.
void EscribirFila(const std::string& texto, const char* tabla, int linea, int item) {
    if (!DataMod) return;
    TablaDatos& errores = DataMod->TablaErrores;
    if ((errores.Abierta() || errores.Abrir()) && errores.Anadir()) {
        errores.Campo("TABLA").PonerTexto(tabla ? tabla : "");
        errores.Campo("LINEA").PonerEntero(linea);
        errores.Campo("ITEM").PonerEntero(item);
        errores.Campo("TEXTO").PonerTexto(texto);
        if (!errores.Grabar()) errores.Cancelar();
    }
}

} // namespace

// Only stores the heading, writing nothing. The translation is copied out of TextoMensaje at once,
// because the next Traduce reuses that buffer.
CabeceraErrores::CabeceraErrores(const char* tabla, const char* clave, const char* defecto, const char* anadido) {
    Traduce(clave, defecto, TextoMensaje);
    cabecera = {true, std::string(TextoMensaje) + anadido, tabla ? tabla : ""};
}

// Drops a heading that no row has claimed, so it can't appear above the rows of a later check.
CabeceraErrores::~CabeceraErrores() {
    cabecera.activa = false;
}

void AnadirError(const char* texto, const char* tabla, int linea, int item) {
    // The text may be TextoMensaje itself, which the lookup below overwrites.
    const std::string propio = texto ? texto : "";
    // The heading goes out first, with -1 as line and item, which tells it apart from a fault tied
    // to a row.
    if (cabecera.activa) {
        cabecera.activa = false;
        EscribirFila(cabecera.texto, cabecera.tabla.c_str(), -1, -1);
    }
    // A negative line doesn't raise the flag. Callers that report with line -1 must set HayErrores
    // themselves, as ComprobarMarcos does.
    if (linea >= 0) HayErrores = 1;
    EscribirFila(propio, tabla, linea, item);
    // The subjects heading may itself arrive here as an ordinary text. Comparing with its
    // translation keeps it from counting as a fault of the subjects table.
    Traduce("SErrAsig", "EN ASIGNATURAS", TextoMensaje);
    if (tabla && std::strcmp(tabla, TABLA_ASIG) == 0 && propio != TextoMensaje) HayErroresAsig = 1;
}

// Reads through a table object of its own instead of the one EscribirFila adds with. No data
// module, or a table that won't open, gives an empty list, the same answer as no errors. Heading
// rows are included, with LINEA and ITEM at -1.
std::vector<RegError> LeerErrores() {
    std::vector<RegError> filas;
    if (!DataMod) return filas;
    TablaDatos errores(DataMod->FDConnectionTemp, "Errores");
    if (!errores.Abrir()) return filas;
    for (errores.Primero(); !errores.Fin(); errores.Siguiente()) {
        RegError r;
        r.TABLA = errores.Campo("TABLA").Texto();
        r.LINEA = static_cast<int>(errores.Campo("LINEA").Entero());
        r.ITEM = static_cast<int>(errores.Campo("ITEM").Entero());
        r.TEXTO = errores.Campo("TEXTO").Texto();
        filas.push_back(std::move(r));
    }
    return filas;
}

// ---------------------------------------------------------------------------
// Rows

void AnadirErrorClave(const char* tabla, int linea, int item, const char* clave, const char* porDefecto,
                      ArgumentosMensaje valores) {
    AnadirError(TraduceMensaje(clave, porDefecto, valores), tabla, linea, item);
}

// ---------------------------------------------------------------------------
// The common frame of the table checks

namespace {

bool Vacio(const char* texto) {
    return texto[0] == '\0';
}

// Whether the first n characters of a text hold nothing but blanks.
bool VacioHasta(const char* texto, int n) {
    // Stops at the terminator, so an empty or shorter blank text counts as empty. Characters after
    // the first n are ignored: three blanks and an "A" are empty for n = 3.
    for (int k = 0; k < n && texto[k]; ++k)
        if (texto[k] != ' ') return false;
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// Subject names

void ComprobarNombresAsig() {
    // Rows are numbered before the walk because each message quotes LineaNomAsg. The number shown
    // starts at 1 and the stored LINEA at 0: row 7 is reported as 7 and stored as 6.
    if (!ComprobacionActiva || !ListaNombresAsig) return;
    Recorrido recorrido;
    if (DataMod) NumerarFilas(DataMod->TablaNomAsg, LineaNomAsg, MaxNombresAsig);
    ErroresSuspendidos suspendidos;
    CabeceraErrores cabecera(TABLA_NOMASG, "SErrNomAsig", "EN NOMBRES DE ASIGNATURAS");
    // The abbreviations counted once, instead of each one sought among all
    // the others (thousands of names): the same answer while no abbreviation
    // ends in a blank, so that trimming one as the walk goes changes nothing.
    std::unordered_map<std::string_view, int> veces;
    bool contadas = true;
    for (int j = 0; j < std::min(NumNombresAsig, MaxNombresAsig) && contadas; ++j) {
        const std::string_view a = ListaNombresAsig[j].ABREV;
        // Free slots and empty abbreviations aren't counted, so when the counts are used a
        // nameless row gets only the missing abbreviation error.
        if (ListaNombresAsig[j].id >= NINGUNO || a.empty()) continue;
        // One trailing blank ends the counting and sends every name to the slower search. The
        // map's keys point into the list's own texts, so they hold only while trimming leaves
        // those texts unchanged.
        if (a.back() == ' ') contadas = false;
        ++veces[a];
    }
    // With the counts, a name is repeated when its total exceeds 1: "MAT" in two rows gives 2, and
    // both rows are reported. Without them, the list is searched with slot i left out.
    auto repetida = [&](int i) {
        if (!contadas) return BuscaAbrevAsig(ListaNombresAsig[i].ABREV, i) != NINGUNO;
        const std::string_view a = ListaNombresAsig[i].ABREV;
        const auto v = veces.find(a);
        return v != veces.end() && v->second > 1;
    };
    for (int i = 0; i < NumNombresAsig; ++i) {
        RegNombreAsig& n = ListaNombresAsig[i];
        if (n.id >= NINGUNO) continue;
        RecortaDerecha(n.ABREV);
        RecortaDerecha(n.NOMBRE);
        const int fila = LineaNomAsg[i];
        auto error = [&](int item, const char* clave, const char* defecto) {
            AnadirErrorClave(TABLA_NOMASG, fila - 1, item, clave, defecto, {fila});
        };
        if (Vacio(n.ABREV)) error(0, "SErrSinNomAsig", "Sin abreviatura en l\xEDnea n\xBA %d");
        if (repetida(i)) error(0, "SErrAbrevRep", "Abreviatura repetida en n\xBA %d");
        // Read as a signed byte, so a stored 200 becomes -56 and fails the lower limit.
        const signed char pond = static_cast<signed char>(n.POND);
        if (pond < 1 || pond > 5) error(2, "SErrPond", "Ponderaci\xF3n err\xF3nea en l\xEDnea n\xBA %d (entre 1 y 5)");
    }
}

// ---------------------------------------------------------------------------
// Concierto types: rows are not renumbered, the slot stands for the row.

void ComprobarConciertos() {
    if (!ComprobacionActiva || !ListaConciertos) return;
    Recorrido recorrido;
    ErroresSuspendidos suspendidos;
    CabeceraErrores cabecera(TABLA_CONCIERTO, "SErrConcierto", "EN TIPOS DE CONCIERTO");
    for (int i = 0; i < NumConciertos; ++i) {
        RegConcierto& c = ListaConciertos[i];
        if (c.id >= NINGUNO) continue;
        RecortaDerecha(c.CODCONC);
        RecortaDerecha(c.DESCONC);
        if (Vacio(c.CODCONC)) {
            // An empty code is its own fault; it repeats nothing.
            AnadirErrorClave(TABLA_CONCIERTO, i, 0, "SErrSinNomAsig", "Sin abreviatura en l\xEDnea n\xBA %d", {i + 1});
            continue;
        }
        // Stops at the first match, so a code reports itself once however many others equal it.
        for (int k = 0; k < NumConciertos; ++k) {
            if (k != i && std::strcmp(ListaConciertos[k].CODCONC, c.CODCONC) == 0) {
                AnadirErrorClave(TABLA_CONCIERTO, i, 0, "SErrAbrevRep", "Abreviatura repetida en n\xBA %d", {i + 1});
                break;
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Subjects of the indeterminate teacher

namespace {

bool EntradaViva(int k) {
    return ListaAsigProf[k].id < MaxAsigProf;
}

// Index of the first group whose abbreviation is abrev and which has an
// entry for asig at its level and course: that entry, else NINGUNO.
int EntradaDeLinea(const RegAsignatura& a) {
    // A group with the right abbreviation but no matching entry doesn't end the search; a later
    // group of the same abbreviation may still supply one.
    for (int g = 0; g < NumGrupos; ++g) {
        const RegEntidad& grupo = ListaGrupos[g];
        if (grupo.id >= NINGUNO || std::strcmp(grupo.ABREV, a.GRUP) != 0) continue;
        for (int k = 0; k < NumAsigProf; ++k) {
            const RegAsigProf& e = ListaAsigProf[k];
            if (EntradaViva(k) && std::strcmp(e.ASIG, a.ASIG) == 0 && std::strcmp(e.NIVEL, grupo.NIVEL) == 0 &&
                std::strcmp(e.CURSO, grupo.CURSO) == 0)
                return k;
        }
    }
    return NINGUNO;
}

bool LineaIndeterminada(int i) {
    const RegAsignatura& a = ListaAsignaturas[i];
    // Only the first character is looked at, so any teacher text beginning with "*" makes the line
    // indeterminate.
    return a.id < MaxAsignaturas && a.PROF[0] == '*';
}

// The first group with the line's group abbreviation, or null.
const RegEntidad* PrimerGrupo(const char* abrev) {
    for (int g = 0; g < NumGrupos; ++g)
        if (ListaGrupos[g].id < NINGUNO && std::strcmp(ListaGrupos[g].ABREV, abrev) == 0) return &ListaGrupos[g];
    return nullptr;
}

// Trims the three key texts before comparing them, since the matches here and later in
// EntradaDeLinea are exact.
void ComprobarEntradaAsigProf(int j) {
    RegAsigProf& e = ListaAsigProf[j];
    RecortaDerecha(e.ASIG);
    RecortaDerecha(e.NIVEL);
    RecortaDerecha(e.CURSO);
    const int fila = LineaAsigProf[j];
    auto error = [&](int item, const char* clave, const char* defecto) {
        AnadirErrorClave(TABLA_ASIGPROF, fila - 1, item, clave, defecto, {fila});
    };
    if (Vacio(e.ASIG)) error(0, "SErrSinAsig", "Sin asignatura en l\xEDnea n\xBA %d");
    if (Vacio(e.NIVEL)) error(1, "SErrSinNivel", "Sin nivel en l\xEDnea n\xBA %d");
    if (Vacio(e.CURSO)) error(2, "SErrSinCurso", "Sin curso en l\xEDnea n\xBA %d");
    // An empty subject has already been reported above, so it isn't reported again as unknown.
    if (!Vacio(e.ASIG) && BuscaAbrevAsig(e.ASIG, -1) == NINGUNO)
        error(0, "SErrNoExistAsig", "No existe asignatura de l\xEDnea n\xBA %d");
    // Level and course must belong to the same live group; finding each in a different group isn't
    // enough.
    bool nivelCurso = false;
    for (int g = 0; g < NumGrupos && !nivelCurso; ++g)
        nivelCurso = ListaGrupos[g].id < NINGUNO && std::strcmp(ListaGrupos[g].NIVEL, e.NIVEL) == 0 &&
                     std::strcmp(ListaGrupos[g].CURSO, e.CURSO) == 0;
    if (!nivelCurso) error(1, "SErrNoExistNivCur", "No existe Nivel/Curso de l\xEDnea n\xBA %d");
    int grupos = 0, profesores = 0;
    // The ten columns pair a number of groups with a teacher. One total adds up the groups, the
    // other counts the teacher cells filled in.
    for (int s = 0; s < 10; ++s) {
        grupos += e.NGR[s];
        profesores += !Vacio(e.PR[s]);
    }
    if (grupos < 1) error(0, "SErrSinNGrup", "No se ha asignado ning\xFAn N\xBA de grupos en l\xEDnea n\xBA %d");
    if (profesores == 0) error(0, "SErrSinProf", "No se ha asignado ning\xFAn profesor en l\xEDnea n\xBA %d");

    // Lines of one connection take place at once: each needs its own teacher.
    std::vector<int> porConexion(1000, 0);
    for (int i = 0; i < NumAsignaturas; ++i) {
        if (!LineaIndeterminada(i)) continue;
        const RegAsignatura& a = ListaAsignaturas[i];
        // The range test also protects the index into the 1000 counters below.
        if (a.NCON < 0 || a.NCON > 999 || std::strcmp(a.ASIG, e.ASIG) != 0) continue;
        const RegEntidad* grupo = PrimerGrupo(a.GRUP);
        if (grupo && std::strcmp(grupo->NIVEL, e.NIVEL) == 0 && std::strcmp(grupo->CURSO, e.CURSO) == 0)
            ++porConexion[a.NCON];
    }
    for (int c = 0; c < 1000; ++c) {
        // With three matching lines in connection 12 and two teachers in the entry, 3 > 2 adds one
        // row naming connection 12. Equal numbers are enough.
        if (porConexion[c] <= profesores) continue;
        Traduce("SNoSufProfes", "No hay suficientes profesores para la conexi\xF3n", TextoMensaje);
        const std::string texto = std::string(TextoMensaje) + " " + std::to_string(c) + ".";
        AnadirError(texto.c_str(), TABLA_ASIGPROF, fila - 1, 0);
    }
}

// After every entry: the groups each entry hands out against the lines that use it.
void ComprobarRepartoAsigProf() {
    // Each indeterminate line is credited to at most one entry, the first that EntradaDeLinea
    // finds.
    std::vector<int> usos(NumAsigProf, 0);
    for (int i = 0; i < NumAsignaturas; ++i) {
        if (!LineaIndeterminada(i)) continue;
        const int k = EntradaDeLinea(ListaAsignaturas[i]);
        if (k != NINGUNO) ++usos[k];
    }
    // Must name the count of the list about to be searched before BuscaAbrev is called;
    // ComprobarRecursos does the same for its own list.
    CuentaBusqueda = &NumProfesores;
    for (int j = 0; j < NumAsigProf; ++j) {
        RegAsigProf& e = ListaAsigProf[j];
        if (!EntradaViva(j)) continue;
        const int fila = LineaAsigProf[j];
        int suma = 0;
        for (int s = 0; s < 10; ++s) {
            suma += e.NGR[s];
            // A column handing out no groups needs no teacher, so its cell is neither trimmed nor
            // checked.
            if (e.NGR[s] == 0) continue;
            RecortaDerecha(e.PR[s]);
            if (Vacio(e.PR[s]))
                AnadirErrorClave(TABLA_ASIGPROF, fila - 1, 0, "SErrSinProfCol",
                                 "Sin profesor en columna %d, l\xEDnea %d.", {s + 1, fila});
            else if (BuscaAbrev(ListaProfesores, e.PR[s], -1) == NINGUNO)
                AnadirErrorClave(TABLA_ASIGPROF, fila - 1, 1, "SErrProfDescCol",
                                 "Profesor desconocido en columna %d l\xEDnea %d.", {s + 1, fila});
        }
        // Too many is as wrong as too few: columns with 2 and 1 groups make 3, and four lines
        // using the entry give an error showing 3 and 4.
        if (suma != usos[j])
            AnadirErrorClave(TABLA_ASIGPROF, fila - 1, 0, "SErrSimGrupIncorr",
                             "Suma de grupos en l\xEDnea %d incorrecto (puestos: %d; en asignaturas:%d)",
                             {fila, suma, usos[j]});
    }
}

} // namespace

void ComprobarAsigProfes() {
    if (!ComprobacionActiva || !usarProfIndet || !ListaAsigProf) return;
    Recorrido recorrido;
    if (DataMod) NumerarFilas(DataMod->TablaAsigProf, LineaAsigProf, MaxAsigProf);
    ErroresSuspendidos suspendidos;
    CabeceraErrores cabecera(TABLA_ASIGPROF, "SErrAsigProf", "EN ASIGNATURAS DE PROFESORES");
    // All entries are trimmed in this pass before the share-out is checked, because that step
    // matches lines to entries by exact text and may reach any entry.
    for (int j = 0; j < NumAsigProf; ++j)
        if (EntradaViva(j)) ComprobarEntradaAsigProf(j);
    if (NumAsigProf > 0) ComprobarRepartoAsigProf();
}

// ---------------------------------------------------------------------------
// Teachers, groups and rooms

namespace {

// What ComprobarRecursos needs to treat the three kinds alike. The list pointer also serves as the
// kind's identity: other functions compare it with ListaProfesores, ListaGrupos or ListaAulas.
struct ClaseRecurso {
    TablaDatos TDataMod::*tabla;
    RegEntidad* lista;
    int* cuenta;
    int* lineas;
    const char* codigo;
    const char* clave;
    const char* titulo;
    bool digitos; // rooms take a count of sessions in their grid
};

} // namespace

namespace {

// Counted rows before the "*" row of Prof and Aula at their last numbering
// (-1: no such row), or NoNumerada before any.
constexpr int NoNumerada = -2;
int comodinProf = NoNumerada;
int comodinAula = NoNumerada;

} // namespace

// Afterwards DesplazamientoComodin can't know where the "*" row lies and goes by the options
// alone, until the next numbering.
void OlvidarNumeracionRecursos() {
    comodinProf = comodinAula = NoNumerada;
}

namespace {

int* ComodinDe(const RegEntidad* lista) {
    if (lista == ListaProfesores) return &comodinProf;
    if (lista == ListaAulas) return &comodinAula;
    return nullptr;
}

// The numbering skips the "*" row, which the table writers add while the
// options are on. It sorts by its abbreviation: rows before it keep their
// count, the rows after it are one further down.
int DesplazamientoComodin(int fila, int comodin, bool opcion) {
    // With three counted rows before "*", row 3 stays and row 4 moves by 1, so FilaDeRecurso gives
    // 4 - 1 + 1 = 4, counting from 0. Before any numbering, every row moves by 1 if the option is
    // on; with -1 none does.
    if (comodin == NoNumerada) return opcion ? 1 : 0;
    return comodin >= 0 && fila > comodin ? 1 : 0;
}

} // namespace

int FilaDeRecurso(const RegEntidad* lista, int i) {
    if (lista == ListaProfesores)
        return LineaProf[i] - 1 + DesplazamientoComodin(LineaProf[i], comodinProf, usarProfIndet);
    if (lista == ListaAulas)
        return LineaAula[i] - 1 + DesplazamientoComodin(LineaAula[i], comodinAula, usarAulaIndet || usarAulasAlter);
    return LineaGrup[i] - 1;
}

namespace {

bool ElegirRecurso(const char* tipo, ClaseRecurso& r) {
    if (IgualesSinMayusculas(tipo, "Prof")) {
        r = {&TDataMod::TablaProf, ListaProfesores, &NumProfesores,   LineaProf,
             TABLA_PROFES,         "SErrProf",      "EN PROFESORES:", false};
        return true;
    }
    if (IgualesSinMayusculas(tipo, "Grup")) {
        r = {&TDataMod::TablaGrup, ListaGrupos, &NumGrupos, LineaGrup, TABLA_GRUPOS, "SErrGrup", "EN GRUPOS:", false};
        return true;
    }
    if (IgualesSinMayusculas(tipo, "Aula")) {
        r = {&TDataMod::TablaAula, ListaAulas, &NumAulas, LineaAula, TABLA_AULAS, "SErrAula", "EN AULAS:", true};
        return true;
    }
    return false;
}

bool MarcaValida(char c, bool digitos) {
    // strchr also finds the terminator, so without the first test a zero byte would pass as a
    // valid mark.
    if (c != '\0' && std::strchr(".pxzoad", c)) return true;
    return digitos && c >= '0' && c <= '9';
}

void ComprobarRecurso(const ClaseRecurso& r, int i) {
    RegEntidad& e = r.lista[i];
    RecortaDerecha(e.ABREV);
    const int linea = FilaDeRecurso(r.lista, i);
    auto error = [&](const char* clave, const char* defecto) {
        AnadirErrorClave(r.codigo, linea, -1, clave, defecto, {linea + 1});
    };
    if (Vacio(e.ABREV)) error("SErrSinAbrev", "N\xBA %d sin abreviatura");
    if (r.lista == ListaGrupos) {
        if (VacioHasta(e.NIVEL, 5)) error("SErrGrupSinNivel", "Grupo n\xBA %d sin nivel");
        if (VacioHasta(e.CURSO, 3)) error("SErrGrupSinCurso", "Grupo n\xBA %d sin curso");
        if (VacioHasta(e.GRUPO, 1)) error("SErrGrupSinGrupo", "Grupo n\xBA %d sin grupo");
    }
    // "*" is kept for the indeterminate row, so an ordinary entry using it is reported as a
    // repetition.
    if (std::strcmp(e.ABREV, "*") == 0) error("SErrAbrevRep", "Abreviatura repetida en n\xBA %d");
    if (BuscaAbrev(r.lista, e.ABREV, i) < VARIOS) error("SErrAbrevRep", "Abreviatura repetida en n\xBA %d");
    // Two cells per hour: 5 days of 7 hours give 70. The loop also stops at FranjasPorMarco.
    const int celdas = nDias * nHoras * 2;
    for (int k = 0; k < celdas && k < FranjasPorMarco; ++k) {
        if (MarcaValida(e.CUAD[k], r.digitos)) continue;
        error("SErrCaracIncorr", "Caracter incorrecto en el cuadro horario N\xBA %d");
        // The bad mark becomes "." in memory after being reported, so checking the same list again
        // doesn't report it twice.
        e.CUAD[k] = '.';
    }
}

} // namespace

// True when faults were found, but also for an unknown type. Inactive checking, a list not loaded
// or an empty table give false.
bool ComprobarRecursos(const char* tipo, int linea) {
    if (!ComprobacionActiva) return false;
    ClaseRecurso r;
    if (!ElegirRecurso(tipo, r)) return true;
    if (!r.lista || !DataMod) return false;
    Recorrido recorrido;
    TablaDatos& tabla = DataMod->*r.tabla;
    if (FilasDeTabla(tabla) == 0) return false;
    CuentaBusqueda = r.cuenta;
    // Also records where the "*" row lies for teachers and rooms, which FilaDeRecurso needs, so it
    // must come before any row is checked.
    NumerarFilas(tabla, r.lineas, 1000, ComodinDe(r.lista));
    ErroresSuspendidos suspendidos;
    CabeceraErrores cabecera(r.codigo, r.clave, r.titulo, " ");
    int desde = 0, hasta = *r.cuenta;
    // Here linea is a slot of the list, not a table row; -1 means all. A slot out of range makes
    // both limits equal and nothing is checked.
    if (linea != -1) {
        desde = linea;
        hasta = (linea >= 0 && linea < *r.cuenta) ? linea + 1 : linea;
    }
    // Cleared here so that the result speaks only of this call.
    HayErrores = 0;
    for (int i = desde; i < hasta; ++i)
        if (r.lista[i].id < NINGUNO) ComprobarRecurso(r, i);
    return HayErrores != 0;
}

// ---------------------------------------------------------------------------
// Time frames

void ComprobarMarcos() {
    CabeceraErrores cabecera("", "SErrMarcos", "EN MARCOS HORARIOS");
    HayErrores = 0;
    // HorasMarco has one entry per half hour; with whole hours only every second entry is
    // compared.
    const int paso = usarMediasHoras ? 1 : 2;
    if (usarBandas && HorasMarco[1][0].inicioMinutos < HorasMarco[0][0].inicioMinutos) {
        AnadirErrorClave(TABLA_MARCOS, -1, -1, "SErr2Marco",
                         "La primera hora del marco 1 empieza antes que la primera hora del marco 0", {});
        HayErrores = 1;
    }
    for (int m = 0; m < NumMarcos; ++m) {
        if ((m == 1 && !usarBandas) || !MarcoEnUso[m]) continue;
        for (int j = 0; j < 2 * nHoras - paso && j + paso < 2 * MaxHoras; j += paso) {
            const RegHoraMarco& esta = HorasMarco[m][j];
            // An hour starting at minute 480 and lasting 55 ends at 535: a next start at 530
            // overlaps, one at 535 doesn't. With paso 2, j = 4 is reported as hours 3 and 4.
            if (HorasMarco[m][j + paso].inicioMinutos < esta.inicioMinutos + esta.duracionMinutos) {
                AnadirErrorClave(TABLA_MARCOS, -1, -1, "SErr1Marco",
                                 "Superposici\xF3n de hora %d con hora %d en marco %d",
                                 {j / paso + 1, j / paso + 2, m});
                HayErrores = 1;
            }
        }
    }
}
