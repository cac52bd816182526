// The outside programs of data exchange, run as stand-ins: how they are
// found and started, and the ends of the wait for a converter.

#include "exchange/conversores.h"
#include "exchange/simulados_prueba.h"
#include "platform/ini.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Checks as a wizard's timer would, until the wait ends, however long a
// busy machine takes (ctest's limit stands for a wait that never ends).
FinEspera EsperarHastaFin(EsperaTransformador& espera) {
    for (;;) {
        FinEspera fin = espera.Comprobar();
        if (fin != FinEspera::Sigue) return fin;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

struct CasoEspera {
    const char* variante;
    FinEspera fin;
    long valor;
    const char* mensaje; // expected message, or null
};

TEST(Transformador, ArrancaConSusPalabrasYLaEsperaTerminaComoDiceElPrograma) {
    const CasoEspera casos[] = {
        {"", FinEspera::Valor, 1, nullptr},
        {"nada", FinEspera::Valor, -1, nullptr},
        {"sigue", FinEspera::Valor, 1, nullptr},
        {"sale", FinEspera::SalioSinValor, 0, "TransZarvisSaga ha terminado sin dejar datos"},
    };
    for (const CasoEspera& c : casos) {
        SCOPED_TRACE(c.variante);
        CarpetasIntercambio carpetas("espera");
        carpetas.Instalar(ZARVIS_SIMULADO_TRANSFORMADOR, "TransZarvisSaga");
        setenv("ZARVIS_SIMULADO", c.variante, 1);
        ASSERT_TRUE(EscribirTransformado(0));
        ProcesoExterno proceso;
        int ventana = 0;
        ASSERT_TRUE(LanzarTransformador("TransZarvisSaga.exe", "exportar", &ventana, proceso));
        if (c.mensaje) InterfazDePrueba().Esperar(c.mensaje);
        EsperaTransformador espera(proceso, "TransZarvisSaga.exe");
        EXPECT_EQ(EsperarHastaFin(espera), c.fin);
        EXPECT_EQ(espera.Valor(), c.valor);
        // Whatever the end, no converter is left running.
        EXPECT_FALSE(proceso.Activo());
        EXPECT_EQ(carpetas.LeerTrabajo("argumentos.txt"),
                  "exportar\n" + IdentificadorVentana(&ventana) + "\ncarpeta=" + carpetas.trabajo + "\n");
    }
}

TEST(Transformador, CerrarTerminaElProgramaQueNuncaEscribe) {
    CarpetasIntercambio carpetas("cerrar");
    carpetas.Instalar(ZARVIS_SIMULADO_TRANSFORMADOR, "TransZarvisSeneca");
    setenv("ZARVIS_SIMULADO", "nunca", 1);
    ProcesoExterno proceso;
    ASSERT_TRUE(LanzarTransformador("TransZarvisSeneca.exe", "importar", nullptr, proceso));
    EsperaTransformador espera(proceso, "TransZarvisSeneca.exe");
    EXPECT_EQ(espera.Comprobar(), FinEspera::Sigue);
    espera.Cancelar();
    EXPECT_FALSE(proceso.Activo());
    EXPECT_EQ(espera.Comprobar(), FinEspera::Cancelada);
}

TEST(Transformador, UnProgramaQueFaltaSeDiceUnaVezYLaEsperaSigueHastaElValorOCerrar) {
    CarpetasIntercambio carpetas("falta");
    // A file that cannot be run is no program either.
    std::ofstream(UnirRuta(carpetas.programa, "TransZarvisSice")) << "texto";
    for (const char* nombre : {"TransZarvisRayuela.exe", "TransZarvisSice.exe"}) {
        SCOPED_TRACE(nombre);
        ASSERT_TRUE(EscribirTransformado(0));
        ProcesoExterno proceso;
        InterfazDePrueba().Esperar("No se puede ejecutar el programa");
        EXPECT_FALSE(LanzarTransformador(nombre, "exportar", nullptr, proceso));
        EXPECT_FALSE(proceso.Activo());
        EsperaTransformador espera(proceso, nombre);
        EXPECT_EQ(espera.Comprobar(), FinEspera::Sigue);
        ASSERT_TRUE(EscribirTransformado(1));
        EXPECT_EQ(espera.Comprobar(), FinEspera::Valor);
    }
}

TEST(Transformador, SoloProgramasDeLaCarpetaDelPrograma) {
    CarpetasIntercambio carpetas("rutas");
    carpetas.Instalar(ZARVIS_SIMULADO_TRANSFORMADOR, "TransZarvisDAE");
    EXPECT_EQ(RutaProgramaExterno("TransZarvisDAE.exe"), UnirRuta(carpetas.programa, "TransZarvisDAE"));
    EXPECT_EQ(RutaProgramaExterno("transzarvisdae.EXE"), UnirRuta(carpetas.programa, "TransZarvisDAE"));
    for (const char* nombre : {"", ".exe", "..", "../TransZarvisDAE", "/bin/sh", "sh"})
        EXPECT_EQ(RutaProgramaExterno(nombre), "") << nombre;
}

TEST(HerramientaBase, SeEsperaHastaQueTerminaEnSusTresModos) {
    CarpetasIntercambio carpetas("herramienta");
    carpetas.Instalar(ZARVIS_SIMULADO_SQLITEDBASE, "SQLiteDBase");
    setenv("ZARVIS_SIMULADO_PAUSA", "200", 1);
    int ventana = 0;
    const std::string ruta = UnirRuta(carpetas.trabajo, "ZTEMP/Zarviseximt.db");
    std::string esperado;
    for (int modo = 1; modo <= 3; ++modo) {
        ASSERT_TRUE(EjecutarConversor(modo, ruta, &ventana));
        // Awaited: its line is there as soon as the call returns. The path, blanks and all, is one argument.
        esperado += std::to_string(modo) + "|" + ruta + "|importar|" + IdentificadorVentana(&ventana) + "\n";
        EXPECT_EQ(carpetas.LeerTrabajo("sqlitedbase.txt"), esperado);
    }
}

// The tool is optional: a missing one shows nothing and gives its reason to
// the caller, whose closing message tells it in one line.
TEST(HerramientaBase, LaQueFaltaNoSeMuestraYDaSuMotivo) {
    CarpetasIntercambio carpetas("sinherramienta");
    std::string motivo;
    EXPECT_FALSE(EjecutarConversor(2, "ZTEMP/Zarviseximt.db", nullptr, &motivo));
    EXPECT_TRUE(InterfazDePrueba().Mensajes().empty());
    EXPECT_EQ(LineaHerramientaNoEjecutada(motivo),
              "No se ha ejecutado el programa SQLiteDBase (no est\xE1 instalado).");
}

} // namespace
