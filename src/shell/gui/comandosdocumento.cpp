/*
 * Binds the document commands of the main window and fills the document layer's hooks with lambdas
 * that act on that window. Control so runs both ways: a menu item starts a document function, and
 * whoever calls a hook from GanchosDeDocumento() reaches the window. The hooks capture the window
 * by reference, so they must be emptied before it is destroyed.
 */
#include "shell/gui/comandosdocumento.h"

#include "model/modelo.h"
#include "shell/documento.h"
#include "shell/gui/mainform.h"

#include <QAction>

void ConectarComandosDocumento(TMainForm& ventana) {
    for (const char* n : {"MNuevosDatos", "MNuevosdatos0"}) ventana.FijarComando(n, FileNew);
    for (const char* n : {"MAbrirDatos", "MAbrirDatos0"}) ventana.FijarComando(n, FileOpen);
    ventana.FijarComando("MSalvarDatos", MSalvarDatosClick);
    ventana.FijarComando("MSalvarDatosComo", MSalvarDatosComoClick);
    ventana.FijarSalvarDocumento([] { return SalvarDocumento(); });

    GanchosDocumento& g = GanchosDeDocumento();
    g.CerrarVentanasDocumento = [&ventana] { ventana.CerrarVentanasDocumento(); };
    g.MostrarDocumento = [&ventana] {
        // The document may have changed the automatic reorganisation.
        if (QAction* a = ventana.Accion("MReorganizarAutomat")) a->setChecked(ReorganizarAutomat != 0);
        ventana.MostrarComandosDocumento(true);
        ventana.MostrarMarcoDatos(0);
        ventana.CrearMarcoSoluc();
    };
    g.ActualizarTitulo = [&ventana] { ventana.ActualizarTitulo(); };
    g.ActualizarHistoria = [&ventana] { ventana.ActualizarHistoria(); };
}

void DesconectarComandosDocumento() {
    // Only the hooks are emptied here; the commands stay bound to the window's own items.
    GanchosDocumento& g = GanchosDeDocumento();
    g.CerrarVentanasDocumento = nullptr;
    g.MostrarDocumento = nullptr;
    g.ActualizarTitulo = nullptr;
    g.ActualizarHistoria = nullptr;
}
