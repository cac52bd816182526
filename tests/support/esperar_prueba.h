#pragma once
// Waiting in window tests: for the condition a step needs, however long a
// busy machine takes to bring it, never for a fixed time, and never without
// end either. Every wait has a generous bound, far above what a loaded
// machine takes; past it the test fails at once, naming what did not come and
// where the test waited for it, well before ctest's limit would stop it in
// silence. A note on the error output every half minute says what a long
// wait waits for.

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <source_location>
#include <string>
#include <utility>

// The bound of a wait for one thing to happen on screen.
constexpr int SegundosEspera = 180;
// The bound of a wait for a whole generation or reorganisation run, which on
// a loaded sanitizer build can take more than a minute; it stays below
// ctest's limit of 600 s, so that the failure still says what it was.
constexpr int SegundosEsperaLarga = 420;

// Ends the test program at once with a failure, saying why. For a step that
// failed where unwinding cannot be trusted: a modal window, or a worker the
// test holds, would otherwise keep the test to ctest's limit. ctest runs each
// test in a program of its own.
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
        : que_(std::move(que)), segundos_(segundos), donde_(std::move(donde)) {
        desde_.start();
        nota_.start();
    }
    // Starts the bound again for another thing.
    void Reiniciar(std::string que) {
        que_ = std::move(que);
        desde_.restart();
        nota_.restart();
    }
    // Whether the bound has passed; a note every half minute before that.
    bool Vencido() {
        if (desde_.elapsed() >= segundos_ * 1000LL) return true;
        if (nota_.elapsed() >= 30000) {
            std::fprintf(stderr, "[ esperando ] %s\n", que_.c_str());
            std::fflush(stderr);
            nota_.restart();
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
    std::string que_;
    int segundos_;
    std::string donde_;
    QElapsedTimer desde_, nota_;
};

// Runs the event loop until `condicion` holds, or tells that it did not
// within `segundos`; for a caller that has things to end before it fails.
inline bool LlegaAntesDelPlazo(const std::function<bool()>& condicion, const std::string& que,
                               int segundos = SegundosEspera,
                               std::source_location donde = std::source_location::current()) {
    Plazo plazo(que, segundos, Plazo::Lugar(donde));
    while (!condicion()) {
        if (plazo.Vencido()) return condicion();
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return true;
}

// Runs the event loop until `condicion` holds; ends the test, naming `que`,
// when it does not within `segundos`.
inline void EsperarA(const std::function<bool()>& condicion, const std::string& que, int segundos = SegundosEspera,
                     std::source_location donde = std::source_location::current()) {
    if (!LlegaAntesDelPlazo(condicion, que, segundos, donde))
        TerminarPruebaYa(Plazo(que, segundos, Plazo::Lugar(donde)).Motivo());
}

// Runs the event loop until at least `ms` milliseconds have passed, and once
// more after that, so that Qt's own timers of that length have fired.
inline void EsperarAlMenos(int ms) {
    QElapsedTimer desde;
    desde.start();
    EsperarA([&desde, ms] { return desde.elapsed() > ms; }, "a pause of " + std::to_string(ms) + " ms");
    QApplication::processEvents();
}

// Makes a window the active one, as the keys' shortcuts need.
inline void ActivarVentana(QWidget* w, std::source_location donde = std::source_location::current()) {
    w->activateWindow();
    EsperarA([w] { return QApplication::activeWindow() == w; },
             "the window " + w->objectName().toStdString() + " to become active", SegundosEspera, donde);
}
