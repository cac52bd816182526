#pragma once
// The generation's windows over the main window: conditions dialog, run
// window, change review, incidences and removed sessions, owned and
// translated by it. ArrancarPrograma installs them for the program's life.

#include "engine/puertageneracion.h"

class TMainForm;

class VentanasGeneracion : public PuertaGeneracion {
public:
    explicit VentanasGeneracion(TMainForm& ventana) : ventana_(ventana) {}

    int CondicionesGeneracion(const std::string& operacion) override;
    bool VentanaGeneracion() override;
    void MostrarGeneracion(const VistaGeneracion& vista) override;
    void CerrarVentanaGeneracion() override;
    int RevisarCambiosGeneracion() override;
    void FinGeneracion(bool abrirSolucion, bool hayIncidencias) override;
    void MostrarErroresDatos() override;
    void SesionesQuitadas(const std::vector<std::string>& descripciones) override;

private:
    TMainForm& ventana_;
};
