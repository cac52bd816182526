// The conditions dialog over its widgets: configurations written to table
// ConfGen and loaded back, older tables, values out of range, the quick kinds.

#include "engine/estadogeneracion.h"
#include "engine/generacion.h"
#include "engine/gui/generarcondi.h"
#include "engine/parametros.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "model/servicios.h"
#include "platform/archivos.h"
#include "platform/gui/rejilladatos.h"
#include "platform/texto.h"
#include "support/esperar_prueba.h"
#include "support/interfaz_prueba.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <memory>

namespace {

class Condiciones : public testing::Test {
protected:
    void SetUp() override {
        carpeta_ = NuevaCarpetaPrueba("programa");
        std::string error;
        ASSERT_TRUE(PrepararCarpetaPrograma(carpeta_, CarpetaSuministrada(), error)) << error;
        RestablecerModelo();
        CarpetaPrograma = carpeta_;
        modulo_ = std::make_unique<TDataMod>(carpeta_);
        ASSERT_TRUE(ReiniciarBasesTrabajo());
        ParametrosGeneracionPorDefecto();
        OperacionGeneracion = Operacion::PonerTodas;
        usarMediasHoras = 0;
    }
    void TearDown() override {
        modulo_.reset();
        RestablecerModelo();
    }
    template <typename T> static T* Hijo(TFormGenerarCondi& d, const char* n) {
        T* w = d.findChild<T*>(n);
        EXPECT_NE(w, nullptr) << n;
        return w;
    }
    // Ticks a child of a family in the tree as a user would.
    static void Marcar(TFormGenerarCondi& d, const char* familia, int hijo) {
        QTreeWidget* t = Hijo<QTreeWidget>(d, "TreeCondiciones");
        for (int i = 0; i < t->topLevelItemCount(); ++i)
            if (t->topLevelItem(i)->text(0).startsWith(QString::fromUtf8(familia))) {
                t->topLevelItem(i)->child(hijo)->setCheckState(0, Qt::Checked);
                return;
            }
        ADD_FAILURE() << familia;
    }

    std::string carpeta_;
    std::unique_ptr<TDataMod> modulo_;
};

TEST_F(Condiciones, UnaConfiguracionGuardadaYLeidaDaLosMismosParametros) {
    FilaConfGen guardada;
    {
        TFormGenerarCondi d;
        d.show();
        Hijo<QRadioButton>(d, "RBGenConvencional")->click();
        Hijo<QSlider>(d, "TrackBarPotencia")->setValue(3);
        Hijo<QSpinBox>(d, "EdTiempoMaxSesion")->setValue(40);
        Hijo<QSpinBox>(d, "EdTiempoParada")->setValue(10);
        Marcar(d, "Preferencias", 2);
        Marcar(d, "Alternancia", 1);
        Marcar(d, "Contig", 1);
        EXPECT_EQ(PreferIni, 1);
        EXPECT_EQ(PreferFin, 1);
        InterfazDePrueba().Esperar("nueva", IDYES);
        Hijo<QPushButton>(d, "BGuardaCondi")->click();
        guardada = FilaConfGenDeParametros(1, "", true);
        Hijo<QPushButton>(d, "BSalir")->click();
    }
    ParametrosGeneracionPorDefecto();
    TipoGeneracion = 4;
    {
        TFormGenerarCondi d;
        d.show();
        auto* rejilla = Hijo<RejillaDatos>(d, "wwDBGridCondiPredef");
        ASSERT_EQ(rejilla->model()->rowCount(), 1);
        EXPECT_EQ(rejilla->model()->index(0, 0).data().toString().toStdString(), "Nueva línea 1");
        rejilla->clicked(rejilla->model()->index(0, 0));
        EXPECT_EQ(Hijo<QSpinBox>(d, "EdTiempoMaxSesion")->value(), 40);
        Hijo<QPushButton>(d, "BOK")->click();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    FilaConfGen leida = FilaConfGenDeParametros(1, "", true);
    EXPECT_EQ(leida.tipogen, 4);
    EXPECT_EQ(leida.potencia, guardada.potencia);
    EXPECT_EQ(leida.tiemposesion, 40);
    EXPECT_EQ(leida.tiempoparada, guardada.tiempoparada);
    EXPECT_EQ(leida.gnprefer, "O");
    EXPECT_EQ(leida.gnalter, "S");
    EXPECT_EQ(leida.gncontig, "S");
    EXPECT_EQ(leida.gnprohib, guardada.gnprohib);
    EXPECT_EQ(ConfGenActual, 1);
    EXPECT_NE(ResumenCondiciones.find("Preferencias (Obligatoria)"), std::string::npos) << ResumenCondiciones;
}

// The saved configurations are a table of the document: saving one, renaming
// it in the grid and deleting it each mark the document modified, so that
// leaving it asks first; choosing the conditions of a run alone does not.
TEST_F(Condiciones, GuardarRenombrarYBorrarUnaConfiguracionModificanElDocumento) {
    TFormGenerarCondi d;
    d.show();
    ActivarVentana(&d);
    auto pulsar = [&d](const char* nombre) {
        QWidget* b = Hijo<QWidget>(d, nombre);
        QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
    };
    DatosModificados = 0;
    // A radio button takes the click on its mark.
    auto* avanzada = Hijo<QRadioButton>(d, "RBGenAvanzada");
    QTest::mouseClick(avanzada, Qt::LeftButton, {}, QPoint(8, avanzada->height() / 2));
    ASSERT_TRUE(avanzada->isChecked());
    InterfazDePrueba().Esperar("nueva", IDYES);
    pulsar("BGuardaCondi");
    EXPECT_EQ(DatosModificados, 1) << "saved";

    DatosModificados = 0;
    auto* rejilla = Hijo<RejillaDatos>(d, "wwDBGridCondiPredef");
    ASSERT_EQ(rejilla->model()->rowCount(), 1);
    const QPoint celda = rejilla->visualRect(rejilla->model()->index(0, 0)).center();
    QTest::mouseClick(rejilla->viewport(), Qt::LeftButton, {}, celda);
    QTest::mouseDClick(rejilla->viewport(), Qt::LeftButton, {}, celda);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && rejilla->viewport()->isAncestorOf(editor));
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "Lunes corto");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(rejilla->model()->index(0, 0).data().toString(), "Lunes corto");
    EXPECT_EQ(DatosModificados, 1) << "renamed";

    DatosModificados = 0;
    InterfazDePrueba().Esperar("seguro", IDYES);
    pulsar("BBorraCondi");
    EXPECT_EQ(rejilla->model()->rowCount(), 0);
    EXPECT_EQ(DatosModificados, 1) << "deleted";

    DatosModificados = 0;
    pulsar("BOK");
    EXPECT_EQ(DatosModificados, 0) << "a run's conditions alone";
}

// An older table without NUMCICLOS opens; its values out of range are clamped.
TEST_F(Condiciones, UnaTablaSinNumCiclosYValoresFueraDeRango) {
    ASSERT_TRUE(DataMod->FDConnection.Abrir());
    ASSERT_TRUE(DataMod->FDConnection.Ejecutar("ALTER TABLE ConfGen DROP COLUMN NUMCICLOS"));
    ASSERT_TRUE(DataMod->FDConnection.Ejecutar(
        "INSERT INTO ConfGen (N, DESCRIP, TIPOGEN, HUECOS, PROHIB, PREFER, \"ALTER\", PONDER, POTENCIA, MOSTRARCAMB, "
        "TIEMPOSESION, TIEMPOPARADA, MAXCOMBI, ASIGPONDALTA, SESIMEDHORA, CAMBIOEDIFCORTES, MINSESPROF, GNPROHIB, "
        "GNPREFER, GNPONDER, GNCONTIG, GNALTER) VALUES (1, 'Vieja', 1, 40, 20, 10, 50, 5, 4, 0, 9000, -5, 250, "
        "'Q', 0, 1, 0, 'S', 'X', 'S', 'O', 'A')"));
    NumCiclos = 7;
    TipoGeneracion = 1;
    TFormGenerarCondi d;
    d.show();
    auto* rejilla = Hijo<RejillaDatos>(d, "wwDBGridCondiPredef");
    ASSERT_EQ(rejilla->model()->rowCount(), 1);
    rejilla->clicked(rejilla->model()->index(0, 0));
    Hijo<QPushButton>(d, "BOK")->click();
    EXPECT_EQ(NumCiclos, 7);
    EXPECT_EQ(MaxCombinaciones, 5);   // 250 is beyond 200
    EXPECT_EQ(TiempoMaxSesion, 3590); // the control's limit
    EXPECT_EQ(TiempoParada, 0);
    EXPECT_EQ(AsigPondAlta, '?'); // "Q" is no choice
    EXPECT_EQ(PesoHuecos, 40);
    EXPECT_EQ(RespetarProhib, 1);
    EXPECT_EQ(PonderIni, 1);
    EXPECT_EQ(AlterIni, 3);
    EXPECT_EQ(ModoCombinaciones, 1);
}

// The quick kinds switch every condition off; choosing the advanced kind
// again does not bring them back. "Sesiones en mitad de una hora" stays "No"
// without half periods.
TEST_F(Condiciones, LasPruebasRapidasQuitanLasCondiciones) {
    PreferIni = 1;
    AlterIni = AlterFin = 2;
    CambioEdifCortes = 1;
    TipoGeneracion = 4;
    TFormGenerarCondi d;
    d.show();
    Marcar(d, "Sesiones en mitad", 1);
    EXPECT_EQ(ponerEnterasEnMedias, 0);
    Hijo<QRadioButton>(d, "RBPruebaRapidaConProhib")->click();
    Hijo<QRadioButton>(d, "RBGenAvanzada")->click();
    Hijo<QPushButton>(d, "BOK")->click();
    EXPECT_EQ(TipoGeneracion, 1);
    EXPECT_EQ(PreferIni, 0);
    EXPECT_EQ(AlterIni, 0);
    EXPECT_EQ(CambioEdifCortes, 0);
    EXPECT_EQ(RespetarProhib, 1);
    EXPECT_NE(ResumenCondiciones.find("Huecos: 50"), std::string::npos) << ResumenCondiciones;
}

// A conditions tree that is there but cannot be read (a FIFO, a folder, a
// file past the size of any tree) is told of with its reason, once while the
// dialog is open, however often the kind that shows it is chosen again.
TEST_F(Condiciones, UnArbolIlegibleSeDiceUnaVezConSuMotivo) {
    const struct {
        const char* nombre;
        void (*poner)(const std::string&);
        const char* motivo;
    } casos[] = {
        {"FIFO", [](const std::string& r) { ::mkfifo(r.c_str(), 0600); }, "no es un archivo normal"},
        {"carpeta", [](const std::string& r) { std::filesystem::create_directory(r); }, "no es un archivo normal"},
        {"grande", [](const std::string& r) { EscribirArchivoSeguro(r, std::string(LimiteArbolCondiciones + 1, 'x')); },
         "es demasiado grande"},
    };
    std::size_t dichos = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const std::string arbol = RutaArbolCondiciones(2);
        std::filesystem::remove_all(arbol);
        c.poner(arbol);
        TipoGeneracion = 2;
        InterfazDePrueba().Esperar("No se puede leer el \xC3\xA1rbol de condiciones " + arbol + ": " + c.motivo);
        TFormGenerarCondi d;
        d.show();
        EXPECT_EQ(InterfazDePrueba().Pendientes(), 0u);
        for (const char* rb : {"RBPruebaRapidaConProhib", "RBPruebaRapidaSinCond", "RBPruebaRapidaConProhib"})
            QTest::mouseClick(Hijo<QRadioButton>(d, rb), Qt::LeftButton, {}, QPoint(4, 4));
        EXPECT_EQ(InterfazDePrueba().Mensajes().size(), ++dichos);
        d.reject();
    }
}

} // namespace
