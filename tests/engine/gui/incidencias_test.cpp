// The incidences list after a run.

#include "engine/gui/incidencias.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "model/servicios.h"
#include "platform/archivos.h"
#include "platform/texto.h"
#include "support/interfaz_prueba.h"

#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

// Writes three warnings to table Inciden out of order, loads them into the list window and checks
// the order of the rows, the heading, the printing button and the closing.
TEST(Incidencias, ListaLasAdvertenciasEnOrdenDeLinea) {
    const std::string carpeta = NuevaCarpetaPrueba("programa");
    std::string error;
    ASSERT_TRUE(PrepararCarpetaPrograma(carpeta, CarpetaSuministrada(), error)) << error;
    RestablecerModelo();
    CarpetaPrograma = carpeta;
    TDataMod modulo(carpeta);
    ASSERT_TRUE(ReiniciarBasesTrabajo());
    // NASIG decides the row, not the order of insertion: 7, 2, 5 come out as 2, 5, 7, so
    // 'Tercera', inserted first, ends in row 2. The byte \xed is í in Latin-1, and the grid has to
    // show it as Unicode text.
    ASSERT_TRUE(modulo.FDConnectionTemp.Ejecutar("INSERT INTO Inciden (NASIG, TEXTO) VALUES "
                                                 "(7, 'Tercera'), (2, 'Primera: l\xednea'), (5, 'Segunda')"));
    TFormIncidencias v;
    EXPECT_EQ(FormIncidencias, &v);
    EXPECT_EQ(v.Cargar(), 3);
    auto* rejilla = v.findChild<QTableWidget*>("wwDBGrid1");
    ASSERT_NE(rejilla, nullptr);
    EXPECT_EQ(rejilla->horizontalHeaderItem(0)->text(), "Advertencias");
    EXPECT_EQ(rejilla->item(0, 0)->text(), QString::fromUtf8("Primera: línea"));
    EXPECT_EQ(rejilla->item(2, 0)->text(), "Tercera");
    // Without a main window no list prints.
    EXPECT_FALSE(v.findChild<QPushButton*>("BImprimir")->isEnabled());
    v.show();
    v.findChild<QPushButton*>("BCerrar")->click();
    EXPECT_FALSE(v.isVisible());
    RestablecerModelo();
}
