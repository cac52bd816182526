#include "platform/archivos.h"
#include "platform/proceso.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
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
    const auto antes = std::chrono::steady_clock::now();
    const FinAparte fin = EjecutarAparte("/bin/sh", {"-c", "echo $$ > \"$0\"; exec sleep 600", pid}, 1500);
    const auto espera = std::chrono::steady_clock::now() - antes;
    EXPECT_EQ(fin.estado, FinAparte::SinFin);
    EXPECT_GE(espera, std::chrono::milliseconds(1500));
    // On a busy machine the program may not have started by then; when it
    // did, it is gone.
    std::string texto;
    if (LeerArchivoRegular(pid, texto, 64) == LecturaArchivo::Leido && !texto.empty()) {
        EXPECT_EQ(::kill(std::stoi(texto), 0), -1);
        EXPECT_EQ(errno, ESRCH);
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
