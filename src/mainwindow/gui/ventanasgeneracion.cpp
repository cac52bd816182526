/*
 * Carries out the engine's window requests with modal dialogs that live on the stack and are
 * translated before they run, so each of those calls returns only once its dialog closes. Progress
 * and close requests reach the run window through FormGenerar and do nothing while it is null.
 */
#include "mainwindow/gui/ventanasgeneracion.h"

#include "checks/gui/quitadas.h"
#include "engine/gui/generar.h"
#include "engine/gui/generarcondi.h"
#include "engine/gui/incidencias.h"
#include "engine/gui/vercambios.h"
#include "mainwindow/gui/mainform.h"
#include "platform/gui/ventanaactiva.h"

#include <QLabel>

int VentanasGeneracion::CondicionesGeneracion(const std::string& operacion) {
    // Asked from the run window too, which stays on top.
    TFormGenerarCondi dialogo(VentanaQuePregunta(&ventana_));
    MantenerEncima(&dialogo);
    ventana_.TraducirForm(&dialogo);
    // Copied after the translation, so the third label repeats the translated text of the second
    // and not its initial caption.
    if (auto* dos = dialogo.findChild<QLabel*>("LSinLimite2"))
        if (auto* tres = dialogo.findChild<QLabel*>("LSinLimite3")) tres->setText(dos->text());
    // Anything but acceptance, such as closing the dialog, counts as IDCANCEL.
    return dialogo.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

bool VentanasGeneracion::VentanaGeneracion() {
    TFormGenerar ventana(&ventana_);
    ventana_.TraducirForm(&ventana);
    // Blocks until the run window closes; the solution is then refreshed and true returned
    // whatever the dialog's result.
    ventana.exec();
    ventana_.RefrescarSolucion();
    return true;
}

void VentanasGeneracion::MostrarGeneracion(const VistaGeneracion& vista) {
    if (FormGenerar) FormGenerar->Mostrar(vista);
}

void VentanasGeneracion::CerrarVentanaGeneracion() {
    if (FormGenerar) FormGenerar->Cerrar();
}

void VentanasGeneracion::FinGeneracion(bool abrirSolucion, bool hayIncidencias) {
    // Comes before the early return, so a run without incidences still gets its solution window.
    if (abrirSolucion) ventana_.AbrirSolucionSiNoHay();
    if (!hayIncidencias) return;
    TFormIncidencias ventana(VentanaQuePregunta(&ventana_));
    MantenerEncima(&ventana);
    ventana_.TraducirForm(&ventana);
    ventana.Cargar();
    ventana.exec();
}

void VentanasGeneracion::MostrarErroresDatos() {
    ventana_.MostrarErroresDatos();
}

void VentanasGeneracion::SesionesQuitadas(const std::vector<std::string>& descripciones) {
    TFormQuitadas ventana(VentanaQuePregunta(&ventana_));
    MantenerEncima(&ventana);
    ventana_.TraducirForm(&ventana);
    ventana.Mostrar(descripciones);
    ventana.exec();
}

int VentanasGeneracion::RevisarCambiosGeneracion() {
    // The run window stays behind the review: hiding a window in its own modal loop would end it.
    DatosVerCambios datos;
    return MostrarDialogoCambios(datos, 2);
}
