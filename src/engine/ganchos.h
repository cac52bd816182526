#pragma once
// The ways up from engine/: the dialogs the engine asks for, filled in
// explicitly by the folder that has them (README, Layout: the doors).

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
};
GanchosMotor& GanchosDeMotor();
