// Checks of the subject lines (table Asig): names, resources, hours, the
// sessions texts and every rule that ties the lines of one connection.
#include <cstring>
#include <new>

#include "checks/error.h"
#include "checks/recorrido.h"
#include "model/condicion.h"
#include "model/modelo.h"
#include "model/textos.h"

namespace {

constexpr char MEDIA = '\xBD'; // the half-period sign

bool Vacio(const char* texto) {
    return texto[0] == '\0';
}
bool Fijado(int16_t numero) {
    return numero != NINGUNO;
}
bool Contiene(const char* texto, const char* trozo) {
    return std::strstr(texto, trozo) != nullptr;
}
// A slot whose id is MaxAsignaturas or more holds no line. Such gaps can lie between live lines,
// so loops over the list test each slot instead of relying on the count.
bool Viva(int i) {
    return ListaAsignaturas[i].id < MaxAsignaturas;
}

// Returns a pointer into the record itself, so trimming through it changes the stored room. k must
// be 0 to 4; it is not checked.
char* CampoAulaDeLinea(RegAsignatura& a, int k) {
    char* aulas[] = {a.AULA0, a.AULA1, a.AULA2, a.AULA3, a.AULA4};
    return aulas[k];
}

// A text found among the first *cuenta entities, a pattern with "*" that
// matches some record counting as found.
bool Encontrado(RegEntidad* lista, int& cuenta, const char* abrev) {
    // The search takes its list length from this global, so it must point at the counter of the
    // same list before the call. It stays pointing there afterwards.
    CuentaBusqueda = &cuenta;
    return BuscaAbrev(lista, abrev, -1) != NINGUNO;
}

// Each "½" counts 1, every other character 2 x (code - 48); with
// sinMarcas the markers ".", "(" and ")" count 0.
int TotalSesiones(const char* texto, bool sinMarcas) {
    // With the result in half periods, "21½" gives 4 + 2 + 1 = 7.
    int total = 0;
    for (const char* p = texto; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        // The sign is compared through *p and not through c: where char is signed MEDIA is
        // negative and would never equal the unsigned value.
        if (*p == MEDIA)
            total += 1;
        else if (!(sinMarcas && (c == '.' || c == '(' || c == ')')))
            total += 2 * (c - 48);
    }
    return total;
}

bool EsMarca(unsigned char item) {
    return item == '.' || item == '(' || item == ')';
}

// Half periods of the session items of a sessions text, markers skipped,
// up to its end or its first item worth 0.
int MediasHorasItems(const char* texto) {
    int total = 0;
    // The bound ends the loop even if no item worth 0 turns up.
    for (int n = 0; n < 2 * (int)sizeof(RegAsignatura::SESICON); ++n) {
        const unsigned char item = SesionDeLista(texto, n);
        if (item == 0) break;
        if (!EsMarca(item)) total += item;
    }
    return total;
}

// Items of SESI up to its end or its first item worth 0.
int ItemsSesiones(const char* texto) {
    int n = 0;
    while (n < 2 * (int)sizeof(RegAsignatura::SESI) && SesionDeLista(texto, n) != 0)
        ++n;
    return n;
}

// Whether every session of SESICON has its own matching session in SESI.
bool SesionesConexCasan(const char* sesicon, const char* sesi) {
    // Works on copies, because matched sessions are crossed out with "*" on both sides so that
    // none is used twice. With "1½2" against "21½" the first pass leaves "**2" and "2**", the
    // second pairs the two "2", and the answer is true. An empty SESICON matches anything.
    char c[sizeof(RegAsignatura::SESICON)];
    char s[sizeof(RegAsignatura::SESI)];
    std::strncpy(c, sesicon, sizeof c - 1);
    c[sizeof c - 1] = '\0';
    std::strncpy(s, sesi, sizeof s - 1);
    s[sizeof s - 1] = '\0';
    const int lc = (int)std::strlen(c), ls = (int)std::strlen(s);
    // Sessions with a half go first, as digit and sign together. Otherwise a plain "1" could take
    // the digit of a "1½" and leave its sign without a partner.
    for (int e = 1; e < lc; ++e) {
        if (c[e] != MEDIA) continue;
        for (int f = 1; f < ls; ++f) {
            if (s[f] == MEDIA && s[f - 1] == c[e - 1]) {
                c[e - 1] = c[e] = s[f - 1] = s[f] = '*';
                break;
            }
        }
    }
    for (int e = 0; e < lc; ++e) {
        // A "½" still present here found no partner in the first pass. It is passed over and makes
        // the final loop return false.
        if (std::strchr(".*()", c[e]) || c[e] == MEDIA) continue;
        for (int f = 0; f < ls; ++f) {
            if (s[f] == c[e]) {
                c[e] = s[f] = '*';
                break;
            }
        }
    }
    // Whatever is neither crossed out nor a marker is a connected session that SESI does not have.
    for (int e = 0; e < lc; ++e)
        if (c[e] != '*' && !std::strchr(".()", c[e])) return false;
    return true;
}

bool SoloPuntos(const char* texto) {
    // An empty text is not "only points": a line without connected sessions must not be reported
    // for it.
    if (Vacio(texto)) return false;
    for (const char* p = texto; *p; ++p)
        if (*p != '.') return false;
    return true;
}

// The first other live line (or any live line, self included) that meets cumple.
template <typename Condicion> bool AlgunaLinea(int linea, bool otras, Condicion cumple) {
    // Stops at the first match, so a condition that records the line it accepted keeps the first
    // one. The count NumAsignaturas must already cover the last live slot.
    for (int j = 0; j < NumAsignaturas; ++j) {
        if ((otras && j == linea) || !Viva(j)) continue;
        if (cumple(ListaAsignaturas[j])) return true;
    }
    return false;
}

// A line without an auxiliary record counts as belonging to frame 0.
int MarcoDeLinea(int i) {
    const RegAuxAsig* aux = PtrAuxAsig(i);
    return aux ? aux->marco : 0;
}

// Row number shown for line i. A line that was never numbered still gets a
// row (its slot + 1), so that its faults block a generation.
int NumeroDeLinea(int i) {
    const RegAuxAsig* aux = PtrAuxAsig(i);
    return (aux && aux->N >= 1) ? aux->N : i + 1;
}

// Reviews one live line, writing a row for each rule it breaks and going on to the next rule.
// Revisar first trims the record's texts, then checks the line's own fields, then compares it with
// the other lines of its connections. The half periods read in the hours check are kept in h_ for
// the later check of connected sessions, so the order of the steps matters. An object holds a
// reference into ListaAsignaturas and must not outlive that array.
class RevisionLinea {
public:
    explicit RevisionLinea(int i) : i_(i), a_(ListaAsignaturas[i]), n_(NumeroDeLinea(i)) {}

    void Revisar() {
        // Must come first: the later steps test for empty texts and compare with strcmp, where a
        // trailing blank would make a difference.
        Recortar();
        NombresYRecursos();
        // Sets h_, which SesionesConectadas compares with the connected sessions; before this call
        // it is 0.
        HorasYSesiones();
        NumerosDeConexion();
        ConexionEntreLineas();
        SesionesConectadas();
        // The flag is only raised here, not cleared, and after the connection checks.
        // DemasiadasHorasNivel therefore reads it as it stood before this step.
        if (Contiene(a_.NHORAS, "\xBD") || Contiene(a_.SESI, "\xBD") || Contiene(a_.SESICON, "\xBD"))
            usarMediasHoras = 1;
        ParentesisYConcierto();
    }

private:
    // For messages whose single value is the row number. The text shows n_, counted from 1, while
    // the LINEA column gets n_ - 1, counted from 0.
    void Error(int item, const char* clave, const char* defecto) {
        AnadirErrorClave(TABLA_ASIG, n_ - 1, item, clave, defecto, {n_});
    }
    // For messages with other values, given in the order of their %d marks. The row number is not
    // added by itself, so the caller lists n_ where the text needs it.
    void Error(int item, const char* clave, const char* defecto, ArgumentosMensaje valores) {
        AnadirErrorClave(TABLA_ASIG, n_ - 1, item, clave, defecto, valores);
    }

    void Recortar() {
        for (char* t : {a_.ASIG, a_.GRUP, a_.PROF, a_.SESI, a_.SESICON})
            RecortaDerecha(t);
        for (int k = 0; k < 5; ++k)
            RecortaDerecha(CampoAulaDeLinea(a_, k));
    }

    void NombresYRecursos() {
        if (BuscaAbrevAsig(a_.ASIG, -1) == NINGUNO)
            Error(0, "SErrAsigDesc", "Asignatura desconocida en l\xEDnea n\xBA %d");
        // An activity is optional, but when given it must be a known subject name that is also
        // marked as an activity.
        if (!Vacio(a_.ACTIV)) {
            const int act = BuscaAbrevAsig(a_.ACTIV, -1);
            if (act == NINGUNO || ListaNombresAsig[act].ACTIV == 0)
                Error(0, "SErrActivDesc", "Actividad desconocida en l\xEDnea n\xBA %d");
        }
        if (!Vacio(a_.GRUP) && !Encontrado(ListaGrupos, NumGrupos, a_.GRUP))
            Error(1, "SErrGrupDesc", "Grupo desconocido en l\xEDnea n\xBA %d");
        if (!Vacio(a_.PROF) && !Encontrado(ListaProfesores, NumProfesores, a_.PROF))
            Error(2, "SErrProfDesc", "Profesor desconocido en l\xEDnea n\xBA %d");
        // A lone "*" is the indeterminate teacher and is allowed. The search above accepts a
        // pattern such as "P*" when it matches some teacher, so this separate test is needed to
        // reject it.
        if (Contiene(a_.PROF, "*") && std::strlen(a_.PROF) > 1)
            Error(2, "SErrProfIndet", "Profesor indeterminado (prohibido 'P*' p.ej.) en l\xEDnea n\xBA %d");
        if (std::strcmp(a_.PROF, "*") == 0 && Vacio(a_.GRUP))
            Error(2, "SErrProfIndet2", "Profesor indeterminado y sin grupo en l\xEDnea n\xBA %d");
        // Groups have no indeterminate form, so even a lone "*" is an error here, whether or not
        // the search found a match.
        if (Contiene(a_.GRUP, "*"))
            Error(1, "SErrGrupIndet", "Grupo indeterminado (prohibido 'G*' p.ej.) en l\xEDnea n\xBA %d");
        // Each room field is checked by itself, so one line can write up to five of these rows.
        // Patterns that match some room pass.
        for (int k = 0; k < 5; ++k) {
            const char* aula = CampoAulaDeLinea(a_, k);
            if (!Vacio(aula) && !Encontrado(ListaAulas, NumAulas, aula))
                Error(3, "SErrAulaDesc", "Aula desconocida en l\xEDnea n\xBA %d");
        }
    }

    void HorasYSesiones() {
        h_ = LeeMediasHoras(a_.NHORAS);
        // Both sides are in half periods: a week of 5 days with 6 periods allows 1 to 60.
        if (h_ < 1 || h_ > nDias * nHoras * 2)
            Error(4, "SErrNHIncorr", "N\xBA de horas incorrecto en l\xEDnea n\xBA %d");
        if (a_.SESI[0] == MEDIA || Contiene(a_.SESI, "\xBD\xBD"))
            Error(4, "SErrAntesDe", "En sesiones. Antes del '\xBD' debe haber un n\xFAmero (0,1,2..)", {});
        // Markers are not skipped in SESI, so they disturb the total: a "." counts 2 x (46 - 48) =
        // -4.
        if (TotalSesiones(a_.SESI, false) != h_)
            Error(5, "SErrTotSes", "Total de sesiones diferente de n\xBA de horas. L\xEDnea n\xBA %d");
        if (ItemsSesiones(a_.SESI) > 14)
            Error(5, "SErrDemaSes", "Demasiadas sesiones (m\xE1s de 14) en l\xEDnea n\xBA %d");
        // A blank type is the empty type the message offers.
        if (a_.TIPO != '\0' && a_.TIPO != ' ' && a_.TIPO != 'G' && a_.TIPO != 'B' && a_.TIPO != 'F')
            Error(6, "SErrTipoIncorr", "Tipo incorrecto (' ' o 'G' o 'B') en l\xEDnea n\xBA %d");
    }

    void NumerosDeConexion() {
        // NINGUNO means that no number was entered, and is accepted. The same holds for the
        // flexible number and the level below.
        if (Fijado(a_.NCON) && (a_.NCON < 1 || a_.NCON > 999))
            Error(8, "SErrNConIncorr",
                  "N\xBA de conexi\xF3n incorrecto (n\xBA con<1 o n\xBA con>999) en l\xEDnea n\xBA %d");
        if (Fijado(a_.NCONFLEX) && (a_.NCONFLEX < 1 || a_.NCONFLEX > 999))
            Error(8, "SErrNConFlexIncorr",
                  "N\xBA de conexi\xF3n flexible incorrecto (n\xBA con<1 o n\xBA con>999) en l\xEDnea n\xBA %d");
        if (Fijado(a_.NIVELCON) && (a_.NIVELCON < 0 || a_.NIVELCON > 20))
            Error(8, "SErrNivConIncorr", "Nivel de conexi\xF3n incorrecto (nivel<1 o nivel>5) en l\xEDnea n\xBA %d");
        // Flexible number and level go together: this test and the next report whichever half of
        // the pair is missing.
        if (Fijado(a_.NIVELCON) && !Fijado(a_.NCONFLEX))
            Error(8, "SErrNivSinNconF",
                  "Hay nivel de conexi\xF3n sin n\xBA de conexi\xF3n flexible en l\xEDnea n\xBA %d");
        if (Fijado(a_.NCONFLEX) && !Fijado(a_.NIVELCON))
            Error(8, "SErrConFSinNiv", "N\xBA de conexi\xF3n flexible sin nivel en l\xEDnea n\xBA %d");
        if (Fijado(a_.NCONFLEX) && Fijado(a_.NIVELCON) && Contiene(a_.SESICON, "."))
            Error(8, "SErrNoPtosFlex", "No se puede poner puntos en conexi\xF3n flexible - l\xEDnea n\xBA %d");
    }

    // Hours of one level of the flexible connection, counted up to this line.
    bool DemasiadasHorasNivel() const {
        // The number is used as an index into ListaConexiones, so values outside 1 to 999, already
        // reported by NumerosDeConexion, must not get further.
        if (a_.NCONFLEX < 1 || a_.NCONFLEX > 999 || !ListaConexiones) return false;
        int medias = 0;
        // Counting stops at this line, so the fault falls on the line that passes the limit and on
        // later ones of the same level. With 4 columns and lines of 2, 2 and 1 periods the totals
        // are 2, 4 and 5, and only the third is reported.
        for (int j = 0; j <= i_; ++j) {
            const RegAsignatura& b = ListaAsignaturas[j];
            if (Viva(j) && b.NCONFLEX == a_.NCONFLEX && b.NIVELCON == a_.NIVELCON)
                medias += MediasHorasItems(b.SESICON);
        }
        // A column stands for a half period when half periods are in use and for a whole one
        // otherwise, so the sum is halved only in the second case.
        const double total = usarMediasHoras ? medias : medias / 2.0;
        return total > ListaConexiones[a_.NCONFLEX].columnas;
    }

    void ConexionEntreLineas() {
        const RegAsignatura& a = a_;
        const bool con = Fijado(a.NCON), flex = Fijado(a.NCONFLEX);
        const char* difMarco = "Marco horario diferente dentro de conexi\xF3n %d en l\xEDnea n\xBA %d";
        const int marco = MarcoDeLinea(i_);
        // Takes the field as a parameter so that the normal and the flexible number share one
        // test. Callers first make sure the number is set; otherwise all lines without one would
        // look connected.
        auto otroMarco = [&](int16_t RegAsignatura::*campo) {
            return AlgunaLinea(
                i_, false, [&](const RegAsignatura& b) { return b.*campo == a.*campo && MarcoDeLinea(b.id) != marco; });
        };
        if (usarBandas && con && otroMarco(&RegAsignatura::NCON))
            Error(8, "SErrDifMarcoEnConex", difMarco, {a.NCON, n_});
        if (usarBandas && flex && otroMarco(&RegAsignatura::NCONFLEX))
            Error(8, "SErrDifMarcoEnConex", difMarco, {a.NCONFLEX, n_});
        if (flex) {
            // Filled in by the condition, because the message needs the numbers of the line found
            // and AlgunaLinea only answers yes or no.
            const RegAsignatura* igual = nullptr;
            AlgunaLinea(i_, true, [&](const RegAsignatura& b) {
                if (Fijado(b.NCON) && Fijado(b.NCONFLEX) && b.NCONFLEX == a.NCON && b.NCONFLEX == a.NCONFLEX &&
                    b.NCON == a.NCON && b.NIVELCON == a.NIVELCON)
                    igual = &b;
                return igual != nullptr;
            });
            if (igual)
                Error(8, "SErrIgualNivCon",
                      "Igual nivel en la conexi\xF3n %d dentro de conexi\xF3n flexible %d en l\xEDnea n\xBA %d",
                      {igual->NCON, igual->NCONFLEX, n_});
            if (DemasiadasHorasNivel())
                Error(8, "SErrDemasHorasNiv",
                      "Demasiadas horas en el nivel %d de la conexi\xF3n flexible %d en l\xEDnea n\xBA %d",
                      {a.NIVELCON, a.NCONFLEX, n_});
            if (a.PROF[0] == '*')
                Error(8, "SErrProfIndetConF",
                      "Profesor indeterminado usado en conexi\xF3n flexible en l\xEDnea n\xBA %d");
            // Lines of a flexible connection need one definite room at most: two filled fields are
            // alternatives and a "*" is indeterminate, and either is an error.
            int aulas = 0;
            bool comodin = false;
            for (int k = 0; k < 5; ++k) {
                aulas += !Vacio(CampoAulaDeLinea(a_, k));
                comodin = comodin || Contiene(CampoAulaDeLinea(a_, k), "*");
            }
            if (aulas >= 2 || comodin)
                Error(8, "SErrAulaindetConF",
                      "Aula indeterminada o alternativa usada en Conexi\xF3n Flexible en l\xEDnea n\xBA %d.");
            // The line's own normal number may be unset here; requiring a set flexible number in
            // the other line keeps two NINGUNO from matching. The last check of this method covers
            // the opposite case, this line's flexible number used as a normal one.
            if (AlgunaLinea(i_, false, [&](const RegAsignatura& b) {
                    return Fijado(b.NCON) && Fijado(b.NCONFLEX) && b.NCONFLEX == a.NCON;
                }))
                Error(8, "SErrNUsaConConF",
                      "Conexi\xF3n %d usada como conexi\xF3n normal y como conexi\xF3n flexible en l\xEDnea n\xBA %d",
                      {a.NCON, n_});
        }
        if (con && flex) {
            // Compares only the normal number. Lines that share it under different flexible
            // numbers are reported separately further down.
            auto flexMismaCon = [&](const RegAsignatura& b) {
                return Fijado(b.NCON) && Fijado(b.NCONFLEX) && b.NCON == a.NCON;
            };
            if (AlgunaLinea(i_, true,
                            [&](const RegAsignatura& b) { return flexMismaCon(b) && b.NIVELCON == a.NIVELCON; }))
                Error(8, "SErr2AsigNivelCon",
                      "Dos asignaturas del mismo nivel conectadas en conexi\xF3n flexible %d en l\xEDnea n\xBA %d",
                      {a.NCONFLEX, n_});
            const int propias = MediasHorasItems(a.SESICON);
            if (AlgunaLinea(i_, true, [&](const RegAsignatura& b) {
                    return flexMismaCon(b) && MediasHorasItems(b.SESICON) != propias;
                }))
                Error(8, "SErrAsigIgualNSes",
                      "Dos asig. conectadas en conex. flexible deben tener el mismo n\xBA de sesiones. L\xEDnea n\xBA "
                      "%d");
        }
        // At least one other line of the connection must be free of "(.", so a connection in which
        // every line has it is reported on each of them, and so is a connection with a single
        // line.
        if (con && Contiene(a.SESICON, "(.") && !AlgunaLinea(i_, true, [&](const RegAsignatura& b) {
                return b.NCON == a.NCON && !Contiene(b.SESICON, "(.");
            }))
            Error(8, "SErrConexParPunt",
                  "No permitido poner '(.' en todas las filas de la misma columna en la conexi\xF3n %d. L\xEDnea n\xBA "
                  "%d",
                  {a.NCON, n_});
        const char* dentroFuera = "Conex. normal %d usada dentro y fuera de conex. flexible %d. L\xEDnea n\xBA %d";
        // A line without a flexible number also counts as different, since NINGUNO is not equal to
        // a set number.
        if (con && flex && AlgunaLinea(i_, false, [&](const RegAsignatura& b) {
                return b.NCON == a.NCON && b.NCONFLEX != a.NCONFLEX;
            }))
            Error(8, "SErrNConFlexNoFlex", dentroFuera, {a.NCON, a.NCONFLEX, n_});
        if (flex && AlgunaLinea(i_, false, [&](const RegAsignatura& b) {
                return !Fijado(b.NCONFLEX) && Fijado(b.NCON) && b.NCON == a.NCON;
            }))
            Error(8, "SErrNConFlexNoFlex", dentroFuera, {a.NCON, a.NCONFLEX, n_});
        if (flex && AlgunaLinea(i_, false, [&](const RegAsignatura& b) { return b.NCON == a.NCONFLEX; }))
            Error(8, "SErrNUsaConConF",
                  "Conexi\xF3n %d usada como conexi\xF3n normal y como conexi\xF3n flexible en l\xEDnea n\xBA %d",
                  {a.NCONFLEX, n_});
    }

    void SesionesConectadas() {
        const bool conexion = Fijado(a_.NCON) || Fijado(a_.NCONFLEX);
        if (Vacio(a_.SESICON) && conexion)
            Error(8, "SErrConexSinSes", "Hay n\xBA de conexi\xF3n y no hay sesiones conectadas en l\xEDnea n\xBA %d");
        if (!Vacio(a_.SESICON) && !conexion)
            Error(8, "SErrSesSinConex", "Hay sesiones conectadas y no hay n\xBA de conexi\xF3n en l\xEDnea n\xBA %d");
        // With the indeterminate teacher every hour of the line has to be connected. Markers are
        // skipped because SESICON may carry them: "2(1)" counts 4 + 2 = 6 half periods.
        if (std::strcmp(a_.PROF, "*") == 0 && !Vacio(a_.SESICON) && TotalSesiones(a_.SESICON, true) != h_)
            Error(5, "SErrTotSesDif",
                  "Total de sesiones conectadas diferente de n\xBA de horas (y profesor *). L\xEDnea n\xBA %d");
        const char* incorrectas = "Sesiones de conexi\xF3n incorrectas en l\xEDnea n\xBA %d";
        if (!SesionesConexCasan(a_.SESICON, a_.SESI)) Error(8, "SErrSesConexIncorr", incorrectas);
        // The comparison above ignores points, so a text made only of them passes it and needs its
        // own test.
        if (SoloPuntos(a_.SESICON)) Error(8, "SErrSesConexIncorr", incorrectas);
        if (a_.PROF[0] == '*') ProfesorIndeterminadoDefinido();
    }

    // Every group of the line needs its entry among the subjects of the indeterminate teacher.
    void ProfesorIndeterminadoDefinido() {
        for (int g = 0; g < NumGrupos; ++g) {
            const RegEntidad& grupo = ListaGrupos[g];
            // Abbreviations are compared exactly, without patterns. If no group matches, nothing
            // is written here; an unknown group was already reported by NombresYRecursos.
            if (grupo.id >= NINGUNO || std::strcmp(grupo.ABREV, a_.GRUP) != 0) continue;
            bool definido = false;
            for (int k = 0; k < NumAsigProf && !definido; ++k) {
                const RegAsigProf& e = ListaAsigProf[k];
                // The entry is looked up by subject, level and course, not by group, so groups of
                // the same level and course share one.
                definido = e.id < MaxAsigProf && std::strcmp(e.ASIG, a_.ASIG) == 0 &&
                           std::strcmp(e.NIVEL, grupo.NIVEL) == 0 && std::strcmp(e.CURSO, grupo.CURSO) == 0;
            }
            if (!definido)
                Error(8, "SErrProfNoDef", "Profesor '*' no definido en asig. de profesores en l\xEDnea n\xBA %d");
        }
    }

    void ParentesisYConcierto() {
        // Only the last parenthesis of each kind is examined: "2(1" lacks its close and "2()" is
        // empty.
        const char* abre = std::strrchr(a_.SESICON, '(');
        const char* cierra = std::strrchr(a_.SESICON, ')');
        if (abre && !cierra) Error(2, "SErrFaltParent", "Falta cierre de par\xE9ntesis en l\xEDnea n\xBA %d");
        if (abre && cierra == abre + 1) Error(2, "SErrParentVac", "Par\xE9ntesis vac\xEDo en l\xEDnea n\xBA %d");
        // An empty code is valid. Any other must equal the code of a live concierto type exactly.
        if (!Vacio(a_.CCONCIERTO)) {
            bool conocido = false;
            for (int k = 0; k < NumConciertos && !conocido; ++k)
                conocido = ListaConciertos[k].id < MaxConciertos &&
                           std::strcmp(ListaConciertos[k].CODCONC, a_.CCONCIERTO) == 0;
            if (!conocido) Error(0, "STipoConcDesc", "Tipo de concierto desconocido en l\xEDnea n\xBA %d");
        }
    }

    int i_;
    RegAsignatura& a_;
    int n_;
    int h_ = 0;
};

} // namespace

// Checks one line without a heading and without looking at ComprobacionActiva. A slot out of range
// or not in use is ignored. The comparisons with other lines reach only as far as NumAsignaturas,
// which ComprobarAsignaturas sets beforehand.
void ComprobarLineaAsignatura(int linea) {
    if (linea < 0 || linea >= MaxAsignaturas || !ListaAsignaturas || !Viva(linea)) return;
    RevisionLinea(linea).Revisar();
}

void ComprobarAsignaturas() {
    if (!ComprobacionActiva || !ListaAsignaturas) return;
    Recorrido recorrido;
    // The row numbers live in the auxiliary records, which the name
    // resolution would allocate anyway.
    if (!ListaAuxAsig) ListaAuxAsig = new (std::nothrow) RegAuxAsig[MaxAsignaturas + 5]();
    // Must precede the checks, since each RevisionLinea reads its row number once, when it is
    // built.
    NumerarLineasAsig();
    // Cleared before the pass so that its value afterwards tells whether this pass wrote any row
    // besides the heading.
    HayErroresAsig = 0;
    {
        ErroresSuspendidos suspendidos;
        CabeceraErrores cabecera(TABLA_ASIG, "SErrAsig", "EN ASIGNATURAS");
        int ultima = -1;
        // Finds the last live slot, gaps included: with slots 0, 1 and 4 in use the count becomes
        // 5, and slots 2 and 3 are skipped as not live. With no live line it becomes 0.
        for (int i = 0; i < LineasTocadas(); ++i)
            if (Viva(i)) ultima = i;
        AnotarCuentasModelo();
        NumAsignaturas = ultima + 1;
        const IndiceAbrevAsig nombres; // the lines' checks change no subject name
        for (int i = 0; i < NumAsignaturas; ++i)
            ComprobarLineaAsignatura(i);
    }
    // The data-entry window refuses to filter lines while there are subject errors, so a filter
    // already in force is lifted too.
    if (HayErroresAsig) QuitarFiltroLineas();
}
