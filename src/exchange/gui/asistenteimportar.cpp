#include "exchange/gui/asistenteimportar.h"

#include "exchange/gui/esperatransformador.h"
#include "exchange/importarconversor.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFormAsistenteImportarDatos::TFormAsistenteImportarDatos(QWidget* padre) : QDialog(padre) {
    setObjectName("FormAsistenteImportarDatos");
    setWindowTitle("Asistente para importar datos");
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setStyleSheet("QDialog#FormAsistenteImportarDatos { border: 2px solid #40607f; background: #f0f0f0; }");
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(14, 12, 14, 12);
    auto* titulo = new QLabel("Asistente para importar datos", this);
    titulo->setObjectName("LTitulo");
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    titulo->setFont(f);
    raiz->addWidget(titulo);
    lTexto11_ =
        new QLabel("Antes de efectuar este proceso, es necesario que exporte desde su programa de gesti\u00f3n.", this);
    lTexto11_->setObjectName("LTexto11");
    lTexto11_->setWordWrap(true);
    raiz->addWidget(lTexto11_);
    radioGroup1_ = new QGroupBox("Seleccione su programa de gesti\u00f3n de centros", this);
    radioGroup1_->setObjectName("RadioGroup1");
    auto* rejilla = new QGridLayout(radioGroup1_);
    opciones_ = new QButtonGroup(this);
    const int filas = (NumEntradasImportacion + 1) / 2;
    for (int i = 0; i < NumEntradasImportacion; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(EntradasImportacion[i].texto), radioGroup1_);
        b->setObjectName(QString("RadioGroup1_%1").arg(i));
        b->setEnabled(EntradaDisponible(i));
        opciones_->addButton(b, i);
        rejilla->addWidget(b, i % filas, i / filas);
    }
    opciones_->button(0)->setChecked(true);
    raiz->addWidget(radioGroup1_, 1);
    // Keeps the title at the top on page 2, where the list is hidden.
    raiz->addStretch(0);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    bAnterior_ = new QPushButton("&Anterior", this);
    bAnterior_->setObjectName("BAnterior");
    bSiguiente_ = new QPushButton("&Siguiente", this);
    bSiguiente_->setObjectName("BSiguiente");
    auto* bCerrar = new QPushButton("Cerrar", this);
    bCerrar->setObjectName("BCerrar");
    for (QPushButton* b : {bAnterior_, bSiguiente_, bCerrar})
        botones->addWidget(b);
    raiz->addLayout(botones);
    connect(bAnterior_, &QPushButton::clicked, this, &TFormAsistenteImportarDatos::BAnteriorClick);
    connect(bSiguiente_, &QPushButton::clicked, this, &TFormAsistenteImportarDatos::BSiguienteClick);
    connect(bCerrar, &QPushButton::clicked, this, &TFormAsistenteImportarDatos::BCerrarClick);
    MostrarPagina();
}

TFormAsistenteImportarDatos::~TFormAsistenteImportarDatos() = default;

void TFormAsistenteImportarDatos::MostrarPagina() {
    radioGroup1_->setVisible(Pagina == 1);
    lTexto11_->setVisible(Pagina == 1);
    bSiguiente_->setVisible(Pagina == 1);
    bAnterior_->setVisible(Pagina == 2);
    if (Pagina == 1) {
        EscribirTransformado(0);
        return;
    }
    Tag = opciones_->checkedId();
    if (Tag != 0) BorrarCatalogoAsignaturas();
    const char* programa = EntradasImportacion[Tag].programa;
    if (!programa) {
        accept();
        return;
    }
    LanzarTransformador(programa, "exportar", this, proceso_);
    espera_ = std::make_unique<EsperaTransformadorQt>(proceso_, programa);
    connect(espera_.get(), &EsperaTransformadorQt::Terminada, this, &TFormAsistenteImportarDatos::EsperaTerminada);
    espera_->Empezar();
}

void TFormAsistenteImportarDatos::EsperaTerminada() {
    if (espera_ && espera_->Fin() == FinEspera::Cancelada) return;
    accept();
}

void TFormAsistenteImportarDatos::BSiguienteClick() {
    if (Pagina != 1) return;
    Pagina = 2;
    MostrarPagina();
}

void TFormAsistenteImportarDatos::BAnteriorClick() {
    if (Pagina != 2) return;
    espera_.reset();
    proceso_.Terminar();
    Pagina = 1;
    MostrarPagina();
}

void TFormAsistenteImportarDatos::BCerrarClick() {
    reject();
}

void TFormAsistenteImportarDatos::reject() {
    // The IES 2000 program need not write the value: closing its wait imports.
    if (Tag != EntradaIES2000) Tag = -1;
    if (espera_) espera_->Cancelar();
    proceso_.Terminar();
    QDialog::reject();
}
