#include "checks/gui/paragen.h"
#include "entrydialogs/gui/anadirentidades.h"
#include "entrydialogs/gui/anadirgrupo.h"
#include "entrydialogs/gui/planti.h"
#include "exchange/gui/asistenteexportar.h"
#include "exchange/gui/asistentefundir.h"
#include "exchange/gui/asistenteimportar.h"
#include "exchange/gui/enviaremail.h"
#include "exchange/gui/nube.h"
#include "mainwindow/gui/ayuda.h"
#include "mainwindow/gui/mainform.h"
#include "printing/gui/listas.h"
#include "printing/gui/selecimprimir.h"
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
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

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

// The dialogs with a page of their own: F1 on one of their controls opens it,
// the page is installed and the contents link to it.
TEST_F(Ayuda, F1EnDialogosConPaginaPropia) {
    ASSERT_NO_FATAL_FAILURE(AbrirEscuelaEjemplo(*ventana_, carpeta_));
    QWidget* v = ventana_.get();
    const std::pair<std::function<QWidget*()>, QString> casos[] = {
        {[v] { return new TFormParaGen(v); }, "parametros.html"},
        {[v] { return new TFormSelecImprimir(1, v); }, "imprimir.html"},
        {[v] { return new TFormConfImp(v); }, "imprimir.html"},
        {[v] { return new TFormAsistenteImportarDatos(v); }, "importar.html"},
        {[v] { return new TFormAsistenteExportar(v); }, "exportar.html"},
        {[v] { return new TFormAsistenteFundirHorarios(v); }, "combinar.html"},
        {[v] { return new TFormEnviarEmail(EstadoVistaImpresion{}, v); }, "email.html"},
        {[v] { return new TFormNube(1, v); }, "nube.html"},
        {[v] { return new TMarcoPlanti(v); }, "plantillas.html"},
        {[v] { return new TFormAnadirGrupo(v); }, "anadir.html"},
        {[v] { return new TFormAnadirProfes(v); }, "anadir.html"},
        {[v] { return new TFormAnadirAulas(v); }, "anadir.html"},
    };
    std::ifstream archivo(std::string(ZARVIS_RAIZ) + "/data/ayuda/index.html");
    std::stringstream indice;
    indice << archivo.rdbuf();
    for (const auto& [crear, pagina] : casos) {
        paginas_.clear();
        std::unique_ptr<QWidget> dialogo(crear());
        F1(dialogo->findChildren<QWidget*>().value(0, dialogo.get()));
        EXPECT_EQ(paginas_, QStringList{pagina}) << dialogo->objectName().toStdString();
        EXPECT_NE(indice.str().find("href=\"" + pagina.toStdString() + "\""), std::string::npos)
            << pagina.toStdString();
    }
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
