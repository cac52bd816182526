#pragma once
// Random numbers of the search. One generator per program, seeded once per
// run; a given seed makes a run repeatable.

#include <cstdint>

// Seeds from the clock (seconds since the epoch) and returns the seed used.
std::uint32_t IniciarAzar();
// Seeds with a chosen value, for repeatable runs (tests, benchmarks).
void IniciarAzarSemilla(std::uint32_t semilla);
// 0 when n is 0; else the next number of the generator modulo n.
int Azar(int n);
