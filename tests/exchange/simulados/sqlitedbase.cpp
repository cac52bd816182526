// Stand-in of the exchange-database tool: appends one line with its
// arguments (separated by "|") to "sqlitedbase.txt" of its working folder,
// after $ZARVIS_SIMULADO_PAUSA milliseconds when set, and tells what it got
// (descriptores.h); it may leave a child (hijo.h).
#include "descriptores.h"
#include "hijo.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

int main(int argc, char** argv) {
    EscribirDescriptores();
    DejarHijo();
    if (const char* p = std::getenv("ZARVIS_SIMULADO_PAUSA"))
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(p)));
    std::ofstream f("sqlitedbase.txt", std::ios::binary | std::ios::app);
    for (int i = 1; i < argc; ++i)
        f << (i > 1 ? "|" : "") << argv[i];
    f << "\n";
    return 0;
}
