#pragma once
// A program folder holding the stand-ins of the outside programs under the
// names the program looks for, and a working folder (with a blank in its
// name) made the current folder while the object lives.

#include "model/modelo.h"
#include "platform/archivos.h"
#include "support/interfaz_prueba.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

class CarpetasIntercambio {
public:
    explicit CarpetasIntercambio(const std::string& nombre) {
        char buf[4096] = "";
        anterior_ = getcwd(buf, sizeof buf) ? buf : ".";
        std::snprintf(programaAnterior_, sizeof programaAnterior_, "%s", CarpetaPrograma);
        programa = NuevaCarpetaPrueba(nombre + "-programa");
        trabajo = NuevaCarpetaPrueba(nombre + " trabajo");
        std::snprintf(CarpetaPrograma, sizeof CarpetaPrograma, "%s", programa.c_str());
        if (chdir(trabajo.c_str()) != 0) std::abort();
        unsetenv("ZARVIS_SIMULADO");
        unsetenv("ZARVIS_SIMULADO_PAUSA");
        unsetenv("ZARVIS_SIMULADO_ORIGEN");
        unsetenv("ZARVIS_SIMULADO_DESTINO");
    }
    ~CarpetasIntercambio() {
        if (chdir(anterior_.c_str()) != 0) std::abort();
        std::snprintf(CarpetaPrograma, sizeof CarpetaPrograma, "%s", programaAnterior_);
    }
    // Copies a stand-in into the program folder as `nombre`.
    void Instalar(const char* simulado, const std::string& nombre) const {
        std::filesystem::copy_file(simulado, UnirRuta(programa, nombre),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::string LeerTrabajo(const std::string& archivo) const {
        std::ifstream f(UnirRuta(trabajo, archivo), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }

    std::string programa, trabajo;

private:
    std::string anterior_;
    char programaAnterior_[LargoRuta] = "";
};
