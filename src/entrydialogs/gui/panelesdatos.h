#pragma once
// The side panels of the data-entry window, docked into the main window's
// information panel by the tab shown: the preference grids on the teacher,
// group, room, lines and cross-table tabs, the subject colours on the names
// tab, the connection distribution on the connections tab. The main window
// installs them at start-up.

#include "entry/gui/panelesdatos.h"

#include <functional>

class QWidget;
class TFormPref;

class PanelesEntrada : public PanelesDatos {
public:
    // `destino`: where the panels dock (the main window's PanelInfo).
    explicit PanelesEntrada(std::function<QWidget*()> destino) : destino_(std::move(destino)) {}

    void MostrarPaneles(TMarcoDatos& marco) override;
    void ActualizarPanelPref(TMarcoDatos& marco) override;
    void ActualizarPanelColor(TMarcoDatos& marco) override;
    void ActualizarPanelConexion(TMarcoDatos& marco) override;

    void MostrarPanelPref(TMarcoDatos& marco);
    void MostrarPanelColor(TMarcoDatos& marco);
    void MostrarPanelConexion(TMarcoDatos& marco);

private:
    void Acoplar(QWidget* panel, int ancho);
    std::function<QWidget*()> destino_;
};

// Fills the preference panel's members from the window's current record;
// false when the panel must hide (the indeterminate teacher or room).
bool CargarPanelPref(TMarcoDatos& marco, TFormPref& panel);

// Hides every docked side panel of the data-entry window.
void OcultarPanelesEntrada();

// Installs the panels for the main window's information panel (null: removes them).
void InstalarPanelesDatos(std::function<QWidget*()> destino);
