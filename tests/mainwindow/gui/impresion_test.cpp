// The main window's print command on the sample school, driven as a user would.

#include "checks/gui/quitadas.h"
#include "entry/gui/marcodatos.h"
#include "entry/gui/rejillaentrada.h"
#include "entrydialogs/gui/prefer.h"
#include "mainwindow/gui/comandosimpresion.h"
#include "model/confcelda.h"
#include "model/modulo.h"
#include "printing/listas.h"
#include "platform/gui/ventanaprincipal.h"
#include "solution/gui/marcosoluc.h"
#include "support/escuela_ejemplo_prueba.h"
#include "support/interfaz_prueba.h"
#include "support/ventana_principal_prueba.h"

#include <QAction>
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <set>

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
};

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
        QTimer reloj;
        QObject::connect(&reloj, &QTimer::timeout, [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (auto* b = w ? w->findChild<QPushButton*>("BCancelar") : nullptr) {
                titulo = w->windowTitle();
                b->click();
            }
        });
        reloj.start(20);
        ventana_->Accion("MImprimir")->trigger();
        EXPECT_TRUE(titulo.endsWith(c.titulo)) << c.pagina << ": " << titulo.toStdString();
    }
}

} // namespace

namespace {

// Answers the dialogs of one print: OK in the options, then the preview's
// page count read and the preview closed. -1 when no preview opened.
int ImprimirYContarPaginas(QAction* comando) {
    int paginas = -1, vueltas = 0;
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) return;
        if (auto* vista = qobject_cast<QPrintPreviewDialog*>(w)) {
            auto* widget = vista->findChild<QPrintPreviewWidget*>();
            paginas = widget ? widget->pageCount() : 0;
            if (paginas > 0 || ++vueltas > 20) vista->reject();
        } else if (auto* ok = w->findChild<QPushButton*>("BOK")) {
            ok->click();
        }
    });
    reloj.start(20);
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
        datos->ElegirPagina(p);
        QWidget* foco = datos->RejillaDePagina(p);
        if (!foco || !foco->isVisible()) foco = datos->findChild<QTabWidget*>();
        // The preview closed last leaves the main window to be activated again.
        QApplication::setActiveWindow(ventana_.get());
        foco->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(datos->isAncestorOf(QApplication::focusWidget())) << p;
        ActualizarComandoImprimir(*ventana_);
        if (!imprimir->isEnabled()) continue;
        RejillaEntrada* rejilla = datos->RejillaDePagina(p);
        const int fila = rejilla ? rejilla->currentIndex().row() : -1;
        // Teachers, groups and rooms print with their lines when asked.
        if (p == TabProfes || p == TabGrupos || p == TabAulas)
            InterfazDePrueba().Esperar("Incluir lista de asignaturas", IDYES);
        EXPECT_GT(ImprimirYContarPaginas(imprimir), 0) << "pestaña de datos " << p;
        if (rejilla) EXPECT_EQ(rejilla->currentIndex().row(), fila) << p;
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
            if (paginas->currentWidget()->isAncestorOf(otros)) otros->setCurrentIndex(o);
            paginas->currentWidget()->setFocus();
            QApplication::processEvents();
            ActualizarComandoImprimir(*ventana_);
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
    rejilla->setFocus();
    QApplication::processEvents();
    QAction* imprimir = ventana_->Accion("MImprimir");
    // Nothing counted yet: nothing to print.
    ActualizarComandoImprimir(*ventana_);
    EXPECT_FALSE(imprimir->isEnabled());
    profesores->click();
    rejilla->setFocus();
    QApplication::processEvents();
    ActualizarComandoImprimir(*ventana_);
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
        QTimer reloj;
        QObject::connect(&reloj, &QTimer::timeout, [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (auto* ok = w && w->objectName() == "FormConfCelda" ? w->findChild<QPushButton*>("BOK") : nullptr) {
                titulo = w->windowTitle();
                ok->click();
            }
        });
        reloj.start(20);
        if (vez == 0)
            menu->trigger();
        else
            boton->click();
        EXPECT_EQ(titulo, "Configuración de celda de Profesor") << vez;
    }
    EXPECT_EQ(MarcoSoluc->ConfCelda, &ConfCeldaDe(1, ModeloCelda[0]));
    FijarPrincipal(nullptr);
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
    QApplication::setActiveWindow(ventana_.get());
    errores->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QueImprime(*ventana_), InformeImpresion::Errores);
    EXPECT_GT(ImprimirYContarPaginas(ventana_->Accion("MImprimir")), 0);
    EXPECT_TRUE(FormPref->isVisible());
    EXPECT_EQ(FormPref->parentWidget(), ventana_->PanelInfo());
    HayErrores = 0;
}

} // namespace
