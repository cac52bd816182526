/*
 * Lets the user pick background, pattern and letter colour for a table row, with a live sample.
 * ElegirColoresFila copies the row's colours into the dialog's public fields, showEvent brings the
 * widgets in line with them, and the handlers change only those fields and the sample. The row is
 * written after the dialog ends with 1, so cancelling leaves it as it was. The small panel at the
 * end shows a sample and opens the same dialog for the table its callback supplies.
 */
#include "entrydialogs/gui/color.h"

#include "model/idioma.h"
#include "platform/gui/medidorqt.h"
#include "platform/gui/ventanaprincipal.h"
#include "platform/tabladatos.h"
#include "platform/gui/controles.h"

#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

// Set by ElegirColoresFila to a dialog on its stack and cleared by that dialog's destructor, so it
// is valid only while the choice is under way.
TFormColor* FormColor = nullptr;
QPointer<TFormColorNomAsg> FormColorNomAsg;
// When set, it is called in place of exec. It must return 1 to accept the colours, and any other
// value cancels.
std::function<int(TFormColor&)> MostrarFormColor;

namespace {

// The combo's index is stored as the style, so this order must agree with ClavesEstiloFondo. Style
// 0 is solid, 1 paints nothing and 7 is the diagonal cross; a number out of range falls back to
// solid.
Qt::BrushStyle Pincel(int estilo) {
    static const Qt::BrushStyle estilos[NumEstilosFondo] = {Qt::SolidPattern, Qt::NoBrush,         Qt::HorPattern,
                                                            Qt::VerPattern,   Qt::BDiagPattern,    Qt::FDiagPattern,
                                                            Qt::CrossPattern, Qt::DiagCrossPattern};
    return estilo >= 0 && estilo < NumEstilosFondo ? estilos[estilo] : Qt::SolidPattern;
}

// Each item shows its value as six hex digits, so pure red, 0x0000FF, reads 0000ff. The number
// itself is kept under UserRole, where Seleccionar and the double-click handlers read it.
QListWidget* ListaColores(QWidget* padre, const char* nombre) {
    auto* l = new QListWidget(padre);
    l->setObjectName(QString::fromLatin1(nombre));
    for (int i = 0; i < NumColoresLista; i++) {
        // The form stores colour values (0x00BBGGRR), as the model keeps them.
        const int c = ColoresLista[i];
        QPixmap p(12, 12);
        p.fill(ColorQt(c));
        QPainter borde(&p);
        borde.setPen(Qt::gray);
        borde.drawRect(0, 0, 11, 11);
        // Painting has to end before the pixmap is copied into the icon.
        borde.end();
        auto* item = new QListWidgetItem(QIcon(p), QStringLiteral("%1").arg(ColoresLista[i], 6, 16, QLatin1Char('0')));
        item->setData(Qt::UserRole, c);
        l->addItem(item);
    }
    l->setMinimumWidth(110);
    return l;
}

// A colour outside the fixed list, such as one from the colour dialog, matches no item and leaves
// nothing selected.
void Seleccionar(QListWidget* l, int color) {
    for (int i = 0; i < l->count(); i++)
        if (l->item(i)->data(Qt::UserRole).toInt() == color) {
            l->setCurrentRow(i);
            return;
        }
    l->clearSelection();
}

} // namespace

void ShapeColor::Fijar(int color, int estilo) {
    color_ = color;
    estilo_ = estilo;
    update();
}

// White goes down first because a hatched brush paints only its lines and NoBrush paints nothing.
// The frame is drawn one pixel short so that its right and bottom edges stay inside the widget.
void ShapeColor::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.fillRect(rect(), QBrush(ColorQt(color_), Pincel(estilo_)));
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

MuestraColores::MuestraColores(QWidget* padre) : QWidget(padre) {
    setObjectName(QStringLiteral("Panel2"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    shape_ = new ShapeColor(this);
    shape_->setObjectName(QStringLiteral("ShapeMuestra"));
    solido_ = new ShapeColor(this);
    solido_->setObjectName(QStringLiteral("ShapeMuestraSolido"));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(14);
    etiqueta_ = new QLabel(QStringLiteral("Texto"), this);
    etiqueta_->setObjectName(QStringLiteral("LabelMuestra"));
    etiquetaSolido_ = new QLabel(QStringLiteral("Texto"), this);
    etiquetaSolido_->setObjectName(QStringLiteral("LabelMuestraSolido"));
    for (QLabel* l : {etiqueta_, etiquetaSolido_}) {
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
        l->setAttribute(Qt::WA_TranslucentBackground);
    }
    setMinimumSize(120, 40);
}

// Splits the inside of a 4-pixel margin into two halves. At 160 by 50 each is 76 wide and 42 high,
// the second starting at x 80. The labels are siblings of the shapes, so they are raised to stay
// on top.
void MuestraColores::resizeEvent(QResizeEvent*) {
    const int m = 4, w = (width() - 2 * m) / 2, h = height() - 2 * m;
    shape_->setGeometry(m, m, w, h);
    solido_->setGeometry(m + w, m, w, h);
    etiqueta_->setGeometry(m, m, w, h);
    etiquetaSolido_->setGeometry(m + w, m, w, h);
    etiqueta_->raise();
    etiquetaSolido_->raise();
}

// The left half shows the chosen pattern, and the right half shows the same colours with style 0,
// solid.
void MuestraColores::Fijar(const ColoresFila& c) {
    shape_->Fijar(c.fondo, c.estilo);
    solido_->Fijar(c.fondo, 0);
    for (QLabel* l : {etiqueta_, etiquetaSolido_}) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, ColorQt(c.letra));
        l->setPalette(pal);
    }
}

// ---------------------------------------------------------------------------

TFormColor::TFormColor(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("FormColor"));
    setWindowTitle(QStringLiteral("Color de la asignatura en el horario"));
    auto* capa = new QGridLayout(this);
    auto etiqueta = [this](const char* nombre, const char* texto) {
        auto* l = new QLabel(QString::fromUtf8(texto), this);
        l->setObjectName(QString::fromLatin1(nombre));
        return l;
    };
    capa->addWidget(etiqueta("LFondo", "Fondo"), 0, 0);
    capa->addWidget(etiqueta("LLetra", "Letra"), 0, 1);
    fondo_ = ListaColores(this, "fcColorListFondo");
    letra_ = ListaColores(this, "fcColorListLetra");
    capa->addWidget(fondo_, 1, 0);
    capa->addWidget(letra_, 1, 1);
    auto* derecha = new QVBoxLayout;
    derecha->addWidget(etiqueta("LEstilo", "Estilo (Sólo al imprimir)"));
    estilo_ = new QComboBox(this);
    estilo_->setObjectName(QStringLiteral("ComboBoxEstilo"));
    derecha->addWidget(estilo_);
    derecha->addWidget(etiqueta("Label4", "Muestra"));
    muestra_ = new MuestraColores(this);
    muestra_->setFixedSize(160, 50);
    derecha->addWidget(muestra_);
    auto* otros = new QPushButton(QStringLiteral("Otros Colores"), this);
    otros->setObjectName(QStringLiteral("BOtrosColores"));
    derecha->addWidget(otros);
    derecha->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("BOK"));
    ok->setDefault(true);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("BCancelar"));
    auto* botones = new QHBoxLayout;
    botones->addWidget(ok);
    botones->addWidget(cancelar);
    derecha->addLayout(botones);
    capa->addLayout(derecha, 0, 2, 2, 1);

    connect(fondo_, &QListWidget::itemDoubleClicked, this, [this] { fcColorListFondoDblClick(); });
    connect(letra_, &QListWidget::itemDoubleClicked, this, [this] { fcColorListLetraDblClick(); });
    // The activated signal comes only from the user's choice, so refilling the combo in showEvent
    // does not change EstiloFondo.
    connect(estilo_, &QComboBox::activated, this, &TFormColor::ComboBoxEstiloChange);
    connect(otros, &QPushButton::clicked, this, &TFormColor::BOtrosColoresClick);
    // ElegirColoresFila accepts 1 alone. Cancel gives 2 and Escape gives 0, and both leave the row
    // alone.
    connect(ok, &QPushButton::clicked, this, [this] { done(1); });
    connect(cancelar, &QPushButton::clicked, this, [this] { done(2); });
}

// Clears the global only if it still points to this dialog, so another one registered since is not
// lost.
TFormColor::~TFormColor() {
    if (FormColor == this) FormColor = nullptr;
}

// The caller must set the three colour fields before showing the dialog, since the sample, both
// lists and the combo are filled from them here.
void TFormColor::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // FormActivate.
    muestra_->Fijar({ColorFondo, EstiloFondo, ColorLetra});
    Seleccionar(fondo_, ColorFondo);
    Seleccionar(letra_, ColorLetra);
    estilo_->clear();
    for (const auto& [clave, texto] : ClavesEstiloFondo)
        estilo_->addItem(L1(TextoIdioma(clave, texto)));
    // A style out of range is shown as entry 0, but the field keeps its value until the user picks
    // another.
    estilo_->setCurrentIndex(EstiloFondo >= 0 && EstiloFondo < NumEstilosFondo ? EstiloFondo : 0);
}

// A single click only highlights; the double click makes the colour count and redraws the sample.
void TFormColor::fcColorListFondoDblClick() {
    if (QListWidgetItem* i = fondo_->currentItem()) {
        ColorFondo = i->data(Qt::UserRole).toInt();
        muestra_->Fijar({ColorFondo, EstiloFondo, ColorLetra});
    }
}

void TFormColor::fcColorListLetraDblClick() {
    if (QListWidgetItem* i = letra_->currentItem()) {
        ColorLetra = i->data(Qt::UserRole).toInt();
        muestra_->Fijar({ColorFondo, EstiloFondo, ColorLetra});
    }
}

void TFormColor::ComboBoxEstiloChange(int indice) {
    if (indice < 0 || indice >= NumEstilosFondo) return;
    EstiloFondo = indice;
    muestra_->Fijar({ColorFondo, EstiloFondo, ColorLetra});
}

void TFormColor::BOtrosColoresClick() {
    int color = ColorFondo;
    bool elegido = false;
    if (ElegirOtroColor)
        elegido = ElegirOtroColor(color);
    else {
        const QColor c = QColorDialog::getColor(ColorQt(ColorFondo), this);
        if (c.isValid()) {
            // Packs red into the low byte, as the model does: red 0x11, green 0x22 and blue 0x33
            // give 0x332211.
            color = c.red() | (c.green() << 8) | (c.blue() << 16);
            elegido = true;
        }
    }
    if (!elegido) return;
    ColorFondo = color;
    muestra_->Fijar({ColorFondo, EstiloFondo, ColorLetra});
}

// Returns true only once the new colours are written. On a closed or empty table, a cancelled
// dialog or a failed write it returns false and leaves resultado untouched.
bool ElegirColoresFila(QWidget* padre, TablaDatos& tabla, const char* clave, const char* porDefecto,
                       ColoresFila* resultado) {
    if (!tabla.Abierta() || tabla.Vacia()) return false;
    TFormColor dialogo(padre);
    FormColor = &dialogo;
    Principal()->TraducirForm(&dialogo);
    dialogo.setWindowTitle(L1(TextoIdioma(clave, porDefecto)));
    const ColoresFila antes = LeerColoresFila(tabla);
    dialogo.ColorFondo = antes.fondo;
    dialogo.EstiloFondo = antes.estilo;
    dialogo.ColorLetra = antes.letra;
    const int r = MostrarFormColor ? MostrarFormColor(dialogo) : dialogo.exec();
    if (r != 1) return false;
    const ColoresFila nuevos{dialogo.ColorFondo, dialogo.EstiloFondo, dialogo.ColorLetra};
    if (!EscribirColoresFila(tabla, nuevos)) return false;
    if (resultado) *resultado = nuevos;
    return true;
}

// ---------------------------------------------------------------------------

TFormColorNomAsg::TFormColorNomAsg(QWidget* padre) : QWidget(padre) {
    setObjectName(QStringLiteral("FormColorNomAsg"));
    setWindowTitle(QStringLiteral("Color"));
    auto* capa = new QVBoxLayout(this);
    muestra_ = new MuestraColores(this);
    muestra_->setFixedSize(190, 60);
    // Until Mostrar is called the sample has a white background, style 7 and black letters.
    muestra_->Fijar({0xFFFFFF, 7, 0});
    capa->addWidget(muestra_);
    auto* b = new QPushButton(QStringLiteral("Color"), this);
    b->setObjectName(QStringLiteral("BColorAsig"));
    connect(b, &QPushButton::clicked, this, &TFormColorNomAsg::BColorAsigClick);
    capa->addWidget(b, 0, Qt::AlignLeft);
    capa->addStretch(1);
}

void TFormColorNomAsg::Mostrar(const ColoresFila& c) {
    muestra_->Fijar(c);
}

// Without a callback, or with no open table that has rows, the button does nothing. The sample
// changes only after a successful write.
void TFormColorNomAsg::BColorAsigClick() {
    TablaDatos* t = TablaActual ? TablaActual() : nullptr;
    if (!t || !t->Abierta() || t->Vacia()) return;
    ColoresFila c;
    if (ElegirColoresFila(this, *t, "SColorAsigHor", "Color de la asignatura en el horario", &c)) Mostrar(c);
}
