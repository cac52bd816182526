/*
 * Runs the import wizard as a two-page state machine: Pagina holds the state and MostrarPagina
 * applies it, so a handler changes Pagina first and calls MostrarPagina after. Entering page 2
 * fixes Tag and, for the entries with a converter, starts it; its end comes back through
 * EsperaTerminada. Both endings of that wait, EsperaTerminada and reject, look at lanzado_ to
 * decide whether Tag keeps the chosen row.
 */
#include "exchange/gui/asistenteimportar.h"

#include "exchange/gui/asistentelista.h"
#include "exchange/gui/esperatransformador.h"
#include "exchange/fuentesimportacion.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

TFormAsistenteImportarDatos::TFormAsistenteImportarDatos(QWidget* padre) : QDialog(padre) {
    const PiezasAsistenteLista p = ConstruirAsistenteLista(
        *this, "FormAsistenteImportarDatos", "Asistente para importar datos", "Asistente para importar datos",
        "Antes de efectuar este proceso, es necesario que exporte desde su programa de gesti\u00f3n.",
        static_cast<int>(FuentesImportacion().size()), [](int i) { return FuentesImportacion()[i].texto; }, "Cerrar");
    lTexto11_ = p.texto;
    radioGroup1_ = p.grupo;
    opciones_ = p.opciones;
    bAnterior_ = p.anterior;
    bSiguiente_ = p.siguiente;
    QPushButton* bCerrar = p.cerrar;
    for (int i = 0; i < static_cast<int>(FuentesImportacion().size()); ++i)
        opciones_->button(i)->setObjectName(FuentesImportacion()[i].clave);
    opciones_->button(0)->setChecked(true);
    connect(bAnterior_, &QPushButton::clicked, this, &TFormAsistenteImportarDatos::BAnteriorClick);
    connect(bSiguiente_, &QPushButton::clicked, this, &TFormAsistenteImportarDatos::BSiguienteClick);
    connect(bCerrar, &QPushButton::clicked, this, &TFormAsistenteImportarDatos::BCerrarClick);
    MostrarPagina();
}

// Defined here, where EsperaTransformadorQt is a complete type, as the unique_ptr member needs to
// delete it.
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
    // Button ids are row indexes of FuentesImportacion, and one button is checked from the
    // constructor on, so checkedId is a valid index here.
    Tag = opciones_->checkedId();
    const FuenteImportacion& fuente = FuentesImportacion()[Tag];
    if (!fuente.conservaCatalogo) BorrarCatalogoAsignaturas();
    const char* programa = fuente.programa;
    if (!programa) {
        accept();
        return;
    }
    // An exchange file of an earlier run must not pass for this converter's.
    lanzado_ = LimpiarBaseConversores() && LanzarTransformador(programa, "exportar", this, proceso_);
    espera_ = std::make_unique<EsperaTransformadorQt>(proceso_, programa);
    if (fuente.sinValor) espera_->NoExigirValor();
    connect(espera_.get(), &EsperaTransformadorQt::Terminada, this, &TFormAsistenteImportarDatos::EsperaTerminada);
    espera_->Empezar();
}

void TFormAsistenteImportarDatos::EsperaTerminada() {
    // reject has already settled Tag and closes the dialog itself, so a cancelled wait must not
    // end in accept.
    if (espera_ && espera_->Fin() == FinEspera::Cancelada) return;
    // A converter that exited without its value was told; one that never
    // started left nothing of this run.
    const bool sinDatos = espera_ && espera_->Fin() == FinEspera::SalioSinValor;
    // An entry with sinValor keeps its Tag even when the converter exits without its value,
    // provided it was launched.
    if (!lanzado_ || (sinDatos && Tag >= 0 && !FuentesImportacion()[Tag].sinValor)) Tag = -1;
    accept();
}

void TFormAsistenteImportarDatos::BSiguienteClick() {
    if (Pagina != 1) return;
    Pagina = 2;
    MostrarPagina();
}

void TFormAsistenteImportarDatos::BAnteriorClick() {
    if (Pagina != 2) return;
    // The wait goes before the process it was built on is ended, so its signal cannot bring
    // EsperaTerminada for a run being abandoned.
    espera_.reset();
    proceso_.Terminar();
    // With this false, closing from page 1 gives -1 although Tag still holds the row tried before.
    lanzado_ = false;
    Pagina = 1;
    MostrarPagina();
}

void TFormAsistenteImportarDatos::BCerrarClick() {
    reject();
}

void TFormAsistenteImportarDatos::reject() {
    // A converter that need not write the value: closing its wait imports
    // what it left, when it was started at all.
    if (Tag < 0 || !FuentesImportacion()[Tag].sinValor || !lanzado_) Tag = -1;
    if (espera_) espera_->Cancelar();
    proceso_.Terminar();
    QDialog::reject();
}
