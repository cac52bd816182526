#include "shell/gui/comandosdocumento.h"

#include "shell/documento.h"
#include "shell/gui/mainform.h"

void ConectarComandosDocumento(TMainForm& ventana) {
    for (const char* n : {"MNuevosDatos", "MNuevosdatos0"}) ventana.FijarComando(n, FileNew);
    for (const char* n : {"MAbrirDatos", "MAbrirDatos0"}) ventana.FijarComando(n, FileOpen);
    ventana.FijarComando("MSalvarDatos", MSalvarDatosClick);
    ventana.FijarComando("MSalvarDatosComo", MSalvarDatosComoClick);
    ventana.FijarSalvarDocumento([] { return SalvarDocumento(); });

    GanchosDocumento& g = GanchosDeDocumento();
    g.CerrarVentanasDocumento = [&ventana] { ventana.CerrarVentanasDocumento(); };
    g.MostrarDocumento = [&ventana] {
        ventana.MostrarComandosDocumento(true);
        ventana.MostrarMarcoDatos(0);
        ventana.CrearMarcoSoluc();
    };
    g.ActualizarTitulo = [&ventana] { ventana.ActualizarTitulo(); };
    g.ActualizarHistoria = [&ventana] { ventana.ActualizarHistoria(); };
}

void DesconectarComandosDocumento() {
    GanchosDocumento& g = GanchosDeDocumento();
    g.CerrarVentanasDocumento = nullptr;
    g.MostrarDocumento = nullptr;
    g.ActualizarTitulo = nullptr;
    g.ActualizarHistoria = nullptr;
}
