// The exchange-database tool is waited for as long as the user works in it,
// but never without a way out: a close request of the main window meanwhile
// asks whether to end the tool.

#include "mainwindow/gui/mainform.h"
#include "model/modelo.h"
#include "platform/archivos.h"
#include "platform/gui/interfazqt.h"
#include "support/escuela_ejemplo_prueba.h"
#include "support/guion_ventanas_prueba.h"
#include "support/interfaz_prueba.h"
#include "support/kit_ventanas_prueba.h"
#include "support/menu_principal_prueba.h"
#include "support/plazo_prueba.h"
#include "support/ventana_principal_prueba.h"
#include "support/procesos_prueba.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>

namespace {

// The id a stand-in wrote to `ruta`, 0 while there is none.
pid_t PidEn(const std::string& ruta) {
    std::string texto;
    return LeerArchivo(ruta, texto) && !texto.empty() ? static_cast<pid_t>(std::stol(texto)) : 0;
}

// The button of the message box with that role.
QAbstractButton* BotonDe(QMessageBox& caja, QMessageBox::ButtonRole papel) {
    for (QAbstractButton* b : caja.buttons())
        if (caja.buttonRole(b) == papel) return b;
    return nullptr;
}

// The program's own door, counting the steps of the waits.
class InterfazConPasos : public InterfazQt {
public:
    void AtenderEspera() override {
        ++pasos;
        InterfazQt::AtenderEspera();
    }
    std::atomic<int> pasos{0};
};

using HerramientaIntercambio = VentanaPrincipalPrueba;

// The tool hangs deaf to SIGTERM, with a child of its own, while the export
// waits for it. The window system's request to close the main window (the
// road a window manager's close button takes) asks whether to end the tool:
// "No" goes on waiting, "Sí" ends the tool and its child, and the export
// goes on, its closing message telling that the tool did not finish.
TEST_F(HerramientaIntercambio, CerrarLaVentanaMientrasTrabajaPreguntaSiTerminarla) {
    ASSERT_NO_FATAL_FAILURE(AbrirEscuelaEjemplo(*ventana_, carpeta_));
    const std::string marcas = NuevaCarpetaPrueba("herramienta");
    const std::string herramienta = UnirRuta(marcas, "herramienta"), hijo = UnirRuta(marcas, "hijo"),
                      modos = UnirRuta(marcas, "modos");
    // Mode 3 (the own exchange database) hangs; mode 1 after it ends at once.
    // Each lasts no longer than a wait of the tests should the test fail.
    const std::string vida = std::to_string(SegundosEspera);
    const std::string programa = UnirRuta(carpeta_, "SQLiteDBase");
    // Writes an id to `ruta` whole, for the test to read.
    const auto anotar = [](const std::string& id, const std::string& ruta) {
        return "echo " + id + " > '" + ruta + ".tmp'; mv '" + ruta + ".tmp' '" + ruta + "'\n";
    };
    // Deaf to SIGTERM, as is the child it starts.
    const std::string orden = "#!/bin/sh\necho \"$1\" >> '" + modos +
                              "'\n[ \"$1\" = 3 ] || exit 0\ntrap '' TERM\nsleep " + vida + " &\n" + anotar("$!", hijo) +
                              anotar("$$", herramienta) + "exec sleep " + vida + "\n";
    ASSERT_TRUE(EscribirArchivoSeguro(programa, orden));
    std::filesystem::permissions(programa, std::filesystem::perms::owner_all);

    // The questions and messages are the program's own boxes.
    InterfazConPasos interfaz;
    interfaz.FijarVentana(ventana_.get());
    FijarInterfaz(&interfaz);
    std::atomic<int> respuestas{0};
    std::thread usuario;
    struct Final {
        std::thread& usuario;
        std::string herramienta, hijo;
        ~Final() {
            FijarInterfaz(&InterfazDePrueba());
            if (usuario.joinable()) usuario.join();
            // Nothing left behind, whatever the outcome.
            for (const std::string& r : {herramienta, hijo})
                if (const pid_t p = PidEn(r); p > 0 && Vivo(p)) ::kill(p, SIGKILL);
        }
    } final{usuario, herramienta, hijo};

    // The user asks to close the main window while the tool works, and once
    // more after answering "No": each time once the wait has taken a step
    // with no question open.
    usuario = std::thread([&] {
        for (int vez = 0; vez < 2; ++vez) {
            if (!LlegaSinEventos([&] { return PidEn(herramienta) > 0 && respuestas == vez; },
                                 "the tool to start, and the question before to be answered"))
                return;
            const int antes = interfaz.pasos;
            if (!LlegaSinEventos([&] { return interfaz.pasos > antes; }, "a step of the wait")) return;
            QMetaObject::invokeMethod(
                ventana_.get(), [&] { ventana_->windowHandle()->close(); }, Qt::QueuedConnection);
        }
    });

    // As the language file gives it: a line break comes with a blank before it.
    const std::string pregunta = "El programa SQLiteDBase todav\u00eda no ha terminado. \n\u00bfDesea terminarlo?";
    GuionVentanas guion(SegundosEspera);
    for (const QMessageBox::ButtonRole papel : {QMessageBox::NoRole, QMessageBox::YesRole})
        guion.EnModal<QMessageBox>("the question whether to end the tool", [&, papel](QMessageBox& caja) {
            EXPECT_EQ(caja.text().toStdString(), pregunta);
            EXPECT_TRUE(Vivo(PidEn(herramienta))) << "the tool ended before the answer";
            QAbstractButton* b = BotonDe(caja, papel);
            ASSERT_TRUE(b);
            ++respuestas;
            Pulsar(b);
        });
    guion.EnModal<QDialog>(
        "the export wizard",
        [](QDialog& asistente) {
            auto* entrada = asistente.findChild<QAbstractButton*>("RBInterZarviwin");
            ASSERT_TRUE(entrada);
            QTest::mouseClick(entrada, Qt::LeftButton);
            Pulsar(asistente.findChild<QAbstractButton*>("BSiguiente"));
        },
        "FormAsistenteExportar");
    guion.EnModal<QMessageBox>("the closing message of the export", [](QMessageBox& caja) {
        EXPECT_NE(caja.text().toStdString().find(
                      "No se ha ejecutado el programa SQLiteDBase (lo ha interrumpido el usuario)."),
                  std::string::npos)
            << caja.text().toStdString();
        Pulsar(BotonDe(caja, QMessageBox::AcceptRole));
    });
    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MExportar"));
    EXPECT_TRUE(guion.Terminado()) << "waited for " << guion.Esperando();

    // The tool and what it started are gone; the export went on to the
    // converters' database, and the window stays.
    const pid_t p = PidEn(herramienta), h = PidEn(hijo);
    ASSERT_GT(p, 0);
    ASSERT_GT(h, 0);
    EXPECT_FALSE(Vivo(p));
    LlegaSinEventos([h] { return !Vivo(h); }, "the tool's child to end");
    EXPECT_FALSE(Vivo(h)) << "the tool's child is still running";
    std::string corridos;
    EXPECT_TRUE(LeerArchivo(modos, corridos));
    EXPECT_EQ(corridos, "3\n1\n");
    EXPECT_TRUE(ventana_->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
