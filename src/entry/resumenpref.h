#pragma once
// The preference summary tab: for each half period of the week, how many
// subject lines, groups, teachers or rooms allow it and how many forbid it,
// laid out as the texts of its grid.

#include <string>
#include <vector>

struct TablaResumenPref {
    // nDias x 2 + 1 columns and nHoras + 3 rows; three heading rows.
    int columnas = 0, filas = 0;
    std::vector<std::vector<std::string>> celdas; // [fila][columna], Latin-1
    // Second-half columns shown only with half periods.
    std::vector<bool> columnaVisible;
};

// tipo: 0 subject lines, 1 groups, 2 teachers, 3 rooms. The patterns are the
// pattern boxes' texts ("*" matches everything), narrowed and trimmed here.
TablaResumenPref ResumenPref(int tipo, const std::string& asig, const std::string& prof, const std::string& grupo,
                             const std::string& aula);
