#include "exchange/publicar.h"

#include "exchange/exportar.h"
#include "exchange/red.h"
#include "exchange/serviciosweb.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "platform/archivos.h"
#include "platform/interfaz.h"
#include "platform/texto.h"

#include <filesystem>

namespace {

bool FalloPublicar(const std::string& error) {
    Mensaje(TextoIdioma("SNoConectaNube", "No se puede conectar con la nube") + "\n" + error, TituloAtencion,
            MB_OK | MB_ICONSTOP);
    return false;
}

} // namespace

bool PublicarOrvento(const std::function<bool()>& exportar, const std::string& archivo, const std::string& nota) {
    // An export that failed must not send the file an earlier one left.
    if (!exportar || !exportar()) return false;
    if (!ExisteArchivo(archivo)) return FalloPublicar("No existe " + archivo);
    const ServiciosWeb s = LeerServiciosWeb();
    const std::string codigo = CodigoCentro();
    std::string error;
    if (!SubirFtp(s.ftpNube, "", archivo, "zarvisexim.db", error)) return FalloPublicar(error);
    if (!PeticionPost(s.http, PeticionSubeNube(codigo, "zarvisexim.db"), nullptr, error)) return FalloPublicar(error);
    if (!PeticionPost(s.orvento, PeticionMiraProfes(codigo), nullptr, error)) return FalloPublicar(error);
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(archivo, ec);
    const std::string enviado =
        FormatearTexto(TextoIdioma("SPublicado", "Se ha enviado %s (%d bytes) como zarvisexim.db al servidor %s."),
                       {Latin1DeUtf8(archivo), ec ? 0LL : static_cast<long long>(bytes), Latin1DeUtf8(s.ftpNube.host)});
    Mensaje(TextoProcesoTerminado({enviado}, nota), TituloInformacion, MB_OK | MB_ICONINFORMATION);
    return true;
}
