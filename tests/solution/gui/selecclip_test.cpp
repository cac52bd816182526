// The clipboard options dialog driven through its widgets by name.

#include "solution/gui/selecclip.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Finds a child widget by type and object name, and puts the name in the failure message. It uses
// EXPECT because googletest's ASSERT macros cannot be used in a function that returns a value.
template <typename T> T* Hijo(QWidget& w, const char* nombre) {
    T* h = w.findChild<T*>(nombre);
    EXPECT_NE(h, nullptr) << nombre;
    return h;
}

TEST(SelecClip, TituloYCasillasSegunLaPestana) {
    struct Caso {
        const char* pestana;
        const char* titulo;
        bool marcas; // views 1 to 3 offer the marks and the identifier
        bool depart; // teacher tabs offer the department
    } casos[] = {
        {"Prof.", "Selecci\xC3\xB3n de profesores", true, true},
        {"Grupo", "Selecci\xC3\xB3n de grupos", true, false},
        {"Aulas", "Selecci\xC3\xB3n de horarios de aulas", false, false},
        {"Profes.", "Selecci\xC3\xB3n de horarios de profesores", false, true},
    };
    for (const Caso& c : casos) {
        TFormSelecClip d(QString::fromLatin1(c.pestana));
        // isVisible() is false for every child of a window that has not been shown, so the dialog
        // must be shown before the checks.
        d.show();
        // The expected titles are spelled as UTF-8 bytes because toStdString() returns UTF-8.
        EXPECT_EQ(d.windowTitle().toStdString(), c.titulo);
        EXPECT_EQ(Hijo<QCheckBox>(d, "CBMarcas")->isVisible(), c.marcas) << c.pestana;
        EXPECT_EQ(Hijo<QCheckBox>(d, "CBIdent")->isVisible(), c.marcas) << c.pestana;
        EXPECT_EQ(Hijo<QComboBox>(d, "EdDepart")->isVisible(), c.depart) << c.pestana;
        EXPECT_EQ(Hijo<QLabel>(d, "LDepart")->isVisible(), c.depart) << c.pestana;
    }
}

TEST(SelecClip, LasMarcasQuitanLosEncabezadosYSeLeenLasOpciones) {
    TFormSelecClip d("Prof.");
    auto* marcas = Hijo<QCheckBox>(d, "CBMarcas");
    EXPECT_TRUE(marcas->isChecked());
    // The box starts checked, and checking it again would emit no toggled signal. It is cleared
    // first so that the later setChecked(true) is a real change, made while the three heading
    // boxes are on.
    marcas->setChecked(false);
    for (const char* n : {"CBIdent", "CBDias", "CBHoras"})
        Hijo<QCheckBox>(d, n)->setChecked(true);
    marcas->setChecked(true);
    for (const char* n : {"CBIdent", "CBDias", "CBHoras"})
        EXPECT_FALSE(Hijo<QCheckBox>(d, n)->isChecked()) << n;

    Hijo<QCheckBox>(d, "CBHorActual")->setChecked(true);
    Hijo<QLineEdit>(d, "EdDesde")->setText("2");
    Hijo<QLineEdit>(d, "EdHasta")->setText("x");
    Hijo<QLineEdit>(d, "EdAbrevHorarios")->setText(QString::fromUtf8("AGU,MAR   "));
    const OpcionesPortapapeles o = d.Opciones();
    EXPECT_TRUE(o.soloActual);
    EXPECT_EQ(o.desde, 2);
    EXPECT_EQ(o.hasta, 0) << "not a number";
    EXPECT_EQ(o.lista, "AGU,MAR") << "trailing blanks go";
    EXPECT_TRUE(o.marcas);

    // Both buttons are clicked on the same dialog: the result is overwritten by the second click,
    // so Rejected has to be read before BOK is pressed.
    Hijo<QPushButton>(d, "BCancelar")->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    Hijo<QPushButton>(d, "BOK")->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_NE(Hijo<QLabel>(d, "LTexto")->text().indexOf("tabuladores"), -1);
    // The literal is split because a hexadecimal escape takes in every hex digit after it, and the
    // "a" would become part of \xAD.
    EXPECT_EQ(Hijo<QCheckBox>(d, "CBDias")->text().toStdString(), "Poner encabezamiento de d\xC3\xAD"
                                                                  "as");
}

} // namespace
