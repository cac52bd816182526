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
    // No change-review dialog yet: the best combination is placed.
    int RevisarCambiosGeneracion() override { return 0; }
    void FinGeneracion(bool abrirSolucion, bool hayIncidencias) override;
    void MostrarErroresDatos() override;
    void SesionesQuitadas(const std::vector<std::string>& descripciones) override;
};
