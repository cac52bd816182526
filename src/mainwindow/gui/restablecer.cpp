#include "mainwindow/gui/restablecer.h"

#include "entrydialogs/gui/restablecer.h"
#include "mainwindow/gui/traducir.h"
#include "printing/restablecer.h"

void RestablecerTodo() {
    RestablecerGlobalesVentanasDialogos();
    FijarRegistroTraducciones(nullptr);
    RestablecerGlobalesImpresion();
}
