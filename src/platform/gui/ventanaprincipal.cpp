#include "platform/gui/ventanaprincipal.h"

namespace {

VentanaPrincipal& PorDefecto() {
    static VentanaPrincipal v;
    return v;
}

VentanaPrincipal* instalada = nullptr;

} // namespace

VentanaPrincipal* Principal() {
    return instalada ? instalada : &PorDefecto();
}

void FijarPrincipal(VentanaPrincipal* principal) {
    instalada = principal;
}
