#pragma once
// A script that acts on windows while a modal window holds the test's
// thread, with a bound on everything it waits for: a window test that
// opens a modal window writes what it does there as the script's steps.

#include "support/esperar_prueba.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <source_location>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// The active modal window, shown, when it is a T (named `nombre`, when one is
// given); else null.
template <class T = QWidget> T* Modal(const char* nombre = nullptr) {
    T* w = qobject_cast<T*>(QApplication::activeModalWidget());
    return w && w->isVisible() && (!nombre || w->objectName() == QLatin1String(nombre)) ? w : nullptr;
}

// Steps run in order, each when its condition holds (polled every 10 ms),
// while whatever modal window is open holds the test's thread. Standing rules
// ("Siempre") act whenever their condition holds. A step waits as long as its
// condition takes, up to the script's bound (a note every half minute says
// which it waits for). The test ends at once, naming what did not come, when
// a step does not come within the bound, when a step's action does not
// return within it (it waits in a modal window of its own: a click that
// opens one is posted, as Pulsar does), and when, no step being left, a
// modal window stays open that long; and, naming the step, when a step or
// rule fails fatally, or anything fails fatally while steps wait: the modal
// windows and held workers of a half-done step would keep the test to
// ctest's limit.
class GuionVentanas {
public:
    // `segundos`: the bound of each step (the default, of a whole run).
    explicit GuionVentanas(int segundos = SegundosEsperaLarga)
        : espera_("the first step", segundos), accion_("a step", segundos), cierre_("a window", segundos) {
        reloj_.setInterval(10);
        QObject::connect(&reloj_, &QTimer::timeout, [this] { Paso(); });
        // Qt does not run a timer's slot again while it runs: this one
        // watches the action of a step that waits in a loop of its own.
        vigia_.setInterval(100);
        QObject::connect(&vigia_, &QTimer::timeout, [this] { Vigilar(); });
        fallidaAntes_ = testing::Test::HasFatalFailure();
        reloj_.start();
        vigia_.start();
    }
    void Cuando(std::function<bool()> c, std::function<void()> h,
                std::source_location donde = std::source_location::current()) {
        Cuando(std::string(), std::move(c), std::move(h), donde);
    }
    // A step named `que` in the messages: what it waits for.
    void Cuando(std::string que, std::function<bool()> c, std::function<void()> h,
                std::source_location donde = std::source_location::current()) {
        pasos_.push_back({std::move(c), std::move(h), Plazo::Lugar(donde), std::move(que)});
        if (pasos_.size() == 1) espera_.Reiniciar(Esperando());
    }
    // A step on the modal window `que` of type T (named `nombre`, when one
    // is given): `hacer` acts on it once it is the active one.
    template <class T>
    void EnModal(std::string que, std::type_identity_t<std::function<void(T&)>> hacer, const char* nombre = nullptr,
                 std::source_location donde = std::source_location::current()) {
        Cuando(
            std::move(que), [nombre] { return Modal<T>(nombre) != nullptr; },
            [nombre, hacer = std::move(hacer)] { hacer(*Modal<T>(nombre)); }, donde);
    }
    void Siempre(std::function<bool()> c, std::function<void()> h,
                 std::source_location donde = std::source_location::current()) {
        siempre_.push_back({std::move(c), std::move(h), Plazo::Lugar(donde), {}});
    }
    bool Terminado() const { return pasos_.empty(); }
    // Whether the action of a step or rule of some script is running: a
    // press there comes once it has returned (Pulsar).
    static bool EnUnPaso() { return enPaso_ > 0; }
    // What the first step still waiting waits for, for a test's message.
    std::string Esperando() const { return pasos_.empty() ? std::string() : Nombre(pasos_.front()); }

private:
    struct Regla {
        std::function<bool()> cuando;
        std::function<void()> hacer;
        std::string donde;
        std::string que;
    };
    // What a step waits for, and the step.
    static std::string Nombre(const Regla& r) {
        return r.que.empty() ? "the step of " + r.donde : r.que + " (" + r.donde + ")";
    }
    static std::string Accion(const Regla& r) { return r.que.empty() ? Nombre(r) : "the step on " + Nombre(r); }
    void Paso() {
        for (Regla& r : siempre_)
            if (r.cuando()) Hacer(r, "the standing rule of " + r.donde);
        if (!pasos_.empty() && pasos_.front().cuando()) {
            Regla r = pasos_.front();
            pasos_.pop_front();
            if (!pasos_.empty()) espera_.Reiniciar(Esperando() + " (" + std::to_string(pasos_.size()) + " left)");
            Hacer(r, Accion(r));
            return;
        }
        if (pasos_.empty()) {
            VigilarCierre();
            return;
        }
        if (!fallidaAntes_ && testing::Test::HasFatalFailure())
            TerminarPruebaYa("A fatal failure while " + Esperando() + " waited; " + std::to_string(pasos_.size()) +
                             " step(s) left.");
        if (espera_.Vencido())
            TerminarPruebaYa(espera_.Motivo() + " " + std::to_string(pasos_.size()) + " step(s) left.");
    }
    void Hacer(const Regla& r, const std::string& que) {
        accion_.Reiniciar(que + " to return");
        haciendo_ = true;
        ++enPaso_;
        r.hacer();
        --enPaso_;
        haciendo_ = false;
        if (!fallidaAntes_ && testing::Test::HasFatalFailure())
            TerminarPruebaYa("Failed: " + que + "; " + std::to_string(pasos_.size()) + " step(s) left.");
    }
    void Vigilar() {
        if (haciendo_ && accion_.Vencido())
            TerminarPruebaYa(accion_.Motivo() + " " + std::to_string(pasos_.size()) + " step(s) left.");
    }
    // No step is left to close the modal window that is open.
    void VigilarCierre() {
        QWidget* w = QApplication::activeModalWidget();
        if (w != abierta_) {
            abierta_ = w;
            if (w)
                cierre_.Reiniciar("the modal window " + w->objectName().toStdString() + " \"" +
                                  w->windowTitle().toStdString() + "\" to close, no step being left to close it");
        }
        if (w && cierre_.Vencido()) TerminarPruebaYa(cierre_.Motivo());
    }
    QTimer reloj_, vigia_;
    std::deque<Regla> pasos_;
    std::vector<Regla> siempre_;
    Plazo espera_, accion_, cierre_;
    bool haciendo_ = false;
    QPointer<QWidget> abierta_;
    bool fallidaAntes_ = false;
    static inline int enPaso_ = 0;
};
