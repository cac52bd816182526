#pragma once
// The solution window as its printed reports see it.

#include <string>

enum VistaSolucion { VistaProf = 1, VistaGrupo, VistaAula, VistaProfes, VistaGrupos, VistaAulas };

struct EstadoVistaImpresion {
    int vista = 0;                       // active page: a VistaSolucion, 0 for any other page
    std::string abrevActual[3];          // ABREV of the current row of its teacher, group and room tables
    bool verMarcoProf[2] = {true, true}; // CBVerMarco0Prof, CBVerMarco1Prof
    bool verMarcoAula[2] = {true, true}; // CBVerMarco0Aula, CBVerMarco1Aula
};
