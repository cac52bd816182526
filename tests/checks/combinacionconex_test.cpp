#include "checks/combinacionconex.h"
#include "checks/conexiones.h"
#include "checks/preparacion_prueba.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int C = 20;

// A flexible connection laid out by hand: row 0 holds lines 0..3 in columns
// 0..3, row 1 line 4 in column 0; every line its own teacher unless given.
void TablaDePrueba(const std::vector<const char*>& profesores, int filas = 2) {
    PrepararModelo(5, 6);
    for (int i = 0; i < static_cast<int>(profesores.size()); ++i) {
        const std::string g = "G" + std::to_string(i);
        PonerLinea({.asig = "OPT", .grup = g.c_str(), .prof = profesores[i], .sesi = "1", .sesicon = "1"});
    }
    RegConexion& r = ListaConexiones[C];
    r.flex = 1;
    r.filas = filas;
    r.columnas = 30;
    ASSERT_TRUE(ReservarCeldasConex(r, (r.filas + 1) * r.columnas + 1));
    ReiniciarOtraCombinacion();
}

void Poner(int f, int k, int linea) {
    RegConexion& r = ListaConexiones[C];
    CeldaConexion& x = r.celdas[f * r.columnas + k];
    x.linea = linea;
    x.duracion = 2;
    x.parte = 0;
    x.partes = 1;
}

// The columns 0..3 of a row as lines or '-'.
std::string Fila(int f) {
    std::string s;
    for (int k = 0; k < 4; ++k) {
        const int l = CeldaDe(C, f, k).linea;
        s += l == NINGUNO ? '-' : static_cast<char>('0' + l);
    }
    return s;
}

void TablaBasica(const std::vector<const char*>& profesores) {
    TablaDePrueba(profesores);
    for (int k = 0; k < 4; ++k)
        Poner(0, k, k);
    Poner(1, 0, 4);
}

TEST(OtraCombinacionConex, RecorreLosLugaresDeLaFilaYTermina) {
    struct Caso {
        const char* nombre;
        std::vector<const char*> profesores;
        std::vector<std::string> filas; // row 1 after each call returning 1
    };
    const std::vector<Caso> casos = {
        {"TodosLosLugaresValen", {"P0", "P1", "P2", "P3", "P4"}, {"---4", "--4-", "-4--", "4---"}},
        // Line 4 shares its teacher with the lines of columns 1 and 3.
        {"SoloLugaresCeroYDos", {"P0", "PX", "P2", "PX", "PX"}, {"--4-", "4---"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        TablaBasica(caso.profesores);
        for (const std::string& esperada : caso.filas) {
            ASSERT_EQ(OtraCombinacionConex(C), 1);
            EXPECT_EQ(Fila(1), esperada);
            EXPECT_EQ(Fila(0), "0123");
        }
        EXPECT_EQ(OtraCombinacionConex(C), 0);
    }
}

TEST(OtraCombinacionConex, ColumnaConSesionColocadaNoSeMueve) {
    TablaBasica({"P0", "P1", "P2", "P3", "P4"});
    ListaConexiones[C].celdas[1].posicion = 5; // row 0, column 1 is placed
    for (const char* esperada : {"---4", "--4-", "4---"}) {
        ASSERT_EQ(OtraCombinacionConex(C), 1);
        EXPECT_EQ(Fila(1), esperada);
    }
    EXPECT_EQ(OtraCombinacionConex(C), 0);
}

TEST(OtraCombinacionConex, ConexionNormalNoSeToca) {
    TablaBasica({"P0", "P1", "P2", "P3", "P4"});
    ListaConexiones[C].flex = 0;
    EXPECT_EQ(OtraCombinacionConex(C), 0);
    EXPECT_EQ(Fila(1), "4---");
}

TEST(OtraCombinacionConex, NumeraLosBloquesDeNuevo) {
    TablaBasica({"P0", "P1", "P2", "P3", "P4"});
    ASSERT_EQ(OtraCombinacionConex(C), 1);
    const RegConexion& r = ListaConexiones[C];
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(CeldaDe(C, r.filas, k).duracion, k + 1);
}

TEST(RotarFilaConex, FilasDeUnaMismaConexionNormalSeMuevenJuntas) {
    TablaDePrueba({"P0", "P1", "P2", "P3", "P4", "P5"}, 3);
    for (int k = 0; k < 4; ++k)
        Poner(0, k, k);
    Poner(1, 0, 4);
    Poner(2, 0, 5);
    ListaAsignaturas[4].NCON = ListaAsignaturas[5].NCON = 40;
    for (int k = 0; k < FranjasPorMarco; ++k)
        ColumnaMovible[k] = 1;
    EXPECT_EQ(RotarFilaConex(C, 2), 4); // left to the earlier row
    EXPECT_EQ(Fila(2), "5---");
    EXPECT_EQ(RotarFilaConex(C, 1), 1);
    EXPECT_EQ(Fila(1), "---4");
    EXPECT_EQ(Fila(2), "---5");
    EXPECT_EQ(RotarFilaConex(C, 3), 0); // no such row
}

TEST(RotarFilaConex, SegundaParteNoPuedeQuedarEnLaPrimeraColumna) {
    // Row 1 holds a two-part session in columns 0 and 1 and a lone one in 2:
    // rotating would put a later part first or split the session.
    TablaDePrueba({"P0", "P1", "P2", "P3", "P4", "P5"});
    for (int k = 0; k < 4; ++k)
        Poner(0, k, k);
    Poner(1, 0, 4), Poner(1, 1, 4), Poner(1, 2, 5);
    RegConexion& r = ListaConexiones[C];
    for (int k : {0, 1}) {
        CeldaConexion& x = r.celdas[r.columnas + k];
        x.parte = static_cast<int16_t>(k);
        x.partes = 2;
        x.bloque = 0;
    }
    for (int k = 0; k < FranjasPorMarco; ++k)
        ColumnaMovible[k] = 1;
    const int a = RotarFilaConex(C, 1);
    // "5-44" is the only other valid place.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(Fila(1), "5-44");
}

} // namespace
