#pragma once
// For window tests of a generation: a user-interface door that answers
// messages and file choices through the test double and carries the
// worker's requests to the GUI thread, where they wait, as the program's
// door does; and the generation's real windows over the test's main window.
// The kit of window tests (kit_ventanas_prueba.h) comes with it.

#include "mainwindow/gui/ventanasgeneracion.h"
#include "support/interfaz_prueba.h"
#include "support/kit_ventanas_prueba.h"

#include <QApplication>
#include <QMetaObject>
#include <QThread>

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
