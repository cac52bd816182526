/*
 * Opens the windows for e-mail, cloud and ZarviControl work, each built on the stack, translated
 * and run modally, and exports and publishes for Orvento directly. The two cloud commands share
 * AbrirNube, which tells by its return value whether the work was done; opening from the cloud
 * uses that to save first.
 */
#include "exchange/gui/comandosred.h"

#include "exchange/exportar.h"
#include "exchange/gui/enviaremail.h"
#include "exchange/gui/exportarzarvicontrol.h"
#include "exchange/gui/nube.h"
#include "exchange/publicar.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "platform/gui/controles.h"
#include "platform/interfaz.h"
#include "platform/texto.h"
#include "shell/documento.h"

#include <QGuiApplication>

void MEnviarEmailClick(QWidget* principal, const EstadoVistaImpresion& vista,
                       const std::function<void(QWidget*)>& traducir) {
    TFormEnviarEmail ventana(vista, principal);
    if (traducir) traducir(&ventana);
    // Set after the translation, so that this title is the one that stays.
    ventana.setWindowTitle(L1(TextoIdioma("SEnviarEmail", "Enviar emails")));
    ventana.exec();
}

void MExportaraZarviControlClick(QWidget* principal, const std::function<void(QWidget*)>& traducir) {
    TFormExportarZarviControl ventana(principal);
    if (traducir) traducir(&ventana);
    ventana.exec();
}

void MExportarOrventoClick(QWidget* principal) {
    InformeExportacion informe;
    bool exportado;
    {
        // The inner block ends the RelojEspera before the publication starts.
        const RelojEspera reloj;
        exportado = Exportar(principal, &informe) != 0;
    }
    PublicarOrvento([exportado] { return exportado; }, RutaBaseExportacion(), informe.herramienta);
}

namespace {

// True when the window ended its work (a save or an open done).
bool AbrirNube(int modo, QWidget* principal, const std::function<void(QWidget*)>& traducir) {
    TFormNube ventana(modo, principal);
    if (traducir) traducir(&ventana);
    ventana.setWindowTitle(L1(modo == 1 ? TextoIdioma("SSalvarEnNube", "Salvar horario en la nube")
                                        : TextoIdioma("SAbrirDesdeNube", "Abrir horario desde la nube")));
    ventana.Conectar();
    // FormNube points at a local window, so it is set only while exec runs and cleared before the
    // window is destroyed.
    FormNube = &ventana;
    const bool hecho = ventana.exec() == QDialog::Accepted;
    FormNube = nullptr;
    return hecho;
}

} // namespace

void MSalvarhorarioenlanubeClick(QWidget* principal, const std::function<void(QWidget*)>& traducir) {
    AbrirNube(1, principal, traducir);
}

void MAbrirhorariodesdelanubeClick(QWidget* principal, const std::function<void(QWidget*)>& traducir, bool preguntar) {
    // "Yes" saves to the cloud; a save window closed without saving keeps the document.
    if (preguntar && !PreguntarSalvarDocumento(true, [&] { return AbrirNube(1, principal, traducir); })) return;
    // Reached when there was nothing to ask or the question let the command go on; mode 2 opens,
    // mode 1 saves.
    AbrirNube(2, principal, traducir);
}
