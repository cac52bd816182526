/*
 * Builds a two-page dialog that turns the user's choices into an operation and the run settings.
 * The constructor creates both pages and the buttons, and the first show takes the base captions
 * and applies Tag. The page buttons then only change Paso and call MostrarPaso, which holds the
 * logic for every step: it refreshes the operations page, sets up the kinds page, or stores the
 * result and accepts. The choices live in the radio buttons until that last step, which writes
 * them to the shared globals and to operacion_. Tag must therefore be set between construction and
 * the first show.
 */
#include "engine/gui/asistentegenerar.h"

#include "engine/describir.h"
#include "engine/estadogeneracion.h"
#include "engine/parametros.h"
#include "model/modelo.h"
#include "platform/gui/controles.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFormAsistenteGenerar* FormAsistenteGenerar = nullptr;

namespace {

// Indexes into op_, so the order must match nombres, textos and the captions saved in textos_.
// PonerActual and MoverActual have buttons here but no operation of their own: step 3 turns them
// into the edited-session ones.
enum {
    PonerTodas,
    PonerNoColocadas,
    PonerEditada,
    PonerActual,
    MoverNoCondic,
    MoverMarcadas,
    MoverEditada,
    MoverActual
};

// The description is read as Latin-1 bytes, and runs of blanks collapse to one so that it fits
// inside a button caption.
QString DescripcionDeSesion(int s) {
    char d[LargoDescripcion] = {};
    DescribirSesion(ListaSesiones[s], d);
    return QString::fromLatin1(d).trimmed().simplified();
}

// The range is tested first, so an index of -1 or one past UltimaSesion never reaches
// ListaSesiones.
bool Valida(int s) {
    return s >= 0 && s <= UltimaSesion && ListaSesiones[s].linea < MaxAsignaturas;
}

} // namespace

TFormAsistenteGenerar::TFormAsistenteGenerar(QWidget* padre) : QDialog(padre) {
    setObjectName("FormAsistenteGenerar");
    setWindowTitle("Asistente para generar horarios");
    // No border of its own: the frame drawn here stands for it.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // The selector names this dialog, so the border is not drawn around its child widgets.
    setStyleSheet("QDialog#FormAsistenteGenerar { border: 2px solid #40607f; background: #f0f0f0; }");
    FormAsistenteGenerar = this;
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(14, 12, 14, 12);

    panel1_ = new QWidget(this);
    panel1_->setObjectName("Panel1");
    auto* l1 = new QVBoxLayout(panel1_);
    const char* nombres[8] = {"RBPonerTodas",    "RBPonerNoColocadas", "RBPonerEditada", "RBPonerActual",
                              "RBMoverNoCondic", "RBMoverMarcadas",    "RBMoverEditada", "RBMoverActual"};
    const char* textos[8] = {"Poner todas las sesiones.",
                             "Poner las sesiones no colocadas.",
                             "Poner sesión editada.",
                             "Poner sesión actual (de lista de no colocadas)",
                             "Mover las sesiones que no cumplen las condiciones.",
                             "Mover las sesiones marcadas.",
                             "Mover sesión editada.",
                             "Mover sesión actual."};
    for (int i = 0; i < 8; ++i) {
        op_[i] = new QRadioButton(QString::fromUtf8(textos[i]), panel1_);
        op_[i]->setObjectName(nombres[i]);
        // The gap separates the four placing choices from the four moving ones.
        if (i == MoverNoCondic) l1->addSpacing(10);
        l1->addWidget(op_[i]);
    }
    l1->addStretch();
    op_[PonerNoColocadas]->setChecked(true);
    raiz->addWidget(panel1_, 1);

    panel2_ = new QWidget(this);
    panel2_->setObjectName("Panel2");
    auto* l2 = new QVBoxLayout(panel2_);
    const char* nombresTipo[4] = {"RBGenAvanzada", "RBPruebaRapidaSinCond", "RBPruebaRapidaConProhib",
                                  "RBGenConvencional"};
    const char* textosTipo[4] = {"Generación avanzada", "Prueba rápida sin condiciones",
                                 "Prueba rápida con prohibiciones", "Generación convencional"};
    for (int i = 0; i < 4; ++i) {
        tipo_[i] = new QRadioButton(QString::fromUtf8(textosTipo[i]), panel2_);
        tipo_[i]->setObjectName(nombresTipo[i]);
        l2->addWidget(tipo_[i]);
    }
    l2->addSpacing(10);
    cbMostrarCambios_ = new QCheckBox("Mostrar cambios.", panel2_);
    cbMostrarCambios_->setObjectName("CBMostrarCambios");
    l2->addWidget(cbMostrarCambios_);
    l2->addStretch();
    raiz->addWidget(panel2_, 1);

    auto* abajo = new QFrame(this);
    abajo->setObjectName("PanelAbajo");
    abajo->setFrameShape(QFrame::StyledPanel);
    auto* la = new QHBoxLayout(abajo);
    auto* titulo = new QLabel("Asistente para generar horarios", abajo);
    titulo->setObjectName("LTitulo");
    QFont f = titulo->font();
    f.setBold(true);
    f.setPixelSize(15);
    titulo->setFont(f);
    titulo->setStyleSheet("color: #1f3f7f;");
    la->addWidget(titulo, 1);
    auto boton = [&](const char* nombre, const char* texto) {
        auto* b = new QPushButton(QString::fromUtf8(texto), abajo);
        b->setObjectName(nombre);
        // Push buttons in a dialog are auto-default, so one with the focus would take the Enter
        // key; with this off, Enter stays with "&Siguiente".
        b->setAutoDefault(false);
        la->addWidget(b);
        return b;
    };
    QPushButton* anterior = boton("BAnterior", "&Anterior");
    ConectarAyuda(boton("BAyuda", "A&yuda"));
    QPushButton* cerrar = boton("BCerrar", "&Cerrar");
    QPushButton* siguiente = boton("BSiguiente", "&Siguiente");
    siguiente->setDefault(true);
    raiz->addWidget(abajo);
    connect(anterior, &QPushButton::clicked, this, &TFormAsistenteGenerar::BAnteriorClick);
    connect(siguiente, &QPushButton::clicked, this, &TFormAsistenteGenerar::BSiguienteClick);
    // Leaving this way keeps operacion_ at Ninguna, since only step 3 assigns it.
    connect(cerrar, &QPushButton::clicked, this, &QDialog::reject);
    // The clicked signal comes from the user's click and not from setChecked, so loading the
    // stored value below does not change the chosen kind.
    connect(cbMostrarCambios_, &QCheckBox::clicked, this, &TFormAsistenteGenerar::CBMostrarCambiosClick);

    // Kinds run from 1 to 4 and buttons from 0 to 3: a stored 3 checks tipo_[2], while a value out
    // of range, such as 0, falls back to kind 2 and checks tipo_[1].
    const int t = TipoGeneracion >= 1 && TipoGeneracion <= 4 ? TipoGeneracion : 2;
    tipo_[t - 1]->setChecked(true);
    cbMostrarCambios_->setChecked(MostrarCambios == 1);
    resize(560, 380);
}

TFormAsistenteGenerar::~TFormAsistenteGenerar() {
    // A wizard created later may have taken over the pointer, which must then be left alone.
    if (FormAsistenteGenerar == this) FormAsistenteGenerar = nullptr;
}

void TFormAsistenteGenerar::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A dialog can be shown more than once; repeating the setup would take captions that already
    // carry counts as the base ones.
    if (activado_) return;
    activado_ = true;
    // The base captions, after translation: counts are appended to these.
    for (int i = 0; i < 8; ++i)
        textos_[i] = op_[i]->text();
    // Tag is still 1 while the constructor runs, so the caller's value can only be applied here.
    // MostrarPaso then drops the choice if that session does not qualify.
    if (Tag == 2) op_[PonerActual]->setChecked(true);
    if (Tag == 3) op_[MoverActual]->setChecked(true);
    Paso = 1;
    MostrarPaso();
}

void TFormAsistenteGenerar::BSiguienteClick() {
    if (Paso < 3) {
        ++Paso;
        MostrarPaso();
    }
}

void TFormAsistenteGenerar::BAnteriorClick() {
    if (Paso > 1) {
        --Paso;
        MostrarPaso();
    }
}

void TFormAsistenteGenerar::CBMostrarCambiosClick() {
    // Clicking the box, whether to tick or to clear it, selects kind 1.
    tipo_[0]->setChecked(true);
}

void TFormAsistenteGenerar::MostrarPaso() {
    panel1_->hide();
    panel2_->hide();
    if (Paso == 1) {
        // Counted as the run window counts them.
        const CuentaSesiones cuenta = ContarSesiones();
        const int colocadas = cuenta.colocadas, sinColocar = cuenta.sinColocar;
        int marcadas = 0;
        for (int s = 0; s <= UltimaSesion; ++s)
            if (ListaSesiones[s].estado & ESTADO_MARCADA) ++marcadas;
        // With nothing placed, placing everything is the only choice, so the first page is skipped
        // and control falls through to step 2. "&Anterior" from there comes back through here and
        // lands on the second page again.
        if (colocadas == 0) {
            op_[PonerTodas]->setChecked(true);
            Paso = 2;
        } else {
            panel1_->show();
            for (int i = 0; i < 8; ++i) {
                // The page may be shown again after "&Anterior", so each caption restarts from its
                // base text; otherwise the counts would pile up.
                op_[i]->setText(textos_[i]);
                op_[i]->setEnabled(true);
            }
            if (sinColocar > 0)
                op_[PonerNoColocadas]->setText(textos_[PonerNoColocadas] + " (" + QString::number(sinColocar) + ")");
            else
                for (int i : {PonerNoColocadas, PonerEditada, PonerActual})
                    op_[i]->setEnabled(false);
            // Offers a single-session choice only if the session is valid and its placement is the
            // one required. For example, a session with posicion -1 enables PonerEditada and
            // disables MoverEditada, so one session never enables both.
            auto sesion = [&](int boton, int s, bool colocada) {
                const bool vale = Valida(s) && (ListaSesiones[s].posicion >= 0) == colocada;
                op_[boton]->setEnabled(vale);
                if (vale) op_[boton]->setText(textos_[boton] + " (" + DescripcionDeSesion(s) + ")");
            };
            sesion(PonerActual, SesionActual, false);
            sesion(PonerEditada, SesionEditada, false);
            if (marcadas > 0)
                op_[MoverMarcadas]->setText(textos_[MoverMarcadas] + " (" + QString::number(marcadas) + ")");
            else
                op_[MoverMarcadas]->setEnabled(false);
            sesion(MoverEditada, SesionEditada, true);
            sesion(MoverActual, SesionActual, true);
            // The choice preselected at creation may be one this timetable
            // does not offer: it is then not chosen at all.
            for (QRadioButton* b : op_)
                if (b->isChecked() && !b->isEnabled()) {
                    // Qt does not let the checked button of an exclusive group be unchecked, so
                    // exclusivity is lifted for that moment.
                    b->setAutoExclusive(false);
                    b->setChecked(false);
                    b->setAutoExclusive(true);
                }
            return;
        }
    }
    if (Paso == 2) {
        panel2_->show();
        // An earlier visit with MoverNoCondic may have disabled some kinds.
        for (QRadioButton* t : tipo_)
            t->setEnabled(true);
        // This operation runs only with kind 4, so the other three are blocked and TipoGeneracion
        // is set at once, before the last step.
        if (op_[MoverNoCondic]->isChecked()) {
            for (int i : {0, 1, 2})
                tipo_[i]->setEnabled(false);
            TipoGeneracion = 4;
            tipo_[3]->setChecked(true);
        }
        return;
    }
    // Step 3: note the chosen operation and close; the caller runs it.
    TipoGeneracion = tipo_[0]->isChecked() ? 1 : tipo_[1]->isChecked() ? 2 : tipo_[2]->isChecked() ? 3 : 4;
    if (ConfGenActual < 1) ConfGenActual = 1;
    MostrarCambios = cbMostrarCambios_->isChecked() ? 1 : 0;
    // Stays Ninguna if no operation is checked, which can happen when the first page has cleared
    // the preselected one; the dialog is accepted all the same.
    operacion_ = Operacion::Ninguna;
    if (op_[PonerTodas]->isChecked())
        operacion_ = Operacion::PonerTodas;
    else if (op_[PonerNoColocadas]->isChecked())
        operacion_ = Operacion::PonerNoColocadas;
    else if (op_[PonerEditada]->isChecked())
        operacion_ = Operacion::PonerEditada;
    else if (op_[PonerActual]->isChecked()) {
        // The operation works on the edited session, so the current one has to become the edited
        // one before the caller runs it.
        SesionEditada = SesionActual;
        operacion_ = Operacion::PonerEditada;
    } else if (op_[MoverNoCondic]->isChecked())
        operacion_ = Operacion::MoverNoCondic;
    else if (op_[MoverMarcadas]->isChecked())
        operacion_ = Operacion::MoverMarcadas;
    else if (op_[MoverEditada]->isChecked())
        operacion_ = Operacion::MoverEditada;
    else if (op_[MoverActual]->isChecked()) {
        SesionEditada = SesionActual;
        operacion_ = Operacion::MoverEditada;
    }
    // Comes last, so the globals and operacion_ are already set when the caller regains control.
    accept();
}
