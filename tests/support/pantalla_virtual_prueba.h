// Runs this test program again on a virtual display with a window manager,
// for the tests that need real window placement and stacking.
//
// Xvfb picks a free display itself and writes its number to a pipe once it
// takes connections (-displayfd), so displays started side by side never
// pick the same one; openbox is up once it has put its check window on the
// root. Each is given a bound to come up and is started once more when it
// exits or does not come; then the test fails naming it, with its output.
// The copy of this program (EjecutarCopia) has a bound too, and its output
// is read as it comes, so that a hang shows where it stood. Every process
// started here ends with the test, on every path, and with the test
// program should that be killed.
#pragma once

#include "support/esperar_prueba.h"
#include "support/interfaz_prueba.h"
#include "support/programa_aparte_prueba.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <memory>
#include <string>

// Whether the programs it needs are installed; the first missing one is named.
inline bool HayPantallaVirtual(std::string* falta) {
    for (const char* programa : {"Xvfb", "openbox", "xprop"})
        if (QStandardPaths::findExecutable(programa).isEmpty()) {
            *falta = programa;
            return false;
        }
    return true;
}

// The bound of Xvfb, and of openbox, to come up, each time it starts.
constexpr int SegundosArranquePantalla = 80;

// A display with its window manager, brought up by the constructor; when
// `Falta()` is not empty it says which program did not come, and why.
class PantallaVirtual {
public:
    PantallaVirtual(const QString& tamano, const std::string& carpeta) : tamano_(tamano), carpeta_(carpeta) {
        xvfb_ = QStandardPaths::findExecutable("Xvfb");
        openbox_ = QStandardPaths::findExecutable("openbox");
        if (!Levantar(
                "the X server Xvfb (" + xvfb_.toStdString() + ")", servidor_, [this] { return ArrancarServidor(); },
                [this] { return LeerNumero(); }))
            return;
        Levantar(
            "the window manager openbox (" + openbox_.toStdString() + ") on display " + Nombre().toStdString(), gestor_,
            [this] { return ArrancarGestor(); }, [this] { return GestorArriba(); });
    }
    ~PantallaVirtual() {
        gestor_.reset();
        servidor_.reset();
        if (lectura_ >= 0) ::close(lectura_);
    }

    const std::string& Falta() const { return falta_; }
    QString Nombre() const { return ":" + QString::fromStdString(numero_); }
    // The environment of a client of this display.
    QProcessEnvironment Entorno() const {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("DISPLAY", Nombre());
        e.insert("HOME", QString::fromStdString(carpeta_));
        e.remove("XAUTHORITY");
        e.remove("XDG_CONFIG_HOME");
        return e;
    }
    // Whatever the display's programs wrote, for a failure's message.
    std::string Salidas() {
        std::string r;
        if (servidor_) r += "--- output of Xvfb:\n" + servidor_->SalidaONada() + "\n";
        if (gestor_) r += "--- output of openbox:\n" + gestor_->SalidaONada() + "\n";
        return r;
    }

private:
    // Starts Xvfb or openbox and waits for `listo`, twice at most; on
    // failure tells what happened to each start.
    template <class Arrancar, class Listo>
    bool Levantar(const std::string& quien, std::unique_ptr<ProcesoApartado>& proceso, Arrancar arrancar, Listo listo) {
        std::string vistos;
        for (int vez = 1; vez <= 2; ++vez) {
            proceso = arrancar();
            if (!proceso) {
                falta_ = quien + " could not be started: no pipe for its display's number.";
                return false;
            }
            const bool llego = LlegaAntesDelPlazo([&] { return listo() || !proceso->Vivo(); }, quien + " to come up",
                                                  SegundosArranquePantalla) &&
                               listo();
            if (llego) return true;
            const std::string como = proceso->Vivo()
                                         ? "it did not come within " + std::to_string(SegundosArranquePantalla) + " s"
                                         : proceso->ComoTermino();
            proceso->Terminar();
            vistos += std::string(vez == 1 ? "\nfirst start: " : "\nstarted once more: ") + como + "; its output:\n" +
                      proceso->SalidaONada();
            proceso.reset();
        }
        falta_ = quien + " did not come up." + vistos;
        return false;
    }
    std::unique_ptr<ProcesoApartado> ArrancarServidor() {
        if (lectura_ >= 0) ::close(lectura_);
        lectura_ = -1;
        leido_.clear();
        numero_.clear();
        int tubo[2];
        if (::pipe2(tubo, O_CLOEXEC) != 0) return nullptr;
        lectura_ = tubo[0];
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.remove("DISPLAY");
        auto p = std::make_unique<ProcesoApartado>(xvfb_,
                                                   QStringList{"-displayfd", QString::number(tubo[1]), "-screen", "0",
                                                               tamano_ + "x24", "-nolisten", "tcp", "-noreset"},
                                                   e, SIGTERM, tubo[1]);
        ::close(tubo[1]);
        return p;
    }
    // The display number, once the server has written its line.
    bool LeerNumero() {
        if (!numero_.empty()) return true;
        pollfd f{lectura_, POLLIN, 0};
        char b[32];
        while (lectura_ >= 0 && ::poll(&f, 1, 0) > 0) {
            const ssize_t n = ::read(lectura_, b, sizeof b);
            if (n <= 0) break;
            leido_.append(b, static_cast<std::size_t>(n));
        }
        const std::size_t fin = leido_.find('\n');
        if (fin != std::string::npos) numero_ = leido_.substr(0, fin);
        return !numero_.empty();
    }
    std::unique_ptr<ProcesoApartado> ArrancarGestor() {
        return std::make_unique<ProcesoApartado>(openbox_, QStringList{}, Entorno(), SIGTERM);
    }
    // Asks the root for the window manager's check window, one xprop at a
    // time, a tenth of a second apart.
    bool GestorArriba() {
        if (arriba_) return true;
        if (xprop_ && xprop_->Vivo()) return false;
        if (xprop_) {
            arriba_ = xprop_->Salio() && xprop_->Salida().find("window id") != std::string::npos;
            if (arriba_) return true;
            if (ultimoXprop_.elapsed() < 100) return false;
        }
        ultimoXprop_.start();
        xprop_ = std::make_unique<ProcesoApartado>("xprop", QStringList{"-root", "_NET_SUPPORTING_WM_CHECK"}, Entorno(),
                                                   SIGKILL);
        return false;
    }

    QString tamano_;
    std::string carpeta_;
    QString xvfb_, openbox_;
    int lectura_ = -1;
    std::string leido_, numero_;
    bool arriba_ = false;
    QElapsedTimer ultimoXprop_;
    std::unique_ptr<ProcesoApartado> servidor_, gestor_, xprop_;
    std::string falta_;
};

// Runs the tests matching `filtro` on a virtual display of size `pantalla`
// ("1280x720") under openbox, with `hijo` set so that they run their
// on-screen half, and expects `pasadas` of them to pass.
inline void EjecutarEnPantallaVirtual(const char* hijo, const std::string& carpeta, const QString& pantalla,
                                      const QString& filtro, int pasadas) {
    PantallaVirtual x(pantalla, carpeta);
    ASSERT_TRUE(x.Falta().empty()) << x.Falta() << "\n" << x.Salidas();
    QProcessEnvironment entorno = x.Entorno();
    entorno.insert("QT_QPA_PLATFORM", "xcb");
    entorno.insert("TMPDIR", QString::fromStdString(carpeta));
    // What the display's libraries keep at exit is theirs, not the program's.
    entorno.insert("ASAN_OPTIONS", entorno.value("ASAN_OPTIONS") + ":detect_leaks=0");
    const FinCopia fin = EjecutarCopia(hijo, filtro, entorno, SegundosEsperaLarga);
    ASSERT_TRUE(fin.termino) << "the tests " << filtro.toStdString() << " on the virtual display did not end within "
                             << SegundosEsperaLarga << " s; their output so far:\n"
                             << fin.salida << "\n"
                             << x.Salidas();
    EXPECT_EQ(fin.codigo, 0) << fin.como << "\n" << fin.salida << "\n" << x.Salidas();
    const std::string& salida = fin.salida;
    const std::string pasaron = "[  PASSED  ] " + std::to_string(pasadas) + " test" + (pasadas == 1 ? "" : "s");
    EXPECT_NE(salida.find(pasaron), std::string::npos) << salida;
}

// The frame the window manager put around a top-level window, empty while
// it has none, asked of the platform each time: QWidget's copy of the
// frame's margins is only taken on a move or a resize, and stays empty when
// the frame comes after the last of them (now and then on a busy machine).
inline QRect MarcoDeVentana(QWidget* ventana) {
    QWindow* w = ventana->windowHandle();
    return w && !w->frameMargins().isNull() ? w->frameGeometry() : QRect();
}
