/*
 * Turns one chosen number into one change of the week's structure. The constructor builds a panel
 * for periods and one for days, each with a list and its two buttons. A click reads the list
 * through Elegido, passes the 0-based position to the matching function of checks/estructura.h and
 * closes the dialog. The result tells the caller whether an operation button was pressed (1) or
 * Cancelar (2).
 */
#include "checks/gui/modifestructhorario.h"

#include "checks/estructura.h"
#include "model/modelo.h"
#include "platform/gui/controles.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The chosen number minus 1, or -1 when the list shows no text.
int Elegido(const QComboBox* cb) {
    bool ok = false;
    const int n = cb->currentText().toInt(&ok);
    // The list counts from 1 and the operations from 0: "3" gives 2. The -1 for unreadable text
    // makes the handlers skip the operation.
    return ok ? n - 1 : -1;
}

} // namespace

TFormModifEstructHorario::TFormModifEstructHorario(QWidget* padre) : QDialog(padre) {
    setObjectName("FormModifEstructHorario");
    setWindowTitle("Modificar la estructura del horario");
    auto* raiz = new QVBoxLayout(this);
    auto* texto = new QLabel(QString::fromUtf8("Puede cambiar  el número de días y de horas, pero tenga en cuenta que "
                                               "algunas sesiones pueden ser  quitadas. Es conveniente guardar el "
                                               "archivo antes de ejecutar esta acción"),
                             this);
    texto->setObjectName("LTexto");
    texto->setWordWrap(true);
    raiz->addWidget(texto);

    // Builds one row of controls. The combo comes in as a reference to the member pointer, so the
    // call itself fills cbHora_ or cbDia_; the two buttons go back as a pair to be connected
    // below.
    auto panel = [&](const char* nombre, const char* titulo, QComboBox*& cb, const char* combo, const char* insertar,
                     const char* eliminar) {
        auto* g = new QGroupBox(QString::fromUtf8(titulo), this);
        g->setObjectName(nombre);
        auto* fila = new QHBoxLayout(g);
        cb = new QComboBox(g);
        cb->setObjectName(combo);
        cb->setMinimumWidth(70);
        fila->addWidget(cb);
        QPushButton* bi = Boton(g, insertar, "Insertar ");
        QPushButton* be = Boton(g, eliminar, "Eliminar");
        fila->addWidget(bi);
        fila->addWidget(be);
        fila->addStretch();
        raiz->addWidget(g);
        return std::pair{bi, be};
    };
    auto [insHora, elimHora] = panel("PanelHora", "Hora", cbHora_, "CBHora", "BInsertarHora", "BEliminarHora");
    auto [insDia, elimDia] = panel("PanelDia", "Día", cbDia_, "CBDia", "BInsertarDia", "BEliminarDia");
    // One number more than there are periods, so that a period can also be inserted after the
    // last: with 6 periods the list runs to 7, which becomes position 6. The days below follow the
    // same rule.
    for (int i = 1; i <= nHoras + 1; ++i)
        cbHora_->addItem(QString::number(i));
    for (int i = 1; i <= nDias + 1; ++i)
        cbDia_->addItem(QString::number(i));
    cbHora_->setCurrentIndex(0);
    cbDia_->setCurrentIndex(0);
    connect(insHora, &QPushButton::clicked, this, &TFormModifEstructHorario::BInsertarHoraClick);
    connect(elimHora, &QPushButton::clicked, this, &TFormModifEstructHorario::BEliminarHoraClick);
    connect(insDia, &QPushButton::clicked, this, &TFormModifEstructHorario::BInsertarDiaClick);
    connect(elimDia, &QPushButton::clicked, this, &TFormModifEstructHorario::BEliminarDiaClick);

    auto* abajo = new QHBoxLayout;
    abajo->addStretch();
    QPushButton* cancelar = Boton(this, "BCancelar", "Cancelar");
    abajo->addWidget(cancelar);
    raiz->addLayout(abajo);
    // Must differ from 1, which the general-parameters dialog takes as a changed structure.
    connect(cancelar, &QPushButton::clicked, this, [this] { done(2); });
    setMinimumWidth(420);
}

// Closes with 1 even when no number could be read and nothing was inserted; the other three
// handlers do the same.
void TFormModifEstructHorario::BInsertarHoraClick() {
    const int a = Elegido(cbHora_);
    if (a >= 0) InsertarHora(a);
    done(1);
}

void TFormModifEstructHorario::BEliminarHoraClick() {
    const int a = Elegido(cbHora_);
    if (a >= 0) EliminarHora(a);
    done(1);
}

void TFormModifEstructHorario::BInsertarDiaClick() {
    const int a = Elegido(cbDia_);
    if (a >= 0) InsertarDia(a);
    done(1);
}

void TFormModifEstructHorario::BEliminarDiaClick() {
    const int a = Elegido(cbDia_);
    if (a >= 0) EliminarDia(a);
    done(1);
}
