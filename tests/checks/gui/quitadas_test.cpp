// The list of sessions a regeneration took out.

#include "checks/gui/quitadas.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

TEST(Quitadas, UnaLineaPorSesionBajoSusTitulos) {
    TFormQuitadas v;
    EXPECT_EQ(v.windowTitle(), "Lista de sesiones quitadas");
    v.Mostrar({"MAT        1A         PEP        A1         1.0", "LEN        2B         ANA"});
    auto* lista = v.findChild<QListWidget*>("ListBoxQuitadas");
    ASSERT_EQ(lista->count(), 2);
    EXPECT_TRUE(lista->item(0)->text().startsWith("MAT"));
    // Each title stands over its column of the descriptions.
    const QString titulos = v.findChild<QLabel*>("LabelTitulos")->text();
    EXPECT_EQ(titulos.indexOf("Grupo"), 11);
    EXPECT_EQ(titulos.indexOf("Sesiones"), 44);
    EXPECT_FALSE(v.findChild<QPushButton*>("BImprimir")->isEnabled());
}
