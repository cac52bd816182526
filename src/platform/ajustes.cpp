/*
 * Keeps the user's settings as named values in one section of an ini file. Each call builds its
 * own ArchivoIni with the same path and size limit, so no value is cached here, and integers are
 * written as text.
 */
#include "platform/ajustes.h"

#include "platform/archivos.h"
#include "platform/ini.h"

#include <filesystem>

namespace {
const char* const kSeccion = "Zarviwin";
// A handful of values: anything bigger is not this file.
constexpr std::size_t kLimite = 64u << 10;
} // namespace

std::string RutaAjustesUsuario() {
    return UnirRuta(CarpetaConfiguracion(), "registro.ini");
}

std::string LeerAjuste(const std::string& nombre, const std::string& defecto) {
    return ArchivoIni(RutaAjustesUsuario(), kLimite).LeerCadena(kSeccion, nombre, defecto);
}

long LeerAjusteEntero(const std::string& nombre, long defecto) {
    return ArchivoIni(RutaAjustesUsuario(), kLimite).LeerEntero(kSeccion, nombre, defecto);
}

bool EscribirAjuste(const std::string& nombre, const std::string& valor) {
    std::error_code ec;
    // With ec the call reports failure without throwing; the caller gets only the result of the
    // write that follows.
    std::filesystem::create_directories(CarpetaConfiguracion(), ec);
    return ArchivoIni(RutaAjustesUsuario(), kLimite).EscribirCadena(kSeccion, nombre, valor);
}

bool EscribirAjusteEntero(const std::string& nombre, long valor) {
    return EscribirAjuste(nombre, std::to_string(valor));
}

std::string AjustesIlegibles() {
    return ArchivoIni(RutaAjustesUsuario(), kLimite).Ilegible();
}
