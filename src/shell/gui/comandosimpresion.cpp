#include "shell/gui/comandosimpresion.h"

#include "printing/gui/imprimirhorarios.h"
#include "printing/impresion.h"
#include "shell/gui/mainform.h"

#include <QApplication>

void ConectarComandosImpresion(TMainForm& ventana) {
    for (const char* n : {"MImprimir", "MImprimir0"})
        ventana.FijarComando(n, [&ventana] { FilePrint(ventana); });
}

void FilePrint(TMainForm& ventana) {
    // The window in use: the data-entry window while it holds the focus (or
    // no solution window exists), else the current solution window.
    QWidget* datos = ventana.MarcoDatos();
    QWidget* foco = QApplication::focusWidget();
    if (datos && (!ventana.MarcoSolucActual() || (foco && datos->isAncestorOf(foco)))) return;
    EstadoVistaImpresion estado;
    if (!LeerEstadoSolucion(estado)) return;
    if (estado.vista >= VistaProf && estado.vista <= VistaAula)
        ImprimirHorarios(&ventana);
    else if (estado.vista >= VistaProfes && estado.vista <= VistaAulas)
        ImprimirCuadroHorarios(&ventana);
}
