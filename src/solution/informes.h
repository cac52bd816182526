#pragma once
// Column layouts of the solution window's report grids: which fields they
// show, their translated titles ("~" starts a second title line), widths in
// characters and whether they are hidden.

#include <string>
#include <vector>

enum class RejillaInforme {
    SinColocar, // DBGridSinColocar
    Colocadas,  // DBGridColocadas
    Sesiones,   // the other six session reports
    InfoProf,   // DBGridInfoProf (widths from its fields)
    ProfDisp,
    AulasDisp,
};

struct ColumnaInforme {
    std::string campo;
    std::string titulo;
    int ancho = 0; // 0: the field's own width
    bool visible = true;
};

std::vector<ColumnaInforme> ColumnasInforme(RejillaInforme rejilla);

// The grid and the table name of every report, in the order of the window's tabs.
struct InformeSolucion {
    const char* rejilla; // grid object name
    const char* tabla;   // scratch table
    RejillaInforme tipo;
};
extern const InformeSolucion InformesSolucion[11];
