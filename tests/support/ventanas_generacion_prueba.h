#pragma once
// For window tests of a generation: a user-interface door that answers
// messages and file choices through the test double and carries the
// worker's requests to the GUI thread, where they wait, as the program's
// door does; the generation's real windows over the test's main window; and
// a script that acts on modal windows while they hold the thread.

#include "mainwindow/gui/ventanasgeneracion.h"
#include "support/interfaz_prueba.h"

#include <QAbstractButton>
#include <QApplication>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>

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
// ("Siempre") act whenever their condition holds. A step that never comes
// fails the test after a minute and closes the modal windows.
class GuionVentanas {
public:
    GuionVentanas() {
        reloj_.setInterval(10);
        QObject::connect(&reloj_, &QTimer::timeout, [this] { Paso(); });
        inicio_ = std::chrono::steady_clock::now();
        reloj_.start();
    }
    void Cuando(std::function<bool()> c, std::function<void()> h) { pasos_.push_back({std::move(c), std::move(h)}); }
    void Siempre(std::function<bool()> c, std::function<void()> h) { siempre_.push_back({std::move(c), std::move(h)}); }
    bool Terminado() const { return pasos_.empty(); }

private:
    struct Regla {
        std::function<bool()> cuando;
        std::function<void()> hacer;
    };
    void Paso() {
        for (Regla& r : siempre_)
            if (r.cuando()) r.hacer();
        if (!pasos_.empty() && pasos_.front().cuando()) {
            Regla r = pasos_.front();
            pasos_.pop_front();
            inicio_ = std::chrono::steady_clock::now();
            r.hacer();
            return;
        }
        if (!pasos_.empty() && std::chrono::steady_clock::now() - inicio_ > std::chrono::seconds(60)) {
            ADD_FAILURE() << "a scripted step never came; " << pasos_.size() << " left";
            pasos_.clear();
            if (QWidget* m = QApplication::activeModalWidget()) QMetaObject::invokeMethod(m, "reject");
        }
    }
    QTimer reloj_;
    std::deque<Regla> pasos_;
    std::vector<Regla> siempre_;
    std::chrono::steady_clock::time_point inicio_;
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
