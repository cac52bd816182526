/*
 * Turns the timetables of a view into a paged report, either for the preview or straight into a
 * PDF. The print commands ask for the choices with ElegirImpresion, lay out the report under a
 * wait cursor and hand it to Previsualizar. The PDF export skips the dialog and builds its choices
 * from its arguments. Both ways share ColorUltimaImpresion, which a confirmed dialog sets and the
 * export reads.
 */
#include "printing/gui/imprimirhorarios.h"

#include "platform/gui/controles.h"
#include "platform/gui/medidorqt.h"
#include "platform/texto.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "platform/interfaz.h"
#include "platform/gui/ventanaprincipal.h"
#include "printing/gui/pintarinforme.h"
#include "printing/gui/selecimprimir.h"
#include "printing/cuadro.h"
#include "printing/horario.h"
#include "printing/impresion.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QCursor>
#include <QGuiApplication>

#include <cstring>
#include <optional>

namespace {} // namespace

// An invalid kind or a null file name returns false before anything is laid out, and leaves motivo
// untouched. A null lista keeps the default list of EleccionImpresion.
bool ExportarHorariosPdf(int tipo, const char* lista, const char* archivo, const EstadoVistaImpresion& vista,
                         std::string* motivo) {
    if (tipo < 1 || tipo > 3 || !archivo) return false;
    EleccionImpresion eleccion;
    eleccion.enColor = ColorUltimaImpresion;
    if (lista) eleccion.listaAbrev = lista;
    MedidorQt medidor;
    DocumentoImpreso doc;
    {
        RelojEspera reloj;
        doc = InformeHorarios(tipo, eleccion, vista, medidor);
    }
    return EscribirPdf(doc, archivo, motivo);
}

namespace {

// The language texts are Latin-1 strings, so they must be converted as such for accented letters
// to come out right.
QString Traducido(const char* clave, const char* porDefecto) {
    return QString::fromLatin1(TextoIdioma(clave, porDefecto).c_str());
}

// Views 1 to 3 and 4 to 6 follow the same order of teachers, groups and rooms, so the remainder by
// 3 picks the kind: view 5 gives 4 % 3 = 1, groups. DefectoEntidades must use the same mapping.
const char* ClaveEntidades(int vista) {
    return (vista - 1) % 3 == 0 ? "SProfes" : (vista - 1) % 3 == 1 ? "SGrupos" : "SAulas";
}
const char* DefectoEntidades(int vista) {
    return (vista - 1) % 3 == 0 ? "Profesores" : (vista - 1) % 3 == 1 ? "Grupos" : "Aulas";
}

// Shows the dialog for the view and, on OK, returns the choices made in it;
// nothing when the user did not confirm.
std::optional<EleccionImpresion> ElegirImpresion(int vista, bool cuadro, QWidget* padre) {
    TFormSelecImprimir dialogo(vista, padre ? padre : Principal()->Ventana());
    Principal()->TraducirForm(&dialogo);
    // The title is completed after TraducirForm, because the words added here are already
    // translated.
    QString titulo = dialogo.windowTitle() + " ";
    if (cuadro) titulo += Traducido("SHorario", "Horario") + " ";
    dialogo.setWindowTitle(titulo + Traducido(ClaveEntidades(vista), DefectoEntidades(vista)));
    // Models are stored from 0 and shown from 1, so a stored 2 reads as 3.
    dialogo.LModeloCelda->setText(
        QString::fromLatin1(TextoIdiomaSeccion("SelecImprimir", "LModeloCelda", "Modelo de celda").c_str()) + ": " +
        QString::number(ModeloCelda[vista - 1] + 1));
    if (dialogo.exec() != QDialog::Accepted) return std::nullopt;
    const RegConfCelda& reg = *dialogo.ConfCelda;
    EleccionImpresion e;
    // Bit 1 of Color is the colour choice for printing, apart from bit 0, which the cell designer
    // edits. It is also remembered for a later PDF export.
    e.enColor = ColorUltimaImpresion = reg.Color & 2;
    // Printing only the current timetable applies to single timetables; for the compact sheet it
    // stays false whatever the check box holds.
    e.soloActual = !cuadro && dialogo.CBHorActual->isChecked();
    e.desde = EnteroInicial(dialogo.EdDesde->text());
    e.hasta = EnteroInicial(dialogo.EdHasta->text());
    e.listaAbrev = ListaAbrev(Latin1DeUtf16(dialogo.EdAbrevHorarios->text().toStdU16String()));
    if (vista == VistaProf || vista == VistaProfes) {
        std::string depart = Latin1DeUtf16(dialogo.EdDepart->currentText().toStdU16String());
        // Trailing spaces are removed before the cut to 99 characters, so they do not use up the
        // length.
        while (!depart.empty() && depart.back() == ' ')
            depart.pop_back();
        // The field held 99 characters.
        e.departamento = depart.substr(0, 99);
    }
    // Handles pending events, such as repainting the area the closed dialog covered, before the
    // caller starts a layout that keeps the event loop waiting.
    QCoreApplication::processEvents();
    return e;
}

// The preview of a report; a report without pages (no timetable passed the
// choices) is told instead of shown as an empty window.
void Previsualizar(const DocumentoImpreso& doc, QWidget* padre) {
    if (doc.paginas.empty()) {
        Mensaje(TextoIdioma("SNoHayHorarios", "No hay ning\xfan horario que imprimir con las opciones elegidas."),
                TituloInformacion, MB_OK | MB_ICONINFORMATION);
        return;
    }
    VistaPreviaInforme(doc, padre ? padre : Principal()->Ventana());
}

} // namespace

void ImprimirHorarios(const EstadoVistaImpresion& estado, QWidget* padre) {
    if (estado.vista < VistaProf || estado.vista > VistaAula) return;
    // The check above limits the view to the three single ones, so its number serves directly as
    // the report's kind and, less one, as the index into abrevActual.
    const int tipo = estado.vista;
    std::optional<EleccionImpresion> eleccion = ElegirImpresion(estado.vista, false, padre);
    if (!eleccion) return;
    // The field held 19 characters.
    eleccion->abrevActual = estado.abrevActual[tipo - 1].substr(0, 19);
    MedidorQt medidor;
    DocumentoImpreso doc;
    {
        RelojEspera reloj;
        doc = InformeHorarios(tipo, *eleccion, estado, medidor);
    }
    Previsualizar(doc, padre);
}

void ImprimirCuadroHorarios(const EstadoVistaImpresion& estado, QWidget* padre) {
    if (estado.vista < VistaProfes || estado.vista > VistaAulas) return;
    const std::optional<EleccionImpresion> eleccion = ElegirImpresion(estado.vista, true, padre);
    if (!eleccion) return;
    MedidorQt medidor;
    DocumentoImpreso doc;
    {
        // The inner block ends the wait cursor once the layout is done, before the modal preview
        // or a message opens.
        RelojEspera reloj;
        doc = InformeCuadro(estado.vista, *eleccion, estado, medidor);
    }
    Previsualizar(doc, padre);
}
