#pragma once
// The user's hand edits in the solution window when the search leaves a few
// sessions: put an unplaced session into a cell, lifting what stands there
// (those become unplaced in turn), and go on with the sessions lifted. Done
// at random among the best such edits (with a few sessions left, best by
// weights that grow on the rings that keep staying out), never putting a
// lifted ring straight back where it was (a tabu search over partial
// timetables); every state is a legal timetable, and the best one met is
// the one kept.

#include <chrono>
#include <cstdint>

// Sessions left up to which the edits weigh the rings (above).
constexpr int PocasSinColocar = 12;

struct ResultadoDesalojos {
    long long ediciones = 0; // edits made
    int antes = 0;           // unplaced sessions before
    int despues = 0;         // and after
};

// Edits until no session is left, `limite` is reached or `sinMejora` edits in
// a row found no better state; only rings of at most a few sessions, not
// fixed, are ever lifted.
ResultadoDesalojos ColocarPorDesalojos(std::uint64_t semilla, std::chrono::steady_clock::time_point limite,
                                       long long sinMejora);
