#include "entry/gui/panelesdatos.h"

namespace {

PanelesDatos* instalados = nullptr;

} // namespace

PanelesDatos* Paneles() {
    static PanelesDatos porDefecto;
    return instalados ? instalados : &porDefecto;
}

void FijarPanelesDatos(PanelesDatos* paneles) {
    instalados = paneles;
}
