// Every change the user accepts in the general parameters and the time
// frames marks the document modified, so that leaving the program asks before
// the change is lost; driven through the menus and the dialog as a user does,
// on the sample school, the saved file read back.

#include "mainwindow/gui/comandosdocumento.h"
#include "mainwindow/gui/comandosgeneracion.h"
#include "mainwindow/gui/mainform.h"
#include "model/cadenas.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/archivos.h"
#include "platform/conexion.h"
#include "platform/gui/modelotabla.h"
#include "support/escuela_ejemplo_prueba.h"
#include "support/guion_ventanas_prueba.h"
#include "support/interfaz_prueba.h"
#include "support/kit_ventanas_prueba.h"
#include "support/menu_principal_prueba.h"
#include "support/ventana_principal_prueba.h"
#include "support/ventanas_generacion_prueba.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

class CambiosDocumento : public VentanaPrincipalPrueba {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(VentanaPrincipalPrueba::SetUp());
        ConectarComandosGeneracion(*ventana_);
        ventana_->show();
        ASSERT_NO_FATAL_FAILURE(AbrirEscuelaEjemplo(*ventana_, carpeta_));
        ASSERT_EQ(DatosModificados, 0);
    }
    void TearDown() override {
        DesconectarComandosGeneracion();
        VentanaPrincipalPrueba::TearDown();
    }
};

std::string Contenido(const std::string& ruta) {
    std::string d;
    EXPECT_TRUE(LeerArchivo(ruta, d)) << ruta;
    return d;
}

// One value of the saved document, as text.
std::string Valor(const std::string& documento, const std::string& sql) {
    ConexionSQLite con(documento);
    if (!con.Abrir()) return "(no abre)";
    SentenciaSQL s = con.Preparar(sql);
    return s.Siguiente() ? s.Texto(0) : "(nada)";
}

// Types `texto` over what the widget with the keyboard holds.
void Reescribir(const char* texto) {
    QWidget* foco = QApplication::focusWidget();
    ASSERT_TRUE(foco);
    QTest::keyClick(foco, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(foco, texto);
}

// "Parámetros generales": a day's maximum, a period's start, or nothing
// changed, OK; then "Archivos > Salir". A change asks, Yes saves it and the
// program closes; nothing changed closes without a question.
TEST_F(CambiosDocumento, LosParametrosGeneralesCambiadosSeSalvanAlSalir) {
    const std::string documento = RutaDocumento;
    const std::string maximo = std::to_string(maxPrDia + 1);
    struct Caso {
        const char* que;
        std::function<void(QWidget&)> cambiar;
        const char* sql;
        std::string esperado;
    };
    const Caso casos[] = {
        {"el máximo de horas por día",
         [&maximo](QWidget& d) {
             auto* campo = d.findChild<QSpinBox*>("EdMaxHoras");
             ASSERT_NO_FATAL_FAILURE(Clic(campo->findChild<QLineEdit*>()));
             ASSERT_NO_FATAL_FAILURE(Reescribir(maximo.c_str()));
         },
         "SELECT maxPrDia FROM CONFIG", maximo},
        {"el inicio de la primera hora",
         [](QWidget& d) {
             auto* rejilla = d.findChild<QTableView*>("DBGridHorat1");
             auto* modelo = static_cast<ModeloTablaDatos*>(rejilla->model());
             const QPoint celda = rejilla->visualRect(modelo->index(0, modelo->ColumnaDeCampo("HORA"))).center();
             ASSERT_NO_FATAL_FAILURE(Clic(rejilla->viewport(), celda));
             QTest::mouseDClick(rejilla->viewport(), Qt::LeftButton, {}, celda);
             ASSERT_NO_FATAL_FAILURE(Reescribir("07:55"));
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
         },
         "SELECT HORA FROM Horat1 ORDER BY rowid", "07:55"},
        {"nada", [](QWidget&) {}, nullptr, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        const std::string antes = Contenido(documento);
        ventana_->show();
        GuionVentanas g;
        g.Cuando(
            "the general parameters", [] { return Modal<QDialog>("FormParaGen") != nullptr; },
            [&c] {
                QDialog* d = Modal<QDialog>("FormParaGen");
                ActivarVentana(d);
                ASSERT_NO_FATAL_FAILURE(c.cambiar(*d));
                ASSERT_NO_FATAL_FAILURE(Clic(d->findChild<QPushButton*>("BOK")));
            });
        ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MParametrosGenerales"));
        ASSERT_TRUE(g.Terminado());
        EXPECT_EQ(DatosModificados, c.sql ? 1 : 0);
        if (c.sql) InterfazDePrueba().Esperar("Archivo actual (instituto) ha sido modificado", IDYES);
        ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MSalir"));
        EXPECT_FALSE(ventana_->isVisible());
        if (c.sql)
            EXPECT_EQ(Valor(documento, c.sql), c.esperado);
        else
            EXPECT_EQ(Contenido(documento), antes);
    }
}

// "Nueva solución" over a solution with placed sessions, accepted, leaves a
// document unlike the saved one: leaving the program asks, and "No" keeps the
// saved solution.
TEST_F(CambiosDocumento, UnaSolucionNuevaSobreOtraColocadaPreguntaAlSalir) {
    InterfazDePrueba().Esperar("La solución actual será eliminada", IDYES);
    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MNuevaSol"));
    ASSERT_GE(UltimaSesion, 0);
    for (int p = 0; p < 2 * nHoras * nDias && ListaSesiones[0].posicion < 0; ++p)
        PonerCadena(0, p);
    ASSERT_GE(ListaSesiones[0].posicion, 0);
    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MSalvarDatos"));
    ASSERT_EQ(SolucionModificada, 0);
    const std::string guardado = Contenido(RutaDocumento);

    InterfazDePrueba().Esperar("La solución actual será eliminada", IDYES);
    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MNuevaSol"));
    EXPECT_LT(ListaSesiones[0].posicion, 0);
    EXPECT_EQ(SolucionModificada, 1);
    InterfazDePrueba().Esperar("Archivo actual (instituto) ha sido modificado", IDNO);
    ASSERT_NO_FATAL_FAILURE(ElegirMenuPrincipal(*ventana_, "MSalir"));
    EXPECT_FALSE(ventana_->isVisible());
    EXPECT_EQ(Contenido(RutaDocumento), guardado);
}

} // namespace
