// A legacy document of version G opened from the main window's menu with its
// solution file: the solution window shows the timetable it holds.

#include "exchange/generador_legado.h"
#include "mainwindow/gui/comandosdocumento.h"
#include "mainwindow/gui/mainform.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/archivos.h"
#include "solution/gui/marcosoluc.h"
#include "solution/gui/rejillasolucion.h"
#include "support/escuela_ejemplo_prueba.h"
#include "support/interfaz_prueba.h"
#include "support/ventana_principal_prueba.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

// The fixture's current folder is a fresh one: the open command remembers the
// data folder in the current folder's settings file.
using LegadoEnVentana = VentanaPrincipalPrueba;

TEST_F(LegadoEnVentana, UnDocumentoGConSuR01MuestraSuHorario) {
    TMainForm* ventana = ventana_.get();
    ventana->resize(1400, 900);
    ventana->show();
    const std::string datos = NuevaCarpetaPrueba("legado");
    const std::string doc = UnirRuta(datos, "CENTRO.DAT"), sol = UnirRuta(datos, "CENTRO.R01");
    std::ofstream(doc, std::ios::binary) << DocumentoHastaG("ZARVIS-VG.00");
    std::ofstream(sol, std::ios::binary) << SolucionHastaG("ZARVIS-VG.00");
    // The document, then the solution file the opener asks for.
    InterfazDePrueba().ResponderArchivo(doc);
    InterfazDePrueba().ResponderArchivo(sol);
    ventana->Accion("MAbrirDatos")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(DatosCargados, 1);
    ASSERT_TRUE(HaySolucion);

    auto* marco = ventana->findChild<TMarcoSoluc*>("MarcoSoluc");
    ASSERT_NE(marco, nullptr);
    marco->findChild<QTabWidget*>("PageControl")->setCurrentIndex(0);
    QApplication::processEvents();
    EXPECT_EQ(marco->findChild<QLabel*>("DBTAbrevProf")->text().toStdString(), "PGA");
    // The teacher's placed session is drawn with its subject; the summary counts it.
    auto* rejilla = marco->findChild<RejillaSolucion*>("DrawGridProf");
    ASSERT_NE(rejilla, nullptr);
    rejilla->ConstruirLista();
    int materias = 0;
    for (const ElementoDibujo& e : rejilla->UltimaLista().elementos)
        materias += e.tipo == TipoElemento::Texto && e.texto == "MAT";
    EXPECT_GE(materias, 1);
    EXPECT_EQ(marco->Resumen().rfind("Profesor: ", 0), 0u) << marco->Resumen();
}

} // namespace
