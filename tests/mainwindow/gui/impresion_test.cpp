// The main window's print command on the sample school, driven as a user would.

#include "checks/gui/quitadas.h"
#include "engine/gui/incidencias.h"
#include "entry/gui/marcodatos.h"
#include "entry/gui/rejillaentrada.h"
#include "entrydialogs/gui/prefer.h"
#include "mainwindow/gui/comandosimpresion.h"
#include "model/confcelda.h"
#include "model/idioma.h"
#include "model/modulo.h"
#include "printing/listas.h"
#include "platform/archivos.h"
#include "platform/gui/ventanaprincipal.h"
#include "solution/gui/marcosoluc.h"
#include "solution/gui/rejillasolucion.h"
#include "support/escuela_ejemplo_prueba.h"
#include "support/guion_ventanas_prueba.h"
#include "support/interfaz_prueba.h"
#include "support/ventana_principal_prueba.h"

#include <QAbstractItemView>
#include <QAction>
#include <QLabel>
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>

namespace {

class ImprimirVentana : public VentanaPrincipalPrueba {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(VentanaPrincipalPrueba::SetUp());
        ConectarComandosImpresion(*ventana_);
        ventana_->resize(1300, 850);
        ventana_->show();
        QApplication::setActiveWindow(ventana_.get());
        ASSERT_NO_FATAL_FAILURE(AbrirEscuelaEjemplo(*ventana_, carpeta_));
    }

    TMarcoDatos* Datos() const { return qobject_cast<TMarcoDatos*>(ventana_->MarcoDatos()); }

    // A click on the header of the data-entry tab of page `pagina`; false
    // when the window shows no tab for it.
    bool PulsarPestanaDatos(int pagina) {
        auto* paginas = Datos()->findChild<QTabWidget*>("PageControl");
        QTabBar* barra = paginas ? paginas->tabBar() : nullptr;
        for (int i = 0; barra && i < barra->count(); ++i)
            if (barra->tabData(i).toInt() == pagina && barra->isTabVisible(i)) {
                QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
                QApplication::processEvents();
                EXPECT_EQ(Datos()->PaginaVisible(), pagina);
                return Datos()->PaginaVisible() == pagina;
            }
        return false;
    }

    // A click on the header of page `i` of the solution window.
    static void PulsarPestanaSolucion(int i) {
        auto* paginas = MarcoSoluc->findChild<QTabWidget*>("PageControl");
        ASSERT_TRUE(paginas);
        QTest::mouseClick(paginas->tabBar(), Qt::LeftButton, {}, paginas->tabBar()->tabRect(i).center());
        ASSERT_EQ(paginas->currentIndex(), i);
        QApplication::processEvents();
    }
};

// Answers the dialogs of one print as the user does: OK in the options (A4
// preselected), then the preview's title read, its pages written to `pdf`
// when one is named, and the preview closed. Empty when no preview opened.
QString ImprimirYLeerVista(const std::function<void()>& orden, const QString& pdf = {}) {
    QString titulo;
    GuionVentanas g(SegundosEspera);
    g.Siempre([] { return Modal() && !Modal<QPrintPreviewDialog>() && Modal()->findChild<QPushButton*>("BOK"); },
              [] { Modal()->findChild<QPushButton*>("BOK")->click(); });
    g.EnModal<QPrintPreviewDialog>("the print preview", [&](QPrintPreviewDialog& vista) {
        titulo = vista.windowTitle();
        if (!pdf.isEmpty()) {
            QPrinter impresora(QPrinter::HighResolution);
            impresora.setOutputFormat(QPrinter::PdfFormat);
            impresora.setOutputFileName(pdf);
            impresora.setFullPage(true);
            emit vista.paintRequested(&impresora);
        }
        vista.reject();
    });
    orden();
    return titulo;
}

// The text pdftotext reads from a PDF file, in its layout.
std::string TextoPdf(const std::string& pdf) {
    return SalidaDePrograma("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
}

// A press in the solution window's grid, then on a data-entry tab's header:
// the toolbar's print button prints that tab's report, not the solution's,
// although the keyboard focus stayed in the solution window's grid. The
// same the other way round with a session list in view.
TEST_F(ImprimirVentana, ImprimeLaPestanaPulsadaNoLaDelFoco) {
    ASSERT_TRUE(Datos() && MarcoSoluc);
    auto* imprimir = ventana_->findChild<QToolButton*>("SpeedButton9");
    ASSERT_TRUE(imprimir);
    const struct {
        int solucion, datos;
        const char* titulo;
    } casos[] = {{0, TabAsig, "Lista de asignaturas"}, {7, TabConex, "Conexi\u00f3nes"}};
    for (const auto& c : casos) {
        ASSERT_NO_FATAL_FAILURE(PulsarPestanaSolucion(c.solucion));
        // A cell of the timetable grid, or of the session list.
        auto* lista =
            MarcoSoluc->findChild<QTabWidget*>("PageControl")->currentWidget()->findChild<QAbstractItemView*>();
        QWidget* zona = c.solucion < 6 ? MarcoSoluc->RejillaActual->viewport() : lista ? lista->viewport() : nullptr;
        ASSERT_TRUE(zona) << c.solucion;
        QTest::mouseClick(zona, Qt::LeftButton, {}, QPoint(zona->width() / 2, zona->height() / 2));
        QApplication::processEvents();
        ASSERT_TRUE(PulsarPestanaDatos(c.datos));
        // A tab header takes no focus: it stays out of the data-entry window.
        ASSERT_FALSE(Datos()->isAncestorOf(QApplication::focusWidget())) << c.datos;
        ASSERT_TRUE(imprimir->isEnabled()) << c.datos;
        const QString titulo = ImprimirYLeerVista([&] { QTest::mouseClick(imprimir, Qt::LeftButton); });
        EXPECT_EQ(titulo, QString::fromUtf8(c.titulo)) << c.datos;
    }
}

// A row clicked on "Nombres de asig", then another tab's header: the grid
// hidden passes the keyboard focus on to another window, which is no choice
// of the user's, so the command prints the tab clicked ("Asignaturas") or
// stays off ("Depart.", which prints nothing).
TEST_F(ImprimirVentana, ElFocoQueSueltaUnaRejillaOcultaNoEligeOtraVentana) {
    ASSERT_TRUE(Datos() && MarcoSoluc);
    auto* imprimir = ventana_->findChild<QToolButton*>("SpeedButton9");
    ASSERT_TRUE(imprimir);
    const struct {
        int pagina;
        const char* titulo; // null: nothing to print
    } casos[] = {{TabAsig, "Lista de asignaturas"}, {TabDepart, nullptr}};
    for (const auto& c : casos) {
        // The preview closed last leaves the main window to be activated again.
        QApplication::setActiveWindow(ventana_.get());
        ASSERT_TRUE(PulsarPestanaDatos(TabNomAsg));
        RejillaEntrada* nombres = Datos()->RejillaDePagina(TabNomAsg);
        ASSERT_TRUE(nombres);
        QTest::mouseClick(nombres->viewport(), Qt::LeftButton, {},
                          nombres->visualRect(nombres->model()->index(2, 1)).center());
        QApplication::processEvents();
        ASSERT_TRUE(nombres->isAncestorOf(QApplication::focusWidget()) || nombres->hasFocus())
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "-");
        ASSERT_TRUE(PulsarPestanaDatos(c.pagina));
        EXPECT_EQ(VentanaQueImprime(*ventana_), Datos()) << c.pagina;
        if (!c.titulo) {
            EXPECT_FALSE(imprimir->isEnabled()) << c.pagina;
            continue;
        }
        ASSERT_TRUE(imprimir->isEnabled()) << c.pagina;
        EXPECT_EQ(ImprimirYLeerVista([&] { QTest::mouseClick(imprimir, Qt::LeftButton); }), c.titulo);
    }
}

// The teachers' timetable print dialog offers the departments; cancelled, it
// leaves the department tab on the department the user chose, which its
// buttons then act on.
TEST_F(ImprimirVentana, CancelarLaImpresionDejaElDepartamentoElegido) {
    ASSERT_TRUE(Datos() && MarcoSoluc);
    ASSERT_TRUE(PulsarPestanaDatos(TabDepart));
    RejillaEntrada* deps = Datos()->findChild<RejillaEntrada*>("DBGridDepart");
    auto* rotulo = Datos()->findChild<QLabel*>("LDepartDepart2");
    ASSERT_TRUE(deps && rotulo);
    const QString biologia = QString::fromUtf8("Biología");
    QModelIndex fila;
    for (int f = 0; f < deps->model()->rowCount() && !fila.isValid(); ++f)
        if (deps->model()->index(f, 0).data().toString() == biologia) fila = deps->model()->index(f, 0);
    ASSERT_TRUE(fila.isValid());
    QTest::mouseClick(deps->viewport(), Qt::LeftButton, {}, deps->visualRect(fila).center());
    QApplication::processEvents();
    ASSERT_EQ(rotulo->text(), biologia);

    // The teachers' timetable chosen by a press in its grid, its print dialog cancelled.
    ASSERT_NO_FATAL_FAILURE(PulsarPestanaSolucion(0));
    QWidget* zona = MarcoSoluc->RejillaActual->viewport();
    QTest::mouseClick(zona, Qt::LeftButton, {}, QPoint(zona->width() / 2, zona->height() / 2));
    QApplication::processEvents();
    auto* imprimir = ventana_->findChild<QToolButton*>("SpeedButton9");
    ASSERT_TRUE(imprimir && imprimir->isEnabled());
    QString dialogo;
    GuionVentanas g(SegundosEspera);
    g.Cuando(
        "the print dialog", [] { return Modal() && Modal()->findChild<QPushButton*>("BCancelar"); },
        [&] {
            dialogo = Modal()->objectName();
            QTest::mouseClick(Modal()->findChild<QPushButton*>("BCancelar"), Qt::LeftButton);
        });
    QTest::mouseClick(imprimir, Qt::LeftButton);
    ASSERT_EQ(dialogo, "FormSelecImprimir");
    QApplication::processEvents();
    EXPECT_EQ(rotulo->text(), biologia);
    EXPECT_EQ(deps->currentIndex().data().toString(), biologia);
    EXPECT_EQ(DataMod->TablaDepart.Campo("DEP").TextoUtf8(), biologia.toStdString());
}

// The command's state follows the presses on tabs at once, not when a timer
// polls the windows later.
TEST_F(ImprimirVentana, ElEstadoDelComandoSigueALasPulsaciones) {
    ASSERT_TRUE(Datos() && MarcoSoluc);
    QAction* imprimir = ventana_->Accion("MImprimir");
    const struct {
        int pagina;
        bool activo;
    } casos[] = {{TabDepart, false}, {TabAsig, true}, {TabComent, false}, {TabNomAsg, true}};
    for (const auto& c : casos) {
        ASSERT_TRUE(PulsarPestanaDatos(c.pagina));
        EXPECT_EQ(imprimir->isEnabled(), c.activo) << c.pagina;
        ASSERT_NO_FATAL_FAILURE(PulsarPestanaSolucion(1));
        EXPECT_TRUE(imprimir->isEnabled()) << c.pagina;
    }
}

// The list of a data grid keeps every column apart: heads and values wider
// than their field's width push the next column right instead of running
// into it.
TEST_F(ImprimirVentana, LaListaDeUnaRejillaNoJuntaColumnas) {
    ASSERT_TRUE(Datos());
    ASSERT_TRUE(PulsarPestanaDatos(TabAsig));
    RejillaEntrada* rejilla = Datos()->RejillaDePagina(TabAsig);
    ASSERT_TRUE(rejilla);
    QTest::mouseClick(rejilla->viewport(), Qt::LeftButton, {},
                      rejilla->visualRect(rejilla->model()->index(0, 1)).center());
    const std::string pdf = UnirRuta(NuevaCarpetaPrueba("pdf"), "asignaturas.pdf");
    const QString titulo =
        ImprimirYLeerVista([&] { ventana_->Accion("MImprimir")->trigger(); }, QString::fromStdString(pdf));
    ASSERT_EQ(titulo, "Lista de asignaturas");
    const std::string texto = TextoPdf(pdf);
    ASSERT_FALSE(texto.empty());
    for (const char* junto : {"HorSesiones", "TipoAlum", "AlumConex", "FlexNivel", "02411"})
        EXPECT_EQ(texto.find(junto), std::string::npos) << junto << "\n" << texto.substr(0, 1500);
    // The columns past the paper's width are printed too, each head a word of its own.
    for (const char* cabeza : {" ConexFlex ", " NivelConFlex ", " Aula5 "})
        EXPECT_NE(texto.find(cabeza), std::string::npos) << cabeza << "\n" << texto.substr(0, 1500);
    // Connection 024 and its 11 sessions, each a word of its own on one line.
    std::istringstream lineas(texto);
    bool vista = false;
    for (std::string linea; std::getline(lineas, linea);) {
        std::istringstream palabras(linea);
        std::set<std::string> p{std::istream_iterator<std::string>(palabras), {}};
        vista = vista || (p.count("024") && p.count("11"));
    }
    EXPECT_TRUE(vista) << texto.substr(0, 1500);
}

// With the focus left in the data-entry grid, clicking a tab of the solution
// window makes it the window the print command prints.
TEST_F(ImprimirVentana, LaPestanaPulsadaDeLaSolucionEsLaQueSeImprime) {
    ASSERT_TRUE(MarcoSoluc);
    auto* rejilla = ventana_->MarcoDatos()->findChild<QTableView*>();
    ASSERT_TRUE(rejilla);
    rejilla->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(ventana_->MarcoDatos()->isAncestorOf(QApplication::focusWidget()));

    auto* paginas = MarcoSoluc->findChild<QTabWidget*>("PageControl");
    ASSERT_TRUE(paginas);
    const struct {
        int pagina;
        const char* titulo;
    } casos[] = {{1, "Grupos"}, {5, "Horario Aulas"}};
    for (const auto& c : casos) {
        rejilla->setFocus();
        QTest::mouseClick(paginas->tabBar(), Qt::LeftButton, {}, paginas->tabBar()->tabRect(c.pagina).center());
        ASSERT_EQ(paginas->currentIndex(), c.pagina);
        QString titulo;
        GuionVentanas g(SegundosEspera);
        g.Cuando(
            "the print dialog", [] { return Modal() && Modal()->findChild<QPushButton*>("BCancelar"); },
            [&] {
                titulo = Modal()->windowTitle();
                Modal()->findChild<QPushButton*>("BCancelar")->click();
            });
        ventana_->Accion("MImprimir")->trigger();
        EXPECT_TRUE(titulo.endsWith(c.titulo)) << c.pagina << ": " << titulo.toStdString();
    }
}

} // namespace

namespace {

// Answers the dialogs of one print: OK in the options, then the preview's
// page count read once it has its pages and the preview closed. -1 when no
// preview opened.
int ImprimirYContarPaginas(QAction* comando) {
    int paginas = -1;
    GuionVentanas g(SegundosEspera);
    g.Siempre([] { return Modal() && !Modal<QPrintPreviewDialog>() && Modal()->findChild<QPushButton*>("BOK"); },
              [] { Modal()->findChild<QPushButton*>("BOK")->click(); });
    const auto paginasDeVista = [] {
        auto* vista = Modal<QPrintPreviewDialog>();
        auto* widget = vista ? vista->findChild<QPrintPreviewWidget*>() : nullptr;
        return widget ? widget->pageCount() : 0;
    };
    g.Cuando(
        "the print preview with its pages", [&] { return paginasDeVista() > 0; },
        [&] {
            paginas = paginasDeVista();
            Modal<QPrintPreviewDialog>()->reject();
        });
    comando->trigger();
    return paginas;
}

// Every tab of both windows: the print command is enabled only where a
// report prints pages.
TEST_F(ImprimirVentana, CadaPestanaImprimePaginasOTieneElComandoDesactivado) {
    QAction* imprimir = ventana_->Accion("MImprimir");
    ASSERT_TRUE(imprimir);
    auto* datos = qobject_cast<TMarcoDatos*>(ventana_->MarcoDatos());
    ASSERT_TRUE(datos);
    std::set<int> impresas;
    for (int p = 0; p < NumPaginasDatos; ++p) {
        // The preview closed last leaves the main window to be activated again.
        QApplication::setActiveWindow(ventana_.get());
        if (!PulsarPestanaDatos(p)) {
            // A page the window shows without its tab (as the data-entry
            // guide does) is chosen by a press inside it.
            datos->ElegirPagina(p);
            QWidget* hoja = datos->findChild<QTabWidget*>("PageControl")->currentWidget();
            QTest::mouseClick(hoja, Qt::LeftButton, {}, QPoint(2, 2));
            QApplication::processEvents();
        }
        if (!imprimir->isEnabled()) continue;
        RejillaEntrada* rejilla = datos->RejillaDePagina(p);
        const int fila = rejilla ? rejilla->currentIndex().row() : -1;
        // Teachers, groups and rooms print with their lines when asked.
        if (p == TabProfes || p == TabGrupos || p == TabAulas)
            InterfazDePrueba().Esperar("Incluir lista de asignaturas", IDYES);
        EXPECT_GT(ImprimirYContarPaginas(imprimir), 0) << "pestaña de datos " << p;
        if (rejilla) {
            EXPECT_EQ(rejilla->currentIndex().row(), fila) << p;
        }
        impresas.insert(p);
    }
    // The sample school has no teacher subjects: that tab prints nothing.
    EXPECT_EQ(impresas, (std::set<int>{TabNomAsg, TabProfes, TabGrupos, TabAulas, TabPGA, TabAsig, TabConex}));

    ASSERT_TRUE(MarcoSoluc);
    auto* paginas = MarcoSoluc->findChild<QTabWidget*>("PageControl");
    auto* otros = MarcoSoluc->findChild<QTabWidget*>("PageControlOtros");
    ASSERT_TRUE(paginas && otros);
    for (int i = 0; i < paginas->count(); ++i) {
        QTest::mouseClick(paginas->tabBar(), Qt::LeftButton, {}, paginas->tabBar()->tabRect(i).center());
        for (int o = 0; o < (paginas->currentWidget()->isAncestorOf(otros) ? otros->count() : 1); ++o) {
            if (paginas->currentWidget()->isAncestorOf(otros))
                QTest::mouseClick(otros->tabBar(), Qt::LeftButton, {}, otros->tabBar()->tabRect(o).center());
            QApplication::processEvents();
            if (!imprimir->isEnabled()) continue;
            EXPECT_GT(ImprimirYContarPaginas(imprimir), 0) << "página " << i << "/" << o;
        }
    }
}

// The subject-name list prints the grid's titles, each at least as wide as
// its title, so that no two heads run together.
TEST_F(ImprimirVentana, LaListaDeNombresLlevaTitulosYAnchosDeLaRejilla) {
    constexpr double W = 8;
    const Listado l = ListadoTabla(DataMod->TablaNomAsg, TablaListada::NomAsg, false, W);
    for (const char* titulo : {"de Nivel", "de Curso"}) {
        const ColumnaListado* c = nullptr;
        for (const ColumnaListado& col : l.columnas)
            if (col.titulo == titulo) c = &col;
        ASSERT_TRUE(c) << titulo;
        EXPECT_GE(c->ancho, std::string(titulo).size() * (W - 2)) << titulo;
    }
    for (const ColumnaListado& c : l.columnas)
        EXPECT_TRUE(c.titulo != "DENIVEL" && c.titulo != "DECURSO") << c.titulo;
}

// The preference summary's tab prints its grid once a count fills it.
TEST_F(ImprimirVentana, ElResumenDePreferenciasImprimeSuRejilla) {
    auto* datos = qobject_cast<TMarcoDatos*>(ventana_->MarcoDatos());
    ASSERT_TRUE(datos);
    datos->ElegirPagina(TabResPref);
    QWidget* pagina = datos->findChild<QWidget*>("TabResPref");
    ASSERT_TRUE(pagina);
    auto* rejilla = pagina->findChild<QTableWidget*>("SGResPref");
    auto* profesores = pagina->findChild<QRadioButton*>("BPrefProf");
    ASSERT_TRUE(rejilla && profesores);
    QApplication::setActiveWindow(ventana_.get());
    QTest::mouseClick(rejilla->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QApplication::processEvents();
    QAction* imprimir = ventana_->Accion("MImprimir");
    // Nothing counted yet: nothing to print.
    EXPECT_FALSE(imprimir->isEnabled());
    QTest::mouseClick(profesores, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(imprimir->isEnabled());
    EXPECT_GT(ImprimirYContarPaginas(imprimir), 0);
}

// "Conf. celda" of the solution window and the toolbar's button open the
// cell designer on the view's current layout.
TEST_F(ImprimirVentana, ConfCeldaAbreElDisenadorDeLaVista) {
    ASSERT_TRUE(MarcoSoluc);
    FijarPrincipal(ventana_.get());
    auto* menu = MarcoSoluc->findChild<QAction*>("MConfCelda");
    auto* boton = ventana_->findChild<QToolButton*>("SpeedButtonConfCelda");
    ASSERT_TRUE(menu && boton);
    // The solution toolbar shows while a timetable tab is in front.
    ventana_->MarcoSolucActivado(MarcoSoluc, true, true);
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_TRUE(boton->isEnabled());
    for (int vez = 0; vez < 2; ++vez) {
        QString titulo;
        GuionVentanas g(SegundosEspera);
        g.EnModal<QWidget>(
            "the cell designer",
            [&](QWidget& w) {
                titulo = w.windowTitle();
                w.findChild<QPushButton*>("BOK")->click();
            },
            "FormConfCelda");
        if (vez == 0)
            menu->trigger();
        else
            boton->click();
        EXPECT_EQ(titulo, "Configuración de celda de Profesor") << vez;
    }
    EXPECT_EQ(MarcoSoluc->ConfCelda, &ConfCeldaDe(1, ModeloCelda[0]));
    FijarPrincipal(nullptr);
}

// The question before a teachers' list is read under its key in the
// language file, so a translation of it is shown.
TEST_F(ImprimirVentana, LaPreguntaDeLaListaSeLeeConSuClave) {
    const std::string carpeta = NuevaCarpetaPrueba("idioma");
    ASSERT_TRUE(EscribirArchivoSeguro(UnirRuta(carpeta, "Prueba.IDI"), "[Otros]\nSIncluirListAsig=\xBF"
                                                                       "Con sus asignaturas?\n"));
    AbrirArchivoIdioma(RutaIdioma(carpeta, "prueba"));
    ASSERT_TRUE(PulsarPestanaDatos(TabProfes));
    auto* imprimir = ventana_->findChild<QToolButton*>("SpeedButton9");
    ASSERT_TRUE(imprimir && imprimir->isEnabled());
    InterfazDePrueba().Esperar("Con sus asignaturas", IDNO);
    ImprimirYLeerVista([&] { QTest::mouseClick(imprimir, Qt::LeftButton); });
    CerrarArchivoIdioma();
}

// A window of its own chosen by opening it gives the choice back, when it
// closes, to the window chosen before it: not to the solution window.
TEST_F(ImprimirVentana, AlCerrarseUnaVentanaPropiaVuelveLaElegidaAntes) {
    ASSERT_TRUE(Datos() && MarcoSoluc);
    FijarPrincipal(ventana_.get());
    auto* imprimir = ventana_->findChild<QToolButton*>("SpeedButton9");
    ASSERT_TRUE(imprimir);
    const std::function<std::unique_ptr<QDialog>()> ventanas[] = {
        [&] {
            auto q = std::make_unique<TFormQuitadas>(ventana_.get());
            q->Mostrar({"MAT   1A"});
            return std::unique_ptr<QDialog>(std::move(q));
        },
        [&] { return std::unique_ptr<QDialog>(std::make_unique<TFormIncidencias>(ventana_.get())); },
    };
    for (const auto& crear : ventanas) {
        ASSERT_TRUE(PulsarPestanaDatos(TabAsig));
        std::unique_ptr<QDialog> ventana = crear();
        SCOPED_TRACE(ventana->objectName().toStdString());
        QWidget* elegidaAbierta = nullptr;
        GuionVentanas g(SegundosEspera);
        g.Cuando(
            "the window " + ventana->objectName().toStdString(),
            [&] { return QApplication::activeModalWidget() == ventana.get(); },
            [&] {
                elegidaAbierta = VentanaQueImprime(*ventana_);
                for (auto* b : ventana->findChildren<QPushButton*>())
                    if (b->objectName() == "BCerrar" || b->objectName() == "BCancelar")
                        QTest::mouseClick(b, Qt::LeftButton);
            });
        ventana->exec();
        EXPECT_EQ(elegidaAbierta, ventana.get());
        QApplication::setActiveWindow(ventana_.get());
        EXPECT_EQ(VentanaQueImprime(*ventana_), Datos());
        EXPECT_EQ(ImprimirYLeerVista([&] { QTest::mouseClick(imprimir, Qt::LeftButton); }), "Lista de asignaturas");
    }
    FijarPrincipal(nullptr);
}

// The keyboard chooses as the mouse does: Ctrl+Tab in the solution window
// turns its page and makes it the window that prints, although the last
// press was on a data-entry tab.
TEST_F(ImprimirVentana, MoverseConElTecladoEligeLaVentanaQueImprime) {
    ASSERT_TRUE(Datos() && MarcoSoluc);
    auto* paginas = MarcoSoluc->findChild<QTabWidget*>("PageControl");
    ASSERT_TRUE(paginas);
    ASSERT_NO_FATAL_FAILURE(PulsarPestanaSolucion(0));
    QWidget* zona = MarcoSoluc->RejillaActual->viewport();
    QTest::mouseClick(zona, Qt::LeftButton, {}, QPoint(zona->width() / 2, zona->height() / 2));
    ASSERT_TRUE(MarcoSoluc->isAncestorOf(QApplication::focusWidget()));
    ASSERT_TRUE(PulsarPestanaDatos(TabAsig));
    ASSERT_EQ(VentanaQueImprime(*ventana_), Datos());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(paginas->currentIndex(), 1);
    EXPECT_EQ(VentanaQueImprime(*ventana_), MarcoSoluc);
    auto* imprimir = ventana_->findChild<QToolButton*>("SpeedButton9");
    ASSERT_TRUE(imprimir && imprimir->isEnabled());
    const QString titulo = ImprimirYLeerVista([&] { QTest::mouseClick(imprimir, Qt::LeftButton); });
    EXPECT_FALSE(titulo.isEmpty());
    EXPECT_NE(titulo, "Lista de asignaturas");
}

// The removed-sessions window prints its list through the main window.
TEST_F(ImprimirVentana, ElBotonDeSesionesQuitadasImprimeSuLista) {
    FijarPrincipal(ventana_.get());
    TFormQuitadas quitadas(ventana_.get());
    quitadas.Mostrar({"MAT   1A", "LEN   2B"});
    auto* boton = quitadas.findChild<QPushButton*>("BImprimir");
    ASSERT_TRUE(boton && boton->isEnabled());
    QAction clic;
    QObject::connect(&clic, &QAction::triggered, boton, &QPushButton::click);
    EXPECT_GT(ImprimirYContarPaginas(&clic), 0);
    FijarPrincipal(nullptr);
}

// Printing the error list gives the data-entry window its tab's side panel back.
TEST_F(ImprimirVentana, TrasImprimirErroresVuelveElPanelDeLaPestana) {
    auto* datos = qobject_cast<TMarcoDatos*>(ventana_->MarcoDatos());
    ASSERT_TRUE(datos);
    datos->ElegirPagina(TabProfes);
    QApplication::processEvents();
    ASSERT_TRUE(FormPref && FormPref->isVisible());
    FormPref->hide();
    auto* errores = datos->findChild<QWidget*>("gridErrores");
    ASSERT_TRUE(errores);
    TablaDatos& lista = DataMod->TablaErrores;
    ASSERT_TRUE(lista.Abierta() || lista.Abrir());
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(lista.Anadir());
        lista.Campo(1).PonerTexto("Error de prueba");
        ASSERT_TRUE(lista.Grabar()) << lista.UltimoError();
    }
    HayErrores = 1;
    errores->setEnabled(true);
    errores->show();
    QApplication::setActiveWindow(ventana_.get());
    auto* rejillaErrores = qobject_cast<QAbstractScrollArea*>(errores);
    ASSERT_TRUE(rejillaErrores);
    QTest::mouseClick(rejillaErrores->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QApplication::processEvents();
    ASSERT_EQ(VentanaQueImprime(*ventana_), datos);
    EXPECT_EQ(ImprimirYLeerVista([&] { ventana_->Accion("MImprimir")->trigger(); }), "Errores");
    EXPECT_TRUE(FormPref->isVisible());
    EXPECT_EQ(FormPref->parentWidget(), ventana_->PanelInfo());
    HayErrores = 0;
}

} // namespace
