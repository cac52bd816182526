// The window tests' script: a step that fails, a step or wait that does not
// come within its bound, a step that does not return, or a modal window left
// open with no step to close it, ends its test at once, saying which, instead
// of leaving the test on the modal window it was working. The failing half
// runs in a copy of this program.

#include "support/kit_ventanas_prueba.h"

#include <QDialog>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>

namespace {

const char* const Hijo = "ZARVIS_GUION_HIJO";

TEST(GuionVentanas, UnPasoQueFallaTerminaLaPruebaDiciendoCual) {
    if (std::getenv(Hijo)) GTEST_SKIP() << "the half that fails";
    const FinCopia fin = EjecutarCopia(Hijo, "GuionVentanas.PasoQueFalla");
    const std::string& salida = fin.salida;
    EXPECT_EQ(fin.codigo, 1) << fin.como << "\n" << salida;
    EXPECT_NE(salida.find("Failed: the step of guion_test.cpp:"), std::string::npos) << salida;
    EXPECT_NE(salida.find("[  FAILED  ] GuionVentanas.PasoQueFalla: the test ends here"), std::string::npos) << salida;
}

// Its step fails with the dialog open and a step left that never comes.
TEST(GuionVentanas, PasoQueFalla) {
    if (!std::getenv(Hijo)) GTEST_SKIP() << "run by the test above";
    QDialog d;
    d.setObjectName("DialogoGuion");
    GuionVentanas g;
    g.Cuando([] { return Visible("DialogoGuion"); }, [] { ASSERT_TRUE(false) << "the step fails"; });
    g.Cuando([] { return false; }, [] {});
    d.exec();
}

// A wait, or a step of the script, that does not come within its bound
// (here a second), and a window that does not close, ends its test at once,
// naming what it waited for.
TEST(GuionVentanas, LoQueNoLlegaEnSuPlazoTerminaLaPruebaDiciendoQue) {
    if (std::getenv(Hijo)) GTEST_SKIP() << "the half that waits";
    const struct {
        const char* prueba;
        const char* dicho;
    } casos[] = {
        {"GuionVentanas.EsperaQueNoLlega", "Waited 1 s for the dialog that never opens (guion_test.cpp:"},
        {"GuionVentanas.PasoQueNoLlega", "Waited 1 s for the step of guion_test.cpp:"},
        {"GuionVentanas.DialogoQueNoLlega", "Waited 1 s for the search dialog (guion_test.cpp:"},
        {"GuionVentanas.DialogoQueNoSeCierra",
         "Waited 1 s for the modal window DialogoGuion \"Guion\" to close, no step being left to close it"},
        {"GuionVentanas.PasoQueNoVuelve", "Waited 1 s for the step on the dialog (guion_test.cpp:"},
        {"GuionVentanas.EsperaSinEventosQueNoLlega", "Waited 1 s for the flag that never rises (guion_test.cpp:"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.prueba);
        const FinCopia fin = EjecutarCopia(Hijo, c.prueba);
        const std::string& salida = fin.salida;
        EXPECT_EQ(fin.codigo, 1) << fin.como << "\n" << salida;
        EXPECT_NE(salida.find(c.dicho), std::string::npos) << salida;
        EXPECT_NE(salida.find("; it did not come."), std::string::npos) << salida;
        EXPECT_NE(salida.find(std::string("[  FAILED  ] ") + c.prueba + ": the test ends here"), std::string::npos)
            << salida;
    }
}

TEST(GuionVentanas, EsperaQueNoLlega) {
    if (!std::getenv(Hijo)) GTEST_SKIP() << "run by the test above";
    EsperarA([] { return Visible("DialogoQueNoSeAbre") != nullptr; }, "the dialog that never opens", 1);
}

// The dialog stays open: only the bound of the step that never comes ends it.
TEST(GuionVentanas, PasoQueNoLlega) {
    if (!std::getenv(Hijo)) GTEST_SKIP() << "run by the test above";
    QDialog d;
    GuionVentanas g(1);
    g.Cuando([] { return false; }, [] {});
    d.exec();
}

// Another dialog opens in place of the one the step waits for.
TEST(GuionVentanas, DialogoQueNoLlega) {
    if (!std::getenv(Hijo)) GTEST_SKIP() << "run by the test above";
    QDialog d;
    d.setObjectName("DialogoGuion");
    GuionVentanas g(1);
    g.EnModal<QDialog>(
        "the search dialog", [](QDialog& b) { b.accept(); }, "DialogoBuscar");
    d.exec();
}

// The step leaves its dialog open, and no step is left to close it.
TEST(GuionVentanas, DialogoQueNoSeCierra) {
    if (!std::getenv(Hijo)) GTEST_SKIP() << "run by the test above";
    QDialog d;
    d.setObjectName("DialogoGuion");
    d.setWindowTitle("Guion");
    GuionVentanas g(1);
    g.EnModal<QDialog>("the dialog", [](QDialog&) {});
    d.exec();
}

// The step's action opens a dialog of its own that stays open: the script
// can take no step meanwhile.
TEST(GuionVentanas, PasoQueNoVuelve) {
    if (!std::getenv(Hijo)) GTEST_SKIP() << "run by the test above";
    QDialog d;
    d.setObjectName("DialogoGuion");
    GuionVentanas g(1);
    g.EnModal<QDialog>("the dialog", [](QDialog&) {
        QDialog otro;
        otro.exec();
    });
    d.exec();
}

TEST(GuionVentanas, EsperaSinEventosQueNoLlega) {
    if (!std::getenv(Hijo)) GTEST_SKIP() << "run by the test above";
    std::atomic<bool> bandera{false};
    EsperarSinEventos([&bandera] { return bandera.load(); }, "the flag that never rises", 1);
}

} // namespace
