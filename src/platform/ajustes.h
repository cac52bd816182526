#pragma once
// The user's settings in place of the registry: "registro.ini" in the
// configuration folder, with the value names the program has always used
// ("Idioma", "Estilo", "IdCentro", "IdCentroZC").

#include <string>

std::string RutaAjustesUsuario();
std::string LeerAjuste(const std::string& nombre, const std::string& defecto);
long LeerAjusteEntero(const std::string& nombre, long defecto);
// False when the settings file cannot be written.
bool EscribirAjuste(const std::string& nombre, const std::string& valor);
bool EscribirAjusteEntero(const std::string& nombre, long valor);
// Why the settings file exists but cannot be read (it is then never
// rewritten); empty when it can.
std::string AjustesIlegibles();
