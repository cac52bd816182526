/*
 * Hands out the installed side panels, or one shared do-nothing set while none is installed.
 */
#include "entry/gui/panelesdatos.h"

#include "entry/gui/ganchos.h"

PanelesDatos* Paneles() {
    static PanelesDatos porDefecto;
    PanelesDatos* instalados = GanchosDeEntrada().Paneles;
    return instalados ? instalados : &porDefecto;
}

void FijarPanelesDatos(PanelesDatos* paneles) {
    GanchosDeEntrada().Paneles = paneles;
}
