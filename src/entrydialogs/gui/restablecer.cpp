/*
 * Clears the dialogs' global hooks: the data panels are given null before the entry windows'
 * globals are reset.
 */
#include "entrydialogs/gui/restablecer.h"

#include "entry/gui/restablecer.h"
#include "entrydialogs/gui/color.h"
#include "entrydialogs/gui/panelesdatos.h"
#include "entrydialogs/gui/planti.h"

void RestablecerGlobalesVentanasDialogos() {
    InstalarPanelesDatos(nullptr);
    RestablecerGlobalesVentanasEntrada();
    MostrarFormColor = nullptr;
    TMarcoPlanti::PedirNombre = nullptr;
}
