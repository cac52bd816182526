#include "mainwindow/gui/comandosimpresion.h"

#include "mainwindow/gui/mainform.h"
#include "platform/gui/imprimible.h"
#include "printing/gui/confcelda.h"
#include "printing/gui/informesventanas.h"
#include "printing/gui/selecasig.h"
#include "solution/gui/marcosoluc.h"

#include <QAction>
#include <QToolButton>

void ConectarComandosImpresion(TMainForm& ventana) {
    InstalarInformesVentanas();
    for (const char* n : {"MImprimir", "MImprimir0"})
        ventana.FijarComando(n, [&ventana] { FilePrint(ventana); });
    if (auto* b = ventana.findChild<QToolButton*>("SpeedButtonConfCelda")) {
        QObject::disconnect(b, &QToolButton::clicked, nullptr, nullptr);
        QObject::connect(b, &QToolButton::clicked, &ventana, [&ventana] { ventana.ConfigurarceldaClick(); });
        b->setProperty("ConOrden", true);
        b->setEnabled(true);
    }
    ventana.FijarComando("MHorarioAsignat", [&ventana] {
        TFormSelecAsig dialogo(&ventana);
        ventana.TraducirForm(&dialogo);
        dialogo.exec();
    });
    // The windows and tabs the user chooses, and what they show, decide what
    // prints: the command follows the events that change them.
    auto* eleccion = new EleccionImprimible(&ventana, [&ventana] { ActualizarComandoImprimir(ventana); });
    eleccion->setObjectName("EleccionImprimible");
}

QWidget* VentanaQueImprime(TMainForm& ventana) {
    QWidget* w = nullptr;
    if (auto* eleccion = ventana.findChild<EleccionImprimible*>("EleccionImprimible")) w = eleccion->Elegida();
    // Until the user chooses, the solution window in use, else the data-entry window.
    for (QWidget* otra : {ventana.MarcoSolucActual(), ventana.MarcoDatos()})
        if (!w && otra && ImprimibleDe(otra)) w = otra;
    return w;
}

void ActualizarComandoImprimir(TMainForm& ventana) {
    QWidget* w = VentanaQueImprime(ventana);
    const bool activo = w && ImprimibleDe(w)->HayInforme();
    for (const char* n : {"SpeedButton9", "MImprimir", "MImprimir0"})
        if (QAction* a = ventana.Accion(n); a && a->isEnabled() != activo) a->setEnabled(activo);
}

void FilePrint(TMainForm& ventana) {
    QWidget* w = VentanaQueImprime(ventana);
    Imprimible* imprimible = w ? ImprimibleDe(w) : nullptr;
    if (!imprimible || !imprimible->HayInforme()) return;
    // A window of its own is the preview's parent; a docked one, the main window.
    imprimible->ImprimirInforme(w->isWindow() ? w : &ventana);
    ActualizarComandoImprimir(ventana);
}
