// Stand-in of a converter program. It records its arguments and working
// folder in "argumentos.txt", copies $ZARVIS_SIMULADO_ORIGEN to
// $ZARVIS_SIMULADO_DESTINO when both are set, and ends as
// $ZARVIS_SIMULADO says: "" writes Transformado=1 and exits, "nada" writes -1
// (nothing to import), "sigue" writes 1 and keeps running, "nunca" keeps
// running without writing, "sale" exits without writing. It also tells what
// it got from the program (descriptores.h) and its id in "pid.txt", and may
// leave a child (hijo.h).
#include "descriptores.h"
#include "hijo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

void Escribir(const char* valor) {
    {
        std::ofstream f("zarviwin.ini.tmp", std::ios::binary);
        f << "[Transformadores]\r\nTransformado=" << valor << "\r\n";
    }
    std::rename("zarviwin.ini.tmp", "zarviwin.ini");
}

// Runs until it is ended, or until the program that started it is gone: a
// test that ends at once leaves no stand-in behind.
[[noreturn]] void Seguir() {
    const pid_t padre = getppid();
    for (;;) {
        if (getppid() != padre) _exit(0);
        usleep(100000);
    }
}

} // namespace

int main(int argc, char** argv) {
    char carpeta[4096] = "";
    if (!getcwd(carpeta, sizeof carpeta)) return 1;
    // Its id, for a test that sees it end after the program that started it.
    std::ofstream("pid.txt", std::ios::binary) << getpid() << "\n";
    EscribirDescriptores();
    DejarHijo();
    {
        std::ofstream f("argumentos.txt", std::ios::binary);
        for (int i = 1; i < argc; ++i)
            f << argv[i] << "\n";
        f << "carpeta=" << carpeta << "\n";
    }
    const char* origen = std::getenv("ZARVIS_SIMULADO_ORIGEN");
    const char* destino = std::getenv("ZARVIS_SIMULADO_DESTINO");
    // Whole or not at all: a test waits for the file to be there.
    if (origen && destino) {
        const std::string temporal = std::string(destino) + ".tmp";
        {
            std::ifstream in(origen, std::ios::binary);
            std::ofstream out(temporal, std::ios::binary);
            out << in.rdbuf();
        }
        std::rename(temporal.c_str(), destino);
    }
    const char* v = std::getenv("ZARVIS_SIMULADO");
    std::string variante = v ? v : "";
    if (variante == "nunca") Seguir();
    if (variante == "sale") return 0;
    Escribir(variante == "nada" ? "-1" : "1");
    if (variante == "sigue") Seguir();
    return 0;
}
