#pragma once
// The ways up from platform/gui/: what every window asks of the top, filled
// in explicitly by the main window (README, Layout: the doors).

#include "platform/ranuras.h"

#include <functional>

class QWidget;

struct GanchosVentanas {
    // Opens the help page of the window holding a widget. The help pages sit
    // above every window's library, so the main window installs it; null
    // until then.
    std::function<void(const QWidget*)> AyudaDeVentana;

    template <typename F> void Recorrer(F&& f) { f("AyudaDeVentana", AyudaDeVentana, Llenado::Arranque); }
};
GanchosVentanas& GanchosDeVentanas();
