// The two language editors, driven by their components' names.

#include "model/gui/cambioidioma.h"
#include "model/gui/cambioidioma2.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "platform/ajustes.h"
#include "platform/archivos.h"
#include "platform/gui/ventanaprincipal.h"
#include "platform/ini.h"
#include "platform/texto.h"
#include "support/interfaz_prueba.h"
#include "support/teclado_prueba.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// What the editors ask of the main window, counted.
class PrincipalPrueba : public VentanaPrincipal {
public:
    // The three overrides only add one to a counter, so a test can tell which requests an editor
    // made of the main window, and how often.
    void TraducirForm(QWidget*) override { ++traducciones; }
    void RetraducirVentanas() override { ++retraducciones; }
    void GuardarConfiguracionIdioma() override { ++configuraciones; }
    int traducciones = 0, retraducciones = 0, configuraciones = 0;
};

// Each test starts from a reset model and a new folder with two languages, Castellano being the
// one in use. The folder, the language and the main window are globals that the editors rely on,
// so SetUp fills them before a test builds its form.
class EditoresIdioma : public testing::Test {
protected:
    void SetUp() override {
        RestablecerModelo();
        carpeta_ = NuevaCarpetaPrueba("idiomas");
        // AbrirIdiomaActual takes no path: it goes by CarpetaPrograma and IdiomaActual, so both of
        // them, and the files, must be in place before it is called.
        CarpetaPrograma = carpeta_;
        Escribir("Castellano.IDI",
                 "[Otros]\nSAtencion=Atenci\xF3n\nSHola=Hola\n[ParaGen]\nBOK=Aceptar\nBCancel=Cancelar\n");
        // The literal is split after \xE1 because the b that follows is a hexadecimal digit and
        // would be taken into the escape. This copy has no SAtencion, which gives the recovery
        // test its empty case.
        Escribir("Castellano.INI", "[Otros]\nSHola=Hola de f\xE1"
                                   "brica\n[ParaGen]\nBOK=Aceptar\n");
        // Ingles lacks SHola and has a Menu section instead of ParaGen, so after a change of
        // language the tests can tell from which file the rows, sections and texts come.
        Escribir(
            "Ingles.IDI",
            "[Otros]\nSAtencion=Attention\nSElemento=Item\nSTexto=Text\nSLunes=Monday\n[Menu]\nMArchivos=&Files\n");
        CopiarTexto(IdiomaActual, "Castellano");
        AbrirIdiomaActual();
        FijarPrincipal(&principal_);
    }
    void TearDown() override {
        // principal_ is a member and dies with the fixture, so the program must stop pointing at
        // it first.
        FijarPrincipal(nullptr);
        CerrarArchivoIdioma();
        // Settings outlive a test: one that ends in Ingles, or with a school's name, would
        // otherwise pass them on to the next.
        EscribirAjuste("Idioma", "Castellano");
        EscribirAjuste("Centro", "");
    }

    // A failed ASSERT returns from this helper alone, so SetUp still runs to its end; googletest
    // then skips the test body.
    void Escribir(const std::string& nombre, const std::string& contenido) {
        ASSERT_TRUE(EscribirArchivoSeguro(UnirRuta(carpeta_, nombre), contenido));
    }
    // A new ArchivoIni is made on every call, instead of asking the one the program has open. The
    // "<falta>" default tells a missing key from one with an empty value.
    std::string Valor(const std::string& archivo, const char* seccion, const char* clave) {
        return ArchivoIni(UnirRuta(carpeta_, archivo)).LeerCadena(seccion, clave, "<falta>");
    }
    // Components are found by their Qt object name, so renaming one in an editor breaks these
    // tests. The failure message gives the name that was not found.
    template <typename T> static T* Hijo(QWidget& w, const char* nombre) {
        T* h = w.findChild<T*>(nombre);
        EXPECT_TRUE(h) << nombre;
        return h;
    }
    // A choice in a drop-down list, as the user's click makes it.
    static void Elegir(QComboBox* c, const QString& texto) {
        const int i = c->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        // setCurrentIndex does not emit activated, which Qt keeps for the user's own choices, so
        // the signal is sent by hand after the index has changed.
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    static QStringList Elementos(const QComboBox* c) {
        QStringList r;
        for (int i = 0; i < c->count(); ++i)
            r << c->itemText(i);
        return r;
    }
    static QString Celda(QTableWidget* t, int f, int c) { return t->item(f, c) ? t->item(f, c)->text() : "<vacia>"; }
    // Gives -1 when no row has the key. Celda then finds no item and returns "<vacia>", so the
    // comparison fails instead of reading another row.
    static int Fila(QTableWidget* t, const QString& clave) {
        for (int f = 0; f < t->rowCount(); ++f)
            if (Celda(t, f, 0) == clave) return f;
        return -1;
    }

    std::string carpeta_;
    PrincipalPrueba principal_;
};

// The words of the language in use; what is typed is kept cut to 20 Latin-1
// characters, in the globals and in the language file, with the school's name.
TEST_F(EditoresIdioma, PalabrasImpresasYNombreDelCentro) {
    // The form shows the name it finds when it is built, so the global is set before the
    // constructor runs.
    CopiarTexto(NombreCentro, "Antiguo");
    TFormCambioIdioma f;
    EXPECT_EQ(FormCambioIdioma, &f);
    f.show();
    // Castellano.IDI has neither the timetable word nor the day names, so these are the program's
    // defaults, turned from Latin-1 into Unicode for the screen.
    EXPECT_EQ(Hijo<QLineEdit>(f, "EdHorario")->text(), "Horario");
    EXPECT_EQ(Hijo<QLineEdit>(f, "EDia3")->text(), QString::fromUtf8("Miércoles"));
    EXPECT_EQ(Hijo<QLineEdit>(f, "EdCentro")->text(), "Antiguo");

    struct Caso {
        const char* edicion;
        QString tecleado;
        std::string guardado; // Latin-1
        const char* clave;
    };
    // Each case gives the text entered and the bytes expected. In the last, the x, one ? for the
    // character outside the plane and 18 of the 30 y make 20; that character takes two UTF-16
    // units but must leave a single ?. The euro sign has no place in Latin-1 and becomes ? too.
    const Caso casos[] = {
        {"EdHorario", QString(25, QChar(0xF1)), std::string(20, '\xF1'), "SHorario"},
        {"EdProf", QString::fromUtf8("Profe €"), "Profe ?", "SProfe"},
        {"EDia6", QString::fromUtf8("Sábado"),
         "S\xE1"
         "bado",
         "SSabado"},
        {"EDia7", QString::fromUtf8("x\U0001F600") + QString(30, 'y'), "x?" + std::string(18, 'y'), "SDomingo"},
    };
    for (const Caso& c : casos) {
        QLineEdit* e = Hijo<QLineEdit>(f, c.edicion);
        e->clear();
        // A character outside the first plane is pasted, the others typed.
        if (c.tecleado.size() != c.tecleado.toUcs4().size())
            e->insert(c.tecleado);
        else
            Teclear(e, c.tecleado);
    }
    QLineEdit* centro = Hijo<QLineEdit>(f, "EdCentro");
    centro->clear();
    Teclear(centro, QString::fromUtf8("IES Peñalara"));
    QTest::mouseClick(Hijo<QPushButton>(f, "BOK"), Qt::LeftButton);

    EXPECT_EQ(f.result(), QDialog::Accepted);
    for (const Caso& c : casos)
        EXPECT_EQ(Valor("Castellano.IDI", "Otros", c.clave), c.guardado) << c.edicion;
    EXPECT_EQ(std::string(TextoHorario), std::string(20, '\xF1'));
    EXPECT_STREQ(TextoProfesor, "Profe ?");
    // The days count from zero with Monday first, so the sixth edit box fills index 5.
    EXPECT_STREQ(NombresDias[5], "S\xE1"
                                 "bado");
    EXPECT_STREQ(NombreCentro, "IES Pe\xF1"
                               "alara");
    // The school's name goes to the program's settings, while the words above go to the language
    // file.
    EXPECT_EQ(LeerAjuste("Centro", ""), "IES Pe\xF1"
                                        "alara");
    // The rest of the language file is untouched.
    EXPECT_EQ(Valor("Castellano.IDI", "ParaGen", "BOK"), "Aceptar");
}

TEST_F(EditoresIdioma, SeccionesLineasYLineaRecuperada) {
    TFormCambioIdioma2 f;
    EXPECT_EQ(FormCambioIdioma2, &f);
    f.show();
    auto* idiomas = Hijo<QComboBox>(f, "ComboBoxIdiomas");
    auto* secciones = Hijo<QComboBox>(f, "ComboBoxSecciones");
    auto* editor = Hijo<QTableWidget>(f, "ValueListEditor1");
    EXPECT_EQ(Hijo<QLabel>(f, "labIdioma")->text(), "Castellano");
    EXPECT_EQ(Elementos(idiomas), (QStringList{"Castellano", "Ingles"}));
    EXPECT_EQ(idiomas->currentText(), "Castellano");
    EXPECT_EQ(Elementos(secciones), (QStringList{"Otros", "ParaGen"}));
    // The sections are listed at once, but no rows are loaded until the user chooses one.
    EXPECT_EQ(editor->rowCount(), 0);
    EXPECT_EQ(editor->horizontalHeaderItem(0)->text(), "Elemento");
    EXPECT_EQ(editor->horizontalHeaderItem(1)->text(), "Texto");

    Elegir(secciones, "ParaGen");
    EXPECT_EQ(f.SeccionActual(), "ParaGen");
    ASSERT_EQ(editor->rowCount(), 2);
    EXPECT_EQ(Celda(editor, 0, 0), "BOK");
    EXPECT_EQ(Celda(editor, 0, 1), "Aceptar");
    // Typed into the cell's editor and left open: changing the section saves it.
    editor->setCurrentCell(0, 1);
    // editItem opens a QLineEdit inside the table's viewport, and that is where the next line
    // looks for it. Enter is never pressed, so the item itself does not have the new text yet.
    editor->editItem(editor->item(0, 1));
    auto* celda = editor->viewport()->findChild<QLineEdit*>();
    ASSERT_TRUE(celda);
    celda->selectAll();
    Teclear(celda, QString::fromUtf8("Sí, vale"));
    Elegir(secciones, "Otros");
    EXPECT_EQ(Valor("Castellano.IDI", "ParaGen", "BOK"), "S\xED, vale");
    EXPECT_EQ(Valor("Castellano.IDI", "ParaGen", "BCancel"), "Cancelar");
    ASSERT_EQ(editor->rowCount(), 2);
    EXPECT_EQ(Celda(editor, Fila(editor, "SAtencion"), 1), QString::fromUtf8("Atención"));

    // "Recuperar línea": the shipped text, or nothing when it has none; not written yet.
    struct Caso {
        const char* clave;
        QString texto;
    };
    // Castellano.INI is the source of the recovered text: it has SHola with another wording and no
    // SAtencion, hence the empty cell.
    for (const Caso& c : {Caso{"SHola", QString::fromUtf8("Hola de fábrica")}, Caso{"SAtencion", ""}}) {
        editor->setCurrentCell(Fila(editor, c.clave), 1);
        QTest::mouseClick(Hijo<QPushButton>(f, "BRecuperar"), Qt::LeftButton);
        EXPECT_EQ(Celda(editor, Fila(editor, c.clave), 1), c.texto) << c.clave;
    }
    EXPECT_EQ(Valor("Castellano.IDI", "Otros", "SHola"), "Hola");
    EXPECT_GT(principal_.retraducciones, 0);
    EXPECT_GT(principal_.traducciones, 0);
    // Saving rows does not store the choice of language; that waits until the form is left.
    EXPECT_EQ(principal_.configuraciones, 0);
}

// Changing the language saves the rows into the old language's file, and the
// new language is in use at once; leaving makes it the next start's.
TEST_F(EditoresIdioma, CambioDeIdiomaYSalida) {
    TFormCambioIdioma2 f;
    f.show();
    auto* editor = Hijo<QTableWidget>(f, "ValueListEditor1");
    Elegir(Hijo<QComboBox>(f, "ComboBoxSecciones"), "Otros");
    editor->setCurrentCell(Fila(editor, "SHola"), 1);
    editor->item(Fila(editor, "SHola"), 1)->setText("Buenas");
    // Building and showing the form may already have asked for retranslations, so only the
    // increase after this point is checked.
    const int antes = principal_.retraducciones;

    Elegir(Hijo<QComboBox>(f, "ComboBoxIdiomas"), "Ingles");
    EXPECT_EQ(Valor("Castellano.IDI", "Otros", "SHola"), "Buenas");
    EXPECT_STREQ(IdiomaActual, "Ingles");
    EXPECT_EQ(Hijo<QLabel>(f, "labIdioma")->text(), "Ingles");
    // The old section's rows must go, since a later save would write them into the new language's
    // file.
    EXPECT_EQ(editor->rowCount(), 0);
    EXPECT_EQ(Elementos(Hijo<QComboBox>(f, "ComboBoxSecciones")), (QStringList{"Otros", "Menu"}));
    EXPECT_EQ(f.RutaIdiomaActual(), UnirRuta(carpeta_, "Ingles.IDI"));
    EXPECT_STREQ(TituloAtencion, "Attention");
    EXPECT_STREQ(NombresDias[0], "Monday");
    EXPECT_EQ(TextoIdioma("SHola", "Hola"), "Hola"); // the new file lacks it
    EXPECT_EQ(editor->horizontalHeaderItem(0)->text(), "Item");
    EXPECT_GE(principal_.retraducciones, antes + 2);
    // Nothing of the old rows went into the new file.
    EXPECT_EQ(Valor("Ingles.IDI", "Otros", "SHola"), "<falta>");

    QTest::mouseClick(Hijo<QPushButton>(f, "BSalir"), Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    // Leaving gives Rejected although everything has been saved, so a caller cannot take this
    // result to mean that the changes were dropped.
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_EQ(principal_.configuraciones, 1);
    EXPECT_EQ(LeerAjuste("Idioma", ""), "Ingles");
}

// Closing the window by its frame leaves as "&Salir" does.
TEST_F(EditoresIdioma, CerrarLaVentanaEsSalir) {
    TFormCambioIdioma2 f;
    f.show();
    auto* editor = Hijo<QTableWidget>(f, "ValueListEditor1");
    Elegir(Hijo<QComboBox>(f, "ComboBoxSecciones"), "ParaGen");
    editor->item(0, 1)->setText("Listo");
    Elegir(Hijo<QComboBox>(f, "ComboBoxIdiomas"), "Ingles");
    f.close();
    EXPECT_EQ(Valor("Castellano.IDI", "ParaGen", "BOK"), "Listo");
    // The exact count also shows that closing does not go through the exit steps twice.
    EXPECT_EQ(principal_.configuraciones, 1);
    EXPECT_EQ(LeerAjuste("Idioma", ""), "Ingles");
}

// A language whose file is missing is still named; a list entry that is no
// language name is refused and the language stays.
TEST_F(EditoresIdioma, IdiomaSinArchivoYNombreNoValido) {
    CopiarTexto(IdiomaActual, "Aleman");
    AbrirIdiomaActual();
    TFormCambioIdioma2 f;
    auto* idiomas = Hijo<QComboBox>(f, "ComboBoxIdiomas");
    EXPECT_EQ(Hijo<QLabel>(f, "labIdioma")->text(), "Aleman");
    // With no Aleman.IDI in the folder the list has no entry to select, so the index is -1 and the
    // name appears as placeholder text.
    EXPECT_EQ(idiomas->currentIndex(), -1);
    EXPECT_EQ(idiomas->placeholderText(), "Aleman");
    EXPECT_EQ(Hijo<QComboBox>(f, "ComboBoxSecciones")->count(), 0);
    // The item's data holds a step up out of the folder, which no language name may contain.
    idiomas->addItem("fuera", QByteArray("../fuera"));
    Elegir(idiomas, "fuera");
    EXPECT_STREQ(IdiomaActual, "Aleman");
}

} // namespace
