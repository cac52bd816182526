// The find-and-replace window over the data-entry window on the sample
// school, driven by object name: opened from the menu on the subject names,
// searching down and up, replacing one match and all of them, and what
// reached the stored table.
#include "entry/gui/buscar.h"
#include "entry/gui/marcodatos.h"
#include "entry/gui/rejillaentrada.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/archivos.h"
#include "platform/gui/ventanaprincipal.h"
#include "platform/tabladatos.h"
#include "mainwindow/gui/comandosdocumento.h"
#include "support/escuela_ejemplo_prueba.h"
#include "support/kit_ventanas_prueba.h"
#include "support/ventana_datos_prueba.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The stored rows of NomAsg by ABREV, every column, read through a cursor of their own.
using Filas = std::map<std::string, std::vector<std::string>>;

Filas Guardadas() {
    Filas filas;
    TablaDatos t(*DataMod->TablaNomAsg.Conexion(), "NomAsg");
    EXPECT_TRUE(t.Abrir()) << t.UltimoError();
    for (t.Primero(); !t.Fin(); t.Siguiente()) {
        std::vector<std::string>& v = filas[t.Campo("ABREV").Texto()];
        for (int i = 0; i < t.NumCampos(); ++i)
            v.push_back(t.Campo(i).Nombre() + "=" + t.Campo(i).Texto());
    }
    return filas;
}

std::string Nombre(const Filas& filas, const std::string& abrev) {
    for (const std::string& c : filas.at(abrev))
        if (c.rfind("NOMBRE=", 0) == 0) return c.substr(7);
    return "<sin NOMBRE>";
}

void PonerNombre(Filas& filas, const std::string& abrev, const std::string& nombre) {
    for (std::string& c : filas.at(abrev))
        if (c.rfind("NOMBRE=", 0) == 0) c = "NOMBRE=" + nombre;
}

class BuscarEnEscuela : public VentanaDatosPrueba {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(VentanaDatosPrueba::SetUp());
        // The find window belongs to the main window and is translated by it.
        FijarPrincipal(ventana_.get());
        ASSERT_NO_FATAL_FAILURE(AbrirEscuelaEjemplo(*ventana_, carpeta_));
        ASSERT_TRUE(Marco());
        ASSERT_NO_FATAL_FAILURE(Pestana("TabNomAsg"));
        nombres_ = Rejilla("DBGridNomAsg");
        ASSERT_TRUE(nombres_);
    }
    void TearDown() override {
        FijarPrincipal(nullptr);
        VentanaDatosPrueba::TearDown();
    }
    // The grid's cell on the row the table's cursor is on.
    std::string Actual(const char* campo) const { return DataMod->TablaNomAsg.Campo(campo).Texto(); }
    void Columna(int fila, const char* campo) {
        nombres_->setFocus();
        nombres_->setCurrentIndex(nombres_->Modelo()->index(fila, nombres_->Modelo()->ColumnaDeCampo(campo)));
        QApplication::processEvents();
    }
    TFormBuscar* Abrir() {
        QAction* buscar = ventana_->Accion("MBuscar");
        EXPECT_TRUE(buscar && buscar->isEnabled());
        if (!buscar) return nullptr;
        buscar->trigger();
        auto* f = ventana_->findChild<TFormBuscar*>("FormBuscar");
        EXPECT_TRUE(f && f->isVisible());
        return f;
    }
    static void Escribir(TFormBuscar* f, const char* editor, const QString& texto) {
        auto* e = f->findChild<QLineEdit*>(editor);
        ASSERT_TRUE(e) << editor;
        e->setFocus();
        e->clear();
        // Key by key, each carrying its text (accented letters included).
        for (QChar c : texto) {
            QKeyEvent pulsada(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(e, &pulsada);
        }
        ASSERT_EQ(e->text(), texto);
    }

    RejillaEntrada* nombres_ = nullptr;
};

// Down and up from the row the user is on, which is never examined; at the
// end the message and the cursor back where it was. The caption follows the
// active column; closing and changing tabs only hide the window, which keeps
// its texts.
TEST_F(BuscarEnEscuela, BuscaHaciaAbajoYArribaEnLaColumnaActiva) {
    Columna(0, "NOMBRE");
    TFormBuscar* f = Abrir();
    ASSERT_TRUE(f);
    std::string titulo = nombres_->Modelo()->Titulo("NOMBRE");
    std::replace(titulo.begin(), titulo.end(), '~', ' ');
    EXPECT_EQ(f->windowTitle(), QString::fromLatin1("Buscar " + titulo));
    EXPECT_TRUE(f->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(f->isModal());

    ASSERT_NO_FATAL_FAILURE(Escribir(f, "TextoBuscar", "matem"));
    ASSERT_TRUE(f->RBAbajo->isChecked());
    const struct {
        QRadioButton* direccion;
        const char* esperada; // null: the end of the list
    } pasos[] = {{f->RBAbajo, "MAT"},  {f->RBAbajo, "REF"},    {f->RBAbajo, nullptr},
                 {f->RBArriba, "MAT"}, {f->RBArriba, nullptr}, {f->RBAbajo, "REF"}};
    std::string antes = Actual("ABREV");
    for (const auto& p : pasos) {
        QTest::mouseClick(p.direccion, Qt::LeftButton);
        if (!p.esperada) InterfazDePrueba().Esperar("Se ha llegado al final de la lista");
        ASSERT_NO_FATAL_FAILURE(Pulsar("BBusca", f));
        const std::string ahora = Actual("ABREV");
        EXPECT_EQ(ahora, p.esperada ? p.esperada : antes);
        // The grid shows the row found, on the searched column.
        EXPECT_EQ(nombres_->currentIndex().row(), nombres_->Modelo()->FilaActual());
        EXPECT_EQ(nombres_->CampoActivo(), "NOMBRE");
        antes = ahora;
    }
    // Telling capitals apart, "Matemáticas" no longer matches: from the top only REF does.
    f->CBMayoMin->setChecked(false);
    Columna(0, "NOMBRE");
    ASSERT_NO_FATAL_FAILURE(Pulsar("BBusca", f));
    EXPECT_EQ(Actual("ABREV"), "REF");
    // As a whole cell, a part finds nothing.
    f->CBMayoMin->setChecked(true);
    f->CBPalabraCompleta->setChecked(true);
    Columna(0, "NOMBRE");
    InterfazDePrueba().Esperar("Se ha llegado al final de la lista");
    ASSERT_NO_FATAL_FAILURE(Pulsar("BBusca", f));
    ASSERT_NO_FATAL_FAILURE(Escribir(f, "TextoBuscar", "matem\xc3\xa1ticas"));
    ASSERT_NO_FATAL_FAILURE(Pulsar("BBusca", f));
    EXPECT_EQ(Actual("ABREV"), "MAT");

    // Another column: the caption follows it.
    Columna(0, "ABREV");
    titulo = nombres_->Modelo()->Titulo("ABREV");
    std::replace(titulo.begin(), titulo.end(), '~', ' ');
    EXPECT_EQ(f->windowTitle(), QString::fromLatin1("Buscar " + titulo));
    f->close();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(Abrir(), f);
    EXPECT_EQ(f->TextoBuscar->text(), QString::fromUtf8("matem\xc3\xa1ticas"));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), f->TextoBuscar);
    // Another tab hides it.
    Marco()->findChild<QTabWidget*>("PageControl")->setCurrentWidget(Marco()->findChild<QWidget*>("TabAsig"));
    EXPECT_FALSE(f->isVisible());
}

// Replacing changes only the matched text of a matching row, posted at
// once; on a row without a match it finds the next one instead. Replacing
// all changes every match of the column and nothing else.
TEST_F(BuscarEnEscuela, ReemplazaUnaYTodasLasCoincidencias) {
    Filas esperadas = Guardadas();
    ASSERT_EQ(Nombre(esperadas, "MAT"), "Matem\xe1ticas");
    Columna(0, "NOMBRE");
    TFormBuscar* f = Abrir();
    ASSERT_TRUE(f);
    ASSERT_NO_FATAL_FAILURE(Escribir(f, "TextoBuscar", QString::fromUtf8("matem\xc3\xa1ticas")));
    ASSERT_NO_FATAL_FAILURE(Escribir(f, "TextoReemplazar", QString::fromUtf8("C\xc3\xa1lculo")));
    // The first row (BIO) holds no match: the next match becomes current, nothing changes.
    ASSERT_NO_FATAL_FAILURE(Pulsar("BReemplazar", f));
    EXPECT_EQ(Actual("ABREV"), "MAT");
    EXPECT_EQ(Guardadas(), esperadas);
    ASSERT_NO_FATAL_FAILURE(Pulsar("BReemplazar", f));
    PonerNombre(esperadas, "MAT", "C\xe1lculo");
    EXPECT_EQ(Guardadas(), esperadas);
    EXPECT_EQ(DataMod->TablaNomAsg.Estado(), EstadoTabla::Navegacion);
    EXPECT_EQ(Actual("ABREV"), "MAT");

    // Every "ía" of the column, the current row's included, wherever the cursor is.
    Columna(3, "NOMBRE");
    const std::string desde = Actual("ABREV");
    ASSERT_NO_FATAL_FAILURE(Escribir(f, "TextoBuscar",
                                     QString::fromUtf8("\xc3\x8d"
                                                       "A")));
    ASSERT_NO_FATAL_FAILURE(Escribir(f, "TextoReemplazar", "ia"));
    int cambiadas = 0;
    for (auto& [abrev, columnas] : esperadas) {
        QString nombre = QString::fromLatin1(Nombre(esperadas, abrev));
        if (nombre.contains(QString::fromUtf8("\xc3\xad"
                                              "a")))
            ++cambiadas;
        nombre.replace(QString::fromUtf8("\xc3\xad"
                                         "a"),
                       "ia");
        PonerNombre(esperadas, abrev, nombre.toLatin1().toStdString());
    }
    ASSERT_GE(cambiadas, 5);
    ASSERT_NO_FATAL_FAILURE(Pulsar("BReemplazaTodo", f));
    EXPECT_EQ(Guardadas(), esperadas);
    EXPECT_EQ(Nombre(Guardadas(), "BIO"), "Biologia y geologia");
    EXPECT_EQ(Actual("ABREV"), desde);
    EXPECT_EQ(DataMod->TablaNomAsg.Estado(), EstadoTabla::Navegacion);
    // The grid shows what was stored.
    const int columna = nombres_->Modelo()->ColumnaDeCampo("NOMBRE");
    EXPECT_EQ(nombres_->Modelo()->index(0, columna).data().toString(), "Biologia y geologia");
}

} // namespace
