/*
 * Gives a session its teacher-subject row by copying it from an earlier session with the same line
 * and chosen teacher, or else by searching on subject, level and course. Only lower session
 * indexes are consulted, so the sessions must be handled in ascending order for the use counts to
 * hold.
 */
#include "checks/asigprofsesion.h"

#include "model/modelo.h"

#include <cstring>

void AsignarAsigProfSesion(int sesion) {
    RegSesion* s = PtrSesion(sesion);
    if (!s || s->profesorReasignado < VARIOS || s->profesor < VARIOS || s->posicion == -1 || s->linea == NINGUNO)
        return;
    // Returning here leaves usos untouched, so a repeated line and teacher is not counted again.
    for (int k = 0; k < sesion; ++k) {
        const RegSesion& o = ListaSesiones[k];
        if (o.profesorElegido == s->profesorElegido && o.linea == s->linea) {
            s->asigProf = o.asigProf;
            return;
        }
    }
    if (s->linea < 0 || s->linea >= MaxAsignaturas) return;
    const RegAsignatura& l = ListaAsignaturas[s->linea];
    const int g = l.indGrupo;
    if (l.PROF[0] != '*' || g == NINGUNO || g < 0 || g >= VARIOS || g >= MaxGrupos || !ListaGrupos ||
        ListaGrupos[g].id >= NINGUNO)
        return;
    const RegEntidad& grupo = ListaGrupos[g];
    // The group's level and course, cut to the widths of a teacher-subject row.
    char nivel[6] = {}, curso[4] = {};
    // The last byte stays zero, so strncmp also compares the terminator and a longer text does not
    // match.
    std::memcpy(nivel, grupo.NIVEL, 5);
    std::memcpy(curso, grupo.CURSO, 3);
    for (int r = 0; r < NumAsigProf && r < MaxAsigProf; ++r) {
        RegAsigProf& a = ListaAsigProf[r];
        if (a.indNombreAsig != l.indNombreAsig || std::strncmp(a.NIVEL, nivel, 6) != 0 ||
            std::strncmp(a.CURSO, curso, 4) != 0)
            continue;
        s->asigProf = r;
        for (int t = 0; t < 10; ++t)
            if (a.profesores[t] < MaxProfesores && a.profesores[t] == s->profesorElegido) {
                if (a.usos[t] < 255) ++a.usos[t];
                break;
            }
        return;
    }
}
