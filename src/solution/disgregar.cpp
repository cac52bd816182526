#include "solution/disgregar.h"

#include "model/cadenas.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "platform/interfaz.h"

#include <algorithm>
#include <vector>

void DisgregarSesion(int sesion) {
    RegSesion* s = PtrSesion(sesion);
    if (!s) return;
    if (s->conexion == NINGUNO && s->conexionFlex == NINGUNO) {
        std::vector<int> anillo;
        RecorrerCadena(sesion, [&](int m) {
            anillo.push_back(m);
            return false;
        });
        for (int m : anillo) {
            RegSesion& q = ListaSesiones[m];
            q.parte = 0;
            q.partes = 1;
            q.disgregada = 1;
            q.desplazamiento = 0;
            q.siguiente = m;
        }
    }
    SolucionModificada = 1;
}

namespace {

// The sessions of the block of m, in index order. A session outside any
// block (block number NINGUNO) is its own block, so that joining it never
// gathers the line's other single sessions.
std::vector<int> BloqueDe(int m) {
    const RegSesion& s = ListaSesiones[m];
    if (s.bloque == NINGUNO) return {m};
    std::vector<int> r;
    for (int q = 0; q <= UltimaSesion && q < MaxSesiones; ++q) {
        const RegSesion& x = ListaSesiones[q];
        if (x.linea == s.linea && x.conexion == s.conexion && x.bloque == s.bloque) r.push_back(q);
    }
    return r;
}

} // namespace

bool AgregarSesion(int sesion) {
    if (!PtrSesion(sesion)) return false;
    const int u = usarMediasHoras ? 1 : 2;
    std::vector<int> anillo;
    RecorrerCadena(sesion, [&](int m) {
        anillo.push_back(m);
        return false;
    });
    std::vector<int> bloque;
    int p0 = -1;
    for (int m : anillo) {
        bloque = BloqueDe(m);
        p0 = ListaSesiones[bloque.front()].posicion;
        for (int q : bloque)
            p0 = std::min(p0, ListaSesiones[q].posicion);
        int p = p0;
        for (std::size_t k = 1; k < bloque.size(); ++k) {
            const int pos = ListaSesiones[bloque[k]].posicion;
            if (pos != p + u) {
                Mensaje(TextoIdioma("SNoAgregar", "No se puede agregar porque las sesiones no son contiguas"),
                        TituloAdvertencia, MB_OK | MB_ICONWARNING);
                return false;
            }
            p = pos;
        }
    }
    if (bloque.empty()) return false;
    // Lifted first: the block is placed again as one ring.
    if (ListaSesiones[sesion].posicion >= 0)
        for (int q : bloque)
            if (ListaSesiones[q].posicion >= 0) QuitarCadena(q);
    int16_t partes = 0;
    for (int q : bloque)
        if (ListaSesiones[q].disgregada) {
            ListaSesiones[q].disgregada = 0;
            ListaSesiones[q].parte = partes++;
        }
    const int n = static_cast<int>(bloque.size());
    for (int k = 0; k < n; ++k) {
        RegSesion& q = ListaSesiones[bloque[k]];
        q.partes = partes;
        // The ring runs from the first to the last and down again.
        q.siguiente = k == 0 ? bloque[n - 1] : bloque[k - 1];
    }
    SolucionModificada = 1;
    if (p0 >= 0) PonerCadena(bloque.front(), p0);
    return true;
}
