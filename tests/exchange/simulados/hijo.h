#pragma once
// A stand-in that leaves a child running, as a program that forks and exits
// does: with $ZARVIS_SIMULADO_HIJO set, a child that runs until it is killed,
// holding the stand-in's standard output, its id in "hijo.txt" of the
// working folder.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

inline void DejarHijo() {
    if (!std::getenv("ZARVIS_SIMULADO_HIJO")) return;
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        for (;;)
            ::pause();
    }
    if (hijo < 0) return;
    {
        std::ofstream f("hijo.txt.tmp", std::ios::binary);
        f << hijo << "\n";
    }
    std::rename("hijo.txt.tmp", "hijo.txt");
}
