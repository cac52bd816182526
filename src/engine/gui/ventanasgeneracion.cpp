/*
 * Answers the engine's generation requests with windows. Most dialogs are built on the stack for
 * one request, translated, filled where needed and run modally, so the call returns once the user
 * closes them. The run window is reached from other calls through the global FormGenerar, and
 * those calls do nothing while it is null.
 */
#include "engine/gui/ventanasgeneracion.h"

#include "checks/gui/quitadas.h"
#include "engine/gui/generar.h"
#include "engine/gui/generarcondi.h"
#include "engine/gui/incidencias.h"
#include "engine/gui/vercambios.h"
#include "platform/gui/ventanaactiva.h"
#include "platform/gui/ventanaprincipal.h"

#include <QLabel>

int VentanasGeneracion::CondicionesGeneracion(const std::string& operacion) {
    // Asked from the run window too, which stays on top.
    TFormGenerarCondi dialogo(VentanaQuePregunta(Principal()->Ventana()));
    MantenerEncima(&dialogo);
    Principal()->TraducirForm(&dialogo);
    // The copy comes after TraducirForm so that the second label receives the translated text.
    if (auto* dos = dialogo.findChild<QLabel*>("LSinLimite2"))
        if (auto* tres = dialogo.findChild<QLabel*>("LSinLimite3")) tres->setText(dos->text());
    // Closing the dialog in a way other than accepting it counts as a cancel.
    return dialogo.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

bool VentanasGeneracion::VentanaGeneracion() {
    TFormGenerar ventana(Principal()->Ventana());
    Principal()->TraducirForm(&ventana);
    ventana.exec();
    // Runs after exec returns, so the main window is refreshed once the run window has closed.
    Principal()->RefrescarSolucion();
    return true;
}

void VentanasGeneracion::MostrarGeneracion(const VistaGeneracion& vista) {
    if (FormGenerar) FormGenerar->Mostrar(vista);
}

void VentanasGeneracion::CerrarVentanaGeneracion() {
    if (FormGenerar) FormGenerar->Cerrar();
}

void VentanasGeneracion::FinGeneracion(bool abrirSolucion, bool hayIncidencias) {
    // Done before the incidences are considered, so the solution is opened even when there are
    // none to list.
    if (abrirSolucion) Principal()->AbrirSolucionSiNoHay();
    if (!hayIncidencias) return;
    TFormIncidencias ventana(VentanaQuePregunta(Principal()->Ventana()));
    MantenerEncima(&ventana);
    Principal()->TraducirForm(&ventana);
    ventana.Cargar();
    ventana.exec();
}

void VentanasGeneracion::MostrarErroresDatos() {
    Principal()->MostrarErroresDatos();
}

void VentanasGeneracion::SesionesQuitadas(const std::vector<std::string>& descripciones) {
    TFormQuitadas ventana(VentanaQuePregunta(Principal()->Ventana()));
    MantenerEncima(&ventana);
    Principal()->TraducirForm(&ventana);
    ventana.Mostrar(descripciones);
    ventana.exec();
}

int VentanasGeneracion::RevisarCambiosGeneracion() {
    // The run window stays behind the review: hiding a window in its own modal loop would end it.
    DatosVerCambios datos;
    return MostrarDialogoCambios(datos, 2);
}
