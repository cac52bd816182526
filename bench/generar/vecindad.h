#pragma once
// The user's hand edits over a part of the week, when many sessions are
// left: lift the short rings of the group and teacher of an unplaced
// session on a few days, and place them back by hand with the session
// among them, each where the week lets it stand without lifting anything.
// The placing backtracks over those rings alone, the one with fewest places
// first, within a budget; it may leave out at most as many sessions as the
// unplaced one had, never that one (so the same number out, another session
// out in its place), and where it cannot, everything goes back where it
// stood. Every state is a legal timetable, and none leaves more sessions
// out than the one before, but one: when the parts place no more, the user
// moves an option block to another of its places (what stands there is
// lifted and placed again where it can stand) and goes on from there,
// keeping the best timetable seen.

#include <chrono>
#include <cstdint>

struct ResultadoVecindades {
    long long intentos = 0; // parts of the week lifted
    long long cambios = 0;  // of them placed back differently
    long long bloques = 0;  // option blocks moved when they placed no more
    int antes = 0;          // unplaced sessions before
    int despues = 0;        // and after
};

// Parts of the week lifted until no session is left, `limite` is reached or
// `sinMejora` of them in a row placed no more with every block tried at
// every place.
ResultadoVecindades ColocarPorVecindades(std::uint64_t semilla, std::chrono::steady_clock::time_point limite,
                                         long long sinMejora);
