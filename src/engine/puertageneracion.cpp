#include "engine/puertageneracion.h"

namespace {

PuertaGeneracion* instalada = nullptr;

} // namespace

PuertaGeneracion* PuertaDeGeneracion() {
    return instalada;
}

void InstalarPuertaGeneracion(PuertaGeneracion* puerta) {
    instalada = puerta;
}

void EnHiloPuertaGeneracion(const std::function<void(PuertaGeneracion&)>& pedido) {
    Interfaz().EnHiloInterfaz([&] {
        // Read on the GUI thread, where the door is installed and removed.
        static PuertaGeneracion sinVentanas;
        pedido(instalada ? *instalada : sinVentanas);
    });
}
