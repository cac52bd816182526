#pragma once
// Waiting in window tests: for the condition a step needs, however long a
// busy machine takes to bring it, never for a fixed time, and never without
// end either. Every wait has a generous bound, far above what a loaded
// machine takes; past it the test fails at once, naming what did not come and
// where the test waited for it, well before ctest's limit would stop it in
// silence. A note on the error output every half minute says what a long
// wait waits for.

#include "support/plazo_prueba.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <source_location>
#include <string>
#include <utility>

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
// more after that, so that Qt's own timers of that length have fired. Only
// for a timer of Qt or of the program that a step must let fire and that the
// test cannot see; the call says which. Anything else is waited for.
inline void EsperarAlMenos(int ms) {
    QElapsedTimer desde;
    desde.start();
    EsperarA([&desde, ms] { return desde.elapsed() > ms; }, "a pause of " + std::to_string(ms) + " ms");
    QApplication::processEvents();
}

// Runs the event loop until a round of it delivers no event: every queued
// call, and each one it queued in turn, has run (an editor's commit goes
// through several). For a step whose effect comes through such calls and
// that the test cannot name a condition for, such as nothing happening. A
// window that keeps queueing calls, and so a processor busy, fails it.
inline void DespacharPendientes(std::source_location donde = std::source_location::current()) {
    struct Contador : QObject {
        int eventos = 0;
        bool eventFilter(QObject*, QEvent*) override {
            ++eventos;
            return false;
        }
    } contador;
    qApp->installEventFilter(&contador);
    EsperarA(
        [&contador] {
            contador.eventos = 0;
            QApplication::processEvents();
            return contador.eventos == 0;
        },
        "the queued calls to have run", SegundosEspera, donde);
    qApp->removeEventFilter(&contador);
}

// A condition that is costly to ask (another program answers it), asked
// again only once `ms` milliseconds have passed since the last time; in
// between, its last answer.
inline std::function<bool()> Espaciada(std::function<bool()> condicion, int ms) {
    auto ultima = std::make_shared<QElapsedTimer>();
    auto respuesta = std::make_shared<bool>(false);
    return [condicion = std::move(condicion), ms, ultima, respuesta] {
        if (!ultima->isValid() || ultima->elapsed() >= ms) {
            *respuesta = condicion();
            ultima->start();
        }
        return *respuesta;
    };
}

// Makes a window the active one, as the keys' shortcuts need.
inline void ActivarVentana(QWidget* w, std::source_location donde = std::source_location::current()) {
    w->activateWindow();
    EsperarA([w] { return QApplication::activeWindow() == w; },
             "the window " + w->objectName().toStdString() + " to become active", SegundosEspera, donde);
}

// Runs `programa` to its end, within the bound of a wait, and returns what it
// wrote on its standard output (nothing when it cannot start). One that does
// not end in time is killed, and the test fails naming it.
inline std::string SalidaDePrograma(const QString& programa, const QStringList& argumentos,
                                    std::source_location donde = std::source_location::current()) {
    QProcess p;
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(programa, argumentos);
    if (!p.waitForStarted(SegundosEspera * 1000)) return {};
    if (!p.waitForFinished(SegundosEspera * 1000)) {
        p.kill();
        p.waitForFinished(10000);
        ADD_FAILURE() << Plazo((programa + " " + argumentos.join(' ') + " to end").toStdString(), SegundosEspera,
                               Plazo::Lugar(donde))
                             .Motivo();
        return {};
    }
    return p.readAllStandardOutput().toStdString();
}
