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

// Headed by what the user asked for, publishing in Orvento, whichever
// service failed; that the service was not reached is said only when it was
// not: `sinConexion` names the service the step talks to (the cloud carries
// the file for Orvento).
bool FalloPublicar(const FalloRed& error, const std::string& sinConexion) {
    Mensaje(TextoIdioma("SNoPublicado", "No se ha podido publicar el horario en Orvento") +
                (error.sinConexion ? "\n" + sinConexion : std::string()) + "\n" + error.texto,
            TituloAtencion, MB_OK | MB_ICONSTOP);
    return false;
}

} // namespace

bool PublicarOrvento(const std::function<bool()>& exportar, const std::string& archivo, const std::string& nota) {
    // An export that failed must not send the file an earlier one left.
    if (!exportar || !exportar()) return false;
    const std::string nube = TextoIdioma("SNoConectaNube", "No se puede conectar con la nube");
    if (!ExisteArchivo(archivo)) return FalloPublicar({"No existe " + TextoDeRuta(archivo)}, nube);
    const ServiciosWeb s = LeerServiciosWeb();
    const std::string codigo = CodigoCentro();
    FalloRed error;
    if (!SubirFtp(s.ftpNube, "", archivo, "zarvisexim.db", error)) return FalloPublicar(error, nube);
    if (!PeticionPost(s.http, PeticionSubeNube(codigo, "zarvisexim.db"), nullptr, error))
        return FalloPublicar(error, nube);
    if (!PeticionPost(s.orvento, PeticionMiraProfes(codigo), nullptr, error))
        return FalloPublicar(error, TextoIdioma("SNoConectaOrvento", "No se puede conectar con Orvento"));
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(archivo, ec);
    const std::string enviado =
        FormatearTexto(TextoIdioma("SPublicado", "Se ha enviado %s (%d bytes) como zarvisexim.db al servidor %s."),
                       {TextoDeRuta(archivo), ec ? 0LL : static_cast<long long>(bytes), Latin1DeUtf8(s.ftpNube.host)});
    Mensaje(TextoProcesoTerminado({enviado}, nota), TituloInformacion, MB_OK | MB_ICONINFORMATION);
    return true;
}
