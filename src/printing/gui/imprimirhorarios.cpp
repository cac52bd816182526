#include "printing/gui/imprimirhorarios.h"

#include "platform/gui/medidorqt.h"
#include "platform/texto.h"
#include "printing/gui/pintarinforme.h"
#include "printing/horario.h"
#include "printing/impresion.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>

#include <cstring>

namespace {

// The hourglass while a report is laid out.
class RelojEspera {
public:
    RelojEspera() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~RelojEspera() { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

void ExportarHorariosPdf(int tipo, const char* lista, const char* archivo) {
    if (tipo < 1 || tipo > 3 || !archivo) return;
    ReiniciarFiltrosImpresion();
    CopiarTexto(ListaAbrevImprimir, lista ? std::string_view(lista) : std::string_view());
    EstadoVistaImpresion vista;
    LeerEstadoSolucion(vista);
    MedidorQt medidor;
    DocumentoImpreso doc;
    {
        RelojEspera reloj;
        doc = InformeHorarios(tipo, vista, medidor);
    }
    EscribirPdf(doc, archivo);
}

void ImprimirHorarios(QWidget* padre) {}

void ImprimirCuadroHorarios(QWidget* padre) {}
