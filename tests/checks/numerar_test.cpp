#include "checks/apila.h"
#include "checks/asignaclav.h"
#include "checks/numerar.h"
#include "checks/preparacion_prueba.h"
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
    const Caso casos[] = {
        {"22", "", 40.4f},              // 2/5 + 4 x 5 x 2
        {"1\xBD" "1", "", 304.0f},      // an odd session multiplies by 10
        {"11", "(11)", 20.4f * 50.0f},  // a group of two: p = 5
        {"", "", 0.0f},
    };
    for (const Caso& c : casos) {
        PrepararModelo(5, 6);
        PonerLinea({.asig = "MAT", .grup = "1A", .prof = "P1", .sesi = c.sesi, .sesicon = c.sesicon});
        ASSERT_EQ(AsignaClav(), 1);
        EXPECT_FLOAT_EQ(TerminoSesiones(0), c.termino) << c.sesi << " " << c.sesicon;
    }
}

}  // namespace
