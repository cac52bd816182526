// The outside programs of data exchange, run as stand-ins: how they are
// found and started, and the ends of the wait for a converter.

#include "exchange/conversores.h"
#include "exchange/correo.h"
#include "exchange/legado.h"
#include "exchange/simulados_prueba.h"
#include "platform/ini.h"
#include "support/plazo_prueba.h"
#include "support/procesos_prueba.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Checks as a wizard's timer would, until the wait ends, however long a
// busy machine takes, within the bound of a wait.
FinEspera EsperarHastaFin(EsperaTransformador& espera) {
    FinEspera fin = FinEspera::Sigue;
    EsperarSinEventos(
        [&] {
            fin = espera.Comprobar();
            return fin != FinEspera::Sigue;
        },
        "the wait for the converter to end");
    return fin;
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

// Every outside program (a converter, the exchange-database tool, the e-mail
// sender, the legacy reader) gets standard input, output and error and
// nothing else of this process: not a file it opened without closing on exec
// (an open database, the instance lock). Each leads a process group of its
// own, and what it started and left running when it ended by itself (a child
// holding this program's output) ends with it.
TEST(ProgramasExternos, NoHeredanDescriptoresYLoQueDejanMuereConEllos) {
    const struct {
        const char* caso;
        std::function<void(const CarpetasIntercambio&)> ejecutar;
    } casos[] = {
        {"transformador",
         [](const CarpetasIntercambio& c) {
             c.Instalar(ZARVIS_SIMULADO_TRANSFORMADOR, "TransZarvisSaga");
             ProcesoExterno proceso;
             ASSERT_TRUE(LanzarTransformador(conversor::Saga, "exportar", nullptr, proceso));
             ASSERT_TRUE(LlegaSinEventos([&] { return proceso.HaTerminado(); }, "the converter to end"))
                 << "the converter did not end";
         }},
        {"herramienta",
         [](const CarpetasIntercambio& c) {
             c.Instalar(ZARVIS_SIMULADO_SQLITEDBASE, "SQLiteDBase");
             ASSERT_TRUE(EjecutarConversor(1, UnirRuta(c.trabajo, "Zarviseximt.db"), nullptr));
         }},
        {"enviador",
         [](const CarpetasIntercambio& c) {
             c.Instalar(ZARVIS_SIMULADO_TRANSFORMADOR, "EnviarGmail");
             std::filesystem::create_directories(UnirRuta(c.programa, "ZTEMP"));
             ASSERT_TRUE(EscribirArchivoSeguro(RutaTrabajoCorreo(), "[CONFIG]\n"));
             std::string motivo;
             ASSERT_TRUE(EjecutarEnviarGmail("EnviarGmail.exe", nullptr, motivo)) << motivo;
             // The job file goes once the sender has ended.
             ASSERT_TRUE(LlegaSinEventos([] { return !ExisteArchivo(RutaTrabajoCorreo()); }, "the sender to end"))
                 << "the sender did not end";
         }},
        {"lector",
         [](const CarpetasIntercambio& c) {
             c.Instalar(ZARVIS_SIMULADO_TRANSFORMADOR, "lector");
             ProgramaLectorLegado = UnirRuta(c.programa, "lector");
             bool danado = false;
             // The stand-in reads nothing: the file is told damaged.
             EXPECT_NE(ExaminarLegado(UnirRuta(c.trabajo, "CENTRO.DAT"), danado), "");
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        CarpetasIntercambio carpetas(std::string("descriptores-") + c.caso);
        const std::string abierto = UnirRuta(carpetas.trabajo, "abierto");
        ASSERT_TRUE(EscribirArchivoSeguro(abierto, "x"));
        const int fd = ::open(abierto.c_str(), O_RDONLY); // without O_CLOEXEC, as a careless library opens
        ASSERT_GE(fd, 3);
        setenv("ZARVIS_SIMULADO_HIJO", "1", 1);
        c.ejecutar(carpetas);
        unsetenv("ZARVIS_SIMULADO_HIJO");
        ::close(fd);
        const std::string hijo = carpetas.LeerTrabajo("hijo.txt");
        ASSERT_FALSE(hijo.empty()) << "the program left no child";
        const pid_t pid = std::stoi(hijo);
        LlegaSinEventos([pid] { return !Vivo(pid); }, "the child the program left to end");
        EXPECT_FALSE(Vivo(pid)) << "the child the program left is still running";
        if (Vivo(pid)) ::kill(pid, SIGKILL);
        std::istringstream recibido(carpetas.LeerTrabajo("descriptores.txt"));
        std::vector<std::string> ajenos;
        bool grupoPropio = false;
        for (std::string linea; std::getline(recibido, linea);) {
            if (linea == "grupo propio")
                grupoPropio = true;
            else if (std::stoi(linea) > 2)
                ajenos.push_back(linea);
        }
        EXPECT_TRUE(ajenos.empty()) << "inherited descriptors: " << testing::PrintToString(ajenos) << " (" << fd
                                    << " was open here)";
        EXPECT_TRUE(grupoPropio);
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

// A file that can be run but is no program (a converter copied as text):
// what failed is said in Spanish, naming the program folder as written,
// never with the C library's English.
TEST(Transformador, UnArchivoQueNoEsUnProgramaSeDiceEnCastellano) {
    CarpetasIntercambio carpetas("\xC3\x81rea a\xC3\xB1o");
    const std::string falso = UnirRuta(carpetas.programa, "TransZarvisSice");
    std::ofstream(falso) << "no soy un programa\n";
    fs::permissions(falso, fs::perms::owner_all);
    ProcesoExterno proceso;
    InterfazDePrueba().Esperar("No se puede ejecutar el programa TransZarvisSice de la carpeta del programa (" +
                               carpetas.programa + "): el archivo no es un programa que se pueda ejecutar.");
    EXPECT_FALSE(LanzarTransformador("TransZarvisSice.exe", "exportar", nullptr, proceso));
    for (const MensajeRecibido& m : InterfazDePrueba().Mensajes())
        EXPECT_EQ(m.texto.find("format"), std::string::npos) << m.texto;

    // The same for the database tool, whose reason ends its closing line.
    const std::string herramienta = UnirRuta(carpetas.programa, "SQLiteDBase");
    std::ofstream(herramienta) << "tampoco\n";
    fs::permissions(herramienta, fs::perms::owner_all);
    std::string motivo;
    EXPECT_FALSE(EjecutarConversor(2, "ZTEMP/Zarviseximt.db", nullptr, &motivo));
    EXPECT_EQ(LineaHerramientaNoEjecutada(motivo),
              "No se ha ejecutado el programa SQLiteDBase (el archivo no es un programa que se pueda ejecutar).");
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
    // The windows are painted under the hourglass meanwhile.
    const std::vector<int> relojes = InterfazDePrueba().RelojEnEsperas();
    EXPECT_FALSE(relojes.empty()) << "the wait never let the windows be painted";
    EXPECT_EQ(std::count(relojes.begin(), relojes.end(), 0), 0) << "steps of the wait without the hourglass";
    EXPECT_EQ(InterfazDePrueba().RelojActivo(), 0);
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
