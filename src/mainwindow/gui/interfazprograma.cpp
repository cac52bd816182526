/*
 * Passes the interface's save requests on to the shell's document functions.
 */
#include "mainwindow/gui/interfazprograma.h"

#include "shell/documento.h"

void InterfazPrograma::SalvarDocumentoAbierto() {
    MSalvarDatosClick();
}

bool InterfazPrograma::SalvarCopiaDocumento(const std::string& ruta) {
    return SalvarCopiaRespaldo(ruta);
}
