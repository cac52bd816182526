#pragma once
// The bound of every wait in the tests, and the waits that run no event
// loop: a core test, or a worker thread of a window test, polls for what it
// needs however long a busy machine takes to bring it, never without end.
// Past a generous bound, far above what a loaded machine takes, the test
// fails at once, naming what did not come and where the test waited for it,
// well before ctest's limit would stop it in silence. A note on the error
// output every half minute says what a long wait waits for.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <source_location>
#include <string>
#include <thread>
#include <utility>

// The bound of a wait for one thing to happen.
constexpr int SegundosEspera = 180;
// The bound of a wait for a whole generation or reorganisation run, which on
// a loaded sanitizer build can take more than a minute; it stays below
// ctest's limit of 600 s, so that the failure still says what it was.
constexpr int SegundosEsperaLarga = 420;

// Ends the test program at once with a failure, saying why. For a step that
// failed where unwinding cannot be trusted: a modal window, or a worker the
// test holds, would otherwise keep the test to ctest's limit. ctest runs each
// test in a program of its own. Any thread may call it.
[[noreturn]] inline void TerminarPruebaYa(const std::string& motivo) {
    const testing::TestInfo* t = testing::UnitTest::GetInstance()->current_test_info();
    const std::string nombre = t ? std::string(t->test_suite_name()) + "." + t->name() : "?";
    std::fprintf(stdout, "%s\n[  FAILED  ] %s: the test ends here\n", motivo.c_str(), nombre.c_str());
    std::fprintf(stderr, "%s\n", motivo.c_str());
    std::fflush(nullptr);
    std::_Exit(1);
}

// The bound of one wait, from its start, and its notes.
class Plazo {
public:
    // `donde`: where the test waits, when `que` does not say it.
    Plazo(std::string que, int segundos, std::string donde = {})
        : que_(std::move(que)), segundos_(segundos), donde_(std::move(donde)) {}
    // Starts the bound again for another thing.
    void Reiniciar(std::string que) {
        que_ = std::move(que);
        desde_ = nota_ = Reloj::now();
    }
    // Whether the bound has passed; a note every half minute before that.
    bool Vencido() {
        const Reloj::time_point ahora = Reloj::now();
        if (ahora - desde_ >= std::chrono::seconds(segundos_)) return true;
        if (ahora - nota_ >= std::chrono::seconds(30)) {
            std::fprintf(stderr, "[ esperando ] %s\n", que_.c_str());
            std::fflush(stderr);
            nota_ = ahora;
        }
        return false;
    }
    // Ends the test once the bound has passed, saying what did not come.
    void Comprobar() {
        if (Vencido()) TerminarPruebaYa(Motivo());
    }
    std::string Motivo() const {
        return "Waited " + std::to_string(segundos_) + " s for " + que_ + (donde_.empty() ? "" : " (" + donde_ + ")") +
               "; it did not come.";
    }
    // "file.cpp:line" of a source location.
    static std::string Lugar(const std::source_location& l) {
        const std::string archivo = l.file_name();
        return archivo.substr(archivo.find_last_of('/') + 1) + ":" + std::to_string(l.line());
    }

private:
    using Reloj = std::chrono::steady_clock;
    std::string que_;
    int segundos_;
    std::string donde_;
    Reloj::time_point desde_ = Reloj::now(), nota_ = desde_;
};

// How long the program took at something, for a test that checks it took
// at least that long; never the bound of a wait.
class Cronometro {
public:
    long long Milisegundos() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - desde_).count();
    }

private:
    std::chrono::steady_clock::time_point desde_ = std::chrono::steady_clock::now();
};

// Polls `condicion`, which another thread or process makes true, until it
// holds, or tells that it did not within `segundos`; for a caller that has
// things to end, or to say, before it fails.
inline bool LlegaSinEventos(const std::function<bool()>& condicion, const std::string& que,
                            int segundos = SegundosEspera,
                            std::source_location donde = std::source_location::current()) {
    Plazo plazo(que, segundos, Plazo::Lugar(donde));
    while (!condicion()) {
        if (plazo.Vencido()) return condicion();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Polls `condicion` until it holds; ends the test, naming `que`, when it does
// not within `segundos`.
inline void EsperarSinEventos(const std::function<bool()>& condicion, const std::string& que,
                              int segundos = SegundosEspera,
                              std::source_location donde = std::source_location::current()) {
    if (!LlegaSinEventos(condicion, que, segundos, donde))
        TerminarPruebaYa(Plazo(que, segundos, Plazo::Lugar(donde)).Motivo());
}
