#pragma once
// INI files as the program and its language files use them: sections and
// keys matched without regard to case, values kept verbatim (Latin-1 bytes
// included). Every object on one path shares one cached copy, so a write
// through one object is seen at once by the others; a change on disk made by
// another program is picked up at the next read.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A copy of s without the spaces and tabs at either end, as keys and values
// of INI lines are read.
std::string RecortadoBlancos(std::string_view s);

// Drops every cached copy; each file is read again at its next use.
void OlvidarCopiasIni();

// Settings and language files are small; more than this is not one of them.
constexpr std::size_t LimiteIni = 4u << 20;

class ArchivoIni {
public:
    // A file larger than `limite` bytes, or one that is not a regular file,
    // reads as empty and is never rewritten.
    explicit ArchivoIni(std::string ruta, std::size_t limite = LimiteIni);

    const std::string& Ruta() const { return ruta_; }
    // Why a file that exists could not be read; empty when it was (or is absent).
    std::string Ilegible() const;

    std::string LeerCadena(const std::string& seccion, const std::string& clave, const std::string& defecto) const;
    // The value as a whole number; the default when absent or not a number.
    long LeerEntero(const std::string& seccion, const std::string& clave, long defecto) const;
    bool ExisteSeccion(const std::string& seccion) const;
    bool ExisteClave(const std::string& seccion, const std::string& clave) const;
    std::vector<std::string> Secciones() const;
    std::vector<std::string> Claves(const std::string& seccion) const;
    // The section's lines as written ("key=value", comments and all), blank lines left out.
    std::vector<std::string> LineasSeccion(const std::string& seccion) const;

    // Writes go to the file at once (temporary file, then rename). They return
    // false when the file cannot be written; the file is then unchanged.
    bool EscribirCadena(const std::string& seccion, const std::string& clave, const std::string& valor);
    bool EscribirEntero(const std::string& seccion, const std::string& clave, long valor);
    bool BorrarClave(const std::string& seccion, const std::string& clave);
    bool BorrarSeccion(const std::string& seccion);

private:
    std::string ruta_;
    std::size_t limite_;
};
