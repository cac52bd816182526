#include "checks/paragen.h"

#include "model/modelo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct CasoIntervalos {
    const char* nombre;
    int cortes[6];
    int horas;
    int num;
    std::vector<int> limites;  // the leading entries; the rest must be -1
};

const CasoIntervalos kCasosIntervalos[] = {
    {"sin cortes", {0, 0, 0, 0, 0, 0}, 6, 1, {0, 12}},
    {"sin cortes, ocho horas", {0, 0, 0, 0, 0, 0}, 8, 1, {0, 16}},
    {"tres cortes desde la izquierda", {3, 5, 0, 0, 0, 0}, 6, 3, {0, 6, 10, 12}},
    {"seis cortes", {1, 2, 3, 4, 5, 6}, 7, 7, {0, 2, 4, 6, 8, 10, 12, 14}},
    {"un corte, veinte horas", {10, 0, 0, 0, 0, 0}, 20, 2, {0, 20, 40}},
};

TEST(Intervalos, TablaDeCasos) {
    for (const CasoIntervalos& c : kCasosIntervalos) {
        SCOPED_TRACE(c.nombre);
        const IntervalosDia r = CalcularIntervalos(c.cortes, c.horas);
        EXPECT_EQ(r.num, c.num);
        for (int k = 0; k < MaxIntervalos; ++k)
            EXPECT_EQ(r.limites[k], k < static_cast<int>(c.limites.size()) ? c.limites[k] : -1) << "entrada " << k;
        // The end of the day is always entry NumIntervalos.
        EXPECT_EQ(r.limites[r.num], 2 * c.horas);
    }
}

TEST(Intervalos, ActualizarLeeLosGlobales) {
    RestablecerModelo();
    Corte1 = 3;
    Corte2 = 5;
    nHoras = 6;
    ActualizarIntervalos();
    EXPECT_EQ(NumIntervalos, 3);
    EXPECT_EQ(LimitesIntervalos[1], 6);
    EXPECT_EQ(LimitesIntervalos[3], 12);
    nHoras = 8;
    Corte1 = Corte2 = 0;
    ActualizarIntervalos();
    EXPECT_EQ(NumIntervalos, 1);
    EXPECT_EQ(LimitesIntervalos[1], 16);
}

TEST(Intervalos, CortesDesdeLaIzquierda) {
    const struct {
        int cortes[6];
        bool acumulados;
    } casos[] = {
        {{3, 0, 5, 0, 0, 0}, false},
        {{3, 5, 0, 0, 0, 0}, true},
        {{0, 0, 0, 0, 0, 0}, true},
        {{0, 0, 0, 0, 0, 1}, false},
        {{1, 2, 3, 4, 5, 6}, true},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CortesAcumulados(c.cortes), c.acumulados) << c.cortes[0] << "," << c.cortes[1] << "," << c.cortes[2];
}

TEST(MarcosHorarios, ValoresPorDefecto) {
    MarcosPorDefecto();
    // Labels run 1, 1½, 2 ...; frame 1 starts half an hour later.
    EXPECT_STREQ(HorasMarco[0][0].N, "1");
    EXPECT_STREQ(HorasMarco[0][3].N, "2\xBD");
    EXPECT_STREQ(HorasMarco[0][3].HORA, "01:30");
    EXPECT_STREQ(HorasMarco[1][3].HORA, "01:45");
    EXPECT_STREQ(HorasMarco[1][4].HORA, "02:30");
    EXPECT_STREQ(HorasMarco[0][39].N, "20\xBD");
    EXPECT_EQ(HorasMarco[0][3].largoHORA, 5);
    EXPECT_STREQ(HorasMarco[0][2].DURA, "60");
    EXPECT_STREQ(HorasMarco[0][3].DURA, "30");
    EXPECT_EQ(HorasMarco[0][3].largoDURA, 2);
    EXPECT_STREQ(EtiquetasDiaHora[1][6][39], "7-20\xBD");
    EXPECT_STREQ(EtiquetasDiaHora[0][0][0], "1-1");
}

TEST(MarcosHorarios, HoraYDuracionGuardanSuLargo) {
    RegHoraMarco r{};
    PonerDuraMarco(r, "100");
    EXPECT_EQ(r.largoDURA, 3);
    // A text longer than the field is cut and its length follows the cut.
    PonerHoraMarco(r, "08:00 de la manana");
    EXPECT_EQ(r.largoHORA, 9);
    EXPECT_EQ(std::string(r.HORA), "08:00 de ");
}

}  // namespace
