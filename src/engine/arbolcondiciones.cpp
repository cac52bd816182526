#include "engine/arbolcondiciones.h"

#include "model/modelo.h"
#include "platform/archivos.h"

#include <sstream>

bool LeerArbolCondiciones(const std::string& ruta, std::vector<NodoFamilia>& familias, std::string* motivo) {
    // A side file: only a regular file, and of a size a tree of conditions has
    // (a FIFO or an endless source never blocks nor fills the memory).
    std::string contenido;
    if (const LecturaArchivo r = LeerArchivoRegular(ruta, contenido, LimiteArbolCondiciones);
        r != LecturaArchivo::Leido) {
        if (motivo) *motivo = r == LecturaArchivo::NoExiste ? std::string() : MotivoLectura(r);
        return false;
    }
    std::istringstream f(contenido);
    std::vector<NodoFamilia> leidas;
    std::string linea;
    while (std::getline(f, linea)) {
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        std::size_t i = linea.find_first_not_of(" \t");
        if (i == std::string::npos || linea[i] == '#') continue;
        std::string texto = linea.substr(i);
        while (!texto.empty() && (texto.back() == ' ' || texto.back() == '\t'))
            texto.pop_back();
        if (i == 0)
            leidas.push_back({texto, {}});
        else if (!leidas.empty()) // a choice before any family has no place
            leidas.back().elecciones.push_back(texto);
    }
    familias = std::move(leidas);
    return true;
}

std::string RutaArbolCondiciones(int tipoGeneracion) {
    return BuscarArchivo(UnirRuta(CarpetaPrograma, tipoGeneracion == 1 ? "nodos2.tvw" : "nodos1.tvw"));
}
