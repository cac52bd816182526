#pragma once
// Waiting in window tests: for the condition a step needs, however long a
// busy machine takes to bring it, never for a fixed time. A wait has no
// budget of its own; ctest's limit ends one that never ends, and a note on
// the error output every half minute says what it waits for, so that the
// log of a test stopped there tells why.

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

// The note of a wait that has gone on long; `desde` restarts at each note.
inline void NotarEspera(QElapsedTimer& desde, const std::string& que) {
    if (desde.elapsed() < 30000) return;
    std::fprintf(stderr, "[ esperando ] %s\n", que.c_str());
    std::fflush(stderr);
    desde.restart();
}

// Runs the event loop until `condicion` holds.
inline void EsperarA(const std::function<bool()>& condicion, const std::string& que) {
    QElapsedTimer desde;
    desde.start();
    while (!condicion()) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
        NotarEspera(desde, que);
    }
}

// Runs the event loop until at least `ms` milliseconds have passed, and once
// more after that, so that Qt's own timers of that length have fired.
inline void EsperarAlMenos(int ms) {
    QElapsedTimer desde;
    desde.start();
    EsperarA([&desde, ms] { return desde.elapsed() > ms; }, "a pause");
    QApplication::processEvents();
}

// Makes a window the active one, as the keys' shortcuts need.
inline void ActivarVentana(QWidget* w) {
    w->activateWindow();
    EsperarA([w] { return QApplication::activeWindow() == w; },
             "the window " + w->objectName().toStdString() + " to become active");
}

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
