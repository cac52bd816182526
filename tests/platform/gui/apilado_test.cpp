// Under a real window manager the questions of a window that stays on top
// open above it. The test starts a virtual display with openbox (skipped
// where either is missing) and runs its second half there, in a copy of
// this program on the xcb platform, which reads the window manager's
// stacking order with xprop.

#include "platform/gui/interfazqt.h"
#include "support/esperar_prueba.h"
#include "support/interfaz_prueba.h"
#include "support/pantalla_virtual_prueba.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

const char* const Hijo = "ZARVIS_APILADO_HIJO";

// The top client window, as the window manager stacks them; 0 when unknown.
WId VentanaDeArriba() {
    const QString salida = QString::fromStdString(SalidaDePrograma("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"}));
    const QString ultima = salida.section('#', 1).split(',').last().trimmed();
    bool bien = false;
    const WId id = ultima.toULongLong(&bien, 16);
    return bien ? id : 0;
}

// Runs pedir while a timer waits for the modal dialog of type T it opens to
// settle on screen as the top window, and closes it. The window manager maps
// and stacks it a moment after Qt shows it: a dialog left below keeps the
// test waiting, up to the bound of a wait, which ends the test saying so.
template <class T> bool ArribaAlAbrir(const std::function<void()>& pedir, const char* que) {
    bool arriba = false;
    Plazo plazo(std::string("the ") + que + " open on top of the stacking", SegundosEspera);
    QTimer buscar;
    QObject::connect(&buscar, &QTimer::timeout, [&] {
        auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
        arriba = d && d->isVisible() && VentanaDeArriba() == d->winId();
        if (!arriba) {
            plazo.Comprobar();
            return;
        }
        buscar.stop();
        d->reject();
    });
    buscar.start(50);
    pedir();
    return arriba;
}

TEST(ApiladoVentanas, LaPreguntaQuedaEncimaDeLaVentanaQueSiempreEstaEncima) {
    if (std::getenv(Hijo)) GTEST_SKIP() << "the half that runs on the virtual display";
    std::string falta;
    if (!HayPantallaVirtual(&falta)) GTEST_SKIP() << falta << " is not installed";
    EjecutarEnPantallaVirtual(Hijo, NuevaCarpetaPrueba("apilado"), "1280x800", "ApiladoVentanas.EnPantalla", 1);
}

TEST(ApiladoVentanas, EnPantalla) {
    if (!std::getenv(Hijo)) GTEST_SKIP() << "run by the test above on a virtual display";
    QWidget principal;
    principal.resize(900, 700);
    principal.show();
    EsperarA([&principal] { return principal.windowHandle() && principal.windowHandle()->isExposed(); },
             "the main window shown");
    InterfazQt interfaz;
    interfaz.FijarVentana(&principal);
    // As the run window is: frameless, modal, staying on top, over the middle
    // of the main window where the question opens.
    QDialog ejecucion(&principal, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    ejecucion.setWindowModality(Qt::ApplicationModal);
    ejecucion.resize(800, 600);
    ejecucion.show();
    EsperarA([&ejecucion] { return ejecucion.windowHandle() && ejecucion.windowHandle()->isExposed(); },
             "the run window shown");
    EXPECT_TRUE(ArribaAlAbrir<QMessageBox>(
        [&] { interfaz.Mensaje("\xBF HACER COMPROBACIONES ?", "Aviso", MB_YESNO | MB_ICONQUESTION); }, "question"));
    EXPECT_TRUE(ArribaAlAbrir<QFileDialog>([&] { interfaz.ElegirArchivo(EleccionArchivo{}); }, "file dialog"));
}

} // namespace
