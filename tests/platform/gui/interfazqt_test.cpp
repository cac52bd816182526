#include "platform/gui/interfazqt.h"
#include "support/esperar_prueba.h"
#include "support/guion_ventanas_prueba.h"

#include <QApplication>
#include <QFileDialog>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QThread>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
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
    EsperarA([&hecho] { return hecho.load(); }, "the worker's requests done");
    trabajador.join();
    EXPECT_EQ(hiloVisto, hiloGui);
    EXPECT_EQ(barra.currentMessage(), "Colocando");
}

// The file dialog lists each filter with its patterns, once.
TEST(InterfazQt, FiltrosDelDialogoDeArchivos) {
    InterfazQt interfaz;
    QStringList filtros;
    GuionVentanas g(SegundosEspera);
    g.EnModal<QFileDialog>("the file dialog", [&](QFileDialog& d) {
        filtros = d.nameFilters();
        d.reject();
    });
    EleccionArchivo e;
    e.filtro = "Soluciones (CENTRO.R?\?)|CENTRO.R??|Datos|*.dat;*.DAT";
    EXPECT_EQ(interfaz.ElegirArchivo(e), "");
    EXPECT_EQ(filtros.join(";;").toStdString(), "Soluciones (CENTRO.R?\?);;Datos (*.dat *.DAT)");
}

// What the box or file dialog that opened looked like.
struct Abierta {
    QWidget* padre = nullptr;
    QWindow* transitoria = nullptr;
    bool encima = false;
};

// Runs pedir while a script looks at the modal dialog it opens (of type T),
// notes where it sits and closes it.
template <class T> Abierta MirarAlAbrir(const std::function<void()>& pedir, const char* que) {
    Abierta a;
    GuionVentanas g(SegundosEspera);
    g.template EnModal<T>(que, [&](T& d) {
        a.padre = d.parentWidget();
        a.transitoria = d.windowHandle() ? d.windowHandle()->transientParent() : nullptr;
        a.encima = d.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        d.reject();
    });
    pedir();
    return a;
}

// A question opens above the window that asks it, not above the main window
// under it: as its transient child, and staying on top with it when it stays
// on top, as the run window, the wizards, the find window and the data-entry
// guide do.
TEST(InterfazQt, LaPreguntaSeAbreSobreLaVentanaQuePregunta) {
    struct Caso {
        const char* nombre;
        Qt::WindowFlags flags;
        bool modal;
    };
    const Caso casos[] = {
        {"ventana de ejecucion", Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint, true},
        {"asistente", Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint, true},
        {"buscar", Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint, false},
        {"guia", Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint, false},
        {"dialogo corriente", Qt::Dialog, true},
    };
    QWidget principal;
    principal.resize(600, 400);
    principal.show();
    InterfazQt interfaz;
    interfaz.FijarVentana(&principal);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QWidget pregunta(&principal, c.flags);
        pregunta.resize(300, 200);
        if (c.modal) pregunta.setWindowModality(Qt::ApplicationModal);
        pregunta.show();
        ActivarVentana(&pregunta);
        const bool encima = c.flags.testFlag(Qt::WindowStaysOnTopHint);
        const Abierta caja = MirarAlAbrir<QMessageBox>(
            [&] { interfaz.Mensaje("No hay sesi\xF3n editada", "Aviso", MB_OK); }, "the message box");
        EXPECT_EQ(caja.padre, &pregunta);
        EXPECT_EQ(caja.transitoria, pregunta.windowHandle());
        EXPECT_EQ(caja.encima, encima);
        // The user goes on in the same window.
        ActivarVentana(&pregunta);
        const Abierta archivo =
            MirarAlAbrir<QFileDialog>([&] { interfaz.ElegirArchivo(EleccionArchivo{}); }, "the file dialog");
        EXPECT_EQ(archivo.padre, &pregunta);
        EXPECT_EQ(archivo.transitoria, pregunta.windowHandle());
        EXPECT_EQ(archivo.encima, encima);
    }
    // The user back in the main window while the guide stays on screen: the
    // question is the main window's, and still above the guide.
    QWidget guia(&principal, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    guia.show();
    ActivarVentana(&principal);
    const Abierta caja =
        MirarAlAbrir<QMessageBox>([&] { interfaz.Mensaje("Texto", "Aviso", MB_OK); }, "the message box");
    EXPECT_EQ(caja.padre, &principal);
    EXPECT_TRUE(caja.encima);
}

// A question opens centred over the window that asks it, as a press on that
// window's button asks it: also when the platform's position of that
// frameless window lags behind where the window stands, as X11 can leave it
// at the screen's corner under a window manager.
TEST(InterfazQt, LaPreguntaSeAbreEnMedioDeLaVentanaQuePregunta) {
    QWidget principal;
    principal.resize(760, 700);
    principal.show();
    InterfazQt interfaz;
    interfaz.FijarVentana(&principal);
    QDialog ejecucion(&principal, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    ejecucion.setWindowModality(Qt::ApplicationModal);
    ejecucion.setGeometry(260, 230, 420, 300);
    auto* generar = new QPushButton("&Generar", &ejecucion);
    generar->setGeometry(10, 260, 100, 30);
    int respuesta = 0;
    QObject::connect(generar, &QPushButton::clicked, [&] {
        respuesta = interfaz.Mensaje(" \xBF HACER COMPROBACIONES ? ", "Atenci\xF3n", MB_YESNO | MB_ICONQUESTION);
    });
    ejecucion.show();
    ActivarVentana(&ejecucion);
    const QPoint medio = ejecucion.geometry().center();
    for (bool atrasada : {false, true}) {
        SCOPED_TRACE(atrasada ? "the platform's position left at the corner" : "the platform's position current");
        QRect caja;
        QTimer buscar;
        QObject::connect(&buscar, &QTimer::timeout, [&] {
            auto* d = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible()) return;
            buscar.stop();
            caja = d->geometry();
            for (QAbstractButton* b : d->buttons())
                if (b->text() == "&No") QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
        });
        buscar.start(10);
        if (atrasada) ejecucion.windowHandle()->setPosition(0, 0);
        QTest::mouseClick(generar, Qt::LeftButton, {}, generar->rect().center());
        EXPECT_EQ(respuesta, IDNO);
        EXPECT_LE((caja.center() - medio).manhattanLength(), 4)
            << caja.center().x() << "," << caja.center().y() << " over " << medio.x() << "," << medio.y();
    }
}

} // namespace
