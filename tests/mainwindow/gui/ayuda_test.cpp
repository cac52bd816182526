#include "mainwindow/gui/ayuda.h"
#include "mainwindow/gui/mainform.h"
#include "platform/archivos.h"
#include "support/escuela_ejemplo_prueba.h"
#include "support/interfaz_prueba.h"
#include "support/ventana_principal_prueba.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The browser stand-in: records the pages asked for.
class Ayuda : public VentanaPrincipalPrueba {
protected:
    void SetUp() override {
        VentanaPrincipalPrueba::SetUp();
        AbrirEnNavegador = [this](const QString& ruta) {
            paginas_ << QString::fromStdString(std::filesystem::path(ruta.toStdString()).filename().string());
            return std::filesystem::exists(ruta.toStdString());
        };
    }
    void TearDown() override {
        AbrirEnNavegador = nullptr;
        VentanaPrincipalPrueba::TearDown();
    }
    void F1(QWidget* w) {
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(w, &tecla);
    }
    QStringList paginas_;
};

TEST_F(Ayuda, ContenidosYF1EnCadaVentana) {
    ventana_->Accion("MContenidos")->trigger();
    ventana_->Accion("MComoUsarAyuda0")->trigger();
    EXPECT_EQ(paginas_, (QStringList{"index.html", "como_usar.html"}));

    ASSERT_NO_FATAL_FAILURE(AbrirEscuelaEjemplo(*ventana_, carpeta_));
    paginas_.clear();
    QWidget* datos = ventana_->MarcoDatos();
    QWidget* solucion = ventana_->MarcoSolucActual();
    ASSERT_TRUE(datos && solucion);
    // A key on any control of a window asks for that window's page.
    F1(datos->findChildren<QWidget*>().value(0, datos));
    F1(solucion->findChildren<QWidget*>().value(0, solucion));
    F1(ventana_.get());
    QWidget generar;
    generar.setObjectName("FormGenerar");
    QWidget boton(&generar);
    F1(&boton);
    EXPECT_EQ(paginas_, (QStringList{"datos.html", "solucion.html", "principal.html", "generar.html"}));
}

TEST_F(Ayuda, SinPaginasNiNavegadorLoDice) {
    AbrirEnNavegador = [](const QString&) { return false; };
    InterfazDePrueba().Esperar("No hay ayuda instalada.");
    ventana_->Accion("MContenidos0")->trigger();
    // A page the folders do not hold.
    InterfazDePrueba().Esperar("No hay ayuda instalada.");
    MostrarAyuda("no_existe.html");
}

} // namespace
