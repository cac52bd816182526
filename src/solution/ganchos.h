#pragma once
// The ways up from solution/: what the editing of sessions shows through a
// higher folder's windows, filled in explicitly by them (README, Layout:
// the doors).

#include "platform/ranuras.h"

#include <functional>
#include <string>

struct GanchosSolucion {
    // The description of the edited session in the status bar's panel 2 and
    // the session panel's label; installed by the main window, may be unset.
    std::function<void(const std::string& estado, const std::string& panel)> MostrarSesionEditada;
    // The same description for the session panel while it exists.
    std::function<void(const std::string& panel)> MostrarSesionEditadaPanel;

    template <typename F> void Recorrer(F&& f) {
        f("MostrarSesionEditada", MostrarSesionEditada, Llenado::Arranque);
        f("MostrarSesionEditadaPanel", MostrarSesionEditadaPanel, Llenado::Ventana);
    }
};
GanchosSolucion& GanchosDeSolucion();
