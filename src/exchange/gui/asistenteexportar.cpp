/*
 * Runs an export in two steps of one dialog, with Paso telling which is on show. Page 1 waits for
 * a destination; BSiguienteClick moves to step 2, where MostrarPaso does the work at once. The CSV
 * files and the destinations without a program finish there with a message and accept(). A
 * converter runs on in proceso_ while espera_ waits for it, and going back or closing ends both.
 */
#include "exchange/gui/asistenteexportar.h"

#include "exchange/exportar.h"
#include "exchange/gui/asistentelista.h"
#include "exchange/gui/esperatransformador.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "platform/archivos.h"
#include "platform/interfaz.h"
#include "platform/texto.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

TFormAsistenteExportar::TFormAsistenteExportar(QWidget* padre) : QDialog(padre) {
    const PiezasAsistenteLista p = ConstruirAsistenteLista(
        *this, "FormAsistenteExportar", "Asistente para exportar", "Asistente para exportar ",
        "Despu\u00e9s de efectuar este proceso, es necesario que importe desde su programa de gesti\u00f3n.",
        static_cast<int>(DestinosExportacion().size()), [](int i) { return DestinosExportacion()[i].texto; },
        "&Cerrar");
    resize(922, 491);
    lTexto11_ = p.texto;
    radioGroup1_ = p.grupo;
    opciones_ = p.opciones;
    bAnterior_ = p.anterior;
    bSiguiente_ = p.siguiente;
    QPushButton* bCerrar = p.cerrar;
    // Button i stands for destination i, which lets MostrarPaso index DestinosExportacion() with
    // checkedId(). The key becomes the object name that showEvent searches for.
    for (int i = 0; i < static_cast<int>(DestinosExportacion().size()); ++i)
        opciones_->button(i)->setObjectName(DestinosExportacion()[i].clave);
    // Nothing is chosen when the wizard opens: the step waits for a choice.
    bSiguiente_->setEnabled(false);
    connect(opciones_, &QButtonGroup::idClicked, this, [this] { bSiguiente_->setEnabled(true); });
    connect(bAnterior_, &QPushButton::clicked, this, &TFormAsistenteExportar::BAnteriorClick);
    connect(bSiguiente_, &QPushButton::clicked, this, &TFormAsistenteExportar::BSiguienteClick);
    connect(bCerrar, &QPushButton::clicked, this, &TFormAsistenteExportar::BCerrarClick);
    MostrarPaso();
}

TFormAsistenteExportar::~TFormAsistenteExportar() = default;

void TFormAsistenteExportar::showEvent(QShowEvent* e) {
    // The CSV entry follows the XML entry's translation.
    QString xml = findChild<QAbstractButton*>(ClaveExportacionXml)->text();
    // Drops the last three characters whatever they are, so the XML caption must end in "XML":
    // "Datos XML" gives "Datos CSV(;)".
    xml.chop(3);
    findChild<QAbstractButton*>(ClaveExportacionCsv)->setText(xml + "CSV(;)");
    QDialog::showEvent(e);
}

void TFormAsistenteExportar::MostrarPaso() {
    radioGroup1_->setVisible(Paso == 1);
    lTexto11_->setVisible(Paso == 1);
    bSiguiente_->setVisible(Paso == 1);
    bAnterior_->setVisible(Paso == 2);
    if (Paso == 1) {
        // Back to 0 whenever page 1 appears, so also after a wait was abandoned and before another
        // converter can start.
        EscribirTransformado(0);
        return;
    }
    const int entrada = opciones_->checkedId();
    if (entrada < 0) return;
    const DestinoExportacion& destino = DestinosExportacion()[entrada];
    const char* programa = destino.programa;
    // Tested before `programa`: a CSV entry without a program would otherwise get the plain
    // confirmation and write nothing.
    if (destino.clave == std::string_view(ClaveExportacionCsv)) {
        // A failure was told; it is no finished process.
        int escritos = 0;
        if (ExportarCsv(&escritos))
            ProcesoTerminado(FormatearTexto(TextoIdioma("SCsvEscritos", "Se han escrito %d archivos CSV en %s."),
                                            {escritos, TextoDeRuta(CarpetaDeRuta(RutaBaseExportacion()))}));
        accept();
        return;
    }
    if (!programa) {
        ProcesoTerminado();
        accept();
        return;
    }
    LanzarTransformador(programa, "importar", this, proceso_);
    espera_ = std::make_unique<EsperaTransformadorQt>(proceso_, programa);
    // Connected before Empezar, so that an end reported at once is not missed. A cancelled wait
    // must not accept, because reject() is already closing the dialog.
    connect(espera_.get(), &EsperaTransformadorQt::Terminada, this, [this](FinEspera fin) {
        if (fin != FinEspera::Cancelada) accept();
    });
    espera_->Empezar();
}

void TFormAsistenteExportar::FijarInforme(std::vector<std::string> lineas, std::string herramienta) {
    lineas_ = std::move(lineas);
    herramienta_ = std::move(herramienta);
}

void TFormAsistenteExportar::ProcesoTerminado(const std::string& linea) {
    // Works on a copy, so lineas_ keeps just what FijarInforme stored; `linea` is added even when
    // empty.
    std::vector<std::string> lineas = lineas_;
    lineas.push_back(linea);
    Mensaje(TextoProcesoTerminado(lineas, herramienta_), TituloInformacion, MB_OK | MB_ICONINFORMATION);
}

void TFormAsistenteExportar::BSiguienteClick() {
    if (Paso != 1 || opciones_->checkedId() < 0) return;
    Paso = 2;
    MostrarPaso();
}

void TFormAsistenteExportar::BAnteriorClick() {
    if (Paso != 2) return;
    // The wait goes before its process is ended, so that this end cannot reach the handler that
    // accepts the dialog.
    espera_.reset();
    proceso_.Terminar();
    Paso = 1;
    MostrarPaso();
}

void TFormAsistenteExportar::BCerrarClick() {
    reject();
}

// Esc and the window's close button come through here as well as "Cerrar", so no way of dismissing
// the dialog leaves the converter running. On page 1 there may be no wait yet.
void TFormAsistenteExportar::reject() {
    if (espera_) espera_->Cancelar();
    proceso_.Terminar();
    QDialog::reject();
}
