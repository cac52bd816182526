#include "checks/asignaclav.h"
#include "checks/conexiones.h"
#include "checks/preparacion_prueba.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// Rows of a connection as text: per cell the line (or '-') and parte, then
// the spare row's block numbers, e.g. "a0 a1 | b0 b1 | 1 1".
std::string Tabla(int c, int columnas) {
    const RegConexion& r = ListaConexiones[c];
    std::string s;
    for (int f = 0; f <= r.filas; ++f) {
        if (f) s += "| ";
        for (int k = 0; k < columnas; ++k) {
            const CeldaConexion& x = CeldaDe(c, f, k);
            if (f == r.filas)
                s += x.duracion == 255 ? "-" : std::to_string(x.duracion);
            else if (x.linea == NINGUNO)
                s += "-";
            else
                s += std::string(1, static_cast<char>('a' + x.linea)) + std::to_string(x.parte);
            s += " ";
        }
    }
    return s;
}

TEST(Factorial, NoDesbordaConMasDeDoceLineas) {
    EXPECT_EQ(Factorial(0), 1u);
    EXPECT_EQ(Factorial(12), 479001600u);
    EXPECT_EQ(Factorial(13), 6227020800u);
    EXPECT_EQ(Factorial(20), 2432902008176640000u);
}

TEST(ObtenerPermutacion, OrdenesDeTresLugares) {
    const std::vector<std::vector<int>> esperados = {{2, 1, 0}, {1, 2, 0}, {2, 0, 1}, {0, 2, 1}, {1, 0, 2}, {0, 1, 2}};
    for (std::uint64_t k = 0; k < esperados.size(); ++k) {
        std::uint8_t p[20];
        ObtenerPermutacion(3, k, p);
        EXPECT_EQ(std::vector<int>(p, p + 3), esperados[k]) << "k = " << k;
    }
}

TEST(ObtenerPermutacion, VeinteLugaresDanOrdenesDistintos) {
    std::set<std::vector<int>> vistos;
    const std::uint64_t total = Factorial(20);
    for (std::uint64_t k = 0; k < total; k += total / 50) {
        std::uint8_t p[20];
        ObtenerPermutacion(20, k, p);
        std::vector<int> v(p, p + 20);
        std::vector<int> orden = v;
        std::sort(orden.begin(), orden.end());
        for (int i = 0; i < 20; ++i)
            ASSERT_EQ(orden[i], i);
        vistos.insert(v);
    }
    EXPECT_EQ(vistos.size(), 50u);
}

struct CasoNormal {
    const char* nombre;
    bool medias;
    const char* sesicon;
    const char* tabla; // two rows, spare row, first 4 columns
};

class ConexionNormal : public ::testing::TestWithParam<CasoNormal> {};

TEST_P(ConexionNormal, CeldasYBloques) {
    const CasoNormal& caso = GetParam();
    PrepararModelo(5, 6, caso.medias);
    PonerLinea({.asig = "MAT", .grup = "1A", .prof = "P1", .sesi = caso.sesicon, .sesicon = caso.sesicon, .ncon = 3});
    PonerLinea({.asig = "FIS", .grup = "1B", .prof = "P2", .sesi = caso.sesicon, .sesicon = caso.sesicon, .ncon = 3});
    ASSERT_EQ(AsignaClav(), 1);
    const RegConexion& r = ListaConexiones[3];
    EXPECT_EQ(r.filas, 2);
    EXPECT_EQ(r.columnas, 5 * 6 * (caso.medias ? 2 : 1));
    EXPECT_EQ(Tabla(3, 4), caso.tabla);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, ConexionNormal,
    ::testing::Values(CasoNormal{"UnaSesionDeDosPeriodos", false, "2", "a0 a1 - - | b0 b1 - - | 1 1 - - "},
                      CasoNormal{"DosSesionesDeUnPeriodo", false, "11", "a0 a0 - - | b0 b0 - - | 1 2 - - "},
                      CasoNormal{"MediasHorasParteEnCuatro", true, "2", "a0 a1 a2 a3 | b0 b1 b2 b3 | 1 1 1 1 "},
                      CasoNormal{"HuecoDejaColumnaVacia", false, "1.1", "a0 - a0 - | b0 - b0 - | 1 - 2 - "},
                      CasoNormal{"GrupoEntreParentesis", false, "(21)", "a0 a1 a2 - | b0 b1 b2 - | 1 1 1 - "}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(ConexionNormal, BloqueTanLargoComoSuPrimeraColumna) {
    // Row b starts a two-period session inside a's block; its second part
    // falls outside every block.
    PrepararModelo(5, 6);
    PonerLinea({.asig = "MAT", .grup = "1A", .prof = "P1", .sesi = "2", .sesicon = "2", .ncon = 4});
    PonerLinea({.asig = "FIS", .grup = "1B", .prof = "P2", .sesi = "2", .sesicon = ".2", .ncon = 4});
    ASSERT_EQ(AsignaClav(), 1);
    EXPECT_EQ(Tabla(4, 4), "a0 a1 - - | - b0 b1 - | 1 1 - - ");
    EXPECT_EQ(CeldaDe(4, 1, 1).desplazamiento, 1);
}

TEST(ConflictoCeldaConex, ProfesorIndeterminadoChocaConOtroIndeterminado) {
    PrepararModelo(5, 6);
    usarConexFlex = 1;
    const int a =
        PonerLinea({.asig = "MAT", .grup = "1A", .prof = "*", .sesi = "1", .sesicon = "1", .nconflex = 5, .nivel = 1});
    const int b =
        PonerLinea({.asig = "FIS", .grup = "1B", .prof = "*", .sesi = "1", .sesicon = "1", .nconflex = 5, .nivel = 2});
    const int c =
        PonerLinea({.asig = "QUI", .grup = "1C", .prof = "P3", .sesi = "1", .sesicon = "1", .nconflex = 5, .nivel = 2});
    ASSERT_EQ(AsignaClav(), 1);
    // Level 2 cannot share column 0 with the "*" teacher of level 1.
    EXPECT_EQ(CeldaDe(5, 0, 0).linea, a);
    EXPECT_TRUE(ConflictoCeldaConex(5, b, 0));
    EXPECT_FALSE(ConflictoCeldaConex(5, c, 0));
    EXPECT_EQ(CeldaDe(5, 1, 0).linea, c);
    EXPECT_EQ(CeldaDe(5, 1, 1).linea, b);
}

// Three periods a week; level 1 holds A (P1, room R1), B (P2) and E (P3).
// Level 2 holds C (P3) and D (P3, room R1): D fits only beside B, C beside A
// or B. The first orders tried (level 1 reversed, level 2 as listed) put C
// beside B and leave no place for D; the search must go on.
void ConexionFlexibleApretada() {
    PrepararModelo(1, 3);
    usarConexFlex = 1;
    PonerLinea({.asig = "A",
                .grup = "G1",
                .prof = "P1",
                .aula = "R1",
                .sesi = "1",
                .sesicon = "1",
                .nconflex = 7,
                .nivel = 1});
    PonerLinea({.asig = "B", .grup = "G2", .prof = "P2", .sesi = "1", .sesicon = "1", .nconflex = 7, .nivel = 1});
    PonerLinea({.asig = "E", .grup = "G3", .prof = "P3", .sesi = "1", .sesicon = "1", .nconflex = 7, .nivel = 1});
    PonerLinea({.asig = "C", .grup = "G4", .prof = "P3", .sesi = "1", .sesicon = "1", .nconflex = 7, .nivel = 2});
    PonerLinea({.asig = "D",
                .grup = "G5",
                .prof = "P3",
                .aula = "R1",
                .sesi = "1",
                .sesicon = "1",
                .nconflex = 7,
                .nivel = 2});
}

void ComprobarDistribucionValida(int c) {
    const RegConexion& r = ListaConexiones[c];
    ASSERT_EQ(r.filas, 2);
    std::set<int> puestas;
    for (int f = 0; f < r.filas; ++f)
        for (int k = 0; k < r.columnas; ++k) {
            const int l = CeldaDe(c, f, k).linea;
            if (l == NINGUNO) continue;
            puestas.insert(l);
            EXPECT_FALSE(ConflictoCeldaConex(c, l, k)) << "line " << l << " column " << k;
        }
    EXPECT_EQ(puestas.size(), 5u);
}

TEST(ConexionFlexible, EncuentraUnOrdenQueCabe) {
    ConexionFlexibleApretada();
    ASSERT_EQ(AsignaClav(), 1);
    ComprobarDistribucionValida(7);
    EXPECT_EQ(Tabla(7, 3), "c0 b0 a0 | - e0 d0 | 1 2 3 ");
}

// Overwrites the laid-out table of connection 7 with a distribution of the
// user's: row 0 and row 1 hold these lines (NINGUNO empty) in columns 0..2.
void DistribucionDelUsuario(const std::vector<int>& fila0, const std::vector<int>& fila1) {
    RegConexion& r = ListaConexiones[7];
    const std::vector<int>* filas[2] = {&fila0, &fila1};
    for (int f = 0; f < 2; ++f)
        for (int k = 0; k < 3; ++k) {
            CeldaConexion& x = r.celdas[f * r.columnas + k];
            IniciarCeldaConex(&x);
            x.linea = (*filas[f])[k];
            if (x.linea == NINGUNO) continue;
            x.duracion = 2;
            x.parte = 0;
            x.partes = 1;
        }
}

TEST(ConexionFlexible, ConservaLaDistribucionAnteriorMientrasCabe) {
    ConexionFlexibleApretada();
    ASSERT_EQ(AsignaClav(), 1);
    // E, A, B; C beside A and D beside B: no clash, the same lines per row.
    DistribucionDelUsuario({2, 0, 1}, {NINGUNO, 3, 4});
    ClavesPendientes = 1;
    ASSERT_EQ(AsignaClav(), 1);
    EXPECT_EQ(Tabla(7, 3), "c0 a0 b0 | - d0 e0 | 1 2 3 ");

    // Asked for afresh, the connection gets the search's distribution again.
    ConexionRecalculada = 7;
    ClavesPendientes = 1;
    ASSERT_EQ(AsignaClav(), 1);
    EXPECT_EQ(ConexionRecalculada, NINGUNO);
    EXPECT_EQ(Tabla(7, 3), "c0 b0 a0 | - e0 d0 | 1 2 3 ");
}

TEST(ConexionFlexible, DistribucionAnteriorConChoqueSeRehace) {
    ConexionFlexibleApretada();
    ASSERT_EQ(AsignaClav(), 1);
    // C under E: both taught by P3.
    DistribucionDelUsuario({2, 0, 1}, {3, NINGUNO, 4});
    ClavesPendientes = 1;
    ASSERT_EQ(AsignaClav(), 1);
    EXPECT_EQ(Tabla(7, 3), "c0 b0 a0 | - e0 d0 | 1 2 3 ");
}

TEST(ConexionFlexible, DistribucionAnteriorQueYaNoCuadraSeRehace) {
    ConexionFlexibleApretada();
    ASSERT_EQ(AsignaClav(), 1);
    ASSERT_EQ(Tabla(7, 3), "c0 b0 a0 | - e0 d0 | 1 2 3 ");
    // C leaves the connection: the stored row no longer matches the lines.
    ListaAsignaturas[3].NCONFLEX = NINGUNO;
    ClavesPendientes = 1;
    ASSERT_EQ(AsignaClav(), 1);
    EXPECT_EQ(Tabla(7, 3), "c0 b0 a0 | - e0 - | 1 2 3 ");
}

TEST(ConexionFlexible, NivelIntermedioVacioNoCabeNunca) {
    PrepararModelo(5, 6);
    usarConexFlex = 1;
    PonerLinea({.asig = "A", .grup = "G1", .prof = "P1", .sesi = "1", .sesicon = "1", .nconflex = 8, .nivel = 1});
    PonerLinea({.asig = "B", .grup = "G2", .prof = "P2", .sesi = "1", .sesicon = "1", .nconflex = 8, .nivel = 3});
    ASSERT_EQ(AsignaClav(), 1);
    EXPECT_EQ(ListaConexiones[8].filas, 4); // the best partial table keeps h + 1 rows
}

TEST(ConexionFlexible, NivelFueraDeRangoNoDejaTabla) {
    PrepararModelo(5, 6);
    usarConexFlex = 1;
    PonerLinea({.asig = "A", .grup = "G1", .prof = "P1", .sesi = "1", .sesicon = "1", .nconflex = 9});
    ASSERT_EQ(AsignaClav(), 1);
    EXPECT_EQ(ListaConexiones[9].celdas, nullptr);
    EXPECT_EQ(DistribuirConexion(9), 0);
}

TEST(ConexionFlexible, NivelDeVeinteLineasTerminaDentroDelLimite) {
    // 20 lines on one level: 20! orders, sampled in steps, never overflowing;
    // the first order tried (the lines reversed) fits.
    PrepararModelo(5, 6);
    usarConexFlex = 1;
    for (int i = 0; i < 20; ++i) {
        const std::string g = "G" + std::to_string(i), p = "P" + std::to_string(i);
        PonerLinea({.asig = "A",
                    .grup = g.c_str(),
                    .prof = p.c_str(),
                    .sesi = "1",
                    .sesicon = "1",
                    .nconflex = 10,
                    .nivel = 1});
    }
    ASSERT_EQ(AsignaClav(), 1);
    EXPECT_EQ(ListaConexiones[10].filas, 1);
    for (int k = 0; k < 20; ++k)
        EXPECT_EQ(CeldaDe(10, 0, k).linea, 19 - k);
}

} // namespace
