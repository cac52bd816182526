/*
 * Hands out the installed dialogs, or one shared do-nothing default while the installed pointer is
 * null.
 */
#include "entry/gui/dialogosentrada.h"

#include "entry/gui/ganchos.h"

DialogosEntrada* Dialogos() {
    static DialogosEntrada porDefecto;
    DialogosEntrada* instalados = GanchosDeEntrada().Dialogos;
    return instalados ? instalados : &porDefecto;
}

void FijarDialogosEntrada(DialogosEntrada* dialogos) {
    GanchosDeEntrada().Dialogos = dialogos;
}
