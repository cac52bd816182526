#pragma once
// For window tests of a generation: a user-interface door that answers
// messages and file choices through the test double and carries the
// worker's requests to the GUI thread, where they wait, as the program's
// door does; the generation's real windows over the test's main window; and
// a script that acts on modal windows while they hold the thread.

#include "mainwindow/gui/ventanasgeneracion.h"
#include "support/esperar_prueba.h"
#include "support/interfaz_prueba.h"

#include <QAbstractButton>
#include <QApplication>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <source_location>
#include <string>
#include <vector>

class InterfazVentanasPrueba : public InterfazUsuario {
public:
    int Mensaje(const std::string& t, const std::string& c, int f) override {
        return InterfazDePrueba().Mensaje(t, c, f);
    }
    std::string ElegirArchivo(const EleccionArchivo& e) override { return InterfazDePrueba().ElegirArchivo(e); }
    void TextoEstado(const std::string& t) override { InterfazDePrueba().TextoEstado(t); }
    void EnHiloInterfaz(const std::function<void()>& f) override {
        if (QThread::currentThread() == qApp->thread())
            f();
        else
            QMetaObject::invokeMethod(qApp, f, Qt::BlockingQueuedConnection);
    }
};

// The generation's windows over `ventana`, installed while this lives. The
// change review and the data errors keep the answers of a run without
// windows: no test waits on a review it did not ask for.
class VentanasGeneracionPrueba : public VentanasGeneracion {
public:
    explicit VentanasGeneracionPrueba(TMainForm& ventana) : VentanasGeneracion(ventana) {
        InstalarPuertaGeneracion(this);
    }
    ~VentanasGeneracionPrueba() override { InstalarPuertaGeneracion(nullptr); }
    int RevisarCambiosGeneracion() override { return PuertaGeneracion::RevisarCambiosGeneracion(); }
    void MostrarErroresDatos() override { PuertaGeneracion::MostrarErroresDatos(); }
};

// Steps run in order, each when its condition holds (polled every 10 ms),
// while whatever modal window is open holds the test's thread. Standing rules
// ("Siempre") act whenever their condition holds. A step waits as long as its
// condition takes, up to the bound of a whole run (a note every half minute
// says which it waits for); a step that does not come within it, a step or
// rule whose action fails fatally, or a fatal failure anywhere while steps
// wait, ends the test at once, naming the step: the modal windows and held
// workers of a half-done step would keep the test to ctest's limit.
class GuionVentanas {
public:
    // `segundos`: the bound of each step.
    explicit GuionVentanas(int segundos = SegundosEsperaLarga) : espera_("the first step", segundos) {
        reloj_.setInterval(10);
        QObject::connect(&reloj_, &QTimer::timeout, [this] { Paso(); });
        fallidaAntes_ = testing::Test::HasFatalFailure();
        reloj_.start();
    }
    void Cuando(std::function<bool()> c, std::function<void()> h,
                std::source_location donde = std::source_location::current()) {
        if (pasos_.empty()) espera_.Reiniciar("the step of " + Plazo::Lugar(donde));
        pasos_.push_back({std::move(c), std::move(h), Plazo::Lugar(donde)});
    }
    void Siempre(std::function<bool()> c, std::function<void()> h,
                 std::source_location donde = std::source_location::current()) {
        siempre_.push_back({std::move(c), std::move(h), Plazo::Lugar(donde)});
    }
    bool Terminado() const { return pasos_.empty(); }
    // Where the first step still waiting was written, for a test's message.
    std::string Esperando() const { return pasos_.empty() ? std::string() : "the step of " + pasos_.front().donde; }

private:
    struct Regla {
        std::function<bool()> cuando;
        std::function<void()> hacer;
        std::string donde;
    };
    void Paso() {
        for (Regla& r : siempre_)
            if (r.cuando()) Hacer(r, "the standing rule of ");
        if (!pasos_.empty() && pasos_.front().cuando()) {
            Regla r = pasos_.front();
            pasos_.pop_front();
            if (!pasos_.empty()) espera_.Reiniciar(Esperando() + " (" + std::to_string(pasos_.size()) + " left)");
            Hacer(r, "the step of ");
            return;
        }
        if (pasos_.empty()) return;
        if (!fallidaAntes_ && testing::Test::HasFatalFailure())
            TerminarPruebaYa("A fatal failure while " + Esperando() + " waited; " + std::to_string(pasos_.size()) +
                             " step(s) left.");
        if (espera_.Vencido())
            TerminarPruebaYa(espera_.Motivo() + " " + std::to_string(pasos_.size()) + " step(s) left.");
    }
    void Hacer(const Regla& r, const char* que) {
        r.hacer();
        if (!fallidaAntes_ && testing::Test::HasFatalFailure())
            TerminarPruebaYa(std::string("Failed: ") + que + r.donde + "; " + std::to_string(pasos_.size()) +
                             " step(s) left.");
    }
    QTimer reloj_;
    std::deque<Regla> pasos_;
    std::vector<Regla> siempre_;
    Plazo espera_;
    bool fallidaAntes_ = false;
};

// A visible widget of that name inside a visible top-level window, or null.
template <typename T = QWidget> T* Visible(const char* nombre) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible()) continue;
        if (w->objectName() == nombre) return qobject_cast<T*>(w);
        if (T* h = w->findChild<T*>(nombre); h && h->isVisible()) return h;
    }
    return nullptr;
}

// Clicks once the script's step has returned: a click that opens a modal
// window would otherwise hold the script's own timer.
inline void Pulsar(const char* nombre) {
    auto* b = Visible<QAbstractButton>(nombre);
    ASSERT_NE(b, nullptr) << nombre;
    QTimer::singleShot(0, b, [b] { b->click(); });
}

// As Pulsar, inside the visible top-level window `ventana`: a name the main
// window also uses (the session panel's "BPoner") is not mistaken for it.
inline void PulsarEn(const char* ventana, const char* nombre) {
    QAbstractButton* b = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == ventana) b = w->findChild<QAbstractButton*>(nombre);
    ASSERT_NE(b, nullptr) << ventana << " " << nombre;
    QTimer::singleShot(0, b, [b] { b->click(); });
}

// Clicks at once (for buttons that only change the run state).
inline void PulsarYa(const char* nombre) {
    auto* b = Visible<QAbstractButton>(nombre);
    ASSERT_NE(b, nullptr) << nombre;
    b->click();
}
