/*
 * Connects the generation menu to the engine and decides which of its items can be used. Items in
 * the operation table pass their operation name to GenerarOperacion, while the reorganisation has
 * its own handler that checks the data first. The enabled states are worked out each time the menu
 * is about to open, and the connected handlers test the same conditions again when they run.
 */
#include "shell/gui/comandosgeneracion.h"

#include "checks/comprobar.h"
#include "engine/generacion.h"
#include "engine/regenerar.h"
#include "model/modelo.h"
#include "platform/gui/ventanaprincipal.h"
#include "shell/gui/mainform.h"

#include <QAction>
#include <QMenu>

namespace {

// The menu items that run an operation, with its name.
constexpr std::pair<const char*, const char*> kOperaciones[] = {
    {"MPonerTodas", "PonerTodas"},       {"MPonerNoColocadas", "PonerNoColocadas"},
    {"MPonerEditada", "PonerEditada"},   {"MPonerAsigMarcadas", "PonerAsigMarcadas"},
    {"MMoverNoCondic", "MoverNoCondic"}, {"MMoverMarcadas", "MoverMarcadas"},
    {"MMoverEditada", "MoverEditada"},   {"MOptimizarHorario", "Optimizar"},
};

// Every command of the "&Generar" menu needs a document and no run in progress;
// the two "actual" items act on the current solution window.
void ActualizarMenuGenerar(TMainForm& v) {
    const bool libre = DatosCargados && !GeneracionEnCurso();
    for (const auto& [item, operacion] : kOperaciones)
        if (QAction* a = v.Accion(item)) a->setEnabled(libre);
    // An item without the "Conectado" property yields false here, so it stays disabled until a
    // handler is bound and the property set.
    for (const char* n : {"MReorganizarSistema", "MAsistenteGenerar"})
        if (QAction* a = v.Accion(n)) a->setEnabled(libre && a->property("Conectado").toBool());
    for (const char* n : {"MPonerActual", "MMoverActual"})
        if (QAction* a = v.Accion(n)) a->setEnabled(libre && v.MarcoSolucActual() && a->property("Conectado").toBool());
}

// Switches the automatic reorganisation off while the data is checked and the timetable
// regenerated. The user's value is put back on both ways out, so any new return added here must
// restore it too.
void MReorganizarSistemaClick(TMainForm& v) {
    const int guardado = ReorganizarAutomat;
    ReorganizarAutomat = 0;
    ComprobarTodo();
    if (HayErrores) {
        ReorganizarAutomat = guardado;
        v.MostrarErroresDatos();
        return;
    }
    const int r = Regenerar();
    ReorganizarAutomat = guardado;
    if (r) {
        // The order decides the focus: the solution window is asked last and so gets it when both
        // windows exist.
        if (v.MarcoDatos()) v.MarcoDatos()->setFocus();
        if (v.MarcoSolucActual()) v.MarcoSolucActual()->setFocus();
        v.RefrescarSolucion();
    }
}

} // namespace

void ConectarComandosGeneracion(TMainForm& ventana) {
    FijarPrincipal(&ventana);
    // Each lambda owns a copy of its operation name. The condition is tested again inside because
    // an action can be triggered without the menu having been opened, when its enabled state may
    // be out of date.
    for (const auto& [item, operacion] : kOperaciones)
        ventana.FijarComando(item, [op = std::string(operacion)] {
            if (DatosCargados && !GeneracionEnCurso()) GenerarOperacion(op);
        });
    ventana.FijarComando("MReorganizarSistema", [&ventana] {
        if (DatosCargados && !GeneracionEnCurso()) MReorganizarSistemaClick(ventana);
    });
    // ActualizarMenuGenerar enables this item only when it finds this mark.
    ventana.Accion("MReorganizarSistema")->setProperty("Conectado", true);
    if (auto* menu = ventana.findChild<QMenu*>("MGenerar"))
        QObject::connect(menu, &QMenu::aboutToShow, &ventana, [&ventana] { ActualizarMenuGenerar(ventana); });
}

void DesconectarComandosGeneracion() {
    FijarPrincipal(nullptr);
}
