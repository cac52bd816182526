#pragma once
// Adding a group from a template: the group's list of lines (scratch table
// AsigTemp), the list of optional subjects of its course, moving subjects
// between them, and writing the group with its lines and the subject names
// the document lacks. New rows take the model's free slots less those this
// dialog has already handed out (the model is read again only afterwards).

#include <string>
#include <utility>
#include <vector>

class TablaDatos;

// The optional list: (abbreviation, name) rows, at most FilasOptativas.
constexpr int FilasOptativas = 100;
extern std::vector<std::pair<std::string, std::string>> Optativas;
// The group and course the lists are loaded for (NIVEL followed by CURSO).
extern std::string AbrevGrupoActual, NivCurActual;

// The dialog opened: no slots handed out yet; a group table whose only row
// is the placeholder "10" loses it; both lists empty.
void AbrirAnadirGrupo();
void VaciarListas();
// No group, no lists and no slots handed out, as at program start.
void OlvidarAnadirGrupo();
// Loads the lists for AbrevGrupoActual: an existing group's lines and the
// subjects of its course (NivCurActual) it lacks; for a new group the
// course `nivCur` of the template: its common subjects as lines of group
// `abrev`, the others as optional.
void CargarListas(const std::string& nivCur, const std::string& abrev);
void CargarListasPlantilla(const std::string& nivCur, const std::string& abrev);
// The optional subject in row `fila` becomes a line of the group with the
// template's hours and sessions of course `nivCur`.
bool MoverDerecha(int fila, const std::string& nivCur);
// The current line of the group goes back to the optional list.
bool MoverIzquierda();

struct DatosGrupo {
    std::string turno, grupo, abrev, nivel, curso; // Latin-1
};
// Writes the group (or, for an abbreviation in use, replaces its lines), a
// line per row of AsigTemp, and each line subject that NomAsg lacks and the
// template names. False when a slot ran out (what was written stays).
bool CrearGrupo(const DatosGrupo& g);
// Before the group of row `grup` (a cursor on Grup) is deleted in the
// dialog: its slot, if this dialog gave it, is free again and its lines go.
void AntesDeBorrarGrupo(TablaDatos& grup);
