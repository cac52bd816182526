// The grids' context menu over its actions: cut and paste of the selected
// cell, fixing, and the items offered only while a solution exists.

#include "engine/cambios.h"
#include "engine/motor_prueba.h"
#include "solution/deshacer.h"
#include "solution/gui/menusol.h"

#include <QAction>
#include <QMenu>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Stands in for the window behind the menu: the selected cell comes from public fields, so a test
// can move the selection between two triggers, and refreshes are only counted.
class PuertaPrueba : public PuertaEdicionSol {
public:
    bool CeldaSeleccionada(int& d, int& f, int& e) override {
        d = dia, f = franja, e = entidad;
        return dia >= 0;
    }
    RegEntidad* ListaEntidades() override { return ListaProfesores; }
    int VistaActiva() override { return 1; }
    int MarcoCelda() override { return 0; }
    void Refrescar() override { ++refrescos; }
    QWidget* Ventana() override { return nullptr; }
    int dia = 0, franja = 0, entidad = 0, refrescos = 0;
};

class MenuSol : public testing::Test {
protected:
    // The session goes into slot 0, the cell that the door's default day and slot point at. The
    // menu is built last, when a solution already exists.
    void SetUp() override {
        MotorVacio();
        NuevoGrupo("1A");
        Profesor("P1");
        s = Cadena(Linea("MAT", "1A", "P1"));
        UltimaSesion = s;
        Colocar(s, 0);
        HaySolucion = 1;
        menu = CrearPopupMenuSol(&ventana, puerta);
    }
    void TearDown() override { LiberarMotor(); }
    QAction* Accion(const char* n) { return menu->findChild<QAction*>(n); }

    QWidget ventana;
    PuertaPrueba puerta;
    QMenu* menu = nullptr;
    int s = 0;
};

TEST_F(MenuSol, CortarYPegarLaCeldaSeleccionada) {
    SesionActual = -1;
    Accion("MQuitar")->trigger();
    EXPECT_EQ(ListaSesiones[s].posicion, -1);
    puerta.dia = 2;
    puerta.franja = 4;
    Accion("MPoner")->trigger();
    // Day 2, slot 4 with 12 slots a day gives 28.
    EXPECT_EQ(ListaSesiones[s].posicion, 2 * 12 + 4);
    EXPECT_EQ(puerta.refrescos, 2);
    // One undo for each action, newest first: the position goes from 28 to -1, then back to 0.
    ASSERT_TRUE(Deshacer());
    ASSERT_TRUE(Deshacer());
    EXPECT_EQ(ListaSesiones[s].posicion, 0);

    puerta.dia = puerta.franja = 0;
    Accion("MFijar")->trigger();
    EXPECT_EQ(ListaSesiones[s].estado, ESTADO_FIJA);
    EXPECT_EQ(Accion("MFijar")->shortcut().toString(), "Ctrl+F");
}

TEST_F(MenuSol, SinSolucionSoloSeCopia) {
    HaySolucion = 0;
    // The menu is opened again after each change of HaySolucion, before the enabled states are
    // read.
    PopupMenuSolPopup(menu);
    EXPECT_FALSE(Accion("MQuitar")->isEnabled());
    EXPECT_FALSE(Accion("MPermutar")->isEnabled());
    EXPECT_TRUE(Accion("MCopiar")->isEnabled());
    // Triggering the action directly, without a click in the menu, must leave the session in slot
    // 0 too.
    Accion("MQuitar")->trigger();
    EXPECT_EQ(ListaSesiones[s].posicion, 0);
    HaySolucion = 1;
    PopupMenuSolPopup(menu);
    EXPECT_TRUE(Accion("MQuitar")->isEnabled());
}

} // namespace
