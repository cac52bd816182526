#pragma once
// Shared by the runners that open documents as the program does: a fresh
// program folder in the temporary folder, a door that prints messages and
// answers no, the data module and the program's settings.

#include "checks/tablasdocumento.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "model/servicios.h"
#include "platform/archivos.h"
#include "platform/interfaz.h"
#include "platform/texto.h"
#include "shell/configuracion.h"
#include "shell/documento.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <unistd.h>

class InterfazCallada : public InterfazUsuario {
public:
    int Mensaje(const std::string& texto, const std::string& titulo, int) override {
        std::cerr << Utf8DeLatin1(titulo) << ": " << Utf8DeLatin1(texto) << "\n";
        return IDNO;
    }
};

class ProgramaBanco {
public:
    // The folder is "<nombre>-<pid>" in the temporary folder; false when anything cannot be made.
    bool Preparar(const std::string& nombre) {
        std::error_code ec;
        carpeta = std::filesystem::temp_directory_path(ec) / (nombre + "-" + std::to_string(::getpid()));
        std::string error;
        if (!PrepararCarpetaPrograma(carpeta.string(), CarpetaSuministrada(), error)) {
            std::cerr << "no se pudo preparar la carpeta de trabajo\n";
            return false;
        }
        CarpetaPrograma = carpeta.string();
        FijarInterfaz(&interfaz_);
        if (!ReservarDatos()) return false;
        modulo = std::make_unique<TDataMod>(carpeta.string());
        // The program's settings (none in a fresh folder: the defaults).
        LeerConfiguracion(ConfigPrograma);
        return true;
    }

private:
    // Declared first so that it outlives the data module.
    InterfazCallada interfaz_;

public:
    std::filesystem::path carpeta;
    std::unique_ptr<TDataMod> modulo;
};

// Opens a document with its entity tables rewritten, as the program does; false when it cannot.
inline bool AbrirDocumentoBanco(const std::string& documento) {
    std::error_code ec;
    const std::string absoluta = std::filesystem::absolute(documento, ec).string();
    if (!ExisteArchivo(absoluta) || !ReiniciarBasesTrabajo()) return false;
    AbrirDocumento(absoluta);
    if (!DatosCargados) {
        std::cerr << "no se pudo abrir " << documento << "\n";
        return false;
    }
    ReescribirTablasEntidades(0);
    return true;
}
