#pragma once
// The ways up from entry/gui/: the data-entry window's dialogs and side
// panels that belong to higher folders (dialogosentrada.h, panelesdatos.h),
// installed explicitly by them (README, Layout: the doors).

#include "platform/ranuras.h"

class DialogosEntrada;
class PanelesDatos;

struct GanchosEntrada {
    // FijarDialogosEntrada; null: Dialogos() answers with the buttons off.
    DialogosEntrada* Dialogos = nullptr;
    // FijarPanelesDatos; null: Paneles() does nothing.
    PanelesDatos* Paneles = nullptr;

    template <typename F> void Recorrer(F&& f) {
        f("Dialogos", Dialogos, Llenado::Arranque);
        f("Paneles", Paneles, Llenado::Arranque);
    }
};
GanchosEntrada& GanchosDeEntrada();
