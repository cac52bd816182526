#pragma once
// The ways up from engine/: the dialogs the engine asks for, filled in
// explicitly by the folder that has them (README, Layout: the doors).

#include "platform/ranuras.h"

#include <functional>

struct DatosVerCambios;
struct PeticionAula;

struct GanchosMotor {
    // The change-review dialog, installed by the solution window's dialogs at
    // start-up: shows it modally and returns its modal result (1 "&Poner",
    // 2, 3 or 6). Unset (headless runs): "&Poner" when the change is
    // possible, else "&No poner".
    std::function<int(DatosVerCambios&)> DialogoVerCambios;
    // The room-choice dialog, installed likewise. True for OK. Unset: OK
    // with "any of the available ones" (headless runs).
    std::function<bool(PeticionAula&)> DialogoSelecAula;
    // The whole-document check before a run, 0 when clean: the data-entry
    // window's, which also shows the errors, while it exists. Unset:
    // ComprobarTodo.
    std::function<int()> ComprobarDatos;

    template <typename F> void Recorrer(F&& f) {
        f("DialogoVerCambios", DialogoVerCambios, Llenado::Arranque);
        f("DialogoSelecAula", DialogoSelecAula, Llenado::Arranque);
        f("ComprobarDatos", ComprobarDatos, Llenado::Ventana);
    }
};
GanchosMotor& GanchosDeMotor();
