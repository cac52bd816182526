#pragma once
// INI files as the program and its language files use them: sections and
// keys matched without regard to case, values kept verbatim (Latin-1 bytes
// included). Every object on one path shares one cached copy, so a write
// through one object is seen at once by the others; a change on disk made by
// another program is picked up at the next read.

#include <string>
#include <vector>

class ArchivoIni {
public:
    explicit ArchivoIni(std::string ruta);

    const std::string& Ruta() const { return ruta_; }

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
};
