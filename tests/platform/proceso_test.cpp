#include "platform/archivos.h"
#include "platform/proceso.h"
#include "support/interfaz_prueba.h"
#include "support/plazo_prueba.h"
#include "support/procesos_prueba.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace {

// How each end of a program run apart is told, its exit status passed on.
TEST(Proceso, CadaFinSeDistingue) {
    const std::string carpeta = NuevaCarpetaPrueba("proceso");
    const std::string texto = UnirRuta(carpeta, "texto");
    ASSERT_TRUE(EscribirArchivoSeguro(texto, "#!/bin/sh\nexit 0\n")); // not executable
    const struct {
        const char* caso;
        std::string programa;
        std::vector<std::string> argumentos;
        FinAparte::Estado estado;
        int codigo;
    } casos[] = {
        {"termina", "/bin/sh", {"-c", "exit 37"}, FinAparte::Terminado, 37},
        {"cae", "/bin/sh", {"-c", "kill -SEGV $$"}, FinAparte::Caido, -1},
        {"no existe", UnirRuta(carpeta, "no-existe"), {}, FinAparte::NoArranca, -1},
        {"no es ejecutable", texto, {}, FinAparte::NoArranca, -1},
        // Arguments reach the program as they are: no shell reads them.
        {"argumento literal", "/bin/sh", {"-c", "test \"$0\" = '$(true); x'", "$(true); x"}, FinAparte::Terminado, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const FinAparte fin = EjecutarAparte(c.programa, c.argumentos, 60000);
        EXPECT_EQ(fin.estado, c.estado);
        if (c.estado == FinAparte::Terminado) {
            EXPECT_EQ(fin.codigo, c.codigo);
        }
    }
}

// A program that never ends is killed when the wait runs out, and reaped:
// the caller is back at the bound, and no process is left behind.
TEST(Proceso, UnProgramaSinFinSeMataAlAgotarLaEspera) {
    const std::string pid = UnirRuta(NuevaCarpetaPrueba("proceso"), "pid");
    const Cronometro cronometro;
    const FinAparte fin = EjecutarAparte("/bin/sh", {"-c", "echo $$ > \"$0\"; exec sleep 600", pid}, 1500);
    EXPECT_EQ(fin.estado, FinAparte::SinFin);
    EXPECT_GE(cronometro.Milisegundos(), 1500);
    // On a busy machine the program may not have started by then; when it
    // did, it is gone.
    std::string texto;
    if (LeerArchivoRegular(pid, texto, 64) == LecturaArchivo::Leido && !texto.empty()) {
        EXPECT_EQ(::kill(std::stoi(texto), 0), -1);
        EXPECT_EQ(errno, ESRCH);
    }
}

// What a program run apart has started goes with it, however the program
// ends: killed when the wait runs out, or ended by itself (its end seen by
// the wait or by a look): its child, which holds the program's standard
// output, is killed too, so the output comes to its end instead of staying
// open for ever.
TEST(Proceso, LoQueArrancaUnProgramaMuereConElYSueltaLaSalida) {
    // Each starts a child that would run for ever and records its id.
    const char* const sinFin = "sleep 600 & echo $! > \"$0.tmp\"; mv \"$0.tmp\" \"$0\"; exec sleep 600";
    const char* const termina = "sleep 600 & echo $! > \"$0.tmp\"; mv \"$0.tmp\" \"$0\"; exit 3";
    const struct {
        const char* caso;
        const char* orden;
        std::function<FinAparte::Estado(ProcesoAparte&)> esperar;
    } casos[] = {
        {"the wait runs out", sinFin, [](ProcesoAparte& p) { return p.Esperar(5000, ModoEspera::Bloqueada).estado; }},
        {"it ends, seen by the wait", termina,
         [](ProcesoAparte& p) { return p.Esperar(EsperaSinLimite, ModoEspera::Bloqueada).estado; }},
        {"it ends, seen by the windows' wait", termina,
         [](ProcesoAparte& p) { return p.Esperar(EsperaSinLimite, ModoEspera::Ventanas).estado; }},
        {"it ends, seen by a look", termina,
         [](ProcesoAparte& p) {
             LlegaSinEventos([&p] { return p.HaTerminado(); }, "the program to end");
             return p.Activo() ? FinAparte::SinFin : FinAparte::Terminado;
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const std::string hijo = UnirRuta(NuevaCarpetaPrueba("proceso"), "hijo");
        int tubo[2];
        ASSERT_EQ(::pipe2(tubo, O_CLOEXEC), 0);
        // The program's standard output is the pipe for the length of the run.
        std::fflush(nullptr);
        const int salida = ::fcntl(1, F_DUPFD_CLOEXEC, 3);
        ASSERT_GE(salida, 0);
        ASSERT_EQ(::dup2(tubo[1], 1), 1);
        ::close(tubo[1]);
        ProcesoAparte proceso;
        std::string error;
        const bool iniciado = proceso.Iniciar("/bin/sh", {"-c", c.orden, hijo}, {}, error);
        ::dup2(salida, 1);
        ::close(salida);
        ASSERT_TRUE(iniciado) << error;
        EXPECT_EQ(c.esperar(proceso), c.orden == sinFin ? FinAparte::SinFin : FinAparte::Terminado);
        proceso.Terminar();

        std::string texto;
        ASSERT_EQ(LeerArchivoRegular(hijo, texto, 64), LecturaArchivo::Leido)
            << "the program did not start its child within the wait";
        const pid_t nieto = std::stoi(texto);
        // The end of the output: nobody holds it any more.
        pollfd p{tubo[0], POLLIN, 0};
        const bool final = LlegaSinEventos([&p] { return ::poll(&p, 1, 0) == 1; }, "the end of the program's output");
        char ch = 0;
        EXPECT_TRUE(final && ::read(tubo[0], &ch, 1) == 0) << "the program's output stayed open";
        ::close(tubo[0]);
        LlegaSinEventos([nieto] { return !Vivo(nieto); }, "the program's child to end");
        EXPECT_FALSE(Vivo(nieto)) << "the program's child is still running";
        // Nothing left behind, whatever the outcome.
        if (Vivo(nieto)) ::kill(nieto, SIGKILL);
    }
}

// Only standard output and error reach the program: an open database or the
// instance lock of this process does not live on in it.
TEST(Proceso, ElProgramaNoHeredaLosDescriptores) {
    const std::string ruta = UnirRuta(NuevaCarpetaPrueba("proceso"), "abierto");
    ASSERT_TRUE(EscribirArchivoSeguro(ruta, "x"));
    const int fd = ::open(ruta.c_str(), O_RDONLY); // without O_CLOEXEC, as a careless library opens
    ASSERT_GE(fd, 3);
    // Descriptor `fd` absent, and standard input at its end at once.
    const std::string orden = "test -e /proc/self/fd/" + std::to_string(fd) + " && exit 1; read x && exit 2; exit 0";
    const FinAparte fin = EjecutarAparte("/bin/sh", {"-c", orden}, 60000);
    ::close(fd);
    EXPECT_EQ(fin.estado, FinAparte::Terminado);
    EXPECT_EQ(fin.codigo, 0);
}

} // namespace
