// The window tests' script: a step that fails ends its test at once, saying
// which step, instead of leaving the test on the modal window it was
// working. The failing half runs in a copy of this program.

#include "support/ventanas_generacion_prueba.h"

#include <QCoreApplication>
#include <QDialog>
#include <QProcess>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const char* const Hijo = "ZARVIS_GUION_HIJO";

TEST(GuionVentanas, UnPasoQueFallaTerminaLaPruebaDiciendoCual) {
    if (std::getenv(Hijo)) GTEST_SKIP() << "the half that fails";
    QProcess p;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(Hijo, "1");
    p.setProcessEnvironment(entorno);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=GuionVentanas.PasoQueFalla"});
    ASSERT_TRUE(p.waitForFinished(-1));
    const std::string salida = QString::fromLocal8Bit(p.readAll()).toStdString();
    EXPECT_EQ(p.exitCode(), 1) << salida;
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

} // namespace
