/*
 * Ties the document's commands to the main window and the main window to the document code.
 * ConectarComandosDocumento gives menu commands their actions by name, hands the window the
 * functions that build the data-entry and solution windows, and fills the shared document hooks
 * through which the document code shows, hides and retitles things. DesconectarComandosDocumento
 * empties those hooks again. The start-up code connects after the window's FormCreate has
 * succeeded and disconnects once the event loop has ended, while the window still exists.
 */
#include "mainwindow/gui/comandosdocumento.h"

#include "checks/tablasdocumento.h"
#include "entry/gui/marcodatos.h"
#include "entrydialogs/gui/dialogosentrada.h"
#include "entrydialogs/gui/panelesdatos.h"
#include "exchange/gui/asistentefundir.h"
#include "exchange/gui/comandosintercambio.h"
#include "exchange/gui/comandosred.h"
#include "mainwindow/gui/asistentedatos.h"
#include "mainwindow/gui/comandosimpresion.h"
#include "exchange/legado.h"
#include "model/modelo.h"
#include "printing/impresion.h"
#include "shell/documento.h"
#include "mainwindow/gui/mainform.h"
#include "shell/recientes.h"
#include "solution/gui/marcosoluc.h"

#include <QAction>

// The lambdas keep a reference to the window, not a copy, so it has to outlive whatever can still
// call them.
void ConectarComandosDocumento(TMainForm& ventana) {
    // Two menu items run the same command, so both names are tied to it; the same goes for the
    // other lists of names below.
    for (const char* n : {"MNuevosDatos", "MNuevosdatos0"})
        ventana.FijarComando(n, FileNew);
    for (const char* n : {"MAbrirDatos", "MAbrirDatos0"})
        ventana.FijarComando(n, FileOpen);
    // The data-entry guide: the start menu's item always starts a new
    // document, the data menu's only when no data-entry window exists.
    ventana.FijarComando("MAsistenteEntrarDatos1", [&ventana] {
        FileNew();
        // The guide works on the tabs of the data-entry window, so it opens only if there is one
        // after FileNew.
        if (ventana.MarcoDatos()) MostrarAsistenteDatos(ventana);
    });
    ventana.FijarComando("MAsistenteEntrarDatos", [&ventana] {
        if (!ventana.MarcoDatos()) FileNew();
        if (ventana.MarcoDatos()) MostrarAsistenteDatos(ventana);
    });
    ventana.FijarComando("MSalvarDatos", MSalvarDatosClick);
    for (const char* n : {"MImportarDatos", "MImportarDatos0"})
        ventana.FijarComando(
            n, [&ventana] { MImportardatosClick(&ventana, [&ventana](QWidget* w) { ventana.TraducirForm(w); }); });
    ventana.FijarComando("MExportar",
                         [&ventana] { MExportarClick(&ventana, [&ventana](QWidget* w) { ventana.TraducirForm(w); }); });
    if (QAction* a = ventana.Accion("MExportar")) a->setProperty("Conectado", true);
    ventana.FijarComando("MSalvarDatosComo", MSalvarDatosComoClick);
    // The start menu's command merges only; the data menu's asks for the general parameters after.
    for (const bool parametros : {false, true})
        ventana.FijarComando(parametros ? "MAsistenteCombinarHorarios" : "MAsistenteCombinarHorarios1",
                             [&ventana, parametros] {
                                 CombinarHorarios(
                                     &ventana, [&ventana](QWidget* w) { ventana.TraducirForm(w); }, parametros);
                             });
    ventana.FijarComando("MEnviarEmail", [&ventana] {
        // Read when the command runs, not when it is connected, because the solution window comes
        // and goes. Without one, a default print state is passed.
        const EstadoVistaImpresion vista = MarcoSoluc ? MarcoSoluc->EstadoImpresion() : EstadoVistaImpresion{};
        MEnviarEmailClick(&ventana, vista, [&ventana](QWidget* w) { ventana.TraducirForm(w); });
    });
    ventana.FijarComando("MSalvarhorarioenlanube", [&ventana] {
        MSalvarhorarioenlanubeClick(&ventana, [&ventana](QWidget* w) { ventana.TraducirForm(w); });
    });
    for (const char* n : {"MAbrirhorariodesdelanube", "MAbrirhorariodesdelanube0"})
        ventana.FijarComando(n, [&ventana, n] {
            // The last argument is true for MAbrirhorariodesdelanube and false for the name ending
            // in 0. string_view makes this a comparison of the texts; comparing the two pointers
            // would not be reliable.
            MAbrirhorariodesdelanubeClick(
                &ventana, [&ventana](QWidget* w) { ventana.TraducirForm(w); },
                std::string_view(n) == "MAbrirhorariodesdelanube");
        });
    ventana.FijarComando("MExportarOrvento", [&ventana] { MExportarOrventoClick(&ventana); });
    ventana.FijarComando("MExportaraZarviControl", [&ventana] {
        MExportaraZarviControlClick(&ventana, [&ventana](QWidget* w) { ventana.TraducirForm(w); });
    });
    // The recent files: each item carries its path as data (its caption doubles any "&").
    for (int i = 1; i <= 5; ++i)
        for (const QString& n : {QString("MHist%1").arg(i), QString("MHist0%1").arg(i)})
            if (QAction* a = ventana.Accion(n))
                ventana.FijarComando(n, [a] { AbrirDocumentoReciente(a->data().toByteArray().toStdString()); });
    ventana.FijarSalvarDocumento(SalvarAntesDeCerrar);
    // These two functions build nothing yet; the main window calls them when it needs the window,
    // for instance from MostrarDocumento below.
    ventana.FijarCreadorMarcoSoluc([&ventana]() -> QWidget* { return new TMarcoSoluc(&ventana); });
    ventana.FijarCreadorMarcoDatos([&ventana](int modo) -> QWidget* {
        auto* marco = new TMarcoDatos(modo);
        // Qt drops this connection when the data-entry window is destroyed, so windows made later
        // do not pile up calls to old ones.
        QObject::connect(&ventana, &TMainForm::FuenteRejillasCambiada, marco, &TMarcoDatos::AplicarFuenteRejillas);
        return marco;
    });
    // Insert and delete act on the data-entry window's current grid; they
    // are switched on as its grids are entered.
    ventana.FijarComando("MInsertar", [&ventana] {
        // The data-entry window is looked up at each click, since it may have gone or been made
        // anew. With none, qobject_cast gives null and the command does nothing; the commands
        // below follow the same pattern.
        if (auto* m = qobject_cast<TMarcoDatos*>(ventana.MarcoDatos())) m->MInsertarClick();
    });
    ventana.FijarComando("MSuprimirLinea", [&ventana] {
        if (auto* m = qobject_cast<TMarcoDatos*>(ventana.MarcoDatos())) m->MSuprimirLineaClick();
    });
    ventana.FijarComando("MFiltro", [&ventana] {
        if (auto* m = qobject_cast<TMarcoDatos*>(ventana.MarcoDatos())) m->CambiarFiltro();
    });
    ventana.FijarComando("MBuscar", [&ventana] {
        if (auto* m = qobject_cast<TMarcoDatos*>(ventana.MarcoDatos())) m->MBuscarClick();
    });
    ventana.FijarComando("MEnviaraDepart", [&ventana] {
        if (auto* m = qobject_cast<TMarcoDatos*>(ventana.MarcoDatos())) m->MEnviaraDepartClick();
    });
    // The line clipboard and the line commands, switched on by the window as its tabs offer them.
    for (const char* n : {"MCortar", "MCopiar", "MPegar", "MBorrar", "MRecuperarLinea", "MDuplicarLinea",
                          "MReplicarLineaProfes", "MReplicarLineaGrupos"})
        ventana.FijarComando(n, [&ventana, n] {
            // The command's own name tells EjecutarEdicion what to do. Keeping the pointer n is
            // fine, as it points to a literal that lives as long as the program.
            if (auto* m = qobject_cast<TMarcoDatos*>(ventana.MarcoDatos())) m->EjecutarEdicion(n);
        });
    // No grid has been entered yet, so these commands start switched off.
    for (const char* n : {"MInsertar", "MSuprimirLinea", "MFiltro", "MBuscar", "MCortar", "MCopiar", "MPegar",
                          "MBorrar", "MRecuperarLinea", "MDuplicarLinea", "MReplicarLinea", "MEnviaraDepart"})
        ventana.HabilitarComando(n, false);
    // Receives a function and not the panel itself, so the panel is asked for when it is needed.
    InstalarPanelesDatos([&ventana] { return ventana.PanelInfo(); });
    InstalarDialogosEntrada(true);

    // A reference to the one shared set of hooks; with a copy, the assignments below would be
    // lost.
    GanchosDocumento& g = GanchosDeDocumento();
    g.CerrarVentanasDocumento = [&ventana] { ventana.CerrarVentanasDocumento(); };
    g.MostrarDocumento = [&ventana] {
        // The document may have changed the automatic reorganisation.
        if (QAction* a = ventana.Accion("MReorganizarAutomat")) a->setChecked(ReorganizarAutomat != 0);
        ventana.MostrarComandosDocumento(true);
        // This has to come before the two steps below: whether the tables must be rewritten
        // depends on a data-entry window existing, and the solution window has to be made before
        // the panel is given back to the data tab.
        ventana.MostrarMarcoDatos(0);
        // Without a data-entry window nothing else writes the model into the tables.
        if (!ventana.MarcoDatos()) ReescribirTablasEntidades(0);
        ventana.CrearMarcoSoluc();
        // The data-entry window in front keeps the information panel for
        // its tab; the new solution window's session panel waits for it.
        if (auto* datos = qobject_cast<TMarcoDatos*>(ventana.MarcoDatos())) datos->MostrarPanelPestana();
    };
    g.OcultarDocumento = [&ventana] {
        ventana.MostrarComandosDocumento(false);
        // A closed document leaves nothing for these tool bar panels to act on; a name that is not
        // found is skipped.
        for (const char* n : {"PanelSBGuardar_accion", "PanelSBDatos_accion", "PanelSBSoluc_accion"})
            if (QAction* a = ventana.findChild<QAction*>(n)) a->setVisible(false);
        ventana.ActualizarTitulo();
    };
    g.ActualizarTitulo = [&ventana] { ventana.ActualizarTitulo(); };
    g.ActualizarHistoria = [&ventana] { ventana.ActualizarHistoria(); };
    InstalarLectorLegado();
}

// The hooks are shared and outlive the window, while their lambdas refer to it: a call after its
// destruction would use a dead object. The menu commands and the two creators were given to the
// window itself, so they are not undone here.
void DesconectarComandosDocumento() {
    InstalarPanelesDatos(nullptr);
    InstalarDialogosEntrada(false);
    GanchosDocumento& g = GanchosDeDocumento();
    g.CerrarVentanasDocumento = nullptr;
    g.MostrarDocumento = nullptr;
    g.OcultarDocumento = nullptr;
    g.ActualizarTitulo = nullptr;
    g.ActualizarHistoria = nullptr;
    // Cleared with the rest, although the assignments in ConectarComandosDocumento do not name it.
    // A hook added to the set needs its line here too.
    g.LeerDocumentoBinario = nullptr;
}
