// The ZarviControl window on the sample school, driven by object name,
// exporting to the FTP and HTTP stand-ins.

#include "exchange/gui/exportarzarvicontrol.h"
#include "exchange/zarvicontrol.h"
#include "fixtures/impresion_prueba.h"
#include "platform/ajustes.h"
#include "platform/archivos.h"
#include "support/interfaz_prueba.h"
#include "support/servidores_prueba.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(ExportarZarviControl, LosMarcadosSeEnvianYSeMuestraLaRespuesta) {
    InstitutoColocado escuela;
    ASSERT_TRUE(escuela.Abierto());
    ServidorFtpPrueba ftp;
    ftp.CrearCarpeta("html");
    ServidorHttpPrueba http;
    http.Responder("/clv22/zcexporta.php", "12 sesiones\n");
    ASSERT_TRUE(EscribirAjuste("HostServicio", "127.0.0.1"));
    ASSERT_TRUE(EscribirAjusteEntero("PuertoServicio", http.Puerto()));
    ASSERT_TRUE(EscribirAjuste("HostFtpZarviControl", "127.0.0.1"));
    ASSERT_TRUE(EscribirAjusteEntero("PuertoFtpZarviControl", ftp.Puerto()));
    // This id comes back in both halves: in the file name fiexport77.xml and in the request as
    // idcentrozc=77.
    ASSERT_TRUE(EscribirAjuste("IdCentroZC", "77"));

    TFormExportarZarviControl v;
    v.show();
    auto* grid = v.findChild<QTableWidget*>("gridProfes");
    ASSERT_TRUE(grid);
    // Rows 1 and 2 are marked below, and more than three rows guarantee that some stay unmarked.
    ASSERT_GT(grid->rowCount(), 3);
    EXPECT_EQ(v.findChild<QLineEdit*>("EdCurso")->text(), "2018");
    // Everything is unmarked first, so the message's count of 2 comes from the two rows marked
    // next and nothing else.
    v.findChild<QPushButton*>("BDesmarcarTodos")->click();
    grid->item(1, 1)->setCheckState(Qt::Checked);
    grid->item(2, 1)->setCheckState(Qt::Checked);
    v.findChild<QCheckBox*>("CBBorrarAntiguo")->setChecked(true);
    // The expected message is queued before the click, because the export has already finished
    // when click() returns.
    InterfazDePrueba().Esperar("Se han enviado 2 profesores.\nSe han modificado 12 sesiones");
    v.findChild<QPushButton*>("BExportar")->click();
    EXPECT_EQ(v.result(), QDialog::Accepted);
    EXPECT_EQ(InterfazDePrueba().Pendientes(), 0u);
    const std::string xml = ftp.Archivos()["html/fiexport77.xml"];
    EXPECT_NE(xml.find("<idprof>" + grid->item(1, 2)->text().toStdString() + "</idprof><nombre>"), std::string::npos);
    EXPECT_NE(xml.find("<sesion>"), std::string::npos);
    ASSERT_EQ(http.Peticiones().size(), 1u);
    EXPECT_EQ(http.Peticiones()[0].ruta, "/clv22/zcexporta.php?idcentrozc=77&curso=2018&borrar=si");
    // The built-in first password went: the message says so; a password of the settings is not told.
    const std::string aviso = "inicial por defecto";
    EXPECT_NE(InterfazDePrueba().Mensajes().back().texto.find(aviso), std::string::npos);
    ASSERT_TRUE(EscribirAjuste("ClaveZarviControl", "propia-77"));
    // The second window is created after the setting is written, and its upload replaces the XML
    // at the same path.
    TFormExportarZarviControl otra;
    otra.show();
    InterfazDePrueba().Esperar("Se han enviado");
    QTest::mouseClick(otra.findChild<QPushButton*>("BExportar"), Qt::LeftButton);
    EXPECT_EQ(InterfazDePrueba().Mensajes().back().texto.find(aviso), std::string::npos);
    EXPECT_NE(ftp.Archivos()["html/fiexport77.xml"].find("<clave>propia-77</clave>"), std::string::npos);
}

} // namespace
