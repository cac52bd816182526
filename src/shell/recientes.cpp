#include "shell/recientes.h"

#include "model/idioma.h"
#include "model/modelo.h"
#include "platform/archivos.h"
#include "platform/interfaz.h"
#include "platform/texto.h"
#include "shell/documento.h"

void AbrirDocumentoReciente(const std::string& elegida) {
    const std::string ruta = !elegida.empty() && elegida[0] == '&' ? elegida.substr(1) : elegida;
    // An entry whose file is gone (moved, deleted, or a new document never
    // saved) is told before anything is closed, so the open document stays.
    std::string inicio;
    const LecturaArchivo r = LeerInicioArchivo(ruta, 1, inicio);
    if (IgualesSinMayusculas(ExtensionDeRuta(ruta), ".DAT") &&
        (r == LecturaArchivo::NoExiste || r == LecturaArchivo::NoRegular)) {
        Mensaje(Traduce("SImposibleAbrir", "Imposible abrir archivo.", TextoMensaje) + std::string("\n") +
                    TextoDeRuta(ruta) + ": " + MotivoLectura(r),
                TituloAtencion, MB_OK | MB_ICONSTOP);
        return;
    }
    if (!PreguntarSalvarDocumento(true)) return;
    AbrirDocumentoElegido(ruta);
}
