#pragma once
// Placing every short ring and option block again at once, letting them
// clash on the way: each ring that is not fixed (placed or not) takes one of
// the places where the fixed rest of the week lets it stand; a search moves
// one short ring at a time, or exchanges two of one group or teacher, to the
// arrangement with the fewest clashes (a group, teacher or room taken more
// than once at a period, a subject twice on a day), the clashes that stay
// at a minimum weighing more each time. From the best arrangement each
// option block is tried at its other places (two blocks that fit only
// together first, moved as one; with few clashes left, the blocks in the
// way of a clashing ring before the others), the short rings searched
// again around it; with few clashes left, chains of moves of short rings
// are tried from the best as well. The best arrangement is then placed for
// real, each ring where the search's evaluation lets it stand; what cannot
// stays out. When that leaves no fewer sessions out, the week goes back as
// it was.

#include <chrono>
#include <cstdint>

struct ResultadoConflictos {
    long long pasos = 0;   // steps of the search
    long long bloques = 0; // option block places tried
    long long cadenas = 0; // chains of moves kept
    int choquesMin = 0;    // clashes of the best arrangement, a ring with no place at all one
    int antes = 0;         // unplaced sessions before
    int despues = 0;       // and after
};

// When a run of the search ends: after `pasos` steps in a row without a
// better arrangement than the run's best. With `bajada`, a stretch of an
// eighth of that whose fewest clashes fall a tenth below the stretch before
// counts as progress too, within the run's first `VecesBajada` times `pasos`
// steps: right after an option block's move the clashes spread far above
// the run's start before they fall back, slowly. Past that, a run held by a
// slow fall from hundreds of clashes cost a million steps and more.
class Paciencia {
public:
    static constexpr long long VecesBajada = 4;
    Paciencia(long long pasos, bool bajada);
    // After each step: the clashes now, and whether they beat the run's best.
    void Paso(int choques, bool mejor);
    bool Agotada() const { return k - ultima >= pasos; }

private:
    long long pasos, tramo, hasta, k = 0, ultima = 0;
    int menorTramo, menorAnterior;
};

// Each run of the search ends when its patience runs out (`pasosPorPrueba`
// steps for every thousand rings searched; a run from an option block's
// other place twice as many, up to 120,000 but never fewer, and going on
// while its clashes fall where the block stands in the way of the last
// clash), at no clash, or at `limite`.
ResultadoConflictos ColocarPorConflictos(std::uint64_t semilla, std::chrono::steady_clock::time_point limite,
                                         long long pasosPorPrueba);
