/*
 * Finds the help page for a widget and opens it in the browser. FiltroAyuda turns a plain F1 into
 * a widget, PaginaAyudaDe turns the widget into a page name, and MostrarAyuda looks for that page
 * on disk and passes it to AbrirEnNavegador. A failure ends in a message to the user, with
 * separate texts for a missing page and for a browser that did not open.
 */
#include "mainwindow/gui/ayuda.h"

#include "model/idioma.h"
#include "model/modelo.h"
#include "platform/archivos.h"
#include "platform/interfaz.h"
#include "platform/texto.h"

#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QUrl>
#include <QWidget>

namespace {

// Building the URL with fromLocalFile keeps spaces, accents and "#" in the path from being read as
// URL syntax.
bool AbrirConEscritorio(const QString& ruta) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(ruta));
}

} // namespace

std::function<bool(const QString& ruta)> AbrirEnNavegador = AbrirConEscritorio;

void RestablecerAyuda() {
    AbrirEnNavegador = AbrirConEscritorio;
}

QString PaginaAyudaDe(const QWidget* w) {
    // The first name is a window's object name and must equal it exactly. A window that is
    // renamed, or added without a row here, falls back to the page of a window around it.
    static const std::pair<const char*, const char*> paginas[] = {
        {"FormGenerar", "generar.html"},
        {"MarcoDatos", "datos.html"},
        {"MarcoSoluc", "solucion.html"},
        {"FormEstados", "estados.html"},
        {"FormRespaldo", "estados.html"},
        {"FormParaGen", "parametros.html"},
        {"FormSelecImprimir", "imprimir.html"},
        {"FormConfImp", "imprimir.html"},
        {"FormAsistenteImportarDatos", "importar.html"},
        {"FormAsistenteExportar", "exportar.html"},
        {"FormAsistenteFundirHorarios", "combinar.html"},
        {"FormEnviarEmail", "email.html"},
        {"FormNube", "nube.html"},
        {"MarcoPlanti", "plantillas.html"},
        {"FormAnadirGrupo", "anadir.html"},
        {"FormAnadirProfes", "anadir.html"},
        {"FormAnadirAulas", "anadir.html"},
        {"FormEditarSesion1", "sesiones.html"},
        {"FormInfoSesion", "sesiones.html"},
        {"FormBuscarSesion", "sesiones.html"},
        {"FormIntercambiar", "sesiones.html"},
        {"FormPermutar", "sesiones.html"},
        {"FormSelecAula", "sesiones.html"},
        {"FormPref", "preferencias.html"},
        {"FormPrefAsist", "preferencias.html"},
        {"FormColor", "preferencias.html"},
        {"FormColorNomAsg", "preferencias.html"},
        {"FormConfCelda", "preferencias.html"},
        {"FormGenerarCondi", "condiciones.html"},
        {"FormIncidencias", "condiciones.html"},
        {"FormModifEstructHorario", "condiciones.html"},
        {"FormQuitadas", "condiciones.html"},
        {"FormAsistenteGenerar", "asistentes.html"},
        {"FormAsistenteEntrarDatos", "asistentes.html"},
        {"FormCambioIdioma", "otros.html"},
        {"FormCambioIdioma2", "otros.html"},
        {"FormExportarZarviControl", "otros.html"},
        {"FormAcercade", "otros.html"},
        {"FormBuscar", "datos.html"},
        {"FormDistriConex", "datos.html"},
        {"FormVerCambios", "generar.html"},
        {"FormSelecClip", "solucion.html"},
        {"FormSelecAsig", "imprimir.html"},
        {"VistaPrevia", "imprimir.html"},
    };
    // Climbs from the widget to its parents, and from a dialog on to the window that owns it. A
    // button inside FormNube has no row of its own, so the climb reaches FormNube and gives
    // nube.html. A null widget skips the loop and gets the main page.
    for (; w; w = w->parentWidget())
        for (const auto& [nombre, pagina] : paginas)
            if (w->objectName() == nombre) return pagina;
    return "principal.html";
}

void MostrarAyuda(const QString& pagina) {
    // The supplied folder holds the pages of this version; the program
    // folder's copy serves an installation without it.
    for (const std::string& carpeta : {CarpetaSuministrada(), std::string(CarpetaPrograma)}) {
        // An empty name means that there is no such folder.
        if (carpeta.empty()) continue;
        const std::string ruta = BuscarArchivo(UnirRuta(UnirRuta(carpeta, "ayuda"), pagina.toStdString()));
        // The first folder that holds the page decides: if the browser fails there, the other
        // folder is not tried.
        if (ExisteArchivo(ruta)) {
            // The function object is tested first because calling an empty std::function throws.
            if (AbrirEnNavegador && AbrirEnNavegador(QString::fromStdString(ruta))) return;
            // The pages are there: what failed is the browser, and the user
            // can still open them by hand.
            MensajeIdioma("SSinNavegador",
                          "No se ha podido abrir un navegador para mostrar la ayuda.\\nSus p\xE1ginas est\xE1n en %s",
                          TituloAtencion, MB_OK | MB_ICONWARNING, {TextoDeRuta(CarpetaDeRuta(ruta))});
            return;
        }
    }
    MensajeIdioma("SSinAyuda", "No hay ayuda instalada.", TituloInformacion, MB_OK | MB_ICONINFORMATION);
}

// Only F1 without modifiers is taken; Shift+F1 and the like go on to the program.
bool FiltroAyuda::eventFilter(QObject* objeto, QEvent* e) {
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1 &&
        static_cast<QKeyEvent*>(e)->modifiers() == Qt::NoModifier) {
        // The receiver may be an object that is not a widget, such as the QWindow behind a window.
        // The cast is then null, and the focused widget or else the active window stands in; if
        // these are null too, the main page opens.
        const QWidget* w = qobject_cast<QWidget*>(objeto);
        if (!w) w = QApplication::focusWidget();
        if (!w) w = QApplication::activeWindow();
        MostrarAyuda(PaginaAyudaDe(w));
        // Ends the key here. Passed on, an unused F1 would travel up the parents and could open
        // the help again.
        return true;
    }
    return QObject::eventFilter(objeto, e);
}
