#pragma once
// The hand-editing commands of a solution window without the window: copy,
// cut and paste of the selected cell, and the drop of a dragged session or
// free text. The window finds the cell and refreshes itself afterwards.
// EdicionEnCurso must describe the window (entity list, entity, frame, view).

#include "model/modelo.h"

// "C&opiar": the cell's session or free text becomes the edited one.
void CopiarCelda(RegEntidad* lista, int entidad, int dia, int franja);
// "&Cortar (Quitar)": lifts the cell's ring and records one undo step.
void CortarCelda(RegEntidad* lista, int entidad, int dia, int franja);
// "&Pegar (Poner)": places the edited session so that it lands on the cell;
// runs "PonerDesplazadas" when the review asks for it. PonerSesionEditada's result.
int PegarEnCelda(int dia, int franja);

// A drag from cell (diaOrigen, franjaOrigen) of entity `entidad` of lista,
// dropped on (dia, franja). 0 nothing to do; otherwise PonerSesionEditada's
// result; a refused drop (2) leaves the ring where it was, with its chosen
// rooms, or stores the free text again.
int SoltarEnCelda(RegEntidad* lista, int entidad, int diaOrigen, int franjaOrigen, int dia, int franja);
