// The main window's print command on the sample school, driven as a user would.

#include "mainwindow/gui/comandosimpresion.h"
#include "solution/gui/marcosoluc.h"
#include "support/escuela_ejemplo_prueba.h"
#include "support/ventana_principal_prueba.h"

#include <QApplication>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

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
