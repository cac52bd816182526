#pragma once
// Department lines turned into subject lines and back, on the model alone.
// A department line is one subject at one level and course taught to a
// number of that course's groups by up to ten teachers; the tab that edits
// them (NucleoMarcoDatos) reads and writes table AsigDepart around these.

#include <string>
#include <vector>

// The ids of the groups in use of `nivel` and `curso` named in `texto`, one
// letter per comma-separated item (so "A,B" gives groups A and B), in the
// order the items are walked.
std::vector<int> LeerListaGrupos(const char* nivel, const char* curso, const char* texto);

// The subject lines of the active department lines of department `dep`:
// every line is checked first, each fault an error row of table "DEPART"
// between a header and a closing row, and any fault cancels the whole
// creation (the model is left as it was). Without faults the lines are
// merged into the model (an existing line of the same subject and group
// only takes the teacher) and the teachers of the lines for the
// indeterminate teacher become teacher-subject entries. Each existing
// subject line takes at most one line of a run, so that a group taught a
// subject by two teachers keeps both lines; a working line goes first to a
// line of its own sessions, then to one of its teacher.
// Returns the number of subject lines made, -1 when faults cancelled the
// creation; `resultado` counts what became of them. Writes no table.
struct ResultadoCrearAsignaturas {
    int nuevas = 0;    // lines added to the model
    int cambiadas = 0; // existing lines that took another teacher
    int iguales = 0;   // existing lines that already were so
};
int CrearAsignaturasDepartamento(const std::string& dep, ResultadoCrearAsignaturas* resultado = nullptr);

// Subject lines gathered into department lines: one department line per
// subject, level, course and sessions, extended by each further group and
// teacher. With `departamento` not empty the lines whose ids are in
// `seleccion` go to that department; with it empty the lines of the
// teachers of department `filtro` go to their teacher's department. New
// department lines start inactive. Writes no table.
void ReconstruirLineasDepartamento(const std::string& departamento, const std::string& filtro,
                                   const std::vector<int>& seleccion);

// Teachers in use whose department is `dep` (a teacher without one is of "-").
int ProfesoresDeDepartamento(const std::string& dep);
