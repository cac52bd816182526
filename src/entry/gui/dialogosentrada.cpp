#include "entry/gui/dialogosentrada.h"

namespace {

DialogosEntrada* instalados = nullptr;

} // namespace

DialogosEntrada* Dialogos() {
    static DialogosEntrada porDefecto;
    return instalados ? instalados : &porDefecto;
}

void FijarDialogosEntrada(DialogosEntrada* dialogos) {
    instalados = dialogos;
}
