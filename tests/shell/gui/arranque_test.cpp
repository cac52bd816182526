/*
 * Runs ArrancarPrograma inside the test process and checks its result: 0 after a session that
 * opens and closes the main window, 1 when startup is refused. ZARVIWIN_HOME stays set between
 * tests, so each test points it at its own folder before starting the program.
 */
#include "platform/archivos.h"
#include "shell/gui/arranque.h"
#include "shell/gui/mainform.h"
#include "support/interfaz_prueba.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Closes the main window as soon as the event loop shows it.
void CerrarAlMostrar(QString* titulo) {
    // The zero timer fires only once an event loop runs, so it can be queued before
    // ArrancarPrograma; titulo must outlive that call.
    QTimer::singleShot(0, [titulo] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* v = qobject_cast<TMainForm*>(w)) {
                *titulo = v->windowTitle();
                v->close();
            }
        QApplication::quit();
    });
}

TEST(Arranque, MuestraLaVentanaYTerminaBien) {
    // Nothing here creates "nueva", so the directory check below proves that startup does.
    std::string carpeta = NuevaCarpetaPrueba("arranque") + "/nueva";
    ::setenv("ZARVIWIN_HOME", carpeta.c_str(), 1);
    QString titulo;
    CerrarAlMostrar(&titulo);
    EXPECT_EQ(ArrancarPrograma(*qApp), 0);
    EXPECT_EQ(titulo, "ZarviWin Plus  ");
    EXPECT_EQ(QApplication::applicationName(), "Zarviwin. Generador de horarios ");
    EXPECT_TRUE(std::filesystem::is_directory(carpeta));
    // Shutdown writes the program settings.
    EXPECT_EQ(std::filesystem::file_size(carpeta + "/ZARVIWIN.CFG"), 116460u);
}

TEST(Arranque, SegundaInstanciaSeNiega) {
    std::string carpeta = NuevaCarpetaPrueba("arranque");
    ::setenv("ZARVIWIN_HOME", carpeta.c_str(), 1);
    BloqueoInstancia primera;
    ASSERT_TRUE(primera.Tomar(carpeta));
    InterfazDePrueba().Esperar("ya se está ejecutando");
    EXPECT_EQ(ArrancarPrograma(*qApp), 1);
}

TEST(Arranque, CarpetaImposibleSeNiega) {
    std::string raiz = NuevaCarpetaPrueba("arranque");
    // A regular file stands where a parent folder is needed, so "fichero/sub" cannot be created.
    ASSERT_TRUE(EscribirArchivoSeguro(raiz + "/fichero", "x"));
    ::setenv("ZARVIWIN_HOME", (raiz + "/fichero/sub").c_str(), 1);
    InterfazDePrueba().Esperar("No se puede crear la carpeta del programa");
    EXPECT_EQ(ArrancarPrograma(*qApp), 1);
}

} // namespace
