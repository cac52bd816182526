#pragma once
// For window tests on the sample school: a program folder with its main
// window, the sample school opened from the menu, and a full generation
// pressed through the run windows. Callers wrap each call in
// ASSERT_NO_FATAL_FAILURE so that a failed step stops the test.

#include "engine/generacion.h"
#include "engine/gui/generar.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/archivos.h"
#include "mainwindow/gui/mainform.h"
#include "support/interfaz_prueba.h"
#include "support/ventanas_generacion_prueba.h"

#include <QAction>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

// Prepares a program folder from the supplied files and creates the main window on it.
inline void CrearVentanaPrincipal(std::string& carpeta, std::unique_ptr<TDataMod>& modulo,
                                  std::unique_ptr<TMainForm>& ventana) {
    carpeta = NuevaCarpetaPrueba("programa");
    std::string error;
    ASSERT_TRUE(PrepararCarpetaPrograma(carpeta, CarpetaSuministrada(), error)) << error;
    modulo = std::make_unique<TDataMod>(carpeta);
    ventana = std::make_unique<TMainForm>();
    ASSERT_TRUE(ventana->FormCreate(carpeta));
}

// Opens a copy of the program folder's sample school through the menu, so the original stays untouched.
inline void AbrirEscuelaEjemplo(TMainForm& ventana, const std::string& carpeta) {
    const std::string ruta = UnirRuta(NuevaCarpetaPrueba("documentos"), "instituto.dat");
    std::filesystem::copy_file(UnirRuta(carpeta, "ejemplos/instituto.dat"), ruta);
    InterfazDePrueba().ResponderArchivo(ruta);
    ventana.Accion("MAbrirDatos")->trigger();
    ASSERT_EQ(DatosCargados, 1);
}

// Places every session from the menu, accepting the conditions, running and
// leaving the run window, and closing any incidents window on the way.
inline void GenerarTodas(TMainForm& ventana) {
    GuionVentanas g;
    InterfazDePrueba().Esperar("COMPROBACIONES", IDNO);
    g.Cuando([] { return Visible("FormGenerarCondi"); }, [] { Pulsar("BOK"); });
    g.Cuando([] { return Visible("BGenerar") && FormGenerar; }, [] { Pulsar("BGenerar"); });
    g.Cuando([] { return FormGenerar && Visible("BSalir") && !GeneracionEnCurso(); }, [] { Pulsar("BSalir"); });
    g.Siempre([] { return Visible("FormIncidencias"); }, [] { Pulsar("BCerrar"); });
    ventana.Accion("MPonerTodas")->trigger();
    ASSERT_TRUE(g.Terminado());
    ASSERT_EQ(HaySolucion, 1);
}

// The first placed session outside every connection, which can be lifted
// and put back on its own; -1 if there is none.
inline int PrimeraSesionSueltaColocada() {
    for (int i = 0; i <= UltimaSesion; ++i)
        if (ListaSesiones[i].posicion >= 0 && ListaSesiones[i].parte == 0 && ListaSesiones[i].conexion == NINGUNO &&
            ListaSesiones[i].conexionFlex == NINGUNO)
            return i;
    return -1;
}
