/*
 * Translates between the operations and their text names through one table indexed by the
 * enumerator's value, and tells which operations move sessions and which work on a single one.
 */
#include "engine/operacion.h"

namespace {
constexpr const char* kNombres[] = {"",
                                    "PonerTodas",
                                    "PonerNoColocadas",
                                    "PonerAsigMarcadas",
                                    "PonerEditada",
                                    "PonerDesplazadas",
                                    "MoverNoCondic",
                                    "MoverMarcadas",
                                    "MoverActual",
                                    "MoverEditada",
                                    "Optimizar"};
constexpr int kNumOperaciones = static_cast<int>(std::size(kNombres));
// Checks the length only: a new enumerator needs its name at the same place in the table, or the
// names after it shift.
static_assert(kNumOperaciones == static_cast<int>(Operacion::Optimizar) + 1);
} // namespace

const char* NombreOperacion(Operacion o) {
    const int i = static_cast<int>(o);
    return i >= 0 && i < kNumOperaciones ? kNombres[i] : "";
}

Operacion OperacionDeNombre(const std::string& nombre) {
    // Entry 0 is skipped; an empty text falls through to Ninguna like any unknown name.
    for (int i = 1; i < kNumOperaciones; ++i)
        if (nombre == kNombres[i]) return static_cast<Operacion>(i);
    return Operacion::Ninguna;
}

bool EsOperacionMover(Operacion o) {
    return o == Operacion::MoverNoCondic || o == Operacion::MoverMarcadas || o == Operacion::MoverActual ||
           o == Operacion::MoverEditada;
}

bool EsOperacionDeUnaSesion(Operacion o) {
    return o == Operacion::PonerEditada || o == Operacion::MoverActual || o == Operacion::MoverEditada;
}
