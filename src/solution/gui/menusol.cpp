/*
 * Builds the context menu of the solution grids from one table and carries out its editing
 * commands. A command asks the window for the selected cell, stores it with the entity list, frame
 * and view in the global EdicionEnCurso, calls the editing core, and then refreshes the window and
 * the session panel. Most commands take that path through SobreCelda; pasting, permuting and
 * exchanging go through it step by step, because a result or a dialog decides what follows. Every
 * command but copying returns at once unless HaySolucion is set and HayErrores is not.
 */
#include "solution/gui/menusol.h"

#include "engine/combinaciones.h"
#include "engine/condiciones.h"
#include "model/idioma.h"
#include "platform/gui/ventanaprincipal.h"
#include "platform/interfaz.h"
#include "solution/comandos.h"
#include "solution/edicion.h"
#include "solution/gui/dialogosedicion.h"
#include "solution/gui/infosesion.h"
#include "solution/gui/marcosoluc.h"
#include "solution/infosesion.h"
#include "solution/permutar.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include <cstring>

namespace {

// A null orden means that the window connects the action itself; edicion marks the items whose
// enabled state PopupMenuSolPopup manages.
struct Item {
    const char *nombre, *titulo, *atajo;
    void (*orden)(PuertaEdicionSol&);
    bool edicion;
};

// The table order is the menu order. The names must stay unique, since PopupMenuSolPopup finds an
// action's entry by them, and so must the shortcuts: Qt triggers neither of two equal ones in the
// same context.
const Item kItems[] = {
    {"MCopiar", "C&opiar", "Ctrl+C", MCopiarClick, false},
    {"MQuitar", "&Cortar (Quitar)", "Ctrl+X", MQuitarClick, true},
    {"MPoner", "&Pegar (Poner)", "Ctrl+V", MPonerClick, true},
    {"MFijar", "&Fijar", "Ctrl+F", MFijarClick, true},
    {"MFijartodo", "Fijar &todo", "Ctrl+T", MFijartodoClick, true},
    {"MFijarhorario", "Fijar &horario", "Ctrl+H", MFijarhorarioClick, true},
    {"MMarcar", "&Marcar", "Ctrl+M", MMarcarClick, true},
    {"MMarcartodo", "Marcar t&odo", "Ctrl+O", MMarcartodoClick, true},
    {"MPermutar", "Perm&utar", "Ctrl+U", MPermutarClick, true},
    {"MIntercambiar", "&Intercambiar", "Ctrl+I", MIntercambiarClick, true},
    {"MConfCelda", "Conf. &celda", "Ctrl+D", nullptr, false},
    {"MMoverGenerar", "Mover (&Generar)", "Ctrl+G", nullptr, true},
    {"MAsistenteMoverGenerar2", "&Asistente (Generar)", "Ctrl+A", nullptr, false},
    {"MCopiaClip", "Copiar al &portapapeles", "Ctrl+P", nullptr, false},
};

// The window's state for the editing core, and the selected cell.
bool CeldaPulsada(PuertaEdicionSol& p, int& dia, int& franja, int& entidad) {
    if (!p.CeldaSeleccionada(dia, franja, entidad)) return false;
    // This must be set before the core is called: PegarEnCelda, for one, is passed only the day
    // and the slot.
    EdicionEnCurso = ContextoEdicion{p.ListaEntidades(), entidad, p.MarcoCelda(), p.VistaActiva()};
    return true;
}

// The refresh makes the entity's last session current; the panel goes on with the command's session.
void RefrescarConSesion(PuertaEdicionSol& p, int sesion) {
    RellenarSinColocar = 1;
    p.Refrescar();
    SesionActual = sesion;
    // The range test comes first because the session can be -1, as for a cell that holds none, and
    // would index outside ListaSesiones.
    if (sesion >= 0 && sesion <= UltimaSesion && ListaSesiones[sesion].posicion < 0)
        // A lifted session stays current although the selected cell no longer holds it.
        if (auto* m = dynamic_cast<TMarcoSoluc*>(&p)) m->SeleccionEnRejilla = 0;
    if (FormInfoSesion) FormInfoSesion->ActualizarPanel();
}

// Runs f on the selected cell, or does nothing without one. SesionActual is passed by value after
// f has run, so the refresh can overwrite the global without losing the session that f left there.
template <typename F> void SobreCelda(PuertaEdicionSol& p, F f) {
    int dia = 0, franja = 0, entidad = 0;
    if (!CeldaPulsada(p, dia, franja, entidad)) return;
    f(p.ListaEntidades(), entidad, dia, franja);
    RefrescarConSesion(p, SesionActual);
}

} // namespace

// The actions keep a reference to puerta, so it must outlive the menu.
QMenu* CrearPopupMenuSol(QWidget* padre, PuertaEdicionSol& puerta) {
    auto* menu = new QMenu(padre);
    menu->setObjectName("PopupMenuSol");
    for (const Item& i : kItems) {
        QAction* a = menu->addAction(QString::fromUtf8(i.titulo));
        a->setObjectName(i.nombre);
        a->setShortcut(QKeySequence(i.atajo));
        // Together with padre->addAction below, this makes the shortcuts work while the focus is
        // in padre or one of its children, with the menu closed.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        a->setProperty("edicion", i.edicion);
        if (i.orden)
            QObject::connect(a, &QAction::triggered, menu, [orden = i.orden, &puerta] { orden(puerta); });
        else
            a->setEnabled(false);
        if (padre) padre->addAction(a);
    }
    // The enabled states are brought up to date only when the menu opens; a shortcut can fire on
    // an older state, which is why the commands test the solution themselves.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { PopupMenuSolPopup(menu); });
    return menu;
}

void PopupMenuSolPopup(QMenu* menu) {
    const bool editar = HaySolucion && !HayErrores;
    for (QAction* a : menu->actions()) {
        // Items outside the editing group keep whatever enabled state they were given.
        if (!a->property("edicion").toBool()) continue;
        // Items the window connects itself carry "conectado".
        bool conectado = a->property("conectado").toBool();
        // MMoverGenerar, for example, is an editing item without orden: it stays disabled until
        // the window sets "conectado" on it, while MQuitar counts as connected through its table
        // entry.
        for (const Item& i : kItems)
            conectado = conectado || (a->objectName() == i.nombre && i.orden);
        if (conectado) a->setEnabled(editar);
    }
}

// There is no test of the solution here, and edicion is false in the table, so opening the menu
// does not disable copying either.
void MCopiarClick(PuertaEdicionSol& p) {
    SobreCelda(p, CopiarCelda);
}

void MQuitarClick(PuertaEdicionSol& p) {
    if (!HaySolucion || HayErrores) return;
    SobreCelda(p, CortarCelda);
}

void MPonerClick(PuertaEdicionSol& p) {
    if (!HaySolucion || HayErrores) return;
    int dia = 0, franja = 0, entidad = 0;
    if (!CeldaPulsada(p, dia, franja, entidad)) return;
    // A result of 2 skips the refresh; after any other the window is refreshed with the session
    // that is current after the paste.
    if (PegarEnCelda(dia, franja) != 2) RefrescarConSesion(p, SesionActual);
}

void MFijarClick(PuertaEdicionSol& p) {
    if (HaySolucion && !HayErrores) SobreCelda(p, CambiarFijadaCadena);
}
void MFijartodoClick(PuertaEdicionSol& p) {
    if (HaySolucion && !HayErrores) SobreCelda(p, FijarHorarioEntidad);
}
void MFijarhorarioClick(PuertaEdicionSol& p) {
    if (HaySolucion && !HayErrores) SobreCelda(p, FijarSolucion);
}
void MMarcarClick(PuertaEdicionSol& p) {
    if (HaySolucion && !HayErrores) SobreCelda(p, CambiarMarcadaCadena);
}
void MMarcartodoClick(PuertaEdicionSol& p) {
    if (HaySolucion && !HayErrores) SobreCelda(p, MarcarHorarioEntidad);
}

void MPermutarClick(PuertaEdicionSol& p) {
    if (!HaySolucion || HayErrores) return;
    int dia = 0, franja = 0, entidad = 0;
    if (!CeldaPulsada(p, dia, franja, entidad)) return;
    ValorarEstadoActual();
    ReiniciarTablaCombinaciones(1);
    int s = SesionDeCelda(p.ListaEntidades(), entidad, dia, franja);
    // An empty cell falls back on the session described in EdicionSesion, provided at least one of
    // its four fields has text. If that search finds nothing either, the command ends before the
    // dialog opens.
    if (s < 0 && (EdicionSesion.Asig[0] || EdicionSesion.Grup[0] || EdicionSesion.Prof[0] || EdicionSesion.Aula[0])) {
        int hallada = BuscarSesionEdicion(0);
        if (hallada >= 0) s = hallada;
    }
    if (s < 0) return;
    int r;
    {
        TFormPermutar dialogo(p.Ventana());
        Principal()->TraducirForm(&dialogo);
        r = dialogo.exec();
    }
    // The dialog's result picks the action: 7 clears the permutation, 6 marks the session for it
    // and 1 applies it. Any other result, such as 0 on cancelling, leaves without a refresh.
    switch (r) {
    case 7:
        LimpiarPermutacion();
        RefrescarConSesion(p, SesionDeCelda(p.ListaEntidades(), entidad, dia, franja));
        break;
    case 6:
        // The position counts nHoras * 2 slots per day: with nHoras 6, dia 2 and franja 3 it is 2
        // * 12 + 3 = 27.
        MarcarPermutacion(s, dia * nHoras * 2 + franja);
        RefrescarConSesion(p, SesionDeCelda(p.ListaEntidades(), entidad, dia, franja));
        break;
    case 1:
        AplicarPermutacion();
        // The cell is looked up again, not taken from s, because applying the permutation may have
        // changed what it holds.
        RefrescarConSesion(p, SesionDeCelda(p.ListaEntidades(), entidad, dia, franja));
        break;
    default:
        break;
    }
}

void MIntercambiarClick(PuertaEdicionSol& p) {
    if (!HaySolucion || HayErrores) return;
    int dia = 0, franja = 0, entidad = 0;
    if (!CeldaPulsada(p, dia, franja, entidad)) return;
    ValorarEstadoActual();
    ReiniciarTablaCombinaciones(1);
    int r;
    {
        TFormIntercambiar dialogo(p.Ventana());
        Principal()->TraducirForm(&dialogo);
        dialogo.Entidades = p.ListaEntidades();
        dialogo.IndiceEntidad = entidad;
        r = dialogo.exec();
        // The fields are read whatever button closed the dialog, and inside the block, while the
        // dialog still exists.
        dialogo.Leer(Intercambio);
    }
    if (r == 1)
        IntercambiarCeldas(p.ListaEntidades(), entidad);
    else if (r == 6) {
        const RegIntercambio& i = Intercambio;
        // Subject, group and teacher are required on both sides. This check and the next return
        // before anything is exchanged, so they skip the refresh.
        if (!i.Asig1[0] || !i.Grup1[0] || !i.Prof1[0] || !i.Asig2[0] || !i.Grup2[0] || !i.Prof2[0]) {
            MensajeIdioma("SDatosImcompl", "Datos incompletos", TituloAtencion, MB_OK | MB_ICONERROR);
            return;
        }
        if (std::strcmp(i.Prof1, i.Prof2) == 0) {
            MensajeIdioma("SMismoProf", "El profesor es el mismo.", TituloAtencion, MB_OK | MB_ICONERROR);
            return;
        }
        IntercambiarProfesores();
    }
    // The panel shows what the selected cell holds now.
    RefrescarConSesion(p, SesionDeCelda(p.ListaEntidades(), entidad, dia, franja));
}
