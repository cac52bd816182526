#pragma once
// Trial placement of a hand-made move: what placing one session of the moved
// ring at a position would cost (the rings it displaces, the rules it breaks),
// with the room choice for a session of several rooms, and the availability
// and condition verdicts of a session or of the edited free text at a slot.
// GUI thread only: the solution window's editing commands call it.

#include "model/modelo.h"

#include <functional>
#include <string>
#include <vector>

// Flag bits of ProbarColocacion's result (times 256).
constexpr int PC_MISMO_DIA = 1;
constexpr int PC_NO_CABE = 2;
constexpr int PC_SESION_FIJA = 4;
constexpr int PC_HORAS_PROFESOR = 8;
constexpr int PC_SOBRE_CORTE = 16;
constexpr int PC_EDIFICIO_PROFESOR = 32;
constexpr int PC_EDIFICIO_GRUPO = 64;
constexpr int PC_SIN_PROFESOR = 128;
// The whole result when the user cancelled the room choice.
constexpr int PC_CANCELADA = 33;

// The room chooser's memory during one analysis: -1 not asked yet, 0 a room
// of the list was chosen, 1 "any of the available ones" (take the first
// candidate without asking again).
extern int AulaCualquiera;

// A question of the room chooser. Texts are Latin-1.
struct PeticionAula {
    std::string razon;              // labAulaActual
    std::string disponibles;        // labAulasDisp
    std::vector<std::string> aulas; // CBAula, the first one selected
    bool cualquiera = true;         // CBCualquiera as loaded; on return as the user left it
    std::string elegida;            // on return: the room selected in the list
};

// Tries session s (a record of ListaSesiones) with its ring starting at slot
// posicion; adds the rings to displace to lista (40 entries, -1 free). The
// number of listed rings plus 256 x the PC_ flags, or PC_CANCELADA. May set
// the chosen room and teacher of s and of its ring; places nothing.
int ProbarColocacion(RegSesion& s, int posicion, int* lista);
// 1 when s may stand with its ring at posicion; else -1 .. -8 (prohibited and
// undesired cells of group, teacher, room and line) or -10 .. -13 (unmet
// condition terms of group, teacher, room and line).
int ComprobarCondicionesSesion(const RegSesion& s, int posicion);
// The same for the edited free text (EdicionSesion.Texto) at slot posicion: 1 or -1 .. -6.
int ComprobarCeldaTexto(int posicion);
