#pragma once
// What the tests of programs run apart ask of a process.

#include <sys/types.h>

#include <fstream>
#include <string>

// A process that has ended: gone, or a zombie nobody has reaped yet.
inline bool Vivo(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string texto;
    if (!std::getline(f, texto)) return false;
    const std::size_t cierre = texto.rfind(')');
    return cierre != std::string::npos && cierre + 2 < texto.size() && texto[cierre + 2] != 'Z' &&
           texto[cierre + 2] != 'X';
}
