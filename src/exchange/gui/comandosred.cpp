#include "exchange/gui/comandosred.h"

#include "exchange/gui/enviaremail.h"
#include "exchange/gui/exportarzarvicontrol.h"
#include "exchange/exportar.h"
#include "exchange/publicar.h"
#include "model/idioma.h"
#include "platform/gui/controles.h"

#include <QGuiApplication>

void MEnviarEmailClick(QWidget* principal, const EstadoVistaImpresion& vista,
                       const std::function<void(QWidget*)>& traducir) {
    TFormEnviarEmail ventana(vista, principal);
    if (traducir) traducir(&ventana);
    ventana.setWindowTitle(L1(TextoIdioma("SEnviarEmail", "Enviar emails")));
    ventana.exec();
}

void MExportaraZarviControlClick(QWidget* principal, const std::function<void(QWidget*)>& traducir) {
    TFormExportarZarviControl ventana(principal);
    if (traducir) traducir(&ventana);
    ventana.exec();
}

void MExportarOrventoClick(QWidget* principal) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool exportado = Exportar(principal) != 0;
    QGuiApplication::restoreOverrideCursor();
    PublicarOrvento([exportado] { return exportado; }, RutaBaseExportacion());
}
