#pragma once
// Shared by the runners that fill a model by code and time its steps.

#include "model/modelo.h"
#include "platform/texto.h"

#include <chrono>
#include <string>

// Milliseconds taken by f.
template <typename F> double Medir(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Appends a teacher, group or room with the given abbreviation; returns its index.
inline int Entidad(RegEntidad* lista, int& cuenta, const std::string& abrev) {
    const int i = cuenta++;
    lista[i].id = i;
    lista[i].N = i + 1;
    lista[i].marco = 0;
    CopiarTexto(lista[i].ABREV, abrev);
    return i;
}

// Teachers "P0".., groups "G0".., rooms "R0".. and subject names "A0".. (weight 1).
inline void PonerRecursos(int profesores, int grupos, int aulas, int nombres) {
    for (int i = 0; i < profesores; ++i)
        Entidad(ListaProfesores, NumProfesores, "P" + std::to_string(i));
    for (int i = 0; i < grupos; ++i)
        Entidad(ListaGrupos, NumGrupos, "G" + std::to_string(i));
    for (int i = 0; i < aulas; ++i)
        Entidad(ListaAulas, NumAulas, "R" + std::to_string(i));
    for (int i = 0; i < nombres; ++i) {
        RegNombreAsig& n = ListaNombresAsig[NumNombresAsig];
        n.id = NumNombresAsig++;
        n.POND = 1;
        CopiarTexto(n.ABREV, "A" + std::to_string(i));
    }
}
