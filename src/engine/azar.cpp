#include "engine/azar.h"

#include <ctime>
#include <random>

namespace {
// A fixed, portable generator: the same seed gives the same sequence on every
// platform, which the C runtime's rand() does not promise.
std::mt19937& Generador() {
    static std::mt19937 generador(1);
    return generador;
}
} // namespace

std::uint32_t IniciarAzar() {
    auto semilla = static_cast<std::uint32_t>(std::time(nullptr));
    IniciarAzarSemilla(semilla);
    return semilla;
}

void IniciarAzarSemilla(std::uint32_t semilla) {
    Generador().seed(semilla);
}

int Azar(int n) {
    if (n == 0) return 0;
    // The dividend is never negative, so the remainder is not either.
    return static_cast<int>(static_cast<long long>(Generador()()) % n);
}
