/*
 * Checks the column descriptions of the report grids by field name: title, width and visibility.
 * The same table of cases runs with flexible connections off and on, since two of its columns are
 * shown only when they are on. The size of the week decides which period columns are visible.
 */
#include "fixtures/modelo_prueba.h"
#include "solution/informes.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Indexes a grid's columns by field, so the cases do not depend on column order. If two columns
// shared a field, the later one would replace the earlier.
std::map<std::string, ColumnaInforme> PorCampo(RejillaInforme r) {
    std::map<std::string, ColumnaInforme> m;
    for (const ColumnaInforme& c : ColumnasInforme(r))
        m[c.campo] = c;
    return m;
}

TEST(ColumnasInforme, TitulosAnchosYColumnasOcultas) {
    ModeloVacio();
    // With 5 days of 6 periods, V6 is the last visible period column: V7 is past the sixth period
    // and S1 is past the fifth day.
    nDias = 5;
    nHoras = 6;
    struct Caso {
        RejillaInforme rejilla;
        const char* campo;
        const char* titulo;
        int ancho;
        bool visible;
    };
    for (int flex : {0, 1}) {
        usarConexFlex = flex;
        const Caso casos[] = {
            {RejillaInforme::SinColocar, "NUM", "N\xBA", 6, true},
            {RejillaInforme::Sesiones, "ASIG", "Asig.", 12, true},
            {RejillaInforme::Colocadas, "PROFR", "Prof.~Reasig", 12, true},
            {RejillaInforme::Sesiones, "CON", "Conexi\xF3n", 7, true},
            {RejillaInforme::SinColocar, "CONFLEX", "Conex~Flexible", 8, flex == 1},
            {RejillaInforme::Sesiones, "NIVELCON", "Nivel~Conexion", 7, flex == 1},
            {RejillaInforme::Colocadas, "DIAHORA", "Dia (Hora)", 15, true},
            {RejillaInforme::InfoProf, "HDISPEXT", "H.Disp.Exteriores", 0, true},
            {RejillaInforme::InfoProf, "MAXMIN", "Cumple Max/Min.Ses.Prof", 0, true},
            {RejillaInforme::ProfDisp, "NOMPROF", "Nombre", 50, true},
            {RejillaInforme::AulasDisp, "NOMAULA", "Nombre", 30, true},
            {RejillaInforme::ProfDisp, "L1", "L~1", 2, true},
            {RejillaInforme::ProfDisp, "V6", "V~6", 2, true},
            {RejillaInforme::AulasDisp, "V7", "V~7", 2, false},
            {RejillaInforme::ProfDisp, "S1", "S~1", 2, false},
            {RejillaInforme::AulasDisp, "D20", "D~20", 2, false},
        };
        for (const Caso& k : casos) {
            SCOPED_TRACE(std::string(k.campo) + " flex " + std::to_string(flex));
            const auto m = PorCampo(k.rejilla);
            // Stops here when the field is absent, because at() would throw on a missing key.
            ASSERT_TRUE(m.count(k.campo));
            const ColumnaInforme& c = m.at(k.campo);
            EXPECT_EQ(c.titulo, k.titulo);
            EXPECT_EQ(c.ancho, k.ancho);
            EXPECT_EQ(c.visible, k.visible);
        }
    }
    // Hidden columns are counted too: the total is 143 although the week set above has only 30
    // periods.
    EXPECT_EQ(ColumnasInforme(RejillaInforme::ProfDisp).size(), 3u + 140u);
}

} // namespace
