/*
 * Puts the generation commands behind the main window's menu items and runs those that need
 * several steps: reorganising, changing the general parameters and starting a new solution. The
 * menu handlers test that a document is loaded and no generation is running, then pass to the
 * engine, a dialog or one of the local functions. Those functions share global flags with the
 * checks, which they change for the duration of a step and set back afterwards. Hooks let the
 * document and check code call in here until they are disconnected.
 */
#include "mainwindow/gui/comandosgeneracion.h"

#include "checks/apila.h"
#include "checks/comprobar.h"
#include "checks/estructura.h"
#include "checks/ganchos.h"
#include "checks/gui/paragen.h"
#include "checks/numerar.h"
#include "checks/paragen.h"
#include "engine/generacion.h"
#include "engine/gui/asistentegenerar.h"
#include "engine/regenerar.h"
#include "entry/gui/marcodatos.h"
#include "mainwindow/gui/mainform.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "model/servicios.h"
#include "platform/gui/ventanaprincipal.h"
#include "platform/interfaz.h"
#include "shell/documento.h"
#include "solution/gui/marcosoluc.h"

#include <QAction>
#include <QMenu>

namespace {

// The menu items that run an operation, with its name.
constexpr std::pair<const char*, Operacion> kOperaciones[] = {
    {"MPonerTodas", Operacion::PonerTodas},       {"MPonerNoColocadas", Operacion::PonerNoColocadas},
    {"MPonerEditada", Operacion::PonerEditada},   {"MPonerAsigMarcadas", Operacion::PonerAsigMarcadas},
    {"MMoverNoCondic", Operacion::MoverNoCondic}, {"MMoverMarcadas", Operacion::MoverMarcadas},
    {"MMoverEditada", Operacion::MoverEditada},   {"MOptimizarHorario", Operacion::Optimizar},
};

// Null both when there is no current solution window and when the current widget is of another
// class, so callers test one pointer.
TMarcoSoluc* SolucionActual(TMainForm& v) {
    return qobject_cast<TMarcoSoluc*>(v.MarcoSolucActual());
}

// Every command of the "&Generar" menu needs a document and no run in progress;
// the two "actual" items a session chosen in the current solution window.
void ActualizarMenuGenerar(TMainForm& v) {
    const bool libre = DatosCargados && !GeneracionEnCurso();
    for (const auto& [item, operacion] : kOperaciones)
        if (QAction* a = v.Accion(item)) a->setEnabled(libre);
    // These two also need the "Conectado" property, which ConectarComandosGeneracion sets; an
    // action without it reads as false and stays disabled.
    for (const char* n : {"MReorganizarSistema", "MAsistenteGenerar"})
        if (QAction* a = v.Accion(n)) a->setEnabled(libre && a->property("Conectado").toBool());
    // With no document or with a run in progress the pointer stays null, which disables both items
    // below without asking the window.
    TMarcoSoluc* m = libre ? SolucionActual(v) : nullptr;
    if (QAction* a = v.Accion("MPonerActual")) a->setEnabled(m && m->HaySesionParaPoner());
    if (QAction* a = v.Accion("MMoverActual")) a->setEnabled(m && m->HaySesionParaMover());
}

// ReorganizarAutomat is held at 0 through the check and the regeneration, and its former value is
// put back on both ways out. A return added in between must restore it too.
void MReorganizarSistemaClick(TMainForm& v) {
    const int guardado = ReorganizarAutomat;
    ReorganizarAutomat = 0;
    // Through the data-entry window, which keeps its lines in order when the check lifts their filter.
    if (auto* datos = qobject_cast<TMarcoDatos*>(v.MarcoDatos()))
        datos->ComprobarTodo();
    else
        ComprobarTodo();
    // HayErrores is read after the full check has run; with errors the regeneration is not started
    // and the error list is shown instead.
    if (HayErrores) {
        ReorganizarAutomat = guardado;
        v.MostrarErroresDatos();
        return;
    }
    const int r = Regenerar();
    ReorganizarAutomat = guardado;
    if (r) {
        // The solution window takes the focus last, so it ends up with it when both windows exist;
        // otherwise the data window keeps it.
        if (v.MarcoDatos()) v.MarcoDatos()->setFocus();
        if (v.MarcoSolucActual()) v.MarcoSolucActual()->setFocus();
        v.RefrescarSolucion();
        EscribirEstadoFijo(
            FormatearTexto(TextoIdioma("SSistemaReorganizado", "Sistema reorganizado; sesiones quitadas: %d."),
                           {static_cast<int>(SesionesQuitadasRegeneracion.size())}));
    }
}

// The general-parameters dialog, shown again while it asks to be (result 3).
int MostrarParametrosGenerales(TMainForm& v) {
    int r;
    do {
        // A new dialog is built and translated on each pass, so nothing typed in the previous one
        // is carried over by the widgets themselves.
        TFormParaGen dialogo(&v);
        v.TraducirForm(&dialogo);
        r = dialogo.exec();
    } while (r == PARAGEN_REPETIR);
    return r;
}

// Table ConfGen lives only in the working copy: the reset of the working
// databases after the general parameters would lose the saved configurations.
std::vector<std::vector<ValorDatos>> LeerConfGen() {
    // Rows hold their values by field position, not by name. No data module, a table that does not
    // open and an empty table all give an empty list, which EscribirConfGen takes as nothing to
    // write.
    std::vector<std::vector<ValorDatos>> filas;
    if (!DataMod) return filas;
    TablaDatos t(DataMod->FDConnection, "ConfGen");
    if (!t.Abrir()) return filas;
    for (t.Primero(); !t.Fin(); t.Siguiente()) {
        std::vector<ValorDatos> fila;
        for (int i = 0; i < t.NumCampos(); ++i)
            fila.push_back(t.Campo(i).Valor());
        filas.push_back(std::move(fila));
    }
    return filas;
}

// Values go back by position, up to the shorter of the row and the table's present fields. A row
// that cannot be stored is cancelled, so no half-made record stays pending, and the copy stops
// there; rows stored earlier remain.
void EscribirConfGen(const std::vector<std::vector<ValorDatos>>& filas) {
    if (!DataMod || filas.empty()) return;
    TablaDatos t(DataMod->FDConnection, "ConfGen");
    if (!t.Abrir()) return;
    for (const auto& fila : filas) {
        if (!t.Anadir()) return;
        for (int i = 0; i < t.NumCampos() && i < static_cast<int>(fila.size()); ++i)
            t.Campo(i).PonerValor(fila[i]);
        if (!t.Grabar()) {
            t.Cancelar();
            return;
        }
    }
}

// The order matters: the configurations are read before the working databases are reset and
// written back after it, and the document windows are closed before the tables under them are
// replaced. ComprobacionActiva is 0 just while those windows close.
void MParametrosGeneralesClick(TMainForm& v) {
    if (MostrarParametrosGenerales(v) != PARAGEN_ACEPTADO) return;
    const auto confGen = LeerConfGen();
    ComprobacionActiva = 0;
    v.CerrarVentanasDocumento();
    ComprobacionActiva = 1;
    if (!ReiniciarBasesTrabajo()) return;
    EscribirConfGen(confGen);
    if (auto& mostrar = GanchosDeDocumento().MostrarDocumento)
        mostrar();
    else
        v.CrearMarcoSoluc();
}

void NuevaSolucClick(TMainForm& v) {
    // As before any command that replaces what is unsaved: Cancel, or a save that wrote nothing, ends it.
    if (!PreguntarSalvarDocumento(true)) return;
    if (MensajeIdioma("SSolucEliminada",
                      "La soluci\xf3n actual ser\xe1 eliminada. \xBF"
                      "Continuar?",
                      TituloAdvertencia, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // A solution with something placed, discarded, differs from the saved one.
    bool habiaSolucion = false;
    // Position 0 counts as placed; a negative one means unplaced. The search must come before
    // BorrarSolucion, which clears what it looks at, and stops at the first hit.
    for (int s = 0; s <= UltimaSesion && !habiaSolucion; ++s)
        habiaSolucion = ListaSesiones[s].posicion >= 0;
    for (int t = 0; t < NumTextosLibres && t < MaxTextosLibres && !habiaSolucion; ++t)
        habiaSolucion = ListaTextosLibres[t].franja >= 0;
    ComprobacionActiva = 0;
    for (int i = 0; i < 10; ++i)
        if (QWidget* w = v.MarcoSoluc(i)) {
            // The window is closed and then deleted at once rather than later, so none is left
            // showing the solution about to be cleared. The slot is released by index, since the
            // pointer is no longer valid.
            w->close();
            delete w;
            v.LiberarRanuraSoluc(i);
        }
    ComprobacionActiva = 1;
    BorrarSolucion(true);
    // PreguntarComprobar stays 0 while Numerar and Apila run and goes back to 1 on each of the
    // three ways out.
    PreguntarComprobar = 0;
    if (!Numerar()) {
        PreguntarComprobar = 1;
        v.MostrarMarcoDatos(0);
        v.MostrarErroresDatos();
        return;
    }
    if (!Apila()) {
        PreguntarComprobar = 1;
        return;
    }
    PreguntarComprobar = 1;
    HaySolucion = 1;
    ClavesPendientes = 1;
    SesionesAlDia = 0;
    // With every session and free text at -1 the new solution counts as unmodified; a single
    // session that was at position 0 makes it modified, so the loss can still be noticed on
    // closing.
    SolucionModificada = habiaSolucion ? 1 : 0;
    v.ActualizarTitulo();
    v.CrearMarcoSoluc();
}

// The generation wizard; its tag 1 from the main menu, 2 and 3 from the
// solution window's items for an unplaced and a placed session.
void MAsistenteGenerarClick(TMainForm& v, int tag) {
    TFormAsistenteGenerar asistente(&v);
    asistente.Tag = tag;
    v.TraducirForm(&asistente);
    // The dialog just records the choice; the operation starts after exec has returned, when the
    // wizard is no longer on screen. Leaving it without a choice gives Ninguna and runs nothing.
    asistente.exec();
    if (asistente.OperacionElegida() != Operacion::Ninguna) GenerarOperacion(asistente.OperacionElegida());
}

} // namespace

void AbrirAsistenteGenerar(TMainForm& ventana, int tag) {
    if (DatosCargados && !GeneracionEnCurso()) MAsistenteGenerarClick(ventana, tag);
}

void ConectarComandosGeneracion(TMainForm& ventana) {
    FijarPrincipal(&ventana);
    // The handlers repeat the document and run test although the menu disables its items, because
    // that state is refreshed when the menu opens and can be out of date by the time a command
    // fires.
    for (const auto& [item, operacion] : kOperaciones)
        ventana.FijarComando(item, [op = operacion] {
            if (DatosCargados && !GeneracionEnCurso()) GenerarOperacion(op);
        });
    ventana.FijarComando("MReorganizarSistema", [&ventana] {
        if (DatosCargados && !GeneracionEnCurso()) MReorganizarSistemaClick(ventana);
    });
    ventana.Accion("MReorganizarSistema")->setProperty("Conectado", true);
    ventana.FijarComando("MAsistenteGenerar", [&ventana] { AbrirAsistenteGenerar(ventana, 1); });
    // The solution window is looked up at the moment of the command, so the item follows whichever
    // one is current then.
    ventana.FijarComando("MPonerActual", [&ventana] {
        if (TMarcoSoluc* m = SolucionActual(ventana); m && DatosCargados && !GeneracionEnCurso())
            m->MPonerGenerarClick();
    });
    ventana.FijarComando("MMoverActual", [&ventana] {
        if (TMarcoSoluc* m = SolucionActual(ventana); m && DatosCargados && !GeneracionEnCurso())
            m->MMoverGenerarClick();
    });
    ventana.Accion("MAsistenteGenerar")->setProperty("Conectado", true);
    ventana.FijarComando("MNuevaSol", [&ventana] {
        if (DatosCargados && !GeneracionEnCurso()) NuevaSolucClick(ventana);
    });
    ventana.FijarComando("MParametrosGenerales", [&ventana] {
        if (DatosCargados && !GeneracionEnCurso()) MParametrosGeneralesClick(ventana);
    });
    GanchosDeDocumento().ParametrosGenerales = [&ventana] { return MostrarParametrosGenerales(ventana); };
    GanchosDeComprobaciones().RegenerarTrasEstructura = Regenerar;
    // Enabled states are worked out just before the menu appears, which spares the code that loads
    // documents or starts runs from updating them.
    if (auto* menu = ventana.findChild<QMenu*>("MGenerar"))
        QObject::connect(menu, &QMenu::aboutToShow, &ventana, [&ventana] { ActualizarMenuGenerar(ventana); });
}

// The parameters hook holds a reference to the window and FijarPrincipal its address, so this has
// to run before the window is destroyed.
void DesconectarComandosGeneracion() {
    GanchosDeDocumento().ParametrosGenerales = nullptr;
    GanchosDeComprobaciones().RegenerarTrasEstructura = nullptr;
    FijarPrincipal(nullptr);
}
