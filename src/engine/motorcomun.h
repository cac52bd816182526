#pragma once
// Small helpers the engine's units share: the entities of a session as the
// search reads them (the first field below VARIOS), spans and grids.

#include "engine/condiciones.h"
#include "model/modelo.h"

inline bool EsReal(int v) {
    return v >= 0 && v < VARIOS;
}
inline int MediasDia() {
    return nHoras * 2;
}
inline int FranjasSemana() {
    return nDias * nHoras * 2;
}
inline bool LineaValida(const RegSesion& s) {
    return s.linea >= 0 && s.linea < MaxAsignaturas;
}
// Fixed (bit 0) or placed by the current step of the search (bit 2).
inline bool FijaOEnBusqueda(const RegSesion& s) {
    return (s.estado & (ESTADO_FIJA | ESTADO_TRABAJO)) != 0;
}

// group: grupoReasignado, else grupo; teacher: profesorReasignado, else
// profesor, else profesorElegido; room: aulaReasignada, else aula, else
// aulaElegida. -1 when none is real.
inline int GrupoSesion(const RegSesion& s) {
    return EsReal(s.grupoReasignado) ? s.grupoReasignado : (EsReal(s.grupo) ? s.grupo : -1);
}
inline int ProfesorSesion(const RegSesion& s) {
    if (EsReal(s.profesorReasignado)) return s.profesorReasignado;
    if (EsReal(s.profesor)) return s.profesor;
    return EsReal(s.profesorElegido) ? s.profesorElegido : -1;
}
inline int AulaSesion(const RegSesion& s) {
    if (EsReal(s.aulaReasignada)) return s.aulaReasignada;
    if (EsReal(s.aula)) return s.aula;
    return EsReal(s.aulaElegida) ? s.aulaElegida : -1;
}

// The occupancy grid of an entity; null for an index outside the arrays.
inline int* OcupProfesor(int t) {
    return (t >= 0 && t < MaxProfesores) ? ListaProfesores[t].ocupacion : nullptr;
}
inline int* OcupGrupo(int g) {
    return (g >= 0 && g < MaxGrupos) ? ListaGrupos[g].ocupacion : nullptr;
}
inline int* OcupAula(int r) {
    return (r >= 0 && r < MaxAulas) ? ListaAulas[r].ocupacion : nullptr;
}

// The span of a session in half periods: duracion when above the unit, else
// the remaining parts of its session.
inline int ExtensionSesion(const RegSesion& s) {
    const int u = Unidad();
    return s.duracion > u ? s.duracion : (s.partes - s.parte) * u;
}

// The cuts of the day in half periods, c[1] .. c[6] (c[0] = 0).
void CortesMedias(int c[7]);
// Whether the non-zero cuts are exactly Corte1 .. Cortek; k receives that count.
bool CortesDesdeIzquierda(int& k);

// Calls f(i) for every session i of a line in ascending index order until f
// returns true; through the run's index when there is one.
template <typename F> void RecorrerLinea(int linea, F f) {
    int n = 0;
    const int* lista = SesionesDeLinea(linea, n);
    if (lista) {
        for (int k = 0; k < n; ++k)
            if (f(lista[k])) return;
        return;
    }
    for (int i = 0; i <= UltimaSesion; ++i)
        if (ListaSesiones[i].linea == linea && f(i)) return;
}

// Session index of a record inside ListaSesiones.
inline int IndiceSesion(const RegSesion& s) {
    return static_cast<int>(&s - ListaSesiones);
}
