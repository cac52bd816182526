#include "exchange/gui/asistenteexportar.h"

#include "exchange/exportar.h"
#include "exchange/gui/esperatransformador.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "platform/interfaz.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFormAsistenteExportar::TFormAsistenteExportar(QWidget* padre) : QDialog(padre) {
    setObjectName("FormAsistenteExportar");
    setWindowTitle("Asistente para exportar");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setStyleSheet("QDialog#FormAsistenteExportar { border: 2px solid #40607f; background: #f0f0f0; }");
    resize(922, 491);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(14, 12, 14, 12);
    auto* titulo = new QLabel("Asistente para exportar ", this);
    titulo->setObjectName("LTitulo");
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    titulo->setFont(f);
    raiz->addWidget(titulo);
    lTexto11_ = new QLabel(
        "Despu\u00e9s de efectuar este proceso, es necesario que importe desde su programa de gesti\u00f3n.", this);
    lTexto11_->setObjectName("LTexto11");
    lTexto11_->setWordWrap(true);
    raiz->addWidget(lTexto11_);
    radioGroup1_ = new QGroupBox("Seleccione su programa de gesti\u00f3n de centros", this);
    radioGroup1_->setObjectName("RadioGroup1");
    auto* rejilla = new QGridLayout(radioGroup1_);
    opciones_ = new QButtonGroup(this);
    const int filas = (NumEntradasExportacion + 1) / 2;
    for (int i = 0; i < NumEntradasExportacion; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(EntradasExportacion[i].texto), radioGroup1_);
        b->setObjectName(EntradasExportacion[i].nombre);
        opciones_->addButton(b, i);
        rejilla->addWidget(b, i % filas, i / filas);
    }
    raiz->addWidget(radioGroup1_, 1);
    // Keeps the title at the top on page 2, where the list is hidden.
    raiz->addStretch(0);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    bAnterior_ = new QPushButton("&Anterior", this);
    bAnterior_->setObjectName("BAnterior");
    bSiguiente_ = new QPushButton("&Siguiente", this);
    bSiguiente_->setObjectName("BSiguiente");
    // Nothing is chosen when the wizard opens: the step waits for a choice.
    bSiguiente_->setEnabled(false);
    auto* bCerrar = new QPushButton("&Cerrar", this);
    bCerrar->setObjectName("BCerrar");
    for (QPushButton* b : {bAnterior_, bSiguiente_, bCerrar})
        botones->addWidget(b);
    raiz->addLayout(botones);
    connect(opciones_, &QButtonGroup::idClicked, this, [this] { bSiguiente_->setEnabled(true); });
    connect(bAnterior_, &QPushButton::clicked, this, &TFormAsistenteExportar::BAnteriorClick);
    connect(bSiguiente_, &QPushButton::clicked, this, &TFormAsistenteExportar::BSiguienteClick);
    connect(bCerrar, &QPushButton::clicked, this, &TFormAsistenteExportar::BCerrarClick);
    MostrarPaso();
}

TFormAsistenteExportar::~TFormAsistenteExportar() = default;

void TFormAsistenteExportar::showEvent(QShowEvent* e) {
    // The CSV entry follows the XML entry's translation.
    QString xml = opciones_->button(EntradaXml)->text();
    xml.chop(3);
    opciones_->button(EntradaCsv)->setText(xml + "CSV(;)");
    QDialog::showEvent(e);
}

void TFormAsistenteExportar::MostrarPaso() {
    radioGroup1_->setVisible(Paso == 1);
    lTexto11_->setVisible(Paso == 1);
    bSiguiente_->setVisible(Paso == 1);
    bAnterior_->setVisible(Paso == 2);
    if (Paso == 1) {
        EscribirTransformado(0);
        return;
    }
    const int entrada = opciones_->checkedId();
    if (entrada < 0) return;
    const char* programa = EntradasExportacion[entrada].programa;
    if (entrada == EntradaCsv) {
        // A failure was told; it is no finished process.
        if (ExportarCsv()) ProcesoTerminado();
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
    connect(espera_.get(), &EsperaTransformadorQt::Terminada, this, [this](FinEspera fin) {
        if (fin != FinEspera::Cancelada) accept();
    });
    espera_->Empezar();
}

void TFormAsistenteExportar::ProcesoTerminado() {
    MensajeIdioma("SProcesoFin", "Proceso terminado", TituloInformacion, MB_OK | MB_ICONINFORMATION);
}

void TFormAsistenteExportar::BSiguienteClick() {
    if (Paso != 1 || opciones_->checkedId() < 0) return;
    Paso = 2;
    MostrarPaso();
}

void TFormAsistenteExportar::BAnteriorClick() {
    if (Paso != 2) return;
    espera_.reset();
    proceso_.Terminar();
    Paso = 1;
    MostrarPaso();
}

void TFormAsistenteExportar::BCerrarClick() {
    reject();
}

void TFormAsistenteExportar::reject() {
    if (espera_) espera_->Cancelar();
    proceso_.Terminar();
    QDialog::reject();
}
