/*
 * Ties the undo and redo buttons of the main window to the edit history and keeps their enabled
 * state in step with it. A click replays a step only while no generation runs, and the solution is
 * redrawn only if a step was really replayed. The callbacks hold a reference to the window, so
 * disconnecting must come before its destruction.
 */
#include "shell/gui/comandosedicion.h"

#include "engine/generacion.h"
#include "platform/gui/interfazqt.h"
#include "shell/gui/mainform.h"
#include "solution/deshacer.h"
#include "solution/edicion.h"
#include "solution/gui/dialogosedicion.h"

#include <QAction>

void ConectarComandosEdicion(TMainForm& v) {
    InstalarDialogosEdicion();
    MostrarSesionEditada = [&v](const std::string& estado, const std::string&) {
        v.TextoPanel2(QString::fromLatin1(estado.c_str()));
    };
    v.FijarComando("SpeedButtonUndo", [&v] {
        if (!GeneracionEnCurso() && Deshacer()) v.RefrescarSolucion();
    });
    v.FijarComando("SpeedButtonRedo", [&v] {
        if (!GeneracionEnCurso() && Rehacer()) v.RefrescarSolucion();
    });
    auto estado = [&v](bool deshacer, bool rehacer) {
        if (QAction* a = v.Accion("SpeedButtonUndo")) a->setEnabled(deshacer);
        if (QAction* a = v.Accion("SpeedButtonRedo")) a->setEnabled(rehacer);
    };
    if (auto* qt = dynamic_cast<InterfazQt*>(&Interfaz())) qt->FijarEstadoDeshacer(estado);
    // Set once by hand: the callback reports later changes, while the history may already hold
    // steps now.
    estado(PuedeDeshacer(), PuedeRehacer());
}

void DesconectarComandosEdicion() {
    if (auto* qt = dynamic_cast<InterfazQt*>(&Interfaz())) qt->FijarEstadoDeshacer(nullptr);
    MostrarSesionEditada = nullptr;
    QuitarDialogosEdicion();
}
