#pragma once
// The windows that answer the engine's generation requests through the Qt
// door: conditions dialog, run window, incidences and removed sessions.
// Dialogs are owned by the main window (Principal) and translated by it.

#include "platform/gui/interfazqt.h"

class VentanasGeneracion : public PuertaGeneracion {
public:
    int CondicionesGeneracion(const std::string& operacion) override;
    bool VentanaGeneracion() override;
    void MostrarGeneracion(const VistaGeneracion& vista) override;
    void CerrarVentanaGeneracion() override;
    // The change review of the engine's combinations.
    int RevisarCambiosGeneracion() override;
    void FinGeneracion(bool abrirSolucion, bool hayIncidencias) override;
    void MostrarErroresDatos() override;
    void SesionesQuitadas(const std::vector<std::string>& descripciones) override;
};
