#pragma once
// The whole-document check that the data-entry window runs before a
// generation or a reorganisation, without any window.

// 1 after an edit of a table row that no check has confirmed yet (the
// data-entry window sets it; a clean whole-document check clears it).
extern int CambiosSinConfirmar;

// Empties the error list and runs, in order, the checks of the subject names,
// teachers, groups, rooms and subject lines, AsignaClav, the derivation of the
// indeterminate teacher's subjects, their check and the check of the time
// frames. Returns HayErrores: non-zero when any check left an error row,
// which refuses a generation. With no error it clears CambiosSinConfirmar;
// it changes no other data (a check is no change to save).
int ComprobarTodo();
