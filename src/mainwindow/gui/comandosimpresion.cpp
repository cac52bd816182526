#include "mainwindow/gui/comandosimpresion.h"

#include "printing/gui/imprimirhorarios.h"
#include "printing/gui/selecasig.h"
#include "printing/impresion.h"
#include "mainwindow/gui/mainform.h"
#include "solution/gui/marcosoluc.h"

#include <QApplication>
#include <QTabWidget>

namespace {

// The print reports' view of the current solution window.
bool EstadoMarcoSoluc(EstadoVistaImpresion& e) {
    TMarcoSoluc* m = MarcoSoluc;
    if (!m) return false;
    const auto* paginas = m->findChild<QTabWidget*>("PageControl");
    const int i = paginas ? paginas->currentIndex() : -1;
    e.vista = i >= 0 && i < 6 ? i + 1 : 0;
    for (int tipo = TIPO_PROFESOR; tipo <= TIPO_AULA; ++tipo)
        if (TablaDatos* t = m->TablaDeTipo(tipo); t && t->Abierta() && !t->Vacia())
            e.abrevActual[tipo - 1] = t->Campo("ABREV").Texto();
    for (int f = 0; f < 2; ++f) {
        e.verMarcoProf[f] = m->VerMarco(TIPO_PROFESOR, f);
        e.verMarcoAula[f] = m->VerMarco(TIPO_AULA, f);
    }
    return true;
}

} // namespace

void ConectarComandosImpresion(TMainForm& ventana) {
    for (const char* n : {"MImprimir", "MImprimir0"})
        ventana.FijarComando(n, [&ventana] { FilePrint(ventana); });
    ventana.FijarComando("MHorarioAsignat", [&ventana] {
        TFormSelecAsig dialogo(&ventana);
        ventana.TraducirForm(&dialogo);
        dialogo.exec();
    });
}

void FilePrint(TMainForm& ventana) {
    // The window in use: the data-entry window while it holds the focus (or
    // no solution window exists), else the current solution window.
    QWidget* datos = ventana.MarcoDatos();
    QWidget* foco = QApplication::focusWidget();
    if (datos && (!ventana.MarcoSolucActual() || (foco && datos->isAncestorOf(foco)))) return;
    EstadoVistaImpresion estado;
    if (!EstadoMarcoSoluc(estado)) return;
    if (estado.vista >= VistaProf && estado.vista <= VistaAula)
        ImprimirHorarios(estado, &ventana);
    else if (estado.vista >= VistaProfes && estado.vista <= VistaAulas)
        ImprimirCuadroHorarios(estado, &ventana);
}
