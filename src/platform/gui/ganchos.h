#pragma once
// The ways up from platform/gui/: what every window asks of the top, filled
// in explicitly by the main window (README, Layout: the doors).

#include "platform/ranuras.h"

#include <functional>

class QWidget;
class VentanaPrincipal;

struct GanchosVentanas {
    // Opens the help page of the window holding a widget. The help pages sit
    // above every window's library, so the main window installs it; null
    // until then.
    std::function<void(const QWidget*)> AyudaDeVentana;
    // The main window's side (platform/gui/ventanaprincipal.h), set through
    // FijarPrincipal and read through Principal(), which answers with a
    // harmless default while it is null.
    VentanaPrincipal* Principal = nullptr;

    template <typename F> void Recorrer(F&& f) {
        f("AyudaDeVentana", AyudaDeVentana, Llenado::Arranque);
        f("Principal", Principal, Llenado::Arranque);
    }
};
GanchosVentanas& GanchosDeVentanas();
