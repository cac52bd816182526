#pragma once
// Adding many rooms or teachers at once: the dialogs work on a scratch table
// (AulaTemp, ProfTemp) filled with a copy of the main table when they open,
// take blocks of numbered rows, and on confirmation write every scratch row
// back into the main table (updating the abbreviations it has, appending the
// others with a free slot of the model as ID).

#include "model/modelo.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

class TablaDatos;

enum class TipoAnadir { Aulas, Profesores };

// One block of numbered rows. Texts are Latin-1.
struct BloqueEntidades {
    int numero = 5;
    std::string abrev;  // abbreviation prefix ("Au", "Pr")
    std::string nombre; // name prefix ("Aula", "Profesor")
    std::string edificio;
    int maxAlum = 40;
    std::string depart; // teachers
};

// The scratch table the dialog's grid shows.
TablaDatos& TablaTemporal(TipoAnadir tipo);

// Opening: a main table whose only row has no name loses that row, and the
// scratch table is emptied and refilled from the main table in abbreviation
// order (up to the capacity). False when a table cannot be opened.
bool AbrirAnadirEntidades(TipoAnadir tipo);

// Appends one block to the scratch table: the abbreviation is the prefix and
// a number of at least two digits, skipping the numbers whose abbreviation
// the main table or the scratch table already has. Stops early when an
// abbreviation no longer fits the ABREV column. Returns the rows appended.
int AnadirBloque(TipoAnadir tipo, const BloqueEntidades& bloque);

// Confirmation: every scratch row, in the scratch table's order, updates the
// main row of its abbreviation or is appended with N ten after the last and
// the lowest free slot of the model list that this confirmation has not
// handed out yet. Stops silently at the capacity or without a free slot.
// Returns the rows written.
int ConfirmarAnadirEntidades(TipoAnadir tipo);

// Teachers: while installed, every row stored in ProfTemp first makes sure
// that table Depart has the department the function gives (the dialog's
// department box). An empty department, or "-" (none), adds nothing.
void InstalarDepartamentoProfTemp(std::function<std::string()> departamento);
void QuitarDepartamentoProfTemp();
// Forgets the department function without touching the data module, which
// may already be gone.
void OlvidarDepartamentoProfTemp();
void AsegurarDepartamento(const std::string& dep);

// The lowest slot of a model list (records with an `id`, free when NINGUNO)
// that `reservados` does not hold; appended to it. -1 when there is none.
template <typename R> int ReservarHueco(const R* lista, int capacidad, std::vector<int>& reservados) {
    for (int i = 0; i < capacidad && lista; ++i)
        if (lista[i].id == NINGUNO && std::find(reservados.begin(), reservados.end(), i) == reservados.end()) {
            reservados.push_back(i);
            return i;
        }
    return -1;
}
