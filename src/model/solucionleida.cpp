#include "model/solucionleida.h"

#include "model/cadenas.h"
#include "model/cuadros.h"

#include <algorithm>
#include <vector>

namespace {

// A reference to a record that is not in use names nothing.
void SoloEnUso(int& x, RegEntidad* lista, int capacidad) {
    if (x != NINGUNO && x != VARIOS && !EntidadEnUso(lista, capacidad, x)) x = NINGUNO;
}

int Medias() {
    return 2 * std::clamp(nHoras, 0, MaxHoras);
}

int Marco(const RegSesion& s) {
    return s.marco < NumMarcos ? s.marco : 0;
}

// The room layer that takes session k of ring `anillo` at slot x, -1 when the room is full.
int CapaLibre(const RegEntidad& aula, const RegSesion& s, int x, int anillo, const std::vector<int>& anilloDe) {
    const int* o = aula.ocupacion;
    auto delAnillo = [&](int otra) { return otra >= 0 && otra <= UltimaSesion && anilloDe[otra] == anillo; };
    int capacidad = aula.CUAD[s.posicion] == 'z' ? 1 : CapacidadAula(aula.CUAD, s.posicion, s.duracion);
    capacidad = std::clamp(capacidad, 1, CapasAula);
    const int h = s.posicion % std::max(Medias(), 1);
    if (usarBandas && !TablaSuperposicion[0][1][h][h]) {
        // The two frames do not share this half period: each counts its own sessions.
        int mismoMarco = 0;
        for (int c = 0; c < CapasAula; ++c) {
            const RegSesion* otra = PtrSesion(o[c * FranjasPorMarco + x]);
            if (otra && Marco(*otra) == Marco(s)) ++mismoMarco;
        }
        for (int c = 0; c < CapasAula; ++c) {
            const int otra = o[c * FranjasPorMarco + x];
            if (delAnillo(otra) || (otra < 0 && mismoMarco < capacidad)) return c;
        }
        return -1;
    }
    for (int c = 0; c < capacidad; ++c) {
        const int otra = o[c * FranjasPorMarco + x];
        if (otra < 0 || delAnillo(otra)) return c;
    }
    return -1;
}

enum class Choque { Ninguno, Entidad, AulaLlena };

// Writes member k into its grids, up to the first cell another ring holds.
Choque Ocupar(int k, int anillo, const std::vector<int>& anilloDe) {
    RegSesion& s = ListaSesiones[k];
    const int marco = Marco(s);
    const int g = GrupoEfectivo(s), p = ProfesorEfectivo(s), a = AulaEfectiva(s);
    auto libre = [&](int otra) { return otra < 0 || (otra <= UltimaSesion && anilloDe[otra] == anillo); };
    for (int l = 0; l < s.duracion; ++l) {
        const int x = s.posicion + l;
        const int celda = marco * FranjasPorMarco + x;
        for (int e : {g, p}) {
            if (e < 0) continue;
            int& o = (e == g ? ListaGrupos : ListaProfesores)[e].ocupacion[celda];
            if (!libre(o)) return Choque::Entidad;
        }
        if (g >= 0) ListaGrupos[g].ocupacion[celda] = k;
        if (p >= 0) ListaProfesores[p].ocupacion[celda] = k;
        if (a < 0) continue;
        const int capa = CapaLibre(ListaAulas[a], s, x, anillo, anilloDe);
        if (capa < 0) return Choque::AulaLlena;
        ListaAulas[a].ocupacion[capa * FranjasPorMarco + x] = k;
    }
    return Choque::Ninguno;
}

} // namespace

bool SanearSesionLeida(RegSesion& s) {
    bool fiable = true;
    const int medias = Medias();
    const int u = Unidad();
    if (s.partes < 1 || s.partes > medias || s.parte < 0 || s.parte >= s.partes) {
        s.parte = 0;
        s.partes = 1;
        fiable = false;
    }
    if (s.desplazamiento < 0 || s.desplazamiento >= medias) {
        s.desplazamiento = 0;
        fiable = false;
    }
    if (s.duracion > medias) {
        s.duracion = static_cast<unsigned char>(medias);
        fiable = false;
    }
    // The ring's span from its origin, and this member's cells, stay inside one day.
    if ((s.desplazamiento + s.partes) * u > medias || (s.desplazamiento + s.parte) * u + s.duracion > medias) {
        s.desplazamiento = 0;
        s.parte = 0;
        s.partes = 1;
        fiable = false;
    }
    // Bit 2 is the search's scratch bit; fixed and marked never go together.
    s.estado &= 3;
    if (s.estado == 3) s.estado = 1;
    s.emparejada = 0;
    for (int* x : {&s.grupo, &s.grupoReasignado})
        SoloEnUso(*x, ListaGrupos, MaxGrupos);
    for (int* x : {&s.profesor, &s.profesorElegido, &s.profesorElegidoPrevio, &s.profesorReasignado})
        SoloEnUso(*x, ListaProfesores, MaxProfesores);
    for (int* x : {&s.aula, &s.aulaElegida, &s.aulaElegidaPrevia, &s.aulaReasignada})
        SoloEnUso(*x, ListaAulas, MaxAulas);
    return fiable;
}

int ColocarSolucionLeida(const std::function<void(int sesion)>& leida) {
    const int ultima = std::clamp(UltimaSesion, -1, MaxSesiones - 1);
    if (ultima < 0) return 0;
    const int n = ultima + 1;
    const int medias = Medias();
    const int semana = std::clamp(nDias, 0, MaxDias) * medias;
    const int u = Unidad();
    std::vector<char> fiable(n);
    for (int k = 0; k < n; ++k) {
        RegSesion& s = ListaSesiones[k];
        fiable[k] = SanearSesionLeida(s);
        if (s.posicion < 0) {
            s.posicion = -1;
            s.estado = 0;
        }
        if (leida) leida(k);
    }
    int levantadas = 0;
    auto levantar = [&](int k, bool contar) {
        RegSesion& s = ListaSesiones[k];
        if (!LineaReal(s) || s.posicion < 0) return;
        s.posicion = -1;
        s.estado = 0;
        levantadas += contar;
    };

    // Each ring is named by its first member; `anillos` keeps the rings whose placement holds together.
    std::vector<int> anilloDe(n, -1), miembros, anillos;
    for (int k = 0; k < n; ++k) {
        if (anilloDe[k] >= 0) continue;
        miembros.clear();
        int i = k;
        do {
            miembros.push_back(i);
            i = ListaSesiones[i].siguiente;
        } while (i != k && i >= 0 && i < n && anilloDe[i] < 0 && static_cast<int>(miembros.size()) <= n);
        if (i != k || static_cast<int>(miembros.size()) > MaxMiembrosCadena) {
            // Links that do not close, or a ring longer than any walk follows: lone sessions.
            for (int m : miembros) {
                ListaSesiones[m].siguiente = m;
                anilloDe[m] = m;
                levantar(m, true);
            }
            continue;
        }
        int reales = 0, colocadas = 0, origen = -1;
        bool coherente = true;
        for (int m : miembros) {
            anilloDe[m] = k;
            const RegSesion& s = ListaSesiones[m];
            if (!LineaReal(s)) continue;
            ++reales;
            coherente = coherente && fiable[m];
            if (s.posicion < 0) continue;
            ++colocadas;
            const int o = s.posicion - (s.desplazamiento + s.parte) * u;
            if (origen == -1) origen = o;
            if (o != origen || o < 0 || (medias > 0 && s.posicion + s.duracion > (o / medias + 1) * medias))
                coherente = false;
        }
        if (colocadas == 0) continue;
        if (!coherente || colocadas != reales) {
            for (int m : miembros)
                levantar(m, true);
        } else if (origen >= semana) {
            // A week made shorter since the save: the ring simply waits to be placed again.
            for (int m : miembros)
                levantar(m, false);
        } else {
            anillos.push_back(k);
        }
    }

    for (int k : anillos) {
        Choque bien = Choque::Ninguno;
        int colocadas = 0;
        int i = k;
        do {
            const RegSesion& s = ListaSesiones[i];
            if (LineaReal(s) && s.posicion >= 0) {
                ++colocadas;
                if (bien == Choque::Ninguno) bien = Ocupar(i, k, anilloDe);
            }
            i = s.siguiente;
        } while (i != k);
        if (bien == Choque::Ninguno) continue;
        const unsigned char modificada = SolucionModificada;
        QuitarCadena(k);
        SolucionModificada = modificada;
        // A room whose capacity went down since the save is no fault of the stored solution.
        if (bien == Choque::Entidad) levantadas += colocadas;
    }
    return levantadas;
}
