#pragma once
// The condition trees of the conditions dialog ("nodos1.tvw" for the quick
// and conventional kinds, "nodos2.tvw" for the advanced kind, in the program
// folder). A tree file is Latin-1 text: a line without leading blanks is a
// family, named by its data string; the indented lines below it are its
// choices, in order. Blank lines and lines starting with "#" are skipped.

#include <cstddef>
#include <string>
#include <vector>

struct NodoFamilia {
    std::string dato;                    // the family's data string (Latin-1)
    std::vector<std::string> elecciones; // the children's texts as stored
};

// The largest tree file read: far beyond any tree of conditions.
constexpr std::size_t LimiteArbolCondiciones = 1u << 20;
// The families of a tree file; false (and nothing read) when it is not a
// regular file of at most LimiteArbolCondiciones bytes, with why in `motivo`
// (Latin-1; empty when there is no such file).
bool LeerArbolCondiciones(const std::string& ruta, std::vector<NodoFamilia>& familias, std::string* motivo = nullptr);
// "nodos1.tvw" or "nodos2.tvw" in the program folder, by the kind of generation.
std::string RutaArbolCondiciones(int tipoGeneracion);
