#pragma once
// The side panels of the data-entry window (preferences, subject colours,
// connection distribution) belong to a higher folder; the main window
// installs them at start-up (FijarPanelesDatos). Until then, and in tests
// without them, every call does nothing.

class TMarcoDatos;

class PanelesDatos {
public:
    virtual ~PanelesDatos() = default;
    // The page shown changed or the window was entered: the panel of the
    // page is docked and filled, the others hidden.
    virtual void MostrarPaneles(TMarcoDatos& marco) {}
    // The current record changed: the preference panel follows it.
    virtual void ActualizarPanelPref(TMarcoDatos& marco) {}
    // The current subject name or connection changed.
    virtual void ActualizarPanelColor(TMarcoDatos& marco) {}
    virtual void ActualizarPanelConexion(TMarcoDatos& marco) {}
};

// Never null (a default one answers until one is installed).
PanelesDatos* Paneles();
void FijarPanelesDatos(PanelesDatos* paneles);
