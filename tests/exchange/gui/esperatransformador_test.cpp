// The wizard's wait under the event loop: its three ends, and the program
// idle while the converter works.

#include "exchange/gui/esperatransformador.h"
#include "exchange/simulados_prueba.h"
#include "support/esperar_prueba.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <sys/resource.h>

namespace {

double SegundosCpu() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_utime.tv_sec + r.ru_stime.tv_sec + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

TEST(EsperaTransformadorQt, TerminaConElValorYConElProgramaQueSaleSinEscribir) {
    struct Caso {
        const char* variante;
        FinEspera fin;
    } casos[] = {{"", FinEspera::Valor}, {"sale", FinEspera::SalioSinValor}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.variante);
        CarpetasIntercambio carpetas("qt-fin");
        carpetas.Instalar(ZARVIS_SIMULADO_TRANSFORMADOR, "TransZarvisItaca");
        setenv("ZARVIS_SIMULADO", c.variante, 1);
        ASSERT_TRUE(EscribirTransformado(0));
        if (c.fin == FinEspera::SalioSinValor) InterfazDePrueba().Esperar("sin dejar datos");
        ProcesoExterno proceso;
        ASSERT_TRUE(LanzarTransformador("TransZarvisItaca.exe", "exportar", nullptr, proceso));
        EsperaTransformadorQt espera(proceso, "TransZarvisItaca.exe", nullptr, 20);
        QSignalSpy terminada(&espera, &EsperaTransformadorQt::Terminada);
        espera.Empezar();
        EsperarA([&terminada] { return !terminada.isEmpty(); }, "the wait to end");
        EXPECT_EQ(espera.Fin(), c.fin);
        EXPECT_FALSE(espera.Esperando());
        EXPECT_FALSE(proceso.Activo());
    }
}

TEST(EsperaTransformadorQt, CerrarLaTerminaYMientrasEsperaNoGastaCpu) {
    CarpetasIntercambio carpetas("qt-cerrar");
    carpetas.Instalar(ZARVIS_SIMULADO_TRANSFORMADOR, "TransZarvisYedra");
    setenv("ZARVIS_SIMULADO", "nunca", 1);
    ASSERT_TRUE(EscribirTransformado(0));
    ProcesoExterno proceso;
    ASSERT_TRUE(LanzarTransformador("TransZarvisYedra.exe", "exportar", nullptr, proceso));
    EsperaTransformadorQt espera(proceso, "TransZarvisYedra.exe");
    QSignalSpy terminada(&espera, &EsperaTransformadorQt::Terminada);
    const double antes = SegundosCpu();
    espera.Empezar();
    // A second and a half of the wait's looks, its own timer's, which the
    // test cannot see; then its close button.
    EsperarAlMenos(1500);
    espera.Cancelar();
    EsperarA([&terminada] { return !terminada.isEmpty(); }, "the wait to end");
    // A second and a half of waiting costs a small fraction of that in CPU.
    EXPECT_LT(SegundosCpu() - antes, 0.4);
    EXPECT_EQ(espera.Fin(), FinEspera::Cancelada);
    EXPECT_FALSE(proceso.Activo());
}

} // namespace
