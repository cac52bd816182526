#include "mainwindow/gui/restablecer.h"
#include "platform/gui/interfazqt.h"
#include "support/interfaz_prueba.h"
#include "support/plazo_prueba.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

// A modal window that no step of a test closes would hold the test in its
// loop until ctest's limit: the same one open for the bound of a whole run
// ends the test at once, naming it. Its timer fires in the window's loop.
void VigilarVentanasModales(QApplication& app) {
    auto* reloj = new QTimer(&app);
    QObject::connect(reloj, &QTimer::timeout, [] {
        static QPointer<QWidget> abierta;
        static std::chrono::steady_clock::time_point desde;
        QWidget* w = QApplication::activeModalWidget();
        if (w != abierta) {
            abierta = w;
            desde = std::chrono::steady_clock::now();
        } else if (w && std::chrono::steady_clock::now() - desde >= std::chrono::seconds(SegundosEsperaLarga)) {
            TerminarPruebaYa("Waited " + std::to_string(SegundosEsperaLarga) + " s for the modal window " +
                             w->objectName().toStdString() + " \"" + w->windowTitle().toStdString() +
                             "\" to close; it did not come.");
        }
    });
    reloj->start(1000);
}

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    InstalarSoportePruebas(RestablecerTodo, AtenderVentanasEnEspera);
    VigilarVentanasModales(app);
    int r = RUN_ALL_TESTS();
    return r != 0 ? r : (FaltaronMensajes() ? 1 : 0);
}
