#include "platform/gui/interfazqt.h"

#include <QApplication>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// A worker's request reaches the GUI thread and the worker waits for it.
TEST(InterfazQt, PeticionDeOtroHiloCorreEnElHiloGui) {
    InterfazQt interfaz;
    QStatusBar barra;
    interfaz.FijarBarraEstado(&barra, nullptr);
    std::atomic<bool> hecho{false};
    QThread* hiloGui = QThread::currentThread();
    QThread* hiloVisto = nullptr;
    std::thread trabajador([&] {
        interfaz.EnHiloInterfaz([&] { hiloVisto = QThread::currentThread(); });
        interfaz.TextoEstado("Colocando");
        hecho = true;
    });
    while (!hecho)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    trabajador.join();
    EXPECT_EQ(hiloVisto, hiloGui);
    EXPECT_EQ(barra.currentMessage(), "Colocando");
}

} // namespace
