#pragma once
// The state of the search for a ring, passed down the search by reference:
// the step of the relaxation ladder, the displacement tree of that step and
// what the trees remember. A run owns one (the worker's driver) and hands it
// to every ring it places; nothing of it outlives the run.

#include <memory>

struct RegNodoArbol;
struct MemoriaArbol; // the tables of failed subtrees and the tree's node index (arbol.cpp)

// The levels of one step of the ladder; 0 accepts anything a condition allows.
struct NivelesBusqueda {
    int ponder = 0, alter = 0, contig = 0, prefer = 0;
    int minSes = 0; // level of the minimum-sessions condition
};

struct ContextoBusqueda {
    ContextoBusqueda();
    ~ContextoBusqueda();
    ContextoBusqueda(const ContextoBusqueda&) = delete;
    ContextoBusqueda& operator=(const ContextoBusqueda&) = delete;

    NivelesBusqueda niveles;
    int profundidad = 0;          // depth of the step's tree (levels below its root)
    RegNodoArbol* raiz = nullptr; // the root array of the tree being searched, null between trees
    // Set while the tree only goes one level deeper than the one before, on
    // the same week and levels: the subtrees that tree found failing stay failed.
    bool masHondo = false;
    // Made at the first tree, so a context that only evaluates costs nothing.
    std::unique_ptr<MemoriaArbol> memoria;
};
