#pragma once
// Programs run apart: a reader that could take the program down (a crash, a
// loop on a hostile file) runs as a program of its own, started through exec
// so that nothing of this process's threads, locks or windows reaches it,
// and is waited for no longer than its caller allows. Every program this one
// starts (the reader, the exchange programs, the e-mail sender) is started
// here, in one way.

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

// How a program run apart ended.
struct FinAparte {
    enum Estado {
        Terminado, // it ended by itself; `codigo` is its exit status
        SinFin,    // still running when the wait ended (it ran out, or the user wanted it ended): it was killed
        Caido,     // ended by a signal (a crash)
        NoArranca, // could not be started (missing, not executable)
    };
    Estado estado = NoArranca;
    int codigo = -1;
};

// A wait without a time limit.
constexpr int EsperaSinLimite = -1;

// How the waiting thread spends the wait.
enum class ModoEspera {
    // Blocked: a thread of its own, a tool without windows.
    Bloqueada,
    // The GUI thread's wait: the hourglass shows and the windows keep being
    // painted (InterfazUsuario::AtenderEspera), while whatever the user does
    // meanwhile is dropped, so nothing acts on the document half-way (but
    // for a close request the caller may ask about, see Esperar).
    Ventanas,
};

// One program started apart, terminated when the object goes. The program
// gets standard input from /dev/null, shares standard output and error, and
// no other descriptor of this process (an open database or the instance lock
// must not live on in it); it leads a process group of its own, so that what
// it starts in turn ends with it.
class ProcesoAparte {
public:
    ProcesoAparte() = default;
    ~ProcesoAparte();
    ProcesoAparte(ProcesoAparte&& otro) noexcept;
    ProcesoAparte& operator=(ProcesoAparte&& otro) noexcept;
    ProcesoAparte(const ProcesoAparte&) = delete;
    ProcesoAparte& operator=(const ProcesoAparte&) = delete;

    // Starts `programa` with `argumentos` (argv[1] onwards) in the folder
    // `carpeta` (empty: this process's current folder), never through a
    // shell. False, with `error` saying why, when it could not be started.
    bool Iniciar(const std::string& programa, const std::vector<std::string>& argumentos, const std::string& carpeta,
                 std::string& error);
    // A started program that has not yet been seen to end.
    bool Activo() const { return pid_ > 0; }
    // True once it has exited (it is then collected, with what it left
    // running in its group, and no longer active).
    bool HaTerminado();
    // Waits at most `esperaMs` milliseconds (EsperaSinLimite: until it ends)
    // for it to end; one still running then is killed with its whole process
    // group and reaped. One that ends by itself takes its group with it too.
    // In the GUI thread's wait, a close request of the user is dropped, or,
    // when `alPedirCierre` is given, is put to the user through it: its true
    // ends the program (SinFin) and the wait; the program may run as long as
    // the user works in it, but no wait is without a way out.
    FinAparte Esperar(int esperaMs, ModoEspera modo, const std::function<bool()>& alPedirCierre = {});
    // Ends it at once, with everything of its process group, and reaps it.
    void Terminar();

private:
    pid_t pid_ = -1;
};

// Runs `programa` with `argumentos` apart and waits for it as `Esperar` does.
FinAparte EjecutarAparte(const std::string& programa, const std::vector<std::string>& argumentos, int esperaMs,
                         ModoEspera modo = ModoEspera::Bloqueada);

// The path of a program shipped with this one, found without the current
// directory or PATH: beside the running executable, else in the build tree
// (tests and benchmarks run from their own folders), else in the install
// prefix's bin. The path beside the executable when none exists.
std::string RutaProgramaAuxiliar(const std::string& nombre);
