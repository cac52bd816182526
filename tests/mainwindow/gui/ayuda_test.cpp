/*
 * Checks that each way of asking for help reaches the right page. The fixture swaps the
 * AbrirEnNavegador hook for one that notes the file name asked for, and the tests then trigger
 * menu items, send F1 or click the help buttons and compare the names noted. Two tables pair a
 * function that builds a dialog with the page it must open. The last test makes the hook fail and
 * checks the messages the user gets instead.
 */
#include "checks/gui/modifestructhorario.h"
#include "checks/gui/paragen.h"
#include "checks/gui/quitadas.h"
#include "engine/gui/asistentegenerar.h"
#include "engine/gui/generarcondi.h"
#include "engine/gui/incidencias.h"
#include "engine/gui/vercambios.h"
#include "entry/gui/buscar.h"
#include "entrydialogs/gui/anadirentidades.h"
#include "entrydialogs/gui/anadirgrupo.h"
#include "entrydialogs/gui/color.h"
#include "entrydialogs/gui/districonex.h"
#include "entrydialogs/gui/planti.h"
#include "entrydialogs/gui/prefer.h"
#include "entrydialogs/gui/preferasist.h"
#include "exchange/gui/asistenteexportar.h"
#include "exchange/gui/asistentefundir.h"
#include "exchange/gui/asistenteimportar.h"
#include "exchange/gui/enviaremail.h"
#include "exchange/gui/exportarzarvicontrol.h"
#include "exchange/gui/nube.h"
#include "mainwindow/gui/acercade.h"
#include "mainwindow/gui/asistentedatos.h"
#include "mainwindow/gui/ayuda.h"
#include "mainwindow/gui/mainform.h"
#include "model/confcelda.h"
#include "model/gui/cambioidioma.h"
#include "model/gui/cambioidioma2.h"
#include "printing/gui/confcelda.h"
#include "printing/gui/listas.h"
#include "printing/gui/selecasig.h"
#include "printing/gui/selecimprimir.h"
#include "platform/archivos.h"
#include "platform/texto.h"
#include "solution/gui/buscarsesion.h"
#include "solution/gui/dialogosedicion.h"
#include "solution/gui/editarsesion.h"
#include "solution/gui/infosesion.h"
#include "solution/gui/selecclip.h"
#include "support/escuela_ejemplo_prueba.h"
#include "support/interfaz_prueba.h"
#include "support/ventana_principal_prueba.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QPushButton>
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
        // The base goes first: it prepares the main window, which installs its own hook, and the
        // assignment below has to come after that to stay in force.
        VentanaPrincipalPrueba::SetUp();
        AbrirEnNavegador = [this](const QString& ruta) {
            // Only the file name is kept, so the expected lists do not depend on the folder the
            // pages are installed in.
            paginas_ << QString::fromStdString(std::filesystem::path(ruta.toStdString()).filename().string());
            // Answers as a browser would that opens whatever exists: a page that is not installed
            // counts as a failed opening, although its name has been noted.
            return std::filesystem::exists(ruta.toStdString());
        };
    }
    void F1(QWidget* w) {
        // Sent straight to the widget, so it needs neither focus nor a visible window. Qt passes a
        // key the widget does not accept on to its parents, which is how a key on a control can
        // reach its window.
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(w, &tecla);
    }
    // In the order asked for, repeats included. Tests clear it before each group of requests they
    // compare.
    QStringList paginas_;
};

TEST_F(Ayuda, ContenidosYF1EnCadaVentana) {
    ventana_->Accion("MContenidos")->trigger();
    ventana_->Accion("MComoUsarAyuda0")->trigger();
    EXPECT_EQ(paginas_, (QStringList{"index.html", "como_usar.html"}));

    ASSERT_NO_FATAL_FAILURE(AbrirEscuelaEjemplo(*ventana_, carpeta_));
    // Drops the two pages of the menu items, so that the list compared below holds F1 requests
    // alone.
    paginas_.clear();
    QWidget* datos = ventana_->MarcoDatos();
    QWidget* solucion = ventana_->MarcoSolucActual();
    ASSERT_TRUE(datos && solucion);
    // A key on any control of a window asks for that window's page.
    F1(datos->findChildren<QWidget*>().value(0, datos));
    // The first child found gets the key, or the window itself if it has no children.
    F1(solucion->findChildren<QWidget*>().value(0, solucion));
    F1(ventana_.get());
    // A bare widget with nothing but the object name is enough to get generar.html, so the page is
    // found by that name and not by the class. The button is declared after its parent and so
    // destroyed before it, which keeps the parent from deleting an object on the stack.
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
    // Captured by reference in the table below, so it has to outlive the dialogs built from it.
    DatosVerCambios cambios;
    // Functions rather than ready-made dialogs: each one is built on its turn, with the sample
    // school already open, and is gone before the next.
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
        {[v] { return new TFormEditarSesion1(v); }, "sesiones.html"},
        {[v] { return new TFormInfoSesion(v); }, "sesiones.html"},
        {[v] { return new TFormBuscarSesion(v); }, "sesiones.html"},
        {[v] { return new TFormIntercambiar(v); }, "sesiones.html"},
        {[v] { return new TFormPermutar(v); }, "sesiones.html"},
        {[v] { return new TFormSelecAula(v); }, "sesiones.html"},
        {[v] { return new TFormPref(v); }, "preferencias.html"},
        {[v] { return new TFormPrefAsist(v); }, "preferencias.html"},
        {[v] { return new TFormColor(v); }, "preferencias.html"},
        {[v] { return new TFormColorNomAsg(v); }, "preferencias.html"},
        {[v] {
             // Looked up once, when this entry first runs, which is after the school has been
             // opened.
             static RegConfCelda* conf = &ConfCeldaDe(1, ModeloCelda[0]);
             return new TFormConfCelda(1, conf, v);
         },
         "preferencias.html"},
        {[v] { return new TFormGenerarCondi(v); }, "condiciones.html"},
        {[v] { return new TFormIncidencias(v); }, "condiciones.html"},
        {[v] { return new TFormModifEstructHorario(v); }, "condiciones.html"},
        {[v] { return new TFormQuitadas(v); }, "condiciones.html"},
        {[v] { return new TFormAsistenteGenerar(v); }, "asistentes.html"},
        {[v] { return new TFormCambioIdioma(v); }, "otros.html"},
        {[v] { return new TFormCambioIdioma2(v); }, "otros.html"},
        {[v] { return new TFormExportarZarviControl(v); }, "otros.html"},
        {[v] { return new TFormAcercade(v); }, "otros.html"},
        {[v] { return new TFormBuscar(nullptr, v); }, "datos.html"},
        {[v] { return new TFormDistriConex(v); }, "datos.html"},
        {[v, &cambios] { return new TFormVerCambios(cambios, v); }, "generar.html"},
        {[v] { return new TFormSelecClip(QString(), v); }, "solucion.html"},
        {[v] { return new TFormSelecAsig(v); }, "imprimir.html"},
    };
    // The contents page is read whole, once, for all the cases. Were it not readable, the text
    // would be empty and every link check would fail.
    std::ifstream archivo(std::string(ZARVIS_RAIZ) + "/data/ayuda/index.html");
    std::stringstream indice;
    indice << archivo.rdbuf();
    for (const auto& [crear, pagina] : casos) {
        paginas_.clear();
        // Owned here although it has a parent: the dialog goes at the end of each pass instead of
        // piling up under the main window.
        std::unique_ptr<QWidget> dialogo(crear());
        F1(dialogo->findChildren<QWidget*>().value(0, dialogo.get()));
        // The whole list is compared, so a key answered twice fails just as a wrong page does.
        EXPECT_EQ(paginas_, QStringList{pagina}) << dialogo->objectName().toStdString();
        // The closing quote is part of the search, so a link to a section, such as datos.html#x,
        // would not count.
        EXPECT_NE(indice.str().find("href=\"" + pagina.toStdString() + "\""), std::string::npos)
            << pagina.toStdString();
    }
}

// The "Ayuda" buttons of windows in lower libraries reach their page through
// the hook the main window installs.
TEST_F(Ayuda, BotonesAyudaAbrenSuPagina) {
    ASSERT_NO_FATAL_FAILURE(AbrirEscuelaEjemplo(*ventana_, carpeta_));
    QWidget* v = ventana_.get();
    const std::pair<std::function<QWidget*()>, QString> casos[] = {
        {[v] { return new TFormAsistenteFundirHorarios(v); }, "combinar.html"},
        {[v] { return new TFormAsistenteImportarDatos(v); }, "importar.html"},
        {[v] { return new TFormAsistenteExportar(v); }, "exportar.html"},
        {[v] { return new TFormAsistenteGenerar(v); }, "asistentes.html"},
        {[v] { return new TFormGenerarCondi(v); }, "condiciones.html"},
        {[v] { return new TFormEditarSesion1(v); }, "sesiones.html"},
    };
    for (const auto& [crear, pagina] : casos) {
        paginas_.clear();
        std::unique_ptr<QWidget> dialogo(crear());
        auto* boton = dialogo->findChild<QPushButton*>("BAyuda");
        ASSERT_TRUE(boton) << dialogo->objectName().toStdString();
        // click() does nothing on a disabled button; checked apart, this tells a disabled button
        // from one that opens the wrong page.
        EXPECT_TRUE(boton->isEnabled()) << dialogo->objectName().toStdString();
        boton->click();
        EXPECT_EQ(paginas_, QStringList{pagina}) << dialogo->objectName().toStdString();
    }
    // The data-entry guide, last: it reduces the main window until closed.
    paginas_.clear();
    // Two requests are made on the same guide, F1 and then its button, hence the same page twice
    // in the list.
    TFormAsistenteEntrarDatos guia(ventana_.get());
    F1(&guia);
    guia.findChild<QPushButton*>("BAyuda")->click();
    // Closed by its own handler before it goes out of scope, as that is what gives the main window
    // back.
    guia.BCerrarClick();
    EXPECT_EQ(paginas_, (QStringList{"asistentes.html", "asistentes.html"}));
}

// Installed pages that no browser opened are not "no help": the message
// says what failed and where the pages are; a page that is not there is.
TEST_F(Ayuda, SinPaginasNiNavegadorLoDice) {
    AbrirEnNavegador = [](const QString&) { return false; };
    InterfazDePrueba().Esperar("No se ha podido abrir un navegador");
    QMenuBar* barra = ventana_->menuBar();
    // The clicks below are aimed at the place each item has on screen, so the window must be shown
    // first, and the menu must be open before its item is clicked.
    ventana_->show();
    auto* ayuda = ventana_->findChild<QMenu*>("MAyuda");
    ASSERT_TRUE(ayuda);
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(ayuda->menuAction()).center());
    ASSERT_TRUE(ayuda->isVisible());
    QTest::mouseClick(ayuda, Qt::LeftButton, {}, ayuda->actionGeometry(ventana_->Accion("MContenidos")).center());
    // Stops the test here if no message came, since back() on an empty list is undefined.
    ASSERT_FALSE(InterfazDePrueba().Mensajes().empty());
    const std::string texto = InterfazDePrueba().Mensajes().back().texto;
    // The path goes through the same conversion as the program's texts, so that accented letters
    // in a folder name can match.
    EXPECT_NE(texto.find(Latin1DeUtf8(UnirRuta(CarpetaSuministrada(), "ayuda"))), std::string::npos) << texto;
    // A page the folders do not hold.
    InterfazDePrueba().Esperar("No hay ayuda instalada.");
    // The hook still fails here, so the different message comes from the page not being there and
    // not from the browser.
    MostrarAyuda("no_existe.html");
    // Both messages announced with Esperar must have been shown by now.
    EXPECT_EQ(InterfazDePrueba().Pendientes(), 0u);
}

} // namespace
