/*
 * Resets the windows' globals first and the exchange chain last, clearing the translation hook,
 * the help and the report hooks in between.
 */
#include "mainwindow/gui/restablecer.h"

#include "entrydialogs/gui/restablecer.h"
#include "exchange/restablecer.h"
#include "mainwindow/gui/ayuda.h"
#include "mainwindow/gui/traducir.h"
#include "printing/gui/informesventanas.h"

void RestablecerTodo() {
    RestablecerGlobalesVentanasDialogos();
    FijarRegistroTraducciones(nullptr);
    RestablecerAyuda();
    VaciarInformesVentanas();
    RestablecerGlobalesIntercambio();
}
