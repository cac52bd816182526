/*
 * Links the solution toolbar's buttons, found by object name, to the functions that edit, undo,
 * redo and copy the solution, and installs the dialogs and the status text hook that editing uses.
 * The state of undo and redo comes back through a callback set on the Qt interface. That callback
 * and the hook keep a reference to the window, so the disconnecting function has to run while the
 * window still exists.
 */
#include "mainwindow/gui/comandosedicion.h"

#include "engine/generacion.h"
#include "mainwindow/gui/mainform.h"
#include "platform/gui/interfazqt.h"
#include "solution/deshacer.h"
#include "solution/edicion.h"
#include "solution/ganchos.h"
#include "solution/gui/dialogosedicion.h"
#include "solution/gui/marcosoluc.h"

#include <QToolButton>

namespace {

// The solution toolbar's editing buttons and the commands they share with the grids' context menu.
const std::pair<const char*, void (*)(PuertaEdicionSol&)> kBotones[] = {
    {"SpeedButtonCopiar", MCopiarClick},       {"SpeedButtonQuitar", MQuitarClick},
    {"SpeedButtonPoner", MPonerClick},         {"SpeedButtonFijar", MFijarClick},
    {"SpeedButtonfijartodo", MFijartodoClick}, {"SpeedButtonFijarhorario", MFijarhorarioClick},
    {"SpeedButtonMarcar", MMarcarClick},       {"SpeedButtonMarcartodo", MMarcartodoClick},
    {"SpeedButtonPermutar", MPermutarClick},   {"SpeedButtonIntercambiar", MIntercambiarClick},
};

// Drops whatever was connected to the button's click first, so connecting a second time does not
// run the command twice. The window is the connection's context, so Qt breaks the connection when
// the window goes. A name with no button is skipped.
void Conectar(TMainForm& v, const char* nombre, std::function<void()> orden) {
    auto* b = v.findChild<QToolButton*>(nombre);
    if (!b) return;
    QObject::disconnect(b, &QToolButton::clicked, nullptr, nullptr);
    QObject::connect(b, &QToolButton::clicked, &v, [orden] { orden(); });
    b->setProperty("ConOrden", true);
}

void Habilitar(TMainForm& v, const char* nombre, bool si) {
    if (auto* b = v.findChild<QToolButton*>(nombre)) b->setEnabled(si);
}

} // namespace

void ConectarComandosEdicion(TMainForm& v) {
    InstalarDialogosEdicion();
    GanchosDeSolucion().MostrarSesionEditada = [&v](const std::string& estado, const std::string&) {
        v.TextoPanel2(QString::fromLatin1(estado.c_str()));
    };
    // The test for a running generation comes first, so the history is not touched during a run;
    // the windows are refreshed when a step was really undone.
    Conectar(v, "SpeedButtonUndo", [&v] {
        if (!GeneracionEnCurso() && Deshacer()) v.RefrescarSolucion();
    });
    Conectar(v, "SpeedButtonRedo", [&v] {
        if (!GeneracionEnCurso() && Rehacer()) v.RefrescarSolucion();
    });
    for (const auto& [nombre, orden] : kBotones) {
        // The init capture copies the function pointer into the lambda. MarcoSoluc is read at the
        // click, not here, so the command acts on the solution window current at that moment.
        Conectar(v, nombre, [orden = orden] {
            if (GeneracionEnCurso() || !MarcoSoluc) return;
            orden(*MarcoSoluc);
        });
        Habilitar(v, nombre, true);
    }
    // The timetables of the current solution window as text on the clipboard:
    // one timetable for views 1 to 3, the whole table for views 4 to 6.
    Conectar(v, "SpeedButtonCopiaClip", [] {
        if (!MarcoSoluc) return;
        if (MarcoSoluc->Vista <= 3)
            MarcoSoluc->CopiarHorariosPortapapeles();
        else
            MarcoSoluc->CopiarCuadroPortapapeles();
    });
    Habilitar(v, "SpeedButtonCopiaClip", true);
    if (auto* qt = dynamic_cast<InterfazQt*>(&Interfaz()))
        qt->FijarEstadoDeshacer([&v](bool d, bool r) { EstadoBotonesDeshacer(v, d, r); });
    // The callback above reports later changes; this call gives the two buttons their state for
    // the history as it stands now.
    EstadoBotonesDeshacer(v, PuedeDeshacer(), PuedeRehacer());
}

void EstadoBotonesDeshacer(TMainForm& v, bool deshacer, bool rehacer) {
    Habilitar(v, "SpeedButtonUndo", deshacer);
    Habilitar(v, "SpeedButtonRedo", rehacer);
}

void DesconectarComandosEdicion() {
    // The callback and the hook hold the window by reference, so both are emptied here; a call
    // after its destruction would reach a dead object.
    if (auto* qt = dynamic_cast<InterfazQt*>(&Interfaz())) qt->FijarEstadoDeshacer(nullptr);
    GanchosDeSolucion().MostrarSesionEditada = nullptr;
    QuitarDialogosEdicion();
}
