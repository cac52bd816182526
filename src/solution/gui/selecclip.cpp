/*
 * Asks which timetables to copy to the clipboard and how to lay them out. The constructor suits
 * the title and the visible controls to the name of the tab it was opened from; once the dialog
 * has run, Opciones turns the state of the controls into the options for the copy. The marks box
 * and the three heading boxes are linked, so that turning on the marks clears the others.
 */
#include "solution/gui/selecclip.h"

#include "model/modulo.h"
#include "platform/texto.h"
#include "platform/gui/controles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormSelecClip* FormSelecClip = nullptr;

namespace {

// 8-bit text of an edit, at most 98 characters (the list gets two commas).
std::string Estrecho(const QLineEdit* e) {
    char b[100] = {};
    AnsiDeWideN(b, e->text().toStdU16String(), 97);
    std::string s = b;
    // Only trailing blanks go, so a field holding nothing but blanks counts as empty.
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

} // namespace

TFormSelecClip::TFormSelecClip(const QString& pestana, QWidget* padre) : QDialog(padre) {
    setObjectName("FormSelecClip");
    QString titulo = L1("Selecci\xF3n");
    struct Sufijo {
        const char* tab;
        const char* texto;
    } sufijos[] = {{"Prof.", " de profesores"},          {"Grupo", " de grupos"},
                   {"Aula", " de horarios de aulas"},    {"Profes.", " de horarios de profesores"},
                   {"Grupos", " de horarios de grupos"}, {"Aulas", " de horarios de aulas"}};
    // The match is exact: "Grupo" gives "Selección de grupos" and "Grupos" gives "Selección de
    // horarios de grupos". A name outside the table leaves the bare title.
    for (const Sufijo& s : sufijos)
        if (pestana == s.tab) titulo += s.texto;
    setWindowTitle(titulo);
    auto* l = new QVBoxLayout(this);
    auto* lTexto = new QLabel(L1("Se copiar\xE1n los horarios en el portapapeles de Windows. Para convertir en tabla, "
                                 "pegar en un documento.        Las celdas se separan mediante tabuladores."),
                              this);
    lTexto->setObjectName("LTexto");
    lTexto->setWordWrap(true);
    l->addWidget(lTexto);
    cbHorActual_ = new QCheckBox("Solo horario actual", this);
    cbHorActual_->setObjectName("CBHorActual");
    l->addWidget(cbHorActual_);
    auto* rango = new QHBoxLayout;
    edDesde_ = new QLineEdit(this);
    edDesde_->setObjectName("EdDesde");
    edHasta_ = new QLineEdit(this);
    edHasta_->setObjectName("EdHasta");
    // Nine digits keep the number within a 32-bit int, whose maximum is 2147483647.
    for (QLineEdit* e : {edDesde_, edHasta_})
        e->setMaxLength(9);
    rango->addWidget(new QLabel(L1("Desde horario n\xBA"), this));
    rango->addWidget(edDesde_);
    rango->addWidget(new QLabel(L1("hasta horario n\xBA"), this));
    rango->addWidget(edHasta_);
    l->addLayout(rango);
    l->addWidget(new QLabel("Solo los siguientes horarios (abreviaturas separadas por comas)", this));
    edAbrev_ = new QLineEdit(this);
    edAbrev_->setObjectName("EdAbrevHorarios");
    // The same limit is passed to AnsiDeWideN in Estrecho, whose buffer holds 100 bytes; the three
    // must change together.
    edAbrev_->setMaxLength(97);
    l->addWidget(edAbrev_);
    auto* dep = new QHBoxLayout;
    lDepart_ = new QLabel("Departamento:", this);
    lDepart_->setObjectName("LDepart");
    edDepart_ = new QComboBox(this);
    edDepart_->setObjectName("EdDepart");
    // The table is opened here if it was closed. Without a data module, or if opening fails, the
    // list stays empty and the dialog still works.
    if (DataMod && (DataMod->TablaDepart.Abierta() || DataMod->TablaDepart.Abrir())) {
        // Read off the table: the department tab shows its current row.
        edDepart_->addItem(QString());
        for (const std::string& dep : DataMod->TablaDepart.TextosDeCampo("DEP"))
            edDepart_->addItem(QString::fromStdString(dep));
    }
    dep->addWidget(lDepart_);
    dep->addWidget(edDepart_, 1);
    l->addLayout(dep);
    const bool profes = pestana == "Prof." || pestana == "Profes.";
    // The department controls are made for every tab and only hidden on those not about teachers,
    // so their pointers are valid throughout.
    lDepart_->setVisible(profes);
    edDepart_->setVisible(profes);
    // The literal is split because a hexadecimal escape takes in every hex digit after it: the
    // "ad" that follows would become part of the character code. The heading of days below is
    // split for the same reason.
    cbMarcas_ = new QCheckBox(L1("A\xF1"
                                 "adir marcas de principio y fin de horario (para macro Pelvaro)"),
                              this);
    cbMarcas_->setObjectName("CBMarcas");
    // Checked before the signal is connected further down, since CBMarcasClick uses three boxes
    // that do not exist yet.
    cbMarcas_->setChecked(true);
    cbIdent_ = new QCheckBox("Incluir identificador de cada horario", this);
    cbIdent_->setObjectName("CBIdent");
    cbDias_ = new QCheckBox(L1("Poner encabezamiento de d\xED"
                               "as"),
                            this);
    cbDias_->setObjectName("CBDias");
    cbHoras_ = new QCheckBox("Poner encabezamiento de horas", this);
    cbHoras_->setObjectName("CBHoras");
    for (QCheckBox* c : {cbMarcas_, cbIdent_, cbDias_, cbHoras_})
        l->addWidget(c);
    const bool cuadro = pestana == "Profes." || pestana == "Grupos" || pestana == "Aulas";
    // Hiding does not change a box's state: on the tabs of several rows cbMarcas_ stays checked,
    // and Opciones still returns marcas as true.
    cbMarcas_->setVisible(!cuadro);
    cbIdent_->setVisible(!cuadro);
    connect(cbMarcas_, &QCheckBox::toggled, this, [this] { CBMarcasClick(); });
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("BOK");
    ok->setDefault(true);
    auto* cancelar = new QPushButton("Cancelar", this);
    cancelar->setObjectName("BCancelar");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    botones->addWidget(ok);
    botones->addWidget(cancelar);
    l->addLayout(botones);
    // At least the designed size, taller when the wrapped note needs it.
    setMinimumWidth(460);
    adjustSize();
}

// The link works one way: the other boxes can be checked again afterwards without clearing the
// marks.
void TFormSelecClip::CBMarcasClick() {
    if (!cbMarcas_->isChecked()) return;
    for (QCheckBox* c : {cbIdent_, cbDias_, cbHoras_})
        c->setChecked(false);
}

// Reads the controls directly, so it must be called while the dialog exists. The current-only
// choice, the range and the list are all passed on as entered; the dialog does not decide which of
// them prevails.
OpcionesPortapapeles TFormSelecClip::Opciones() const {
    OpcionesPortapapeles o;
    o.soloActual = cbHorActual_->isChecked();
    o.desde = NumeroPortapapeles(Estrecho(edDesde_));
    o.hasta = NumeroPortapapeles(Estrecho(edHasta_));
    o.lista = Estrecho(edAbrev_);
    o.ident = cbIdent_->isChecked();
    o.dias = cbDias_->isChecked();
    o.horas = cbHoras_->isChecked();
    o.marcas = cbMarcas_->isChecked();
    return o;
}
