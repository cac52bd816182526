#pragma once
// The undo history of hand moves (HistorialDeshacer, PasoDeshacer,
// UltimoPasoDeshacer of the model). A step is everything one command moved;
// undo lifts every ring the step placed and then puts back every ring it
// lifted, redo the reverse. Steps are numbered from 0; UltimoPasoDeshacer is
// one more than the most recent step in effect (0: none in effect).

// Records one entry of the current step (PasoDeshacer); a full history records nothing.
void RegistrarPasoDeshacer(int sesion, int texto, int posNueva, int posAnterior);
// Ends the current step: the next entries belong to a new one.
void CerrarPasoDeshacer();
bool PuedeDeshacer();
bool PuedeRehacer();
// Take back / re-apply one step; false when there is none. The caller refreshes the window.
bool Deshacer();
bool Rehacer();
