/*
 * Builds the macro assistant in code and turns its controls into macro text. The constructor
 * creates the widgets, wires them and sets the starting choices from the current time frame.
 * "Añadir" gathers the controls into one EleccionAsistente, passes it with the shown text to
 * AnadirTerminos and shows the result, so terms pile up in the same edit, which the user may also
 * change by hand. Whoever opens the dialog sets the text with FijarMuestra beforehand and reads it
 * back with Muestra.
 */
#include "entrydialogs/gui/preferasist.h"

#include "entrydialogs/preferasist.h"
#include "model/modelo.h"
#include "platform/gui/controles.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// A plain pointer that owns nothing: the constructor sets it and the destructor clears it, so it
// is null while no assistant exists.
TFormPrefAsist* FormPrefAsist = nullptr;

namespace {

// A typed double quote is the half-period sign.
class EditMedias : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        // Only a typed quote is changed; text set by the program or pasted keeps its quotes.
        // insert puts the sign at the cursor and replaces a selection, and returning early keeps
        // the quote itself out.
        if (e->text() == QStringLiteral("\"")) {
            insert(QString(QChar(0xBD)));
            return;
        }
        QLineEdit::keyPressEvent(e);
    }
};

} // namespace

TFormPrefAsist::TFormPrefAsist(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("FormPrefAsist"));
    setWindowTitle(QStringLiteral("Asistente de preferencias"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* capa = new QVBoxLayout(this);
    auto* fila = new QHBoxLayout;

    auto* rgTipo = new QGroupBox(QStringLiteral("Tipo"), this);
    rgTipo->setObjectName(QStringLiteral("RGTipo"));
    auto* capaTipo = new QVBoxLayout(rgTipo);
    // Object name and caption of each kind. The order is fixed by the letters in BAnadirClick:
    // position 1 here, "Prohibición (x)", is the 'x' at position 1 there.
    const char* tipos[6][2] = {
        {"RBProhibAbs", "Prohibición absoluta (z)"},     {"RBProhib", "Prohibición (x)"},
        {"RBNoUsarSiPosible", "No usar si es posible"},  {"RBPrincipioInterv", "Poner al principio del intervalo"},
        {"RBFinInterv", "Poner al final del intervalo"}, {"RBPonObli", "Poner sesión obligatoriamente"}};
    auto* grupo = new QButtonGroup(this);
    for (int k = 0; k < 6; k++) {
        tipos_[k] = new QRadioButton(QString::fromUtf8(tipos[k][1]), rgTipo);
        tipos_[k]->setObjectName(QString::fromLatin1(tipos[k][0]));
        grupo->addButton(tipos_[k]);
        capaTipo->addWidget(tipos_[k]);
    }
    fila->addWidget(rgTipo);

    auto* derecha = new QVBoxLayout;
    auto* gbHoras = new QGroupBox(QStringLiteral("Horas"), this);
    gbHoras->setObjectName(QStringLiteral("GBHoras"));
    auto* capaHoras = new QGridLayout(gbHoras);
    auto* lDesde = new QLabel(QStringLiteral("Desde:"), gbHoras);
    lDesde->setObjectName(QStringLiteral("LDesde"));
    edDesde_ = new EditMedias(gbHoras);
    edDesde_->setObjectName(QStringLiteral("EdDesde"));
    auto* lHasta = new QLabel(QStringLiteral("Hasta:"), gbHoras);
    lHasta->setObjectName(QStringLiteral("LHasta"));
    edHasta_ = new EditMedias(gbHoras);
    edHasta_->setObjectName(QStringLiteral("EdHasta"));
    capaHoras->addWidget(lDesde, 0, 0);
    capaHoras->addWidget(edDesde_, 0, 1);
    capaHoras->addWidget(lHasta, 1, 0);
    capaHoras->addWidget(edHasta_, 1, 1);
    derecha->addWidget(gbHoras);

    auto* gbDias = new QGroupBox(QString::fromUtf8("Días"), this);
    gbDias->setObjectName(QStringLiteral("GBDias"));
    auto* capaDias = new QGridLayout(gbDias);
    todos_ = new QCheckBox(QString::fromUtf8("Todos los días"), gbDias);
    todos_->setObjectName(QStringLiteral("CBTodosDias"));
    capaDias->addWidget(todos_, 0, 0, 1, 2);
    const char* dias[7][2] = {{"CBLunes", "Lunes"},    {"CBMartes", "Martes"},   {"CBMierc", "Miércoles"},
                              {"CBJueves", "Jueves"},  {"CBViernes", "Viernes"}, {"CBSabado", "Sábado"},
                              {"CBDomingo", "Domingo"}};
    for (int d = 0; d < 7; d++) {
        dias_[d] = new QCheckBox(QString::fromUtf8(dias[d][1]), gbDias);
        dias_[d]->setObjectName(QString::fromLatin1(dias[d][0]));
        capaDias->addWidget(dias_[d], 1 + d % 4, d / 4);
    }
    numDias_ = new QCheckBox(QString::fromUtf8("Número de días"), gbDias);
    numDias_->setObjectName(QStringLiteral("CBNumDias"));
    edNumDias_ = new QLineEdit(QStringLiteral("6"), gbDias);
    edNumDias_->setObjectName(QStringLiteral("EdNumDias"));
    edNumDias_->setMaximumWidth(40);
    capaDias->addWidget(numDias_, 5, 0);
    capaDias->addWidget(edNumDias_, 5, 1);
    derecha->addWidget(gbDias);
    fila->addLayout(derecha);
    capa->addLayout(fila);

    edMuestra_ = new EditMedias(this);
    edMuestra_->setObjectName(QStringLiteral("EdMuestra"));
    QFont f(QStringLiteral("Courier New"));
    f.setBold(true);
    edMuestra_->setFont(f);
    capa->addWidget(edMuestra_);

    auto* botones = new QHBoxLayout;
    auto boton = [&](const char* nombre, const char* texto) {
        auto* b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QString::fromLatin1(nombre));
        // QDialog would otherwise make the focused button the default one; this way Enter keeps
        // meaning OK.
        b->setAutoDefault(false);
        botones->addWidget(b);
        return b;
    };
    QPushButton* anadir = boton("BAnadir", "Añadir");
    QPushButton* borrar = boton("BBorrar", "Borrar");
    botones->addStretch(1);
    QPushButton* ok = boton("BOK", "OK");
    ok->setDefault(true);
    QPushButton* cancelar = boton("BCancelar", "Cancelar");
    capa->addLayout(botones);
    connect(anadir, &QPushButton::clicked, this, &TFormPrefAsist::BAnadirClick);
    connect(borrar, &QPushButton::clicked, this, &TFormPrefAsist::BBorrarClick);
    // 1 is QDialog::Accepted, but the 2 of "Cancelar" is not QDialog::Rejected: Escape closes with
    // 0. A caller has to test for 1, not for the value of a cancel.
    connect(ok, &QPushButton::clicked, this, [this] { done(1); });
    connect(cancelar, &QPushButton::clicked, this, [this] { done(2); });

    // The day boxes, "Todos los días" and "Número de días" exclude each other.
    connect(todos_, &QCheckBox::clicked, this, [this](bool marcada) {
        // Unticking changes nothing else, so no day choice at all is a possible state. The
        // handlers listen to clicked, which setChecked does not emit, so clearing the other boxes
        // here does not run their handlers in turn.
        if (!marcada) return;
        for (QCheckBox* d : dias_)
            d->setChecked(false);
        numDias_->setChecked(false);
        edNumDias_->setEnabled(false);
    });
    for (QCheckBox* d : dias_)
        connect(d, &QCheckBox::clicked, this, [this](bool marcada) {
            if (!marcada) return;
            todos_->setChecked(false);
            numDias_->setChecked(false);
            edNumDias_->setEnabled(false);
        });
    connect(numDias_, &QCheckBox::clicked, this, [this](bool marcada) {
        if (marcada) {
            todos_->setChecked(false);
            for (QCheckBox* d : dias_)
                d->setChecked(false);
        }
        // The count can be typed only while its box is ticked; its text is kept when disabled.
        edNumDias_->setEnabled(marcada);
    });

    // FormCreate.
    tipos_[1]->setChecked(true);
    edDesde_->setText(QStringLiteral("0"));
    // The span starts as the whole day, from 0 to the periods of the time frame, which is read
    // only here.
    edHasta_->setText(QString::number(nHoras));
    todos_->setChecked(true);
    edNumDias_->setEnabled(false);
    // Days outside the time frame are hidden; they start unticked and cannot be clicked, so they
    // stay false in BAnadirClick.
    for (int d = 0; d < 7; d++)
        dias_[d]->setVisible(d < nDias);
    FormPrefAsist = this;
}

TFormPrefAsist::~TFormPrefAsist() {
    // With two assistants alive the pointer names the newer one, and destroying the older must not
    // clear it.
    if (FormPrefAsist == this) FormPrefAsist = nullptr;
}

void TFormPrefAsist::FijarMuestra(const std::string& texto) {
    // One line: the breaks of a printed macro show as blanks, which read the same.
    std::string t = texto;
    // i is not advanced after a replacement: it then points at the blank, and the next search goes
    // on from there.
    for (std::size_t i = 0; (i = t.find("\r\n", i)) != std::string::npos;)
        t.replace(i, 2, " ");
    edMuestra_->setText(L1(t));
}

std::string TFormPrefAsist::Muestra() const {
    return Latin1De(edMuestra_->text());
}

void TFormPrefAsist::BAnadirClick() {
    EleccionAsistente e;
    // One letter per radio button, by index in tipos_.
    static const char kinds[] = "zxpado";
    // Stays 0 only if no button is ticked; the constructor ticks one and the exclusive group keeps
    // one ticked.
    e.tipo = 0;
    for (int k = 0; k < 6; k++)
        if (tipos_[k]->isChecked()) {
            e.tipo = kinds[k];
            break;
        }
    e.desde = Latin1De(edDesde_->text());
    e.hasta = Latin1De(edHasta_->text());
    e.todosLosDias = todos_->isChecked();
    e.numeroDeDias = numDias_->isChecked();
    e.dias = Latin1De(edNumDias_->text());
    for (int d = 0; d < 7; d++)
        e.dia[d] = dias_[d]->isChecked();
    // The base is the text as it stands in the edit, so changes made by hand survive the next
    // term.
    FijarMuestra(AnadirTerminos(Muestra(), e));
}

void TFormPrefAsist::BBorrarClick() {
    edMuestra_->clear();
}
