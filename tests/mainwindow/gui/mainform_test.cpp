/*
 * Drives a real TMainForm through its methods, named actions and child widgets, then checks the
 * texts, visibility, panel heights and files that result. A fixture gives most tests their own
 * folder and window, while the tests at the end build what they need themselves. Much of the state
 * checked, such as RutaDocumento, DatosCargados, HayErrores and IdiomaActual, lives in globals
 * that outlast a window, so a value left by one test can reach the next in the same process.
 * Answers to message boxes are queued with InterfazDePrueba().Esperar before the action that
 * raises the box.
 */
#include "model/modelo.h"
#include "platform/ajustes.h"
#include "platform/archivos.h"
#include "platform/ini.h"
#include "model/modulo.h"
#include "platform/texto.h"
#include "shell/configuracion.h"
#include "mainwindow/gui/acercade.h"
#include "mainwindow/gui/comandosdocumento.h"
#include "mainwindow/gui/mainform.h"
#include "mainwindow/gui/menus.h"
#include "mainwindow/gui/traducir.h"
#include "support/interfaz_prueba.h"
#include "support/teclado_prueba.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class VentanaPrincipal : public testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so the tests can use ventana_ without
    // checking it.
    void SetUp() override {
        carpeta_ = NuevaCarpetaPrueba("ventana");
        ventana_ = std::make_unique<TMainForm>();
        ASSERT_TRUE(ventana_->FormCreate(carpeta_));
    }
    // Destroying the window has effects of its own: the settings file is written then. A test that
    // needs this earlier may reset ventana_ itself, since resetting an empty pointer does nothing.
    void TearDown() override { ventana_.reset(); }

    std::string carpeta_;
    std::unique_ptr<TMainForm> ventana_;
};

// Gives the object names of the visible menus in bar order. Each visible action must own a menu,
// because menu() is used without a null check. QAction keeps its own visible flag, so this works
// before the window is shown.
QStringList Visibles(const QMenuBar* barra) {
    QStringList r;
    for (QAction* a : barra->actions())
        if (a->isVisible()) r << a->menu()->objectName();
    return r;
}

// Day names are the language's from the start, before any activation.
TEST_F(VentanaPrincipal, DiasDelIdiomaDesdeElArranque) {
    EXPECT_FALSE(ventana_->isActiveWindow());
    EXPECT_STREQ(NombresDias[0], "Lunes");
    // The byte E9 is é in Latin-1, so the day names are held one byte per letter and not as UTF-8.
    // Index 0 is Monday, which makes index 2 Wednesday.
    EXPECT_STREQ(NombresDias[2], "Mi\xE9rcoles");
}

TEST_F(VentanaPrincipal, CadaElementoDeLosMenus) {
    for (auto lista : {ElementosMenuInicio(), ElementosMenuDatos()})
        for (const ElementoMenu& e : lista) {
            // An entry may be a submenu or a plain command, so the name is tried as a QMenu first
            // and then as an action. The first name that matches neither ends the test.
            QObject* o = ventana_->findChild<QMenu*>(e.nombre);
            if (!o) o = ventana_->Accion(e.nombre);
            ASSERT_NE(o, nullptr) << e.nombre;
        }
    struct Caso {
        const char* nombre;
        const char* texto;
        QKeySequence atajo;
    };
    // An empty QKeySequence means that the command must have no shortcut. The & in a text marks
    // the mnemonic letter and is part of the comparison.
    const Caso casos[] = {
        {"MCortar", "Cor&tar", QKeySequence("Ctrl+X")},
        {"MBorrar", "&Borrar", QKeySequence("Ctrl+Del")},
        {"MInsertar", "&Inserta línea", QKeySequence(Qt::Key_Insert)},
        {"MSuprimirLinea", "&Suprimir línea", QKeySequence("Ctrl+S")},
        {"MBuscar", "B&uscar", QKeySequence("Ctrl+U")},
        {"MPonerTodas", "&Todas las sesiones", QKeySequence()},
        {"MAbrirDatos0", "&Abrir horario...", QKeySequence()},
    };
    for (const Caso& c : casos) {
        QAction* a = ventana_->Accion(c.nombre);
        EXPECT_EQ(a->text(), QString::fromUtf8(c.texto));
        EXPECT_EQ(a->shortcut(), c.atajo) << c.nombre;
    }
    EXPECT_EQ(ventana_->Accion("MPonerTodas")->statusTip(),
              QString::fromUtf8("Construye una solución desde el principio"));
    // Commands of windows still to come are present but disabled.
    EXPECT_FALSE(ventana_->Accion("MAbrirDatos")->isEnabled());
    EXPECT_FALSE(ventana_->findChild<QWidget*>("SpeedButton8")->isEnabled());
    EXPECT_TRUE(ventana_->Accion("MSalir")->isEnabled());
}

TEST_F(VentanaPrincipal, SinDocumentoSoloLosMenusDeInicio) {
    // Without a document the bar shows three of its menus. MostrarComandosDocumento(true) brings
    // it to seven, and the Inicio menu swaps in a separate set whose names end in 0.
    EXPECT_EQ(Visibles(ventana_->menuBar()), (QStringList{"MArchivos", "MUtilidades", "MAyuda"}));
    EXPECT_FALSE(ventana_->Accion("MSalvarDatos")->isVisible());
    // Visible does not mean usable: this same command is present but disabled in the test above.
    EXPECT_TRUE(ventana_->Accion("MAbrirDatos")->isVisible());
    ventana_->MostrarComandosDocumento(true);
    EXPECT_EQ(Visibles(ventana_->menuBar()).size(), 7);
    ventana_->PonerMenu(MenuPrincipal::Inicio);
    EXPECT_EQ(Visibles(ventana_->menuBar()), (QStringList{"MArchivos0", "MUtilidades0", "MAyuda0"}));
    // The toolbar follows the menu: with the Inicio set in place, open is offered and save is
    // hidden.
    EXPECT_TRUE(ventana_->findChild<QAction*>("PanelSBAbrir_accion")->isVisible());
    EXPECT_FALSE(ventana_->findChild<QAction*>("PanelSBGuardar_accion")->isVisible());
}

TEST_F(VentanaPrincipal, TituloSegunElDocumento) {
    ventana_->ActualizarTitulo();
    // With an empty path the title is the program name and its two trailing spaces, the same
    // prefix that comes before a path.
    EXPECT_EQ(ventana_->windowTitle(), "ZarviWin Plus  ");
    RutaDocumento = "/Datos/Instituto.DAT";
    ventana_->ActualizarTitulo();
    // The path in its own case, without the extension.
    EXPECT_EQ(ventana_->windowTitle(), "ZarviWin Plus  /Datos/Instituto");
    // A folder with a space and a non-ASCII letter must come through whole. The path is held as
    // UTF-8 bytes, hence fromUtf8 in the expected title.
    RutaDocumento = "/Datos/Año 2027/Horario.dat";
    ventana_->ActualizarTitulo();
    EXPECT_EQ(ventana_->windowTitle(), QString::fromUtf8("ZarviWin Plus  /Datos/Año 2027/Horario"));
    // The path is global and would still name a document when the next window is created.
    RutaDocumento.clear();
}

TEST_F(VentanaPrincipal, HistoriaEnLosDosMenus) {
    // Index 4 holds the most recent file and MHist1 shows it, so the entry at index 3 is expected
    // under MHist2.
    ListaHistoria[3] = "/d/viejo.dat";
    RutaDocumento = "/d/Nuevo.DAT";
    ventana_->ActualizarHistoria();
    EXPECT_EQ(ListaHistoria[4], "/d/Nuevo.DAT");
    EXPECT_EQ(CarpetaDatos, "/d");
    // The start menu and the document menu each have their own history actions, and one update
    // must fill both.
    for (const char* n : {"MHist1", "MHist01"})
        EXPECT_EQ(ventana_->Accion(n)->text(), "/d/Nuevo.DAT");
    EXPECT_EQ(ventana_->Accion("MHist2")->text(), "/d/viejo.dat");
    EXPECT_FALSE(ventana_->Accion("MHist3")->isVisible());
    // A document under the NUBE folder is not put in the history: the entry at index 4 stays as it
    // was.
    RutaDocumento = "/d/NUBE/x.dat";
    ventana_->ActualizarHistoria();
    EXPECT_EQ(ListaHistoria[4], "/d/Nuevo.DAT");
    // Another spelling names another file: it gets its own entry.
    RutaDocumento = "/d/NUEVO.dat";
    ventana_->ActualizarHistoria();
    EXPECT_EQ(ListaHistoria[4], "/d/NUEVO.dat");
    EXPECT_EQ(ventana_->Accion("MHist2")->text(), "/d/Nuevo.DAT");
    EXPECT_EQ(ventana_->Accion("MHist3")->text(), "/d/viejo.dat");
    RutaDocumento.clear();
}

TEST_F(VentanaPrincipal, TraduceMenusYFormularios) {
    // The language name and the base name of the .IDI file must match, since the translation is
    // looked up through IdiomaActual.
    CopiarTexto(IdiomaActual, "Prueba");
    ArchivoIni ini(carpeta_ + "/Prueba.IDI");
    ASSERT_TRUE(ini.EscribirCadena("Menu", "MArchivos", "&Files"));
    ASSERT_TRUE(ini.EscribirCadena("Menu", "MSalir", "E&xit"));
    ASSERT_TRUE(ini.EscribirCadena("Menu", "LEstilos", "Styles"));
    // An empty translation counts as none, so MCortar must keep its built-in text, "Cor&tar".
    ASSERT_TRUE(ini.EscribirCadena("Menu", "MCortar", ""));
    // The section is the form's object name without "Form", while the key for the window title is
    // the full object name. Controls use their own object names as keys.
    ASSERT_TRUE(ini.EscribirCadena("ParaGen", "FormParaGen", "Parameters"));
    ASSERT_TRUE(ini.EscribirCadena("ParaGen", "BOK", "Accept"));
    ventana_->TraducirForm(ventana_.get());
    EXPECT_EQ(ventana_->findChild<QMenu*>("MArchivos")->title(), "&Files");
    EXPECT_EQ(ventana_->Accion("MSalir")->text(), "E&xit");
    EXPECT_EQ(ventana_->findChild<QLabel*>("LEstilos")->text(), "Styles");
    EXPECT_EQ(ventana_->Accion("MCortar")->text(), "Cor&tar");
    QDialog form;
    form.setObjectName("FormParaGen");
    auto* ok = new QPushButton("OK", &form);
    ok->setObjectName("BOK");
    ventana_->TraducirForm(&form);
    EXPECT_EQ(form.windowTitle(), "Parameters");
    EXPECT_EQ(ok->text(), "Accept");

    // A window docked inside the main window and a dialog it owns take their
    // texts from their own sections only: "Menu" does not reach them.
    ASSERT_TRUE(ini.EscribirCadena("Menu", "LDocumento", "From the menu"));
    ASSERT_TRUE(ini.EscribirCadena("Menu", "BOK", "From the menu"));
    auto* marco = new QWidget(ventana_.get());
    marco->setObjectName("MarcoDatos");
    auto* etiqueta = new QLabel("Documento", marco);
    etiqueta->setObjectName("LDocumento");
    auto* dialogo = new QDialog(ventana_.get());
    dialogo->setObjectName("FormAcercade");
    auto* boton = new QPushButton("OK", dialogo);
    boton->setObjectName("BOK");
    // Translating the main window again now meets both children, whose names also exist as keys
    // under "Menu". Their texts must not change.
    ventana_->TraducirForm(ventana_.get());
    EXPECT_EQ(etiqueta->text(), "Documento");
    EXPECT_EQ(boton->text(), "OK");
    delete dialogo;
    delete marco;
    // Empties the global language so that "Prueba" does not carry over into later windows.
    IdiomaActual[0] = '\0';
}

TEST_F(VentanaPrincipal, BarraDeEstadoEnTresPaneles) {
    QStatusTipEvent sugerencia("Salir del programa");
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and the label can be read on the next line.
    QApplication::sendEvent(ventana_.get(), &sugerencia);
    EXPECT_EQ(ventana_->PanelTexto()->text(), "Salir del programa");
    ventana_->TextoPanel2("3");
    auto* p2 = ventana_->findChild<QLabel*>("Panel2");
    EXPECT_EQ(p2->text(), "3");
    EXPECT_TRUE(p2->font().bold());
    EXPECT_EQ(ventana_->statusBar()->findChild<QWidget*>("Panel1")->maximumWidth(), 100);
    EXPECT_NE(ventana_->findChild<QWidget*>("OvcMeter1"), nullptr);
}

TEST_F(VentanaPrincipal, RespaldoEsperaAlDialogoModal) {
    std::vector<bool> llamadas;
    // The check receives true while a modal dialog is open and false otherwise. AplicacionInactiva
    // is called directly, so the test need not wait for the event loop to go idle.
    ventana_->FijarComprobacionRespaldo([&](bool ocupado) { llamadas.push_back(ocupado); });
    QDialog modal;
    modal.setModal(true);
    modal.show();
    ventana_->AplicacionInactiva();
    modal.hide();
    ventana_->AplicacionInactiva();
    EXPECT_EQ(llamadas, (std::vector<bool>{true, false}));
}

TEST_F(VentanaPrincipal, CerrarPreguntaSiHayCambios) {
    bool salvado = false;
    ventana_->FijarSalvarDocumento([&] { return salvado = true; });
    ventana_->show();
    NombreDocumento = "Instituto";
    DatosCargados = 1;
    // Nothing changed: no question.
    EXPECT_TRUE(ventana_->close());
    ventana_->show();
    // Either flag alone must raise the question. Both are cleared on each pass and one is set
    // through the pointer, and Cancel must keep the window open without saving.
    for (unsigned char* cambio : {&DatosModificados, &SolucionModificada}) {
        DatosModificados = SolucionModificada = 0;
        *cambio = 1;
        InterfazDePrueba().Esperar("Archivo actual (Instituto) ha sido modificado", IDCANCEL);
        EXPECT_FALSE(ventana_->close());
    }
    EXPECT_FALSE(salvado);
    // The last pass left SolucionModificada at 1, so the question is due again. Yes must save
    // first and then let the window close.
    InterfazDePrueba().Esperar("Archivo actual (Instituto)", IDYES);
    EXPECT_TRUE(ventana_->close());
    EXPECT_TRUE(salvado);
    NombreDocumento.clear();
    // An accepted close hides the window, so it is shown again before the next attempt.
    ventana_->show();
    EXPECT_TRUE(ventana_->close()); // nothing named: no question
}

TEST_F(VentanaPrincipal, DisposicionDePaneles) {
    ventana_->resize(1000, 700);
    ventana_->show();
    // Lets the pending resize and layout events run, so that the heights used below are real ones.
    QApplication::processEvents();
    // A data-entry window as tall as the real one at its minimum.
    ventana_->FijarCreadorMarcoDatos([](int) {
        auto* w = new QWidget;
        w->setMinimumHeight(500);
        return w;
    });
    ventana_->MostrarMarcoDatos(0);
    ventana_->LayoutClick("SBLayout2");
    EXPECT_EQ(AltoPanelSol, 0);
    // While there are errors the solution-only layout is refused, and the panel stays at height 0.
    HayErrores = 1;
    ventana_->LayoutClick("SBLayout3");
    EXPECT_EQ(AltoPanelSol, 0);
    HayErrores = 0;
    // "Ver solo Solución" gives the solution the window but 80 pixels, whatever the data side's minimum.
    ventana_->LayoutClick("SBLayout3");
    QApplication::processEvents();
    // In a window 700 high, a solution panel above 500 cannot fit beside a data window that
    // insists on 500, so that minimum has to give way.
    EXPECT_GT(AltoPanelSol, 500);
    EXPECT_GE(ventana_->findChild<QWidget*>("PanelSol")->height(), AltoPanelSol - 10);
    ventana_->LayoutClick("SBLayout1");
    EXPECT_GT(AltoPanelSol, 250);
    // The split layout also records its height as the normal one. Errors then collapse the panel
    // to 0, and once they are gone AjustarPanelSol restores the recorded height.
    EXPECT_EQ(AltoPanelSolNormal, AltoPanelSol);
    HayErrores = 1;
    ventana_->AjustarPanelSol();
    EXPECT_EQ(AltoPanelSol, 0);
    HayErrores = 0;
    ventana_->AjustarPanelSol();
    EXPECT_EQ(AltoPanelSol, AltoPanelSolNormal);
}

TEST_F(VentanaPrincipal, RanurasDeLasVentanasDeDocumento) {
    int creadas = 0;
    ventana_->FijarCreadorMarcoDatos([&](int modo) {
        auto* w = new QWidget;
        w->setObjectName("MarcoDatos");
        w->setProperty("modo", modo);
        return w;
    });
    ventana_->FijarCreadorMarcoSoluc([&] {
        ++creadas;
        auto* w = new QWidget;
        w->setObjectName("MarcoSoluc");
        return w;
    });
    // No data window exists yet, and asking for a solution window must create that one too. The
    // first solution window takes slot 0 and is docked in PanelSol.
    ventana_->CrearMarcoSoluc();
    ASSERT_NE(ventana_->MarcoDatos(), nullptr);
    EXPECT_EQ(ventana_->MarcoDatos()->parentWidget(), ventana_->PanelDat());
    EXPECT_TRUE(ventana_->Accion("MSalvarDatos")->isVisible());
    EXPECT_EQ(ventana_->MarcoSoluc(0)->parentWidget(), ventana_->PanelSol());
    // One window exists already, so eleven more requests make twelve. There are ten slots, so the
    // creator runs ten times in all and the last two requests add nothing.
    for (int i = 0; i < 11; ++i)
        ventana_->CrearMarcoSoluc();
    EXPECT_EQ(creadas, 10);
    EXPECT_TRUE(ventana_->MarcoSoluc(5)->isWindow());
    // With slot 3 free again, the next request must reuse it and make it the current window, which
    // takes the count from 10 to 11.
    ventana_->LiberarRanuraSoluc(3);
    ventana_->CrearMarcoSoluc();
    EXPECT_EQ(creadas, 11);
    EXPECT_EQ(ventana_->MarcoSolucActual(), ventana_->MarcoSoluc(3));
    // With a floating solution window open, errors leave the docked panel alone.
    int alto = AltoPanelSol;
    HayErrores = 1;
    ventana_->AjustarPanelSol();
    EXPECT_EQ(AltoPanelSol, alto);
    HayErrores = 0;
    // Closing the document must drop the data window, set all ten slots back to 0 and leave no
    // current solution window.
    ventana_->CerrarVentanasDocumento();
    EXPECT_EQ(ventana_->MarcoDatos(), nullptr);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(ventana_->RanurasSoluc[i], 0);
    EXPECT_EQ(ventana_->MarcoSolucActual(), nullptr);
}

TEST_F(VentanaPrincipal, TamanoDeLaFuenteDeRejillas) {
    auto* tamanos = ventana_->findChild<QComboBox*>("OvcComboSizeFontBox");
    // The order matters: 14 is set first, and "0" and the empty text must then leave it at 14.
    // "9pt" is read by its leading number, 9.
    for (auto [texto, esperado] :
         std::initializer_list<std::pair<const char*, int>>{{"14", 14}, {"0", 14}, {"", 14}, {"9pt", 9}}) {
        tamanos->setCurrentText(texto);
        EXPECT_EQ(FuenteRejillas.Tamano, esperado) << texto;
    }
}

TEST_F(VentanaPrincipal, CierreEscribeLaConfiguracion) {
    ReorganizarAutomat = 0;
    // Destroying the window is what writes ZARVIWIN.CFG, so the file can be checked only after
    // this.
    ventana_.reset();
    std::string ruta = carpeta_ + "/ZARVIWIN.CFG";
    ASSERT_TRUE(ExisteArchivo(ruta));
    std::string d;
    ASSERT_TRUE(LeerArchivo(ruta, d));
    // The settings file has a fixed size, whatever values it holds.
    EXPECT_EQ(d.size(), static_cast<std::size_t>(TamanoConfigPrograma));
    // A second window on the same folder must read the 0 back and show the option unchecked.
    // TearDown destroys this one.
    ventana_ = std::make_unique<TMainForm>();
    ASSERT_TRUE(ventana_->FormCreate(carpeta_));
    EXPECT_FALSE(ventana_->Accion("MReorganizarAutomat")->isChecked());
}

// The user's settings always replace the language and the style of the
// program settings file; a style that is not a number gives 14.
TEST(ArranqueVentana, IdiomaYEstiloDelUsuario) {
    std::string carpeta = NuevaCarpetaPrueba("usuario");
    struct Caso {
        const char* idioma; // null: no value
        const char* estilo;
        const char* idiomaEsperado;
        int estiloEsperado;
    };
    for (Caso c : {Caso{"Ingles", "2", "Ingles", 2}, Caso{nullptr, "abc", "", 14}}) {
        {
            TMainForm v;
            ASSERT_TRUE(v.FormCreate(carpeta));
            // Set after FormCreate, which loads settings and would overwrite them. These values
            // differ from the expected ones, so a result taken from the program file would show
            // up.
            CopiarTexto(IdiomaActual, "Catalan");
            EstiloActual = 5;
        } // written to ZARVIWIN.CFG at shutdown
        // A missing language is stored as an empty text. It must still win over "Catalan", so the
        // expected language is empty and not the one in the program file.
        ASSERT_TRUE(EscribirAjuste("Idioma", c.idioma ? c.idioma : ""));
        ASSERT_TRUE(EscribirAjuste("Estilo", c.estilo));
        TMainForm v;
        ASSERT_TRUE(v.FormCreate(carpeta));
        EXPECT_STREQ(IdiomaActual, c.idiomaEsperado);
        EXPECT_EQ(EstiloActual, c.estiloEsperado);
    }
}

// "Nuevo horario" without the general-parameters dialog: the defaults stay.
// Closing asks about the new document; the refused "anonimo" save still closes.
TEST(ArranqueVentana, NuevoHorarioYCierre) {
    std::string carpeta = NuevaCarpetaPrueba("nuevo");
    std::string error;
    // The folder has to be filled from the supplied one before the module and the window start to
    // use it.
    ASSERT_TRUE(PrepararCarpetaPrograma(carpeta, CarpetaSuministrada(), error)) << error;
    // Declared before the window, so it is destroyed after it.
    TDataMod modulo(carpeta);
    TMainForm v;
    ASSERT_TRUE(v.FormCreate(carpeta));
    ConectarComandosDocumento(v);
    v.show();
    // trigger() runs the whole command before it returns, so the answer has to be queued first.
    InterfazDePrueba().Esperar("Se ha habilitado espacio para un nuevo conjunto de datos");
    v.Accion("MNuevosdatos0")->trigger();
    EXPECT_EQ(DatosCargados, 1);
    EXPECT_EQ(NombreDocumento, "anonimo");
    EXPECT_TRUE(v.windowTitle().endsWith("/anonimo"));
    EXPECT_TRUE(v.Accion("MSalvarDatos")->isVisible());
    EXPECT_TRUE(v.findChild<QAction*>("PanelSBGuardar_accion")->isVisible());
    DatosModificados = 1; // something typed
    // The two boxes come in this order: Yes asks to save, then the warning about the name is
    // answered No. Nothing is written, yet close() must succeed.
    InterfazDePrueba().Esperar("Archivo actual (anonimo) ha sido modificado", IDYES);
    InterfazDePrueba().Esperar("Es recomendable guardar el archivo con un nombre distinto de ANONIMO", IDNO);
    EXPECT_TRUE(v.close());
    EXPECT_FALSE(ExisteArchivo(carpeta + "/anonimo.dat"));
    // The commands were connected to v, so they are disconnected while v still exists.
    DesconectarComandosDocumento();
    RestablecerModelo();
}

TEST(Acercade, PalabraOcultaSoloAlPrincipio) {
    struct Caso {
        const char* teclas;
        bool visible;
    };
    // The picture needs the whole word from the first key on: one letter before it spoils it, and
    // stopping a letter short is not enough. Each case uses a new form, so no keys carry over.
    for (Caso c : {Caso{"tumén", true}, Caso{"xtumén", false}, Caso{"tumé", false}}) {
        TFormAcercade acerca;
        acerca.show();
        Teclear(&acerca, QString::fromUtf8(c.teclas));
        EXPECT_EQ(acerca.ImagenVisible(), c.visible) << c.teclas;
    }
    TFormAcercade acerca;
    // Far more keys than the word has: all 40 must be counted, and the picture must stay hidden.
    Teclear(&acerca, QString(40, 'a'));
    EXPECT_EQ(acerca.TeclasVistas(), 40);
    EXPECT_FALSE(acerca.ImagenVisible());
}

} // namespace
