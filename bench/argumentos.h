#pragma once
// Command-line values of the bench tools.

#include <cerrno>
#include <cstdlib>

// A whole decimal number inside [minimo, maximo]; a text that is not one, or
// one out of range, is refused instead of read as another number.
inline bool EnteroEnRango(const char* texto, long long minimo, long long maximo, long long& valor) {
    errno = 0;
    char* fin = nullptr;
    valor = std::strtoll(texto, &fin, 10);
    return errno == 0 && fin != texto && *fin == '\0' && valor >= minimo && valor <= maximo;
}
