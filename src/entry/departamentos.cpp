/*
 * Converts between department lines, which share the groups of a course among up to ten teachers,
 * and subject lines, which hold one group and one teacher each. Creating subjects checks every
 * marked line of the department, expands the lines into working lines, merges these into the
 * subject list and then records the candidate teachers of indeterminate lines. Rebuilding goes the
 * other way and gathers subject lines into department lines. Both directions read group letters
 * through LeerListaGrupos. The global lists are arrays of slots in which a used slot holds its own
 * index as id and a free one holds NINGUNO.
 */
#include "entry/departamentos.h"

#include "checks/error.h"
#include "checks/tablasdocumento.h"
#include "entry/reglas.h"
#include "model/condicion.h"
#include "model/modelo.h"
#include "platform/texto.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>

namespace {

constexpr unsigned char Medio = 0xBD; // the half sign in Latin-1

bool DeCurso(const RegEntidad& g, const char* nivel, const char* curso) {
    return std::strcmp(g.NIVEL, nivel) == 0 && std::strcmp(g.CURSO, curso) == 0;
}

bool GrupoEnUso(int i) {
    return ListaGrupos && ListaGrupos[i].id == i;
}

int CuentaGrupos() {
    return std::min(NumGrupos, MaxGrupos);
}

// One teacher of a department line that the checks count: found among the teachers.
bool ProfesorContado(const RegAsigDepart& d, int n) {
    return d.profesores[n] < VARIOS;
}

// The row number goes into the message as it stands, but the position stored with the error is one
// less. Pass conFila as false for a text without %d.
void AnotarFallo(const RegAsigDepart& d, int item, const char* clave, const char* porDefecto, bool conFila = true) {
    const int fila = NumFilaAsigDepart[d.id];
    if (conFila)
        AnadirErrorClave(TABLA_DEPART, fila - 1, item, clave, porDefecto, {fila});
    else
        AnadirErrorClave(TABLA_DEPART, fila - 1, item, clave, porDefecto);
}

// The checks of one department line; true when it has no fault.
bool ComprobarLineaDepart(const RegAsigDepart& d) {
    bool bien = true;
    // Every fault is both reported and remembered, so one pass can list several faults of the same
    // line.
    auto fallo = [&](int item, const char* clave, const char* porDefecto, bool conFila = true) {
        AnotarFallo(d, item, clave, porDefecto, conFila);
        bien = false;
    };
    if (!d.ASIG[0]) fallo(0, "SErrAbrevDepart", "No hay asignatura en l\xEDnea n\xBA %d");

    bool nivel = false;
    std::vector<int> deCurso;
    for (int i = 0; i < CuentaGrupos(); ++i) {
        if (!GrupoEnUso(i) || std::strcmp(ListaGrupos[i].NIVEL, d.NIVEL) != 0) continue;
        nivel = true;
        if (std::strcmp(ListaGrupos[i].CURSO, d.CURSO) == 0) deCurso.push_back(i);
    }
    // Without a known level, and below without a known course, there are no groups to compare
    // with, so the remaining checks are left out.
    if (!nivel) {
        fallo(1, "SErrNivelDepart", "Nivel desconocido en l\xEDnea n\xBA %d");
        return false;
    }
    if (deCurso.empty()) {
        fallo(2, "SErrCursoDepart", "Curso desconocido en l\xEDnea n\xBA %d");
        return false;
    }
    // G counts the groups of the whole course and R those named in GRUPOS. An empty GRUPOS stands
    // for the whole course, so the line's number of groups must equal R when groups are named and
    // G otherwise.
    const int G = static_cast<int>(deCurso.size());
    const std::vector<int> grupos = LeerListaGrupos(d.NIVEL, d.CURSO, d.GRUPOS);
    const int R = static_cast<int>(grupos.size());
    if (R == 0 && d.NGRUPOS != G) fallo(7, "SErrNumGruposDepart", "N\xBA de grupos err\xF3neo en l\xEDnea n\xBA %d");
    if (R > 0 && d.NGRUPOS != R) {
        fallo(7, "SErrNumGruposDepart", "N\xBA de grupos err\xF3neo en l\xEDnea n\xBA %d");
        return false;
    }
    long long suma = 0;
    for (int n = 0; n < 10; ++n) {
        if (!ProfesorContado(d, n)) continue;
        suma += d.NGR[n];
        const std::vector<int> suyos = LeerListaGrupos(d.NIVEL, d.CURSO, d.GR[n]);
        const int k = static_cast<int>(suyos.size());
        // A teacher may have a number of groups without letters; ConstruirLineas then picks the
        // groups. Once letters are given, their count must agree with the number.
        if (k > 0 && d.NGR[n] != k)
            fallo(10, "SErrNumGruposProfDepart", "N\xBA de grupos err\xF3neo en un profesor en l\xEDnea n\xBA %d");
        if (R > 0)
            for (int g : suyos)
                if (std::find(grupos.begin(), grupos.end(), g) == grupos.end())
                    fallo(9, "SErrGrupoNoExisteProfDepart", "Grupo no existe en un profesor en l\xEDnea n\xBA %d");
    }
    // The teachers together must cover the line exactly. In a course of four groups with GRUPOS
    // empty, teachers with 3 and 1 groups pass, and teachers with 3 and 2 fail.
    if (suma != (R > 0 ? R : G))
        fallo(10, "SErrSumaGruposProfDepart",
              "Suma de grupos de profesores distinta de n\xBA de grupos en l\xEDnea n\xBA %d");

    // Hours are counted in halves, so that two and a half hours is 5. With 5 days of 6 hours the
    // upper limit is 60.
    const int h = LeeMediasHoras(d.NHORAS);
    if (h < 1 || h > 2 * nDias * nHoras) fallo(5, "SErrNHIncorr", "N\xBA de horas incorrecto en l\xEDnea n\xBA %d");

    const auto* s = reinterpret_cast<const unsigned char*>(d.SESI);
    const std::size_t largo = std::strlen(d.SESI);
    // A half sign needs a digit before it, so it is refused at the start of the text and directly
    // after another half sign.
    bool medioSuelto = largo > 0 && s[0] == Medio;
    for (std::size_t i = 1; i < largo && !medioSuelto; ++i)
        medioSuelto = s[i] == Medio && s[i - 1] == Medio;
    if (medioSuelto) fallo(6, "SErrAntesDe", "En sesiones. Antes del '\xBD' debe haber un n\xFAmero (0,1,2..)", false);
    long long total = 0;
    for (std::size_t i = 0; i < largo; ++i)
        total += s[i] == Medio ? 1 : 2 * (static_cast<int>(s[i]) - 48);
    if (total != h) fallo(6, "SErrTotSes", "Total de sesiones diferente de n\xBA de horas. L\xEDnea n\xBA %d");
    int sesiones = 0;
    // The count stops at the first empty session or at 15, which is enough to know that there are
    // more than 14.
    while (sesiones <= 14 && SesionDeLista(d.SESI, sesiones) != 0)
        ++sesiones;
    if (sesiones > 14) fallo(6, "SErrDemaSes", "Demasiadas sesiones (m\xE1s de 14) en l\xEDnea n\xBA %d");
    if (d.TIPO != 0 && d.TIPO != ' ' && d.TIPO != 'G' && d.TIPO != 'B' && d.TIPO != 'F')
        // The key is shared with the lines' check, whose text the language file holds.
        fallo(7, "SErrTipoIncorr", "Tipo incorrecto (' ' o 'G' o 'B') en l\xEDnea n\xBA %d");
    return bien;
}

// The subject lines of one faultless department line, in creation order.
void ConstruirLineas(const RegAsigDepart& d, std::vector<RegAsignatura>& lineas) {
    // The pool of groups that still need a teacher: those named by the line, or the whole course
    // if it names none.
    std::vector<int> bolsa = LeerListaGrupos(d.NIVEL, d.CURSO, d.GRUPOS);
    if (bolsa.empty())
        for (int i = 0; i < CuentaGrupos(); ++i)
            if (GrupoEnUso(i) && DeCurso(ListaGrupos[i], d.NIVEL, d.CURSO)) bolsa.push_back(i);
    auto hacer = [&](int n, int g) {
        RegAsignatura a;
        IniciarLinea(a);
        CopiarTexto(a.ASIG, d.ASIG);
        a.indNombreAsig = d.indNombreAsig;
        // An indeterminate line gets the VARIOS teacher and "*" in place of a name. The possible
        // teachers are kept by AnotarProfesoresIndet.
        if (d.PROFINDET) {
            a.indProfesor = VARIOS;
            CopiarTexto(a.PROF, "*");
        } else {
            a.indProfesor = d.profesores[n];
            CopiarTexto(a.PROF, d.PR[n]);
        }
        a.TIPO = d.TIPO;
        CopiarTexto(a.NHORAS, d.NHORAS);
        CopiarTexto(a.SESI, d.SESI);
        a.indGrupo = g;
        CopiarTexto(a.GRUP, ListaGrupos[g].ABREV);
        lineas.push_back(a);
    };
    // Groups named for a teacher are dealt out first, so that no other teacher draws them from the
    // pool. With groups A to D, a first teacher with 2 groups and the letter C, and a second with
    // 2 and no letters, the first gets C and then A, and the second gets B and D.
    int propios[10] = {};
    for (int n = 0; n < 10; ++n) {
        const std::vector<int> suyos = LeerListaGrupos(d.NIVEL, d.CURSO, d.GR[n]);
        propios[n] = static_cast<int>(suyos.size());
        for (int g : suyos) {
            hacer(n, g);
            // A group named for two teachers gets a line for each, and by the second it has
            // already left the pool.
            if (auto p = std::find(bolsa.begin(), bolsa.end(), g); p != bolsa.end()) bolsa.erase(p);
        }
    }
    for (int n = 0; n < 10; ++n)
        for (int k = propios[n]; k < d.NGR[n] && !bolsa.empty(); ++k) {
            hacer(n, bolsa.front());
            bolsa.erase(bolsa.begin());
        }
}

// How well existing line `a` suits working line `w`: -1 not at all (another
// subject or group), else 2 for the same sessions plus 1 for the same teacher.
int Afinidad(const RegAsignatura& a, const RegAsignatura& w) {
    if (a.indNombreAsig != w.indNombreAsig || a.indGrupo != w.indGrupo) return -1;
    return (std::strcmp(a.SESI, w.SESI) == 0 ? 2 : 0) + (a.indProfesor == w.indProfesor ? 1 : 0);
}

void FusionarLineas(const std::vector<RegAsignatura>& lineas, ResultadoCrearAsignaturas& r) {
    // Each existing line takes at most one working line: two department lines
    // of one group (a split class) must not both land on the same subject
    // line. The best pairs are made first over the whole run: a working line
    // goes to a line of its own sessions before one of its teacher, so that a
    // later, better suited working line does not find its line taken.
    std::vector<char> tomada(MaxAsignaturas, 0);
    std::vector<int> destino(lineas.size(), -1);
    // Take an existing line with sessions "21" and teacher 1, a first working line with sessions
    // "111" and teacher 1, and a second with sessions "21" and teacher 2. The second scores 2 and
    // takes the line before the first, which scores 1, gets its turn.
    for (int nota = 3; nota >= 0; --nota)
        for (std::size_t k = 0; k < lineas.size(); ++k) {
            const RegAsignatura& w = lineas[k];
            // A line whose subject name is unknown matches none: it would take the teacher of an unrelated line.
            if (destino[k] >= 0 || w.indNombreAsig == NINGUNO) continue;
            for (int i = 0; i < MaxAsignaturas; ++i) {
                const RegAsignatura& a = ListaAsignaturas[i];
                if (a.id != i || tomada[i] || Afinidad(a, w) != nota) continue;
                destino[k] = i;
                tomada[i] = 1;
                break;
            }
        }
    for (std::size_t k = 0; k < lineas.size(); ++k) {
        const RegAsignatura& w = lineas[k];
        if (destino[k] >= 0) {
            RegAsignatura& igual = ListaAsignaturas[destino[k]];
            // The index and the text must both agree for the line to count as unchanged.
            if (igual.indProfesor == w.indProfesor && std::strcmp(igual.PROF, w.PROF) == 0) {
                ++r.iguales;
                continue;
            }
            // Only the teacher is replaced. The existing line keeps its own hours, sessions and
            // type.
            igual.indProfesor = w.indProfesor;
            CopiarTexto(igual.PROF, w.PROF);
            ++r.cambiadas;
            continue;
        }
        // The first free slot is used, so gaps are filled before the list grows. NumAsignaturas
        // stays one past the highest used slot and does not change when a gap is filled.
        for (int i = 0; i < MaxAsignaturas; ++i)
            if (ListaAsignaturas[i].id == NINGUNO) {
                ListaAsignaturas[i] = w;
                ListaAsignaturas[i].id = i;
                NumAsignaturas = std::max(NumAsignaturas, i + 1);
                tomada[i] = 1;
                ++r.nuevas;
                break;
            }
    }
}

// Entries are keyed by subject name, level and course. An existing entry is reused and its ten
// teachers are overwritten, so if two marked lines share a key the later one stands.
void AnotarProfesoresIndet(const std::string& dep) {
    for (int s = 0; s < MaxAsigDepart; ++s) {
        const RegAsigDepart& d = ListaAsigDepart[s];
        if (d.id != s || !d.MARCA || !d.PROFINDET || dep != d.DEPART) continue;
        RegAsigProf* e = nullptr;
        for (int i = 0; i < MaxAsigProf && !e; ++i) {
            RegAsigProf& p = ListaAsigProf[i];
            if (p.id == i && p.indNombreAsig == d.indNombreAsig && std::strcmp(p.NIVEL, d.NIVEL) == 0 &&
                std::strcmp(p.CURSO, d.CURSO) == 0)
                e = &p;
        }
        if (!e) {
            for (int i = 0; i < MaxAsigProf && !e; ++i)
                if (ListaAsigProf[i].id == NINGUNO) {
                    e = &ListaAsigProf[i];
                    e->id = i;
                    CopiarTexto(e->ASIG, d.ASIG);
                    e->indNombreAsig = d.indNombreAsig;
                    CopiarTexto(e->NIVEL, d.NIVEL);
                    CopiarTexto(e->CURSO, d.CURSO);
                    NumAsigProf = std::max(NumAsigProf, i + 1);
                }
            if (!e) return;
        }
        for (int n = 0; n < 10; ++n) {
            e->profesores[n] = d.profesores[n];
            CopiarTexto(e->PR[n], d.PR[n]);
            e->NGR[n] = static_cast<unsigned char>(d.NGR[n]);
        }
    }
}

// Whole hours of a period count such as "3" or "2½".
int HorasEnterasDe(const char* nhoras) {
    // The half is dropped: two and a half hours is 5 halves, and 5 / 2 gives 2.
    return LeeMediasHoras(nhoras) / 2;
}

void AnadirLetra(char* texto, std::size_t capacidad, const char* letra) {
    std::string t = texto;
    if (!t.empty()) t += ',';
    t += letra;
    CopiarTexto(texto, capacidad, t);
}

} // namespace

std::vector<int> LeerListaGrupos(const char* nivel, const char* curso, const char* texto) {
    std::vector<int> lista;
    if (!texto || !texto[0]) return lista;
    // The added commas let the first letter be found like the others, right after a comma. "A,C"
    // becomes ",A,C,". A letter that no group of the course bears adds nothing to the result.
    const std::string envuelto = std::string(",") + texto + ",";
    std::string letra;
    for (std::size_t i = 0; i < envuelto.size(); ++i) {
        if (envuelto[i] == ',') {
            letra = i + 1 < envuelto.size() ? std::string(1, envuelto[i + 1]) : std::string();
            ++i;
        }
        // Past the closing comma there is no letter: a group without one is not named by the text.
        if (letra.empty()) continue;
        for (int g = 0; g < CuentaGrupos(); ++g)
            if (GrupoEnUso(g) && DeCurso(ListaGrupos[g], nivel, curso) && letra == ListaGrupos[g].GRUPO) {
                lista.push_back(g);
                break;
            }
    }
    return lista;
}

// Nothing is written to the subject or teacher lists until every marked line has passed, so a
// failed run leaves them as they were. Returns -1 on faults, 0 when there is nothing to do, and
// otherwise the number of working lines, which includes those that were already present.
int CrearAsignaturasDepartamento(const std::string& dep, ResultadoCrearAsignaturas* resultado) {
    ResultadoCrearAsignaturas propio;
    ResultadoCrearAsignaturas& r = resultado ? *resultado : propio;
    r = {};
    if (!ListaAsigDepart || !ListaAsignaturas || !ListaGrupos || !ListaAsigProf) return 0;
    HayErrores = 0;
    AnadirErrorClave(TABLA_DEPART, -1, -1, "SErrDepart", "EN DEPARTAMENTOS");
    bool fallos = false;
    std::vector<RegAsignatura> lineas;
    for (int s = 0; s < MaxAsigDepart; ++s) {
        const RegAsigDepart& d = ListaAsigDepart[s];
        if (d.id != s || !d.MARCA || dep != d.DEPART) continue;
        if (!ComprobarLineaDepart(d)) fallos = true;
        // After the first fault no more lines are built, but the checks go on so that the report
        // covers the whole department.
        if (!fallos) ConstruirLineas(d, lineas);
    }
    if (fallos) {
        AnadirErrorClave(TABLA_DEPART, -1, -1, "SHayErrorDepart", "Hay errores. No se han creado las asignaturas.");
        return -1;
    }
    if (lineas.empty()) return 0;
    FusionarLineas(lineas, r);
    AnotarProfesoresIndet(dep);
    return static_cast<int>(lineas.size());
}

// Works in two modes. With a department given, only the subject lines whose ids are in seleccion
// are gathered, and a new department line gets that name. With an empty one, the department comes
// from each line's teacher and must equal filtro.
void ReconstruirLineasDepartamento(const std::string& departamento, const std::string& filtro,
                                   const std::vector<int>& seleccion) {
    if (!ListaAsigDepart || !ListaAsignaturas || !ListaGrupos) return;
    std::map<std::tuple<std::string, std::string, std::string, std::string, int>, int> vistos;
    for (int i = 0; i < std::min(NumAsignaturas, MaxAsignaturas); ++i) {
        const RegAsignatura& a = ListaAsignaturas[i];
        if (a.id != i || a.indNombreAsig == NINGUNO || a.indGrupo < 0 || a.indGrupo >= MaxGrupos) continue;
        std::string dep = departamento;
        if (departamento.empty()) {
            if (a.indProfesor < 0 || a.indProfesor >= MaxProfesores) continue;
            dep = ListaProfesores[a.indProfesor].DEPART;
            if (dep != filtro) continue;
        } else if (std::find(seleccion.begin(), seleccion.end(), a.id) == seleccion.end()) {
            continue;
        }
        const RegEntidad& g = ListaGrupos[a.indGrupo];
        // A group may take the same subject twice (a class split between two
        // teachers): its k-th line of this subject and sessions belongs to the
        // k-th department line that holds the group, so each teacher keeps his
        // hours and a second rebuild finds every line already there.
        const int k = vistos[{a.ASIG, g.NIVEL, g.CURSO, a.SESI, a.indGrupo}]++;
        RegAsigDepart* d = nullptr;
        bool presente = false;
        int conGrupo = 0;
        // The search goes on after a line that could take the group has been found, since a later
        // one may already hold it. If the group has two such lines, the second has k = 1: the
        // first department line with the group is passed over, and the next either holds it too or
        // can receive it.
        for (int s = 0; s < MaxAsigDepart && !presente; ++s) {
            RegAsigDepart& x = ListaAsigDepart[s];
            if (x.id != s || std::strcmp(x.ASIG, a.ASIG) != 0 || std::strcmp(x.NIVEL, g.NIVEL) != 0 ||
                std::strcmp(x.CURSO, g.CURSO) != 0 || std::strcmp(x.SESI, a.SESI) != 0)
                continue;
            const std::vector<int> ya = LeerListaGrupos(g.NIVEL, g.CURSO, x.GRUPOS);
            if (std::find(ya.begin(), ya.end(), a.indGrupo) != ya.end())
                presente = conGrupo++ == k;
            else if (!d)
                d = &x;
        }
        if (presente) continue;
        if (!d) {
            // No department line can take the group, so a free slot becomes a line with this one
            // group and teacher.
            for (int s = 0; s < MaxAsigDepart && !d; ++s)
                if (ListaAsigDepart[s].id == NINGUNO) d = &ListaAsigDepart[s];
            if (!d) return; // every slot in use
            const int s = static_cast<int>(d - ListaAsigDepart);
            VaciarAsigDepart(*d);
            d->id = s;
            CopiarTexto(d->DEPART, dep);
            CopiarTexto(d->ASIG, a.ASIG);
            d->indNombreAsig = a.indNombreAsig;
            CopiarTexto(d->NIVEL, g.NIVEL);
            CopiarTexto(d->CURSO, g.CURSO);
            CopiarTexto(d->NHORAS, a.NHORAS);
            CopiarTexto(d->SESI, a.SESI);
            d->TIPO = a.TIPO;
            d->NGRUPOS = 1;
            // Whole hours are added up group by group, so two groups of two and a half hours make
            // 2 + 2 = 4, not 5.
            d->THORAS = HorasEnterasDe(a.NHORAS);
            CopiarTexto(d->GRUPOS, g.GRUPO);
            CopiarTexto(d->PR[0], a.PROF);
            d->profesores[0] = a.indProfesor;
            d->NGR[0] = 1;
            CopiarTexto(d->GR[0], g.GRUPO);
            continue;
        }
        d->NGRUPOS += 1;
        AnadirLetra(d->GRUPOS, sizeof d->GRUPOS, g.GRUPO);
        d->THORAS += HorasEnterasDe(a.NHORAS);
        int n = 0;
        // A teacher already on the line gets another group; a new one takes the first empty place,
        // with his count at 0 before it is raised below.
        while (n < 10 && d->profesores[n] != a.indProfesor)
            ++n;
        if (n == 10) {
            n = 0;
            while (n < 10 && d->profesores[n] != NINGUNO)
                ++n;
            if (n == 10) continue;
            CopiarTexto(d->PR[n], a.PROF);
            d->profesores[n] = a.indProfesor;
            d->NGR[n] = 0;
        }
        AnadirLetra(d->GR[n], sizeof d->GR[n], g.GRUPO);
        d->NGR[n] += 1;
    }
    // The count is one past the last used slot, gaps included: slots 0, 1 and 4 in use give 5.
    NumAsigDepart = 0;
    for (int s = 0; s < MaxAsigDepart; ++s)
        if (ListaAsigDepart[s].id == s) NumAsigDepart = s + 1;
}

int ProfesoresDeDepartamento(const std::string& dep) {
    int n = 0;
    for (int i = 0; ListaProfesores && i < std::min(NumProfesores, MaxProfesores); ++i) {
        const RegEntidad& p = ListaProfesores[i];
        if (p.id != i) continue;
        const std::string suyo = p.DEPART;
        // The name "-" also takes in the teachers whose department is empty or only spaces. For
        // other names the text must be equal.
        if (suyo == dep || (dep == "-" && suyo.find_first_not_of(' ') == std::string::npos)) ++n;
    }
    return n;
}
