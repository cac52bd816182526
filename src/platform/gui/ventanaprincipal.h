#pragma once
// What the windows of the lower folders need of the main window. The main
// window fills it in explicitly at start-up (FijarPrincipal); until then, and
// in tests without a main window, every call does its harmless default.

class QWidget;

class VentanaPrincipal {
public:
    virtual ~VentanaPrincipal() = default;

    // The owner of the dialogs the lower folders create (null: none).
    virtual QWidget* Ventana() { return nullptr; }
    // Translates a form's caption and components from the language file.
    virtual void TraducirForm(QWidget* form) {}
    // Redraws the current solution window from the model.
    virtual void RefrescarSolucion() {}
    // A solution window became the current one: the main window shows the
    // solution toolbar (when a timetable tab is active) and enables printing.
    virtual void MarcoSolucActivado(QWidget* marco, bool tablaVisible, bool imprimir) {}
    // A floating solution window closed: its slot is free again.
    virtual void LiberarRanuraSoluc(int ranura) {}
    // The checks found errors: the data-entry window comes to the front with them.
    virtual void MostrarErroresDatos() {}
    // Collapses or restores the solution panel after the error state changed.
    virtual void AjustarPanelSol() {}
    // The caption from the open document's path.
    virtual void ActualizarTitulo() {}
    // Another panel takes the information panel: the data-entry window's side
    // panels (preferences, colours, connection) hide.
    virtual void OcultarPanelesDatos() {}
    // The generation wizard from a solution window: tag 2 starts it on the
    // current unplaced session, tag 3 on the current placed one.
    virtual void AsistenteGenerar(int tag) {}
    // Data mode: the save and data toolbars shown, the solution toolbar
    // hidden, the data menu (with "Editar") in the menu bar.
    virtual void ModoDatos() {}
    // Enables or disables a command by component name: the menu item and the
    // toolbar button that shares it.
    virtual void HabilitarComando(const char* nombre, bool activo) {}
    // Docks a side panel into the information panel beside the solution
    // windows, filling it, and opens that panel when it is collapsed. False
    // without a main window (the side panel is then not shown).
    virtual bool AcoplarPanelInfo(QWidget* panel) { return false; }
    // The language changed: the main window (menus and caption), the
    // data-entry window and the solution windows take its texts again.
    virtual void RetraducirVentanas() {}
    // Leaving the language editor: the program's settings file is written,
    // and the document's while one is loaded; the data-entry window applies
    // its texts and options again.
    virtual void GuardarConfiguracionIdioma() {}
    // The cell designer of a solution window ("Conf. celda").
    virtual void ConfigurarCelda(QWidget* marco) {}
    // Whether the open document can be saved as a saved state, and the save
    // itself ("Salvar estado actual").
    virtual bool HaySalvarEstado() { return false; }
    virtual void SalvarEstadoActual() {}
    // The print command of the window in use ("&Imprimir").
    virtual void Imprimir() {}
};

// The main window's hook, the slot Principal of GanchosDeVentanas()
// (platform/gui/ganchos.h); never null (a default one answers until one is set).
VentanaPrincipal* Principal();
// Installs the main window's hook in that slot; null restores the default.
void FijarPrincipal(VentanaPrincipal* principal);
