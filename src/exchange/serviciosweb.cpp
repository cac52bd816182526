/*
 * Builds the four service endpoints from the user's settings and the separate password file, and
 * composes the request paths that PeticionPost takes. LeerServiciosWeb asks for the values again
 * on each call and keeps no copy here. The only state is the flag that limits the password-file
 * warning to one.
 */
#include "exchange/serviciosweb.h"

#include "model/idioma.h"
#include "model/modelo.h"
#include "platform/ajustes.h"
#include "platform/archivos.h"
#include "platform/ini.h"
#include "platform/interfaz.h"
#include "platform/texto.h"

#include <sys/stat.h>

namespace {

bool avisoClavesLegibles = false;

// Passwords others may read are still used (the user put them there), and
// the user is told once.
void AvisarClavesLegibles(const std::string& ruta) {
    // Silent when the file is missing, is not a regular one, or gives group and others no
    // permission: mode 0600 passes, 0640 warns. stat follows links, so the mode of the target is
    // what counts.
    struct stat st {};
    if (avisoClavesLegibles || ::stat(ruta.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        (st.st_mode & (S_IRWXG | S_IRWXO)) == 0)
        return;
    // Set before the message is shown, so a call made while it is open does not show a second one.
    avisoClavesLegibles = true;
    MensajeIdioma("SClavesServiciosLegibles",
                  "Otros usuarios pueden leer el archivo de contrase\xF1"
                  "as %s. Haga que solo usted pueda leerlo (chmod 600).",
                  TituloAtencion, MB_OK | MB_ICONWARNING, {TextoDeRuta(ruta)});
}

// A null `usuario` or `clave` leaves that field empty; with both empty, NuevoCurl sets no account.
ExtremoRed Extremo(const ArchivoIni& claves, const char* host, const char* puerto, long puertoDefecto,
                   const char* usuario, const char* clave) {
    ExtremoRed e;
    e.host = LeerAjuste(host, "");
    e.puerto = static_cast<int>(LeerAjusteEntero(puerto, puertoDefecto));
    if (usuario) e.usuario = LeerAjuste(usuario, "");
    if (clave) e.clave = claves.LeerCadena("Claves", clave, "");
    return e;
}

// Starts the query with "?", so callers join further values with "&": code "12" and file "a b.db"
// in PeticionBajaNube give "/clv22/nube/baja.php?cod_centro=12&fichero=a%20b.db".
std::string ConCodigo(const char* ruta, const char* nombre, const std::string& codigo) {
    return std::string(ruta) + "?" + nombre + "=" + CodificarUrl(codigo);
}

} // namespace

std::string RutaClavesServicios() {
    return UnirRuta(CarpetaConfiguracion(), "servicios.clave");
}

void OlvidarAvisoClavesServicios() {
    avisoClavesLegibles = false;
}

ServiciosWeb LeerServiciosWeb() {
    AvisarClavesLegibles(RutaClavesServicios());
    const ArchivoIni claves(RutaClavesServicios());
    ServiciosWeb s;
    s.http = Extremo(claves, "HostServicio", "PuertoServicio", 80, "UsuarioServicio", "ClaveServicio");
    // Shares the host setting with `http`, so changing "HostServicio" moves both; the port and the
    // account are its own.
    s.ftpNube = Extremo(claves, "HostServicio", "PuertoFtpServicio", 21, "UsuarioFtpNube", "ClaveFtpNube");
    s.orvento = Extremo(claves, "HostOrvento", "PuertoOrvento", 80, nullptr, nullptr);
    s.ftpZarviControl = Extremo(claves, "HostFtpZarviControl", "PuertoFtpZarviControl", 21, "UsuarioFtpZarviControl",
                                "ClaveFtpZarviControl");
    return s;
}

std::string CodigoCentro() {
    return LeerAjuste("IdCentro", "");
}

std::string CodigoCentroZC() {
    return LeerAjuste("IdCentroZC", "");
}

std::string PeticionListaNube(const std::string& codigo) {
    return ConCodigo("/clv22/nube/lista_nube.php", "cod_centro", codigo);
}

std::string PeticionSubeNube(const std::string& codigo, const std::string& fichero) {
    return ConCodigo("/clv22/nube/sube.php", "cod_centro", codigo) + "&fichero=" + CodificarUrl(fichero);
}

std::string PeticionBajaNube(const std::string& codigo, const std::string& fichero) {
    return ConCodigo("/clv22/nube/baja.php", "cod_centro", codigo) + "&fichero=" + CodificarUrl(fichero);
}

std::string PeticionBorraNube(const std::string& codigo, const std::string& fichero) {
    return ConCodigo("/clv22/nube/borra.php", "cod_centro", codigo) + "&fichero=" + CodificarUrl(fichero);
}

std::string PeticionZcExporta(const std::string& codigoZC, const std::string& curso, bool borrar) {
    return ConCodigo("/clv22/zcexporta.php", "idcentrozc", codigoZC) + "&curso=" + CodificarUrl(curso) +
           "&borrar=" + (borrar ? "si" : "no");
}

std::string PeticionMiraProfes(const std::string& codigo) {
    return ConCodigo("/lib/miraprofes.php", "id_centro", codigo);
}
