// The language editors opened from the main window's menus on the sample school.

#include "platform/ajustes.h"
#include "platform/gui/ventanaprincipal.h"
#include "platform/medidas.h"
#include "platform/texto.h"
#include "printing/horario.h"
#include "printing/impresion.h"
#include "mainwindow/gui/comandosdocumento.h"
#include "support/escuela_ejemplo_prueba.h"
#include "support/teclado_prueba.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

// Drives two language dialogs through the main window's menu actions and checks where their
// changes end up. Each test queues a script step, triggers the action, and checks the results once
// the script has finished. The fixture builds the window and its data module anew per test, while
// the school's name, the language and the settings are shared state that outlives the window.
// SetUp therefore blanks the stored name first, and TearDown puts the settings back.
class IdiomaVentana : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(EscribirAjuste("Centro", ""));
        ASSERT_NO_FATAL_FAILURE(CrearVentanaPrincipal(carpeta_, modulo_, ventana_));
        ConectarComandosDocumento(*ventana_);
        FijarPrincipal(ventana_.get());
        ventana_->show();
        // The working directory belongs to the whole process, so it is kept here for TearDown to
        // restore.
        actual_ = std::filesystem::current_path();
        std::filesystem::current_path(NuevaCarpetaPrueba("actual"));
    }
    void TearDown() override {
        std::filesystem::current_path(actual_);
        // The main-window pointer and the document commands are let go while the window still
        // exists; the window then goes before the data module.
        FijarPrincipal(nullptr);
        DesconectarComandosDocumento();
        RestablecerModelo();
        ventana_.reset();
        modulo_.reset();
        EscribirAjuste("Idioma", "Castellano");
        EscribirAjuste("Centro", "");
    }

    std::string carpeta_;
    std::filesystem::path actual_;
    std::unique_ptr<TDataMod> modulo_;
    std::unique_ptr<TMainForm> ventana_;
};

// The school's name typed in the printed-words editor is shown by the about
// box, printed in the timetables' headers and kept for the next start.
TEST_F(IdiomaVentana, NombreDelCentroHastaLaCabeceraImpresa) {
    ASSERT_NO_FATAL_FAILURE(AbrirEscuelaEjemplo(*ventana_, carpeta_));
    for (const char* menu : {"MCambioTextosImpHorarios", "MAcercaDe"})
        EXPECT_TRUE(ventana_->Accion(menu)->isEnabled()) << menu;
    GuionVentanas g;
    // The step is queued before the trigger, since it has to run while the dialog is open:
    // Terminado() is checked as soon as trigger() returns.
    g.Cuando([] { return Visible("FormCambioIdioma"); },
             [] {
                 auto* e = Visible<QLineEdit>("EdCentro");
                 ASSERT_TRUE(e);
                 e->clear();
                 Teclear(e, QString::fromUtf8("IES Peñalara"));
                 Pulsar("BOK");
             });
    ventana_->Accion("MCambioTextosImpHorarios")->trigger();
    ASSERT_TRUE(g.Terminado());
    // Typed as UTF-8, kept as one byte per letter: ñ is F1. The literal is split because the "a"
    // after it is a hex digit and would be read as part of the escape.
    EXPECT_STREQ(NombreCentro, "IES Pe\xF1"
                               "alara");

    QString enAcercade;
    GuionVentanas a;
    a.Cuando([] { return Visible("FormAcercade"); },
             [&enAcercade] {
                 enAcercade = Visible<QLabel>("OvcLabelNombre")->text();
                 Pulsar("OK");
             });
    ventana_->Accion("MAcercaDe")->trigger();
    ASSERT_TRUE(a.Terminado());
    EXPECT_EQ(enAcercade, QString::fromUtf8("IES Peñalara"));

    const MedidorFijo medidor;
    const DocumentoImpreso doc =
        InformeHorarios(1, EleccionImpresion{}, EstadoVistaImpresion{}, medidor) /* teachers */;
    // With no pages the loop below would pass without checking anything.
    ASSERT_FALSE(doc.paginas.empty());
    for (const PaginaImpresa& p : doc.paginas)
        EXPECT_TRUE(std::any_of(p.lista.elementos.begin(), p.lista.elementos.end(), [](const ElementoDibujo& q) {
            return q.texto == "IES Pe\xF1"
                              "alara";
        }));

    // The next start reads it back.
    FijarPrincipal(nullptr);
    DesconectarComandosDocumento();
    ventana_.reset();
    // The global outlives the window, so it is blanked: the name found below can then only come
    // from what FormCreate reads.
    CopiarTexto(NombreCentro, "");
    ventana_ = std::make_unique<TMainForm>();
    ASSERT_TRUE(ventana_->FormCreate(carpeta_));
    EXPECT_STREQ(NombreCentro, "IES Pe\xF1"
                               "alara");
}

// Choosing another language in the language editor translates the main
// window's menus at once; leaving makes it the language of the next start.
TEST_F(IdiomaVentana, CambioDeIdiomaTraduceLosMenus) {
    ASSERT_TRUE(EscribirArchivoSeguro(UnirRuta(carpeta_, "Ingles.IDI"),
                                      "[Otros]\nSAtencion=Attention\n[Menu]\nMArchivos0=&Files\nMAyuda0=&Help\n"));
    ventana_->PonerMenu(MenuPrincipal::Inicio);
    EXPECT_TRUE(ventana_->Accion("MCambioIdioma0")->isEnabled());
    // Removed so that finding the file at the end proves it was written during this test.
    std::filesystem::remove(UnirRuta(carpeta_, "ZARVIWIN.CFG"));
    QString enMenu;
    GuionVentanas g;
    g.Cuando([] { return Visible("FormCambioIdioma2"); },
             [this, &enMenu] {
                 auto* c = Visible<QComboBox>("ComboBoxIdiomas");
                 ASSERT_TRUE(c);
                 const int i = c->findText("Ingles");
                 ASSERT_GE(i, 0);
                 c->setCurrentIndex(i);
                 // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so
                 // the test emits it itself.
                 emit c->activated(i);
                 // Read before BSalir is pressed, to show that the menus change while the editor
                 // is still open.
                 enMenu = ventana_->findChild<QMenu*>("MArchivos0")->title();
                 Pulsar("BSalir");
             });
    ventana_->Accion("MCambioIdioma0")->trigger();
    ASSERT_TRUE(g.Terminado());
    EXPECT_EQ(enMenu, "&Files");
    EXPECT_STREQ(IdiomaActual, "Ingles");
    EXPECT_STREQ(TituloAtencion, "Attention");
    EXPECT_EQ(LeerAjuste("Idioma", ""), "Ingles");
    // The program's settings file was written on leaving.
    EXPECT_TRUE(ExisteArchivo(UnirRuta(carpeta_, "ZARVIWIN.CFG")));
}

} // namespace
