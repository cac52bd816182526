/*
 * Lets the user arrange a page or cell layout by mouse and keyboard, with a SuperficieDisenio as
 * the single copy of the state. PanelDisenio writes each drag, press or arrow step into the model,
 * and Sincronizar then lays the labels out from it again. EditorDisenio puts the grid, font and
 * kind controls around the panel: a kind button leaves an element waiting, the next press on the
 * panel places it, and AlColocar releases the button. Panel and editor keep a reference to the
 * same model, so it must outlive both, and Mostrar brings the screen up to date after the model is
 * changed elsewhere.
 */
#include "printing/gui/superficie.h"

#include "platform/gui/medidorqt.h"
#include "solution/textocelda.h"

#include "printing/gui/selecimprimir.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <cstring>

namespace {

// Pixels of the corner that resizes instead of moving.
constexpr int Asa = 6;

// There is no upper bound, so p has to lie inside r already. With r.x 10 and r.ancho 50 the handle
// covers x from 54 to 59. An element of 6 pixels or less both ways is all handle, and the mouse
// can only resize it.
bool EnEsquina(const QPoint& p, const RectDisenio& r) {
    return p.x() >= r.x + r.ancho - Asa && p.y() >= r.y + r.alto - Asa;
}

} // namespace

QFont FuenteDeRegistro(const RegFuente& f) {
    return FuenteQt(FuenteTextoDe(f));
}

// A QFont has no colour, so the caller passes the one to keep. The size is rounded to whole
// points: 10.5 becomes 11.
RegFuente RegFuenteDe(const QFont& f, int color) {
    RegFuente r = FuenteDe(f.family().toLatin1().constData(), static_cast<int>(std::lround(f.pointSizeF())));
    r.Color = color;
    r.Estilo = (f.bold() ? FUENTE_NEGRITA : 0) | (f.italic() ? FUENTE_CURSIVA : 0) |
               (f.underline() ? FUENTE_SUBRAYADA : 0) | (f.strikeOut() ? FUENTE_TACHADA : 0);
    return r;
}

// Makes one label per slot, in slot order: etiquetas_[i] shows elementos[i] from here on, so the
// model must not lose slots while the panel lives.
PanelDisenio::PanelDisenio(SuperficieDisenio& modelo, QWidget* padre) : QWidget(padre), modelo_(modelo) {
    setObjectName("PanelCelda");
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    for (std::size_t i = 0; i < modelo_.elementos.size(); ++i) {
        // Unnamed: their texts are the placeholders, not the language file's.
        auto* e = new QLabel(this);
        // Presses and moves go to the panel in its own coordinates, and ElementoEn alone decides
        // which element they hit.
        e->setAttribute(Qt::WA_TransparentForMouseEvents);
        e->hide();
        etiquetas_.push_back(e);
    }
}

// The step is kept at 1 or more because the loops of paintEvent advance by it and would not end
// with 0. Without snapping the model works with step 1, while paso_ keeps the chosen step.
void PanelDisenio::FijarRejilla(int paso, bool ajustar) {
    paso_ = std::max(paso, 1);
    ajustar_ = ajustar;
    modelo_.rejilla = ajustar ? paso_ : 1;
    update();
}

void PanelDisenio::Sincronizar() {
    const RectDisenio& s = modelo_.superficie;
    setGeometry(s.x, s.y, std::max(s.ancho, 1), std::max(s.alto, 1));
    for (std::size_t i = 0; i < etiquetas_.size(); ++i) {
        QLabel* l = etiquetas_[i];
        const ElementoDisenio& e = modelo_.elementos[i];
        l->setVisible(e.visible);
        if (!e.visible) continue;
        const bool logo = EsLogo && EsLogo(e.tipo);
        // Both conditions count: a slot number left in seleccionado is not framed as chosen when
        // the current kind is not an element.
        const bool elegida = static_cast<int>(i) == modelo_.seleccionado && modelo_.EsElemento(modelo_.tipoActual);
        l->setText(QString::fromUtf8(e.texto.c_str()));
        l->setFont(FuenteDeRegistro(e.fuente));
        l->setToolTip(l->text());
        l->setStyleSheet(QStringLiteral("QLabel { border: %1px solid %2; background: %3; }")
                             .arg(elegida ? 2 : 1)
                             .arg(elegida ? "navy" : "black")
                             .arg(logo ? "rgb(128,128,128)" : "transparent"));
        l->setGeometry(e.rect.x, e.rect.y, std::max(e.rect.ancho, 1), std::max(e.rect.alto, 1));
        // Raising in slot order puts the highest slot in front, which is the order ElementoEn
        // searches in. Change one and the other must follow, or a press would pick a label hidden
        // behind another.
        l->raise();
    }
    update();
}

void PanelDisenio::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!ajustar_) return;
    p.setPen(QColor(128, 128, 128));
    for (int x = 0; x < width(); x += paso_)
        for (int y = 0; y < height(); y += paso_)
            p.drawPoint(x, y);
}

int PanelDisenio::ElementoEn(const QPoint& p) const {
    // The label in front first: the last laid out.
    for (int i = static_cast<int>(etiquetas_.size()) - 1; i >= 0; --i) {
        const ElementoDisenio& e = modelo_.elementos[static_cast<std::size_t>(i)];
        if (e.visible && QRect(e.rect.x, e.rect.y, e.rect.ancho, e.rect.alto).contains(p)) return i;
    }
    return -1;
}

void PanelDisenio::mousePressEvent(QMouseEvent* ev) {
    setFocus();
    const QPoint p = ev->position().toPoint();
    // While an element waits to be placed the press counts as one on the bare surface, even over a
    // label, so it places the new element instead of selecting the old one.
    const int slot = modelo_.pendiente >= 0 ? -1 : ElementoEn(p);
    // Read before Pulsar changes the model, since the rest of the method depends on whether the
    // press began with an element waiting.
    const int colocado = modelo_.pendiente;
    modelo_.Pulsar(slot, p.x(), p.y());
    if (colocado >= 0) {
        Sincronizar();
        if (AlColocar) AlColocar(colocado);
        // Leaves before the drag state is set, so the press that places an element does not also
        // start moving it.
        return;
    }
    arrastrando_ = true;
    arrastrado_ = slot;
    // Global coordinates keep the dragged distance independent of the panel's own position and
    // size, which change during a drag.
    origen_ = ev->globalPosition().toPoint();
    if (slot >= 0) {
        inicial_ = modelo_.elementos[static_cast<std::size_t>(slot)].rect;
        redimensionando_ = EnEsquina(p, inicial_);
        if (AlPulsarElemento) AlPulsarElemento(slot);
    } else {
        inicial_ = modelo_.superficie;
        // The press is in panel coordinates, so the surface's corner is measured from 0,0 and not
        // from its place in the scroll area.
        redimensionando_ = EnEsquina(p, {0, 0, inicial_.ancho, inicial_.alto});
        // Pressing the surface away from its corner only selects it.
        arrastrando_ = redimensionando_;
    }
    Sincronizar();
}

// During a drag the rectangle is worked out afresh from inicial_ and the whole distance, never
// from the last step. A width of 40 dragged by -60 stops at 1, and coming back to -10 gives 30,
// with nothing lost to the limit.
void PanelDisenio::mouseMoveEvent(QMouseEvent* ev) {
    if (!arrastrando_) {
        const QPoint p = ev->position().toPoint();
        const int slot = ElementoEn(p);
        const bool esquina = slot >= 0 ? EnEsquina(p, modelo_.elementos[static_cast<std::size_t>(slot)].rect)
                                       : EnEsquina(p, {0, 0, width(), height()});
        setCursor(esquina ? Qt::SizeFDiagCursor : Qt::ArrowCursor);
        return;
    }
    const QPoint d = ev->globalPosition().toPoint() - origen_;
    RectDisenio r = inicial_;
    if (redimensionando_) {
        r.ancho = std::max(1, inicial_.ancho + d.x());
        r.alto = std::max(1, inicial_.alto + d.y());
    } else {
        r.x += d.x();
        r.y += d.y();
    }
    if (arrastrado_ >= 0)
        modelo_.elementos[static_cast<std::size_t>(arrastrado_)].rect = r;
    else
        modelo_.superficie = r;
    Sincronizar();
}

void PanelDisenio::mouseReleaseEvent(QMouseEvent*) {
    // A press on the surface away from its corner starts no drag, so its release must not end one.
    // A click on an element without moving does end as a move of zero pixels.
    if (!arrastrando_) return;
    arrastrando_ = false;
    Terminar(redimensionando_ ? Ajuste::Redimensionar : Ajuste::Mover);
}

void PanelDisenio::keyPressEvent(QKeyEvent* ev) {
    int codigo = 0;
    int dx = 0, dy = 0;
    switch (ev->key()) {
    case Qt::Key_Left:
        codigo = TeclaIzquierda, dx = -1;
        break;
    case Qt::Key_Right:
        codigo = TeclaDerecha, dx = 1;
        break;
    case Qt::Key_Up:
        codigo = TeclaArriba, dy = -1;
        break;
    case Qt::Key_Down:
        codigo = TeclaAbajo, dy = 1;
        break;
    default:
        // Other keys go on to the base class, so the window around the panel can still react to
        // them.
        QWidget::keyPressEvent(ev);
        return;
    }
    // The model hears of the arrow before the selection is checked and before Terminar, whose snap
    // depends on the arrow's direction.
    modelo_.Tecla(codigo);
    const int s = modelo_.seleccionado;
    if (!modelo_.EsElemento(modelo_.tipoActual) || s < 0 || !modelo_.elementos[static_cast<std::size_t>(s)].visible)
        return;
    // An arrow moves the selection a pixel, with Shift resizes it; the end
    // of the step snaps it on to the grid line in the arrow's direction.
    RectDisenio& r = modelo_.elementos[static_cast<std::size_t>(s)].rect;
    const bool tamano = ev->modifiers() & Qt::ShiftModifier;
    if (tamano)
        r.ancho = std::max(1, r.ancho + dx), r.alto = std::max(1, r.alto + dy);
    else
        r.x += dx, r.y += dy;
    Terminar(tamano ? Ajuste::Redimensionar : Ajuste::Mover);
}

// Common end of a mouse drag and of an arrow step. The labels are laid out last, so they also show
// whatever AlTerminarAjuste changes in the model.
void PanelDisenio::Terminar(Ajuste ajuste) {
    const FinAjuste fin = modelo_.FinMovimiento(ajuste);
    if (AlTerminarAjuste) AlTerminarAjuste(fin);
    Sincronizar();
}

EditorDisenio::EditorDisenio(SuperficieDisenio& modelo, const std::vector<BotonTipo>& botones, QWidget* padre)
    : QWidget(padre), modelo_(modelo) {
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName("ScrollBox1");
    auto* fondo = new QWidget;
    fondo->setMinimumSize(560, 110);
    scroll_->setWidget(fondo);
    // The scroll area leaves the inner widget's size alone; Mostrar sets it from the surface, and
    // scroll bars appear when it exceeds the view.
    scroll_->setWidgetResizable(false);
    scroll_->setMinimumHeight(130);
    panel_ = new PanelDisenio(modelo_, fondo);
    capa->addWidget(scroll_, 1);

    auto* rejilla = new QHBoxLayout;
    cbAjustar_ = new QCheckBox(QStringLiteral("Ajustar a la rejilla"), this);
    cbAjustar_->setObjectName("CBAjustarRejilla");
    cbAjustar_->setChecked(true);
    edTam_ = new QSpinBox(this);
    edTam_->setObjectName("EdTamRejilla");
    edTam_->setRange(2, 100);
    edTam_->setValue(5);
    auto* lTam = new QLabel(QStringLiteral("Tamaño de la rejilla"), this);
    lTam->setObjectName("LTamRejilla");
    rejilla->addWidget(cbAjustar_);
    rejilla->addWidget(lTam);
    rejilla->addWidget(edTam_);
    rejilla->addStretch(1);
    capa->addLayout(rejilla);

    auto* fuentes = new QHBoxLayout;
    fontCombo_ = new QFontComboBox(this);
    fontCombo_->setObjectName("FontCombo");
    fontSizeCombo_ = new QComboBox(this);
    fontSizeCombo_->setObjectName("FontSizeCombo");
    fontSizeCombo_->setEditable(true);
    for (const char* t : {"8", "9", "10", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"})
        fontSizeCombo_->addItem(QString::fromLatin1(t));
    auto* bFuente = new QPushButton(QStringLiteral("&Fuente"), this);
    bFuente->setObjectName("BFuente");
    auto* bBorrar = new QPushButton(QStringLiteral("&Borrar elemento"), this);
    bBorrar->setObjectName("BBorrar");
    fuentes->addWidget(fontCombo_, 2);
    fuentes->addWidget(fontSizeCombo_);
    fuentes->addWidget(bFuente);
    fuentes->addWidget(bBorrar);
    capa->addLayout(fuentes);

    auto* grupo = new QGroupBox(this);
    grupo->setObjectName("fcButtonGroup1");
    auto* capaGrupo = new QGridLayout(grupo);
    capaGrupo->setSpacing(2);
    botones_ = new QButtonGroup(this);
    for (std::size_t i = 0; i < botones.size(); ++i) {
        auto* b = new QPushButton(QString::fromUtf8(botones[i].titulo), grupo);
        b->setObjectName(QString::fromLatin1(botones[i].nombre));
        b->setCheckable(true);
        // The kind is the button's id in the group, so idClicked hands Anadir the kind directly
        // and Boton finds a button by it.
        botones_->addButton(b, botones[i].tipo);
        // Three to a row: the fifth button, i = 4, goes to row 1, column 1.
        capaGrupo->addWidget(b, static_cast<int>(i) / 3, static_cast<int>(i) % 3);
    }
    capa->addWidget(grupo);

    connect(botones_, &QButtonGroup::idClicked, this, [this](int tipo) { Anadir(tipo); });
    connect(bBorrar, &QPushButton::clicked, this, [this] { BBorrarClick(); });
    connect(bFuente, &QPushButton::clicked, this, [this] { BFuenteClick(); });
    connect(fontCombo_, &QFontComboBox::currentFontChanged, this,
            [this](const QFont& f) { CambiarFuente(f.family(), -1); });
    connect(fontSizeCombo_, &QComboBox::currentTextChanged, this,
            [this](const QString& t) { CambiarFuente({}, EnteroInicial(t)); });
    connect(cbAjustar_, &QCheckBox::toggled, this, [this] { PintarRejilla(); });
    connect(edTam_, &QSpinBox::valueChanged, this, [this] { PintarRejilla(); });
    // The panel holds a single handler for each event. Assigning AlColocar or AlPulsarElemento
    // elsewhere replaces these, and the kind button would stay down or the font controls stop
    // following the selection.
    panel_->AlColocar = [this](int) {
        TerminarColocacion();
        panel_->setFocus();
    };
    panel_->AlPulsarElemento = [this](int slot) { MostrarFuenteElemento(slot); };
}

// Null when the designer has no button for that kind.
QPushButton* EditorDisenio::Boton(int tipo) const {
    return qobject_cast<QPushButton*>(botones_->button(tipo));
}

void EditorDisenio::Mostrar() {
    // A waiting element and a selection refer to the contents shown before, so both are dropped
    // ahead of laying out the labels.
    modelo_.TerminarColocacion();
    modelo_.tipoActual = -1;
    modelo_.seleccionado = -1;
    panel_->Sincronizar();
    scroll_->widget()->resize(std::max(560, modelo_.superficie.ancho + 10),
                              std::max(110, modelo_.superficie.alto + 10));
    PintarRejilla();
}

void EditorDisenio::PintarRejilla() {
    // The product is cut to a whole number: step 5 at scale 1.5 gives 7.
    panel_->FijarRejilla(static_cast<int>(edTam_->value() * escala), cbAjustar_->isChecked());
}

void EditorDisenio::Anadir(int tipo) {
    // Sized to its placeholder in the font of the slot it fills.
    int libre = -1;
    for (std::size_t i = 0; i < modelo_.elementos.size() && libre < 0; ++i)
        if (!modelo_.elementos[i].visible) libre = static_cast<int>(i);
    const std::string texto = TextoTipo ? TextoTipo(tipo) : std::string();
    const QFont f = libre >= 0 ? FuenteDeRegistro(modelo_.elementos[static_cast<std::size_t>(libre)].fuente) : font();
    const QFontMetrics medida(f);
    const QString q = QString::fromUtf8(texto.c_str());
    // A logo starts 65 by 75.
    const bool logo = panel_->EsLogo && panel_->EsLogo(tipo);
    // Text gets 4 pixels more than its width and 2 more than its height, so 60 by 15 becomes 64 by
    // 17. A negative result means nothing is waiting, and the pressed button has to come up again.
    if (modelo_.Anadir(tipo, texto, logo ? 65 : medida.horizontalAdvance(q) + 4, logo ? 75 : medida.height() + 2) < 0) {
        TerminarColocacion();
        return;
    }
    panel_->setCursor(Qt::DragCopyCursor);
}

void EditorDisenio::TerminarColocacion() {
    modelo_.TerminarColocacion();
    panel_->setCursor(Qt::ArrowCursor);
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // while the buttons are cleared.
    botones_->setExclusive(false);
    for (QAbstractButton* b : botones_->buttons())
        b->setChecked(false);
    botones_->setExclusive(true);
}

void EditorDisenio::MostrarFuenteElemento(int slot) {
    const QFont f = FuenteDeRegistro(modelo_.elementos[static_cast<std::size_t>(slot)].fuente);
    // Setting the combos emits the same signals as a choice by the user. The flag makes
    // CambiarFuente ignore them, otherwise merely selecting an element would write its font back.
    mostrando_ = true;
    fontCombo_->setCurrentFont(f);
    fontSizeCombo_->setCurrentText(QString::number(f.pointSize()));
    mostrando_ = false;
}

void EditorDisenio::BFuenteClick() {
    const int s = modelo_.seleccionado;
    if (!modelo_.EsElemento(modelo_.tipoActual) || s < 0) return;
    ElementoDisenio& e = modelo_.elementos[static_cast<std::size_t>(s)];
    bool bien = false;
    const QFont f = QFontDialog::getFont(&bien, FuenteDeRegistro(e.fuente), this);
    // The dialog's font brings no colour, so the element keeps its own; a cancelled dialog leaves
    // the record as it was.
    if (bien) e.fuente = RegFuenteDe(f, e.fuente.Color);
    MostrarFuenteElemento(s);
    panel_->Sincronizar();
    if (AlCambiarFuente) AlCambiarFuente();
}

// Each combo changes one half of the font: an empty family keeps the name and a negative size
// keeps the size. Typing 12 in the size box arrives as 1 and then 12, and both are stored and
// shown at once.
void EditorDisenio::CambiarFuente(const QString& familia, int tamano) {
    const int s = modelo_.seleccionado;
    if (mostrando_ || !modelo_.EsElemento(modelo_.tipoActual) || s < 0) return;
    RegFuente& f = modelo_.elementos[static_cast<std::size_t>(s)].fuente;
    if (!familia.isEmpty()) {
        const QByteArray nombre = familia.toLatin1();
        // The copy stops one byte short of the field, so this zero fill is what ends a name long
        // enough to be cut.
        std::memset(f.Nombre, 0, sizeof f.Nombre);
        std::strncpy(f.Nombre, nombre.constData(), sizeof f.Nombre - 1);
    }
    if (tamano >= 0) f.Tamano = tamano;
    panel_->Sincronizar();
    if (AlCambiarFuente) AlCambiarFuente();
}

void EditorDisenio::BBorrarClick() {
    const int slot = modelo_.Borrar();
    if (slot < 0) return;
    panel_->Sincronizar();
    if (AlBorrar) AlBorrar(slot);
}
