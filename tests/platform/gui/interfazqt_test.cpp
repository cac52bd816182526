#include "platform/gui/interfazqt.h"

#include <QApplication>
#include <QFileDialog>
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

// The file dialog lists each filter with its patterns, once.
TEST(InterfazQt, FiltrosDelDialogoDeArchivos) {
    InterfazQt interfaz;
    QStringList filtros;
    QTimer buscar;
    QObject::connect(&buscar, &QTimer::timeout, [&] {
        if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            buscar.stop();
            filtros = d->nameFilters();
            d->reject();
        }
    });
    buscar.start(10);
    EleccionArchivo e;
    e.filtro = "Soluciones (CENTRO.R?\?)|CENTRO.R??|Datos|*.dat;*.DAT";
    EXPECT_EQ(interfaz.ElegirArchivo(e), "");
    EXPECT_EQ(filtros.join(";;").toStdString(), "Soluciones (CENTRO.R?\?);;Datos (*.dat *.DAT)");
}

} // namespace
