#pragma once
// Placing the short rings again as a whole, allowing clashes on the way:
// every short ring that is not fixed (placed or not) takes one of the places
// where the fixed rest of the week lets it stand, and a tabu search moves
// one ring at a time to the place that leaves the fewest clashes (a group,
// teacher or room taken twice at a period, a subject twice on a day). The
// arrangement with the fewest clashes is then placed for real, each ring
// where the search's evaluation lets it stand; what cannot stand stays out.
// The week goes back as it was when that leaves more sessions out.

#include <chrono>
#include <cstdint>

struct ResultadoConflictos {
    long long pasos = 0;   // steps of the search
    long long bloques = 0; // option block places tried
    int choquesMin = 0;    // clashes of the best arrangement, a ring with no place at all one
    int antes = 0;         // unplaced sessions before
    int despues = 0;       // and after
};

ResultadoConflictos ColocarPorConflictos(std::uint64_t semilla, std::chrono::steady_clock::time_point limite,
                                         long long pasosPorPrueba);
