#include "mainwindow/gui/arranque.h"

#include "exchange/correo.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "engine/puertageneracion.h"
#include "platform/archivos.h"
#include "platform/gui/interfazqt.h"
#include "platform/interfaz.h"
#include "platform/texto.h"
#include "mainwindow/gui/comandosdocumento.h"
#include "mainwindow/gui/comandosedicion.h"
#include "mainwindow/gui/comandosgeneracion.h"
#include "mainwindow/gui/comandosimpresion.h"
#include "mainwindow/gui/estados.h"
#include "mainwindow/gui/mainform.h"
#include "mainwindow/gui/ventanasgeneracion.h"

#include <QApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <filesystem>

const char* const TituloAplicacion = "Zarviwin. Generador de horarios ";

namespace {

// The supplied sample school, and where a first start puts its copy: the
// data folder the open dialog shows before any document was opened.
constexpr const char* kMuestra = "ejemplos/instituto.dat";
constexpr const char* kCopiaMuestra = "instituto.dat";

// Files named from the current directory ("zarviwin.ini" with the data
// folder) belong in the program folder, not wherever the program was
// started from; the previous directory comes back when the program ends.
class DirectorioActual {
public:
    explicit DirectorioActual(const std::string& carpeta) {
        std::error_code e;
        anterior_ = std::filesystem::current_path(e);
        std::filesystem::current_path(carpeta, e);
    }
    ~DirectorioActual() {
        std::error_code e;
        if (!anterior_.empty()) std::filesystem::current_path(anterior_, e);
    }

private:
    std::filesystem::path anterior_;
};

} // namespace

int ArrancarPrograma(QApplication& app) {
    // Only the name: a display name would be appended to every window's caption.
    app.setApplicationName(QString::fromUtf8(TituloAplicacion));
    // The toolkit's own dialogs (files, fonts) in Spanish where its translation is installed.
    QTranslator traduccionQt;
    if (traduccionQt.load(QLocale(QLocale::Spanish, QLocale::Spain), "qtbase", "_",
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&traduccionQt);

    std::string carpeta = CarpetaProgramaPorDefecto();
    std::string error;
    if (!PrepararCarpetaPrograma(carpeta, CarpetaSuministrada(), error)) {
        Mensaje(error, TituloAplicacion, MB_OK | MB_ICONSTOP);
        return 1;
    }
    BloqueoInstancia bloqueo;
    if (!bloqueo.Tomar(carpeta)) {
        // Only a lock held elsewhere means another copy is running.
        Mensaje(!bloqueo.Error().empty() ? bloqueo.Error()
                                         : "Zarviwin ya se est\xE1 ejecutando con la carpeta " + TextoDeRuta(carpeta) +
                                               ". Ci\xE9rrelo antes de abrirlo otra vez.",
                TituloAplicacion, MB_OK | MB_ICONSTOP);
        return 1;
    }

    // Held by this copy alone now: what a killed earlier one left half-written
    // goes, and the e-mail job with its password that it could not remove.
    BorrarRestosEscritura(carpeta);
    BorrarTrabajoCorreoAnterior(carpeta);
    DirectorioActual actual(carpeta);
    // No program settings yet: the first start. The sample goes where the open
    // dialog looks; a later start never brings back a copy the user deleted.
    if (!ExisteArchivo(UnirRuta(carpeta, "ZARVIWIN.CFG"))) {
        const std::string muestra = BuscarArchivo(UnirRuta(carpeta, kMuestra));
        const std::string copia = UnirRuta(carpeta, kCopiaMuestra);
        if (ExisteArchivo(muestra) && !ExisteArchivo(copia)) CopiarArchivo(muestra, copia);
    }

    // The data module exists before the main window, which reopens its
    // connections, and goes after it.
    TDataMod modulo(carpeta);
    // Status texts and message boxes of the core go to this window while it lives.
    InterfazQt* qt = dynamic_cast<InterfazQt*>(&Interfaz());
    TMainForm ventana;
    // The generation's windows answer its runs while this window lives.
    VentanasGeneracion ventanasGeneracion(ventana);
    InstalarPuertaGeneracion(&ventanasGeneracion);
    if (qt) {
        qt->FijarVentana(&ventana);
        qt->FijarBarraEstado(ventana.BarraEstado(), ventana.Medidor());
        qt->FijarPanelTexto(ventana.PanelTexto());
    }
    int r = 1;
    if (ventana.FormCreate(carpeta)) {
        ConectarComandosDocumento(ventana);
        ConectarComandosGeneracion(ventana);
        ConectarComandosEdicion(ventana);
        ConectarComandosImpresion(ventana);
        ConectarComandosEstados(ventana);
        ventana.showMaximized();
        ventana.ActualizarTitulo();
        r = app.exec();
        DesconectarComandosEdicion();
        DesconectarComandosGeneracion();
        DesconectarComandosDocumento();
    } else {
        // Nothing can work without the model's arrays: say so and stop.
        Mensaje("No hay memoria suficiente para abrir Zarviwin.", TituloAplicacion, MB_OK | MB_ICONSTOP);
    }
    InstalarPuertaGeneracion(nullptr);
    if (qt) {
        qt->FijarPanelTexto(nullptr);
        qt->FijarBarraEstado(nullptr, nullptr);
        qt->FijarVentana(nullptr);
    }
    return r;
}
