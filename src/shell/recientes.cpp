#include "shell/recientes.h"

#include "shell/documento.h"

void AbrirDocumentoReciente(const std::string& elegida) {
    if (!PreguntarSalvarDocumento(true)) return;
    AbrirDocumentoElegido(!elegida.empty() && elegida[0] == '&' ? elegida.substr(1) : elegida, false);
}
