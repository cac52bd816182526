/*
 * Answers with the pointer installed in the shared slot, or with a lazily built static default
 * while that slot is null.
 */
#include "platform/gui/ventanaprincipal.h"

#include "platform/gui/ganchos.h"

namespace {

VentanaPrincipal& PorDefecto() {
    static VentanaPrincipal v;
    return v;
}

} // namespace

VentanaPrincipal* Principal() {
    VentanaPrincipal* instalada = GanchosDeVentanas().Principal;
    return instalada ? instalada : &PorDefecto();
}

void FijarPrincipal(VentanaPrincipal* principal) {
    GanchosDeVentanas().Principal = principal;
}
