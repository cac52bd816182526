/*
 * Checks the difficulty score of a subject line and the order built from it. Both tests fill a
 * small model with lines and compare the results with values worked out by hand. The second one
 * follows the whole chain: Numerar sorts the lines, Apila builds the session list in that order,
 * and the status messages recorded by the test interface are read last. The arrays Numerar leaves
 * behind are global, so they are released at the end.
 */
#include "checks/apila.h"
#include "checks/asignaclav.h"
#include "checks/numerar.h"
#include "checks/preparacion_prueba.h"
#include "model/cuadros.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TerminoSesiones, FormaDeLasSesiones) {
    struct Caso {
        const char* sesi;
        const char* sesicon;
        float termino;
    };
    // The odd literal is split in two because a hex escape would otherwise swallow the digit 1
    // that follows it.
    const Caso casos[] = {
        {"22", "", 40.4f}, // 2/5 + 4 x 5 x 2
        {"1\xBD"
         "1",
         "", 304.0f},                  // an odd session multiplies by 10
        {"11", "(11)", 20.4f * 50.0f}, // a group of two: p = 5
        {"", "", 0.0f},
    };
    for (const Caso& c : casos) {
        // The model is prepared again for each case, so the line just placed is the one at index
        // 0.
        PrepararModelo(5, 6);
        PonerLinea({.asig = "MAT", .grup = "1A", .prof = "P1", .sesi = c.sesi, .sesicon = c.sesicon});
        ASSERT_EQ(AsignaClav(), 1);
        EXPECT_FLOAT_EQ(TerminoSesiones(0), c.termino) << c.sesi << " " << c.sesicon;
    }
}

TEST(Numerar, OrdenaPorDificultadYEmpatesComoLaOrdenacion) {
    PrepararModelo(5, 6);
    usarConexFlex = 1;
    PreguntarComprobar = 0;
    PonerLinea({.asig = "MAT", .grup = "1A", .prof = "P1", .sesi = "22", .nhoras = "4"});
    PonerLinea({.asig = "LEN", .grup = "1A", .prof = "P2", .sesi = "11", .nhoras = "2"});
    PonerLinea({.asig = "REL", .grup = "1A", .prof = "P3", .sesi = "1", .sesicon = "1", .ncon = 7, .nhoras = "1"});
    PonerLinea({.asig = "ETI", .grup = "1B", .prof = "P4", .sesi = "1", .sesicon = "1", .ncon = 7, .nhoras = "1"});
    PonerLinea({.asig = "OP1",
                .grup = "1A",
                .prof = "P5",
                .sesi = "1",
                .sesicon = "1",
                .nconflex = 8,
                .nivel = 1,
                .nhoras = "1"});
    PonerLinea({.asig = "OP2",
                .grup = "1B",
                .prof = "P6",
                .sesi = "1",
                .sesicon = "1",
                .nconflex = 8,
                .nivel = 2,
                .nhoras = "1"});
    ASSERT_EQ(Numerar(), 1);
    ASSERT_NE(OrdenDificultad, nullptr);
    // Scores: MAT 40.67, LEN 20.53, REL and ETI 22.27 (connection of 2),
    // OP1 and OP2 24.27 (flexible: twice its 2 lines). The sort is not
    // stable: ETI comes before REL.
    std::vector<int> orden;
    for (int i = 0; i < NumAsignaturas; ++i)
        orden.push_back(OrdenDificultad[i].linea);
    // Indices follow the order of the PonerLinea calls, MAT being 0. The order is ascending, so
    // the hardest line comes last.
    EXPECT_EQ(orden, (std::vector<int>{1, 3, 2, 4, 5, 0}));
    EXPECT_EQ(OrdenDificultad[5].huecosDisponibles, 60);
    // The week has 5 x 6 x 2 = 60 half periods and MAT takes 8 of them: 0.27 + 40.4 = 40.67.
    EXPECT_FLOAT_EQ(OrdenDificultad[5].dificultad, 2.0f * (8.0f / 60.0f) + 40.4f);
    EXPECT_EQ(CargaConexion, nullptr);
    ASSERT_NE(HorasClaseGrupo, nullptr);
    for (int g = 0; g < NumGrupos; ++g) {
        EXPECT_GT(HorasClaseGrupo[g], 0);
        EXPECT_EQ(CargaGrupo[g], CargaPonderadaGrupo(g, HorasClaseGrupo[g])) << g;
    }
    ASSERT_EQ(Apila(), 1);
    // The sessions follow the same order: the first belongs to LEN, the easiest line, and the last
    // to MAT.
    EXPECT_EQ(ListaSesiones[0].linea, 1);
    EXPECT_EQ(ListaSesiones[UltimaSesion].linea, 0);
    // Three steps shown in the status bar, then cleared; the cursor restored.
    std::vector<std::string> pasos;
    for (const std::string& e : InterfazDePrueba().Estados())
        if (e.find("organizando") != std::string::npos) pasos.push_back(e.substr(e.size() - 2));
    EXPECT_EQ(pasos, (std::vector<std::string>{" 1", " 2", " 3"}));
    EXPECT_EQ(InterfazDePrueba().Estados().back(), "");
    EXPECT_EQ(InterfazDePrueba().RelojActivo(), 0);
    LiberarArraysNumerar();
}

} // namespace
