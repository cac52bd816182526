// The export wizard and command driven as a user would: the confirming
// entries, the CSV files and a stand-in converter started with "importar".

#include "constructor/constructor_documento.h"
#include "exchange/exportar.h"
#include "exchange/gui/asistente_prueba.h"
#include "exchange/gui/asistenteexportar.h"
#include "exchange/gui/comandosintercambio.h"
#include "exchange/gui/esperatransformador.h"
#include "exchange/importarconversor.h"
#include "exchange/simulados_prueba.h"
#include "model/modulo.h"
#include "platform/archivos.h"
#include "platform/interfaz.h"
#include "platform/texto.h"
#include "support/esperar_prueba.h"
#include "support/guion_ventanas_prueba.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

TEST(AsistenteExportar, SinEleccionNoSeAvanzaYLasEntradasQueSoloConfirman) {
    CarpetasIntercambio c("confirmar");
    for (const char* entrada : {"RBInterZarviwin", "RB15", "RB21"}) {
        TFormAsistenteExportar asistente;
        asistente.show();
        EXPECT_EQ(asistente.findChild<QRadioButton*>("RBArchiCSV")->text(), "Archivo CSV(;)");
        EXPECT_FALSE(asistente.findChild<QWidget*>("BSiguiente")->isEnabled());
        EXPECT_FALSE(asistente.findChild<QWidget*>("BAnterior")->isVisible());
        asistente.findChild<QRadioButton*>(entrada)->click();
        InterfazDePrueba().Esperar("Proceso terminado");
        Pulsar("BSiguiente", &asistente);
        EXPECT_EQ(asistente.result(), QDialog::Accepted) << entrada;
    }
    // No program was started.
    EXPECT_FALSE(std::filesystem::exists(UnirRuta(c.trabajo, "argumentos.txt")));
}

TEST(AsistenteExportar, ElConversorSeArrancaConImportarYAnteriorLoTermina) {
    CarpetasIntercambio c("conversor");
    c.Instalar(ZARVIS_SIMULADO_TRANSFORMADOR, "TransZarvisSaga");
    setenv("ZARVIS_SIMULADO", "nunca", 1);
    TFormAsistenteExportar asistente;
    ASSERT_NO_FATAL_FAILURE(VolverDuranteLaEspera(asistente, "RB6", 7));
    // Again, now with a converter that answers.
    setenv("ZARVIS_SIMULADO", "", 1);
    QSignalSpy fin(&asistente, &QDialog::finished);
    Pulsar("BSiguiente", &asistente);
    EsperarA([&fin] { return !fin.isEmpty(); }, "the wizard to finish");
    EXPECT_EQ(asistente.result(), QDialog::Accepted);
    EXPECT_TRUE(c.LeerTrabajo("argumentos.txt").rfind("importar\n", 0) == 0);
}

// The export wizard on screen, or null.
TFormAsistenteExportar* AsistenteVisible() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* a = qobject_cast<TFormAsistenteExportar*>(w); a && a->isVisible()) return a;
    return nullptr;
}

// What the user does in the wizard once the command shows it, after the
// exports before it: `entrada`, then "Siguiente", as the script returned
// does while it lives.
[[nodiscard]] std::unique_ptr<GuionVentanas> ElegirEnElAsistente(const char* entrada) {
    auto g = std::make_unique<GuionVentanas>(SegundosEspera);
    g->Cuando("the export wizard", AsistenteVisible, [entrada] {
        TFormAsistenteExportar* a = AsistenteVisible();
        a->findChild<QRadioButton*>(entrada)->click();
        a->findChild<QPushButton*>("BSiguiente")->click();
    });
    return g;
}

TEST(ComandoExportar, LasBasesLuegoElAsistenteYLosCsv) {
    RestablecerModelo();
    CarpetasIntercambio c("comando");
    std::string error;
    ASSERT_TRUE(PrepararCarpetaPrograma(c.programa, CarpetaSuministrada(), error)) << error;
    c.Instalar(ZARVIS_SIMULADO_SQLITEDBASE, "SQLiteDBase");
    ConstructorDocumento d;
    d.NombreAsig("MAT", "Matem\xE1ticas");
    d.Profesor("ANA", "Ana");
    d.Grupo("1A");
    d.Linea("MAT", "1A", "ANA", "", "2", "11");
    d.ConstruirSesiones();
    ASSERT_TRUE(d.Escribir(UnirRuta(c.programa, "zarvis.db"), UnirRuta(c.programa, "dbrefer/zarvis.db"), &error))
        << error;
    auto modulo = std::make_unique<TDataMod>(c.programa);
    ASSERT_TRUE(DataMod->FDConnection.Abrir());
    // The user picks the CSV files and goes on.
    const auto guionCsv = ElegirEnElAsistente("RBArchiCSV");
    // The message says what was written where.
    InterfazDePrueba().Esperar("Proceso terminado\nSe ha escrito " + RutaBaseExportacion() +
                               ": 1 profesores, 1 grupos, 1 l\u00edneas de asignatura, 2 sesiones.\nSe ha escrito " +
                               RutaBaseConversores() +
                               ": 1 profesores, 1 grupos, 2 sesiones.\nSe han escrito 7 archivos CSV en " +
                               CarpetaDeRuta(RutaBaseExportacion()) + ".");
    MExportarClick(nullptr, {});
    EXPECT_TRUE(guionCsv->Terminado()) << "the export wizard never showed";
    EXPECT_EQ(InterfazDePrueba().Mensajes().back().texto.find("SQLiteDBase"), std::string::npos);
    // The tool ran on the own database in mode 3, then on the converters' in mode 1.
    const std::string herramienta = c.LeerTrabajo("sqlitedbase.txt");
    EXPECT_EQ(herramienta.substr(0, 2), "3|");
    EXPECT_NE(herramienta.find("\n1|" + RutaBaseConversores() + "|"), std::string::npos);
    std::string soluc;
    ASSERT_TRUE(LeerArchivo(UnirRuta(CarpetaDeRuta(RutaBaseExportacion()), "soluc.csv"), soluc));
    EXPECT_EQ(soluc.rfind("ASIG;PROF;CODGRUPO;", 0), 0u);
    // Two unplaced sessions: day and hour 0.
    EXPECT_NE(soluc.find("\r\nMAT;ANA;1A;;;;;;0;0;1;0;0;\r\nMAT;ANA;1A;;;;;;0;0;1;0;0;\r\n"), std::string::npos)
        << soluc;
    // Without the tool both exports are still written, no error box comes,
    // and one line of the closing message says it did not run.
    std::filesystem::remove(UnirRuta(c.programa, "SQLiteDBase"));
    const auto guionBase = ElegirEnElAsistente("RBInterZarviwin");
    InterfazDePrueba().Esperar("Proceso terminado\nSe ha escrito");
    const std::size_t antes = InterfazDePrueba().Mensajes().size();
    MExportarClick(nullptr, {});
    EXPECT_TRUE(guionBase->Terminado()) << "the export wizard never showed";
    const auto m = InterfazDePrueba().Mensajes();
    ASSERT_EQ(m.size(), antes + 1);
    EXPECT_EQ(m.back().flags, MB_OK | MB_ICONINFORMATION);
    const std::string& texto = m.back().texto;
    EXPECT_NE(texto.find("\nNo se ha ejecutado el programa SQLiteDBase (no est\xE1 instalado)."), std::string::npos);
    EXPECT_EQ(texto.find("SQLiteDBase"), texto.rfind("SQLiteDBase")) << texto;
    EXPECT_TRUE(ExisteArchivo(RutaBaseExportacion()));
    EXPECT_TRUE(ExisteArchivo(RutaBaseConversores()));
    modulo.reset();
    RestablecerModelo();
}

} // namespace
