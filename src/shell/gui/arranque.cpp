#include "shell/gui/arranque.h"

#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/archivos.h"
#include "platform/gui/interfazqt.h"
#include "platform/interfaz.h"
#include "platform/texto.h"
#include "shell/gui/comandosdocumento.h"
#include "shell/gui/mainform.h"

#include <QApplication>
#include <QLabel>

const char* const TituloAplicacion = "Zarviwin. Generador de horarios ";

int ArrancarPrograma(QApplication& app) {
    app.setApplicationName(QString::fromUtf8(TituloAplicacion));
    app.setApplicationDisplayName(QString::fromUtf8(TituloAplicacion));

    std::string carpeta = CarpetaProgramaPorDefecto();
    std::string error;
    if (!PrepararCarpetaPrograma(carpeta, CarpetaSuministrada(), error)) {
        Mensaje(Latin1DeUtf8(error), TituloAplicacion, MB_OK | MB_ICONSTOP);
        return 1;
    }
    BloqueoInstancia bloqueo;
    if (!bloqueo.Tomar(carpeta)) {
        Mensaje(Latin1DeUtf8("Zarviwin ya se está ejecutando con la carpeta " + carpeta +
                             ". Ciérrelo antes de abrirlo otra vez."),
                TituloAplicacion, MB_OK | MB_ICONSTOP);
        return 1;
    }

    // The data module exists before the main window, which reopens its
    // connections, and goes after it.
    TDataMod modulo(carpeta);
    // Status texts and message boxes of the core go to this window while it lives.
    InterfazQt* qt = dynamic_cast<InterfazQt*>(&Interfaz());
    TMainForm ventana;
    if (qt) {
        qt->FijarVentana(&ventana);
        qt->FijarBarraEstado(ventana.BarraEstado(), ventana.Medidor());
        qt->FijarPanelTexto(ventana.PanelTexto());
    }
    int r = 1;
    if (ventana.FormCreate(carpeta)) {
        ConectarComandosDocumento(ventana);
        ventana.showMaximized();
        ventana.ActualizarTitulo();
        r = app.exec();
        DesconectarComandosDocumento();
    } else {
        // Nothing can work without the model's arrays: say so and stop.
        Mensaje("No hay memoria suficiente para abrir Zarviwin.", TituloAplicacion, MB_OK | MB_ICONSTOP);
    }
    if (qt) {
        qt->FijarPanelTexto(nullptr);
        qt->FijarBarraEstado(nullptr, nullptr);
        qt->FijarVentana(nullptr);
    }
    return r;
}
