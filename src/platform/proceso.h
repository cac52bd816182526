#pragma once
// Programs run apart: a reader that could take the program down (a crash, a
// loop on a hostile file) runs as a program of its own, started through exec
// so that nothing of this process's threads, locks or windows reaches it,
// and is waited for no longer than its caller allows.

#include <string>
#include <vector>

// How a program run apart ended.
struct FinAparte {
    enum Estado {
        Terminado, // it ended by itself; `codigo` is its exit status
        SinFin,    // still running when the wait ran out: it was killed
        Caido,     // ended by a signal (a crash)
        NoArranca, // could not be started (missing, not executable)
    };
    Estado estado = NoArranca;
    int codigo = -1;
};

// Runs `programa` with `argumentos` (argv[1] onwards) in a process of its
// own: standard input from /dev/null, standard output and error shared, no
// other descriptor of this process. Waits at most `esperaMs` milliseconds for
// it to end; one still running then is killed and reaped. Never through a shell.
FinAparte EjecutarAparte(const std::string& programa, const std::vector<std::string>& argumentos, int esperaMs);

// The path of a program shipped with this one, found without the current
// directory or PATH: beside the running executable, else in the build tree
// (tests and benchmarks run from their own folders), else in the install
// prefix's bin. The path beside the executable when none exists.
std::string RutaProgramaAuxiliar(const std::string& nombre);
