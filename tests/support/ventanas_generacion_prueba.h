#pragma once
// For window tests of a generation: a user-interface door that answers
// messages and file choices through the test double and carries the
// worker's requests to the GUI thread, where they wait, as the program's
// door does; the generation's real windows over the test's main window; and
// for the script that acts on modal windows while they hold the thread
// (guion_ventanas_prueba.h), the windows' buttons found and pressed.

#include "mainwindow/gui/ventanasgeneracion.h"
#include "support/esperar_prueba.h"
#include "support/guion_ventanas_prueba.h"
#include "support/interfaz_prueba.h"

#include <QAbstractButton>
#include <QApplication>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <string>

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
