// Find and replace in a column: the matching rule, the walk in both
// directions, and what a replacement leaves in the cell.
#include "entry/busqueda.h"

#include "platform/datos_prueba.h"

#include <gtest/gtest.h>

namespace {

TEST(Busqueda, CoincideSegunPalabraCompletaYMayusculas) {
    struct Caso {
        const char* celda;
        const char* buscado;
        bool completa, mayoMin, esperado;
    } const casos[] = {
        {"MATEMATICAS", "MAT", false, true, true},   // part of the cell
        {"MATEMATICAS", "MAT", true, true, false},   // only the beginning: not the whole cell
        {"MATEMATICAS", "ATEM", false, false, true}, // anywhere inside
        {"MATEMATICAS", "matematicas", true, true, true},
        {"MATEMATICAS", "matematicas", true, false, false},
        {"MATEMATICAS", "mat", false, true, true},
        {"MATEMATICAS", "mat", false, false, false},
        {"Educaci\xf3n", "EDUCACI\xd3N", true, true, true}, // accented letters fold too
        {"MAT", "MATE", false, true, false},
        {"", "", true, true, true},      // a whole empty cell
        {"MAT", "", false, true, false}, // an empty text is part of nothing
    };
    for (const Caso& c : casos) {
        CriterioBuscar criterio{c.buscado, c.completa, c.mayoMin};
        EXPECT_EQ(Coincide(c.celda, criterio), c.esperado)
            << c.celda << " / " << c.buscado << " completa " << c.completa << " mayoMin " << c.mayoMin;
    }
}

TEST(Busqueda, ReemplazadoCambiaLoHalladoYConservaElResto) {
    struct Caso {
        const char* celda;
        const char* buscado;
        bool completa, mayoMin;
        const char* esperado;
    } const casos[] = {
        {"1ESO-A", "ESO", false, true, "1BAC-A"},
        {"1eso-A eso", "ESO", false, true, "1BAC-A BAC"}, // every match, in any case
        {"1eso-A", "ESO", false, false, "1eso-A"},        // no match: unchanged
        {"ESO", "eso", true, true, "BAC"},
        {"ESO1", "ESO", true, true, "ESO1"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Reemplazado(c.celda, CriterioBuscar{c.buscado, c.completa, c.mayoMin}, "BAC"), c.esperado) << c.celda;
}

class BusquedaTabla : public TablaCincoLineas {
protected:
    int N() { return static_cast<int>(t_->Campo("N").Entero()); }
};

TEST_F(BusquedaTabla, SiguienteHaciaAbajoYArribaSinExaminarLaFilaDePartida) {
    const CriterioBuscar mat{"mat", false, true};
    t_->Primero();
    // Row 1 matches but is where the search starts.
    ASSERT_TRUE(BuscarSiguiente(*t_, "ASIG", mat, true));
    EXPECT_EQ(N(), 3);
    ASSERT_TRUE(BuscarSiguiente(*t_, "ASIG", mat, true));
    EXPECT_EQ(N(), 5);
    // Nothing further down: the cursor goes back to the row it was on.
    EXPECT_FALSE(BuscarSiguiente(*t_, "ASIG", mat, true));
    EXPECT_EQ(N(), 5);
    ASSERT_TRUE(BuscarSiguiente(*t_, "ASIG", mat, false));
    EXPECT_EQ(N(), 3);
    ASSERT_TRUE(BuscarSiguiente(*t_, "ASIG", mat, false));
    EXPECT_EQ(N(), 1);
    EXPECT_FALSE(BuscarSiguiente(*t_, "ASIG", mat, false));
    EXPECT_EQ(N(), 1);
    // Telling capitals apart, the small "mat" of row 5 is the only one.
    EXPECT_TRUE(BuscarSiguiente(*t_, "ASIG", CriterioBuscar{"mat", false, false}, true));
    EXPECT_EQ(N(), 5);
    EXPECT_FALSE(t_->ControlesDesactivados());
}

TEST_F(BusquedaTabla, FilasCoincidentesDejanElCursorDondeEstaba) {
    t_->IrAFila(2);
    std::vector<int> ns;
    for (Marcador m : FilasCoincidentes(*t_, "PROF", CriterioBuscar{"P1", true, true})) {
        const Marcador aqui = t_->MarcadorActual();
        t_->IrAMarcador(m);
        ns.push_back(N());
        t_->IrAMarcador(aqui);
    }
    EXPECT_EQ(ns, (std::vector<int>{1, 4}));
    EXPECT_EQ(N(), 2);
    EXPECT_TRUE(FilasCoincidentes(*t_, "NOEXISTE", CriterioBuscar{"P1", true, true}).empty());
}

} // namespace
