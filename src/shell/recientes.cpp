#include "shell/recientes.h"

#include "model/idioma.h"
#include "model/modelo.h"
#include "model/servicios.h"
#include "platform/interfaz.h"
#include "platform/texto.h"
#include "shell/documento.h"

void AbrirDocumentoReciente(const std::string& elegida) {
    if (!PreguntarSalvarDocumento(true)) return;
    const std::string ruta = !elegida.empty() && elegida[0] == '&' ? elegida.substr(1) : elegida;
    const std::size_t barra = ruta.find_last_of('/');
    const std::size_t punto = ruta.find_last_of('.');
    const bool esDat = punto != std::string::npos && (barra == std::string::npos || punto > barra) &&
                       IgualesSinMayusculas(ruta.substr(punto), ".DAT");
    if (!esDat) {
        std::string texto = Traduce("SExtension", "La extensi\xF3n debe ser ", TextoMensaje);
        Mensaje(texto + " 'DAT'", TituloAtencion, MB_OK | MB_ICONSTOP);
        return;
    }
    // The closing windows run no checks on the document they leave.
    const unsigned char activa = ComprobacionActiva;
    ComprobacionActiva = 0;
    if (auto& cerrar = GanchosDeDocumento().CerrarVentanasDocumento) cerrar();
    ComprobacionActiva = activa;
    if (!ReiniciarBasesTrabajo()) {
        // The working copy is gone: no save may write the model over the old document.
        DatosCargados = HaySolucion = DatosModificados = SolucionModificada = 0;
        RutaDocumento[0] = '\0';
        DividirRutaDocumento();
        return;
    }
    CopiarTexto(RutaDocumento, ruta);
    CopiarTexto(CarpetaDatos, barra == std::string::npos ? std::string() : ruta.substr(0, barra));
    AbrirDocumento();
}
