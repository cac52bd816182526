#include "exchange/publicar.h"

#include "exchange/red.h"
#include "exchange/serviciosweb.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "platform/archivos.h"
#include "platform/interfaz.h"

namespace {

bool Fallo(const std::string& error) {
    Mensaje(TextoIdioma("SNoConectaNube", "No se puede conectar con la nube") + "\n" + error, TituloAtencion,
            MB_OK | MB_ICONSTOP);
    return false;
}

} // namespace

bool PublicarOrvento(const std::function<bool()>& exportar, const std::string& archivo) {
    // An export that failed must not send the file an earlier one left.
    if (!exportar || !exportar()) return false;
    if (!ExisteArchivo(archivo)) return Fallo("No existe " + archivo);
    const ServiciosWeb s = LeerServiciosWeb();
    const std::string codigo = CodigoCentro();
    std::string error;
    if (!SubirFtp(s.ftpNube, "", archivo, "zarvisexim.db", error)) return Fallo(error);
    if (!PeticionPost(s.http, PeticionSubeNube(codigo, "zarvisexim.db"), nullptr, error)) return Fallo(error);
    if (!PeticionPost(s.orvento, PeticionMiraProfes(codigo), nullptr, error)) return Fallo(error);
    MensajeIdioma("SProcesoFin", "Proceso terminado", TituloInformacion, MB_OK | MB_ICONINFORMATION);
    return true;
}
