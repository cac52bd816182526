/*
 * Draws and edits the preference marks of a line, its teacher, group and room: four small grids of
 * periods by days, each with a title, a count and a macro text. The marks, texts and clipboard are
 * handled in the base NucleoPref; TFormPref passes keys and button clicks to it and copies the
 * results back to the widgets with MostrarTextos. A grid or macro edit that gets the focus sets
 * TipoRejilla, and the buttons act on that type even though they take no focus themselves. A macro
 * is committed when its edit loses the focus or a button is pressed. ElegirFilasLookup offers the
 * list of teachers, groups or rooms for pasting into many at once.
 */
#include "entrydialogs/gui/prefer.h"

#include "entrydialogs/gui/preferasist.h"
#include "model/condicion.h"
#include "model/idioma.h"
#include "model/modulo.h"
#include "platform/conexion.h"
#include "platform/gui/medidorqt.h"
#include "platform/gui/ventanaprincipal.h"
#include "platform/texto.h"
#include "platform/gui/controles.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

// A QPointer, so it turns null by itself when the panel is destroyed.
QPointer<TFormPref> FormPref;

namespace {

constexpr int AnchoColumna0 = 20;
constexpr int AltoFila = 15;
// Column 0 holds the period numbers; then come two columns per day, one letter on each, so that L
// and u read as one heading. With the half periods hidden only the odd columns remain: L, M, X, J,
// V, S, D.
const char* const Cabeceras[15] = {"", "L", "u", "M", "a", "X", "i", "J", "u", "V", "i", "S", "a", "D", "o"};

// With seven days and halves there are 14 columns: 20 + 14 * 12 + 5 = 193 pixels, against 207 at
// 13 each. Five days make 10 columns, which is not over 10, so they keep 13.
int AnchoDatos() {
    // Seven days of half periods must fit the 200-pixel column.
    return 2 * nDias > 10 && usarMediasHoras ? 12 : 13;
}

// The legend: the sixteen marks in their cell colours.
class ImagenMarcas : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        static const char marcas[] = ".pxzado123456789";
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(10);
        f.setBold(true);
        p.setFont(f);
        for (int i = 0; i < 16; i++) {
            // Multiplying before dividing spreads the rounding: the cells start at 0, 11, 23, 34
            // and so on up to 174, so the sixteen fit in 186 pixels.
            const QRect r(i * 186 / 16, 0, 186 / 16, 16);
            // The widget's width decides how many marks are shown: 82 pixels hold the seven from
            // the dot to the o, and 186 hold the digits too.
            if (r.left() >= width()) break;
            const ColoresCeldaPref c = ColoresDeMarca(marcas[i]);
            p.fillRect(r, ColorQt(c.fondo));
            p.setPen(QColor(128, 128, 128));
            p.drawRect(r.adjusted(0, 0, -1, -1));
            p.setPen(ColorQt(c.letra));
            p.drawText(r, Qt::AlignCenter, QString(QChar(marcas[i])));
        }
    }
};

const char* NombreRejilla(char tipo) {
    switch (tipo) {
    case 's':
        return "gridPref";
    case 'p':
        return "gridPrefProf";
    case 'g':
        return "gridPrefGrup";
    default:
        return "gridPrefAula";
    }
}

} // namespace

// ---------------------------------------------------------------------------
// The grid

RejillaPref::RejillaPref(TFormPref& panel, char tipo, QWidget* padre) : QWidget(padre), panel_(panel), tipo_(tipo) {
    setObjectName(QString::fromLatin1(NombreRejilla(tipo)));
    setFocusPolicy(Qt::StrongFocus);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(11);
    f.setBold(true);
    setFont(f);
}

// Odd columns are the first half of each day and even ones the second, which exists only with half
// periods. With five days and no halves the visible ones are 0, 1, 3, 5, 7 and 9; with halves, 0
// to 10.
bool RejillaPref::ColumnaVisible(int c) const {
    if (c == 0) return true;
    if (c > 2 * nDias || c > 14) return false;
    return usarMediasHoras || c % 2 == 1;
}

// Adds the widths of the visible columns to the left of c. At 13 pixels, column 3 starts at 33
// without halves and at 46 with them. Asking for column 15, one past the last, gives the total
// width.
int RejillaPref::XColumna(int c) const {
    int x = 0;
    for (int k = 0; k < c; k++)
        if (ColumnaVisible(k)) x += k == 0 ? AnchoColumna0 : AnchoDatos();
    return x;
}

// Does not check visibility: a hidden column gets the place of the next visible one, so callers
// ask ColumnaVisible first.
QRect RejillaPref::RectCelda(int fila, int columna) const {
    return QRect(XColumna(columna), fila * AltoFila, columna == 0 ? AnchoColumna0 : AnchoDatos(), AltoFila);
}

// Sizes the grid for the current time frame, with one more row for the day letters: six periods
// give 7 * 15 + 5 = 110 pixels. The active cell goes back to the first one, since the old one may
// no longer exist.
void RejillaPref::Ajustar() {
    const int ancho = XColumna(15) + 5;
    setFixedSize(ancho, (std::clamp(nHoras, 0, MaxHoras) + 1) * AltoFila + 5);
    FijarCeldaActiva(1, 1);
}

// Turns a point into a cell; headings and hidden columns do not count. When it returns false,
// columna is left unset and fila may hold a row out of range, so neither may be used.
bool RejillaPref::CeldaEn(const QPoint& p, int& fila, int& columna) const {
    fila = p.y() / AltoFila;
    if (fila < 1 || fila > nHoras) return false;
    for (int c = 1; c <= 14; c++)
        if (ColumnaVisible(c) && RectCelda(fila, c).contains(p)) {
            columna = c;
            return true;
        }
    return false;
}

// Moves the active cell and drops any selection by putting the anchor in the same place. Values
// out of range are brought in, with limits of at least 1 so that a frame without periods or days
// still works. A hidden half column falls back to its day: 4 becomes 3.
void RejillaPref::FijarCeldaActiva(int fila, int columna) {
    fila_ = filaAncla_ = std::clamp(fila, 1, std::max(nHoras, 1));
    columna_ = columnaAncla_ = std::clamp(columna, 1, std::max(2 * nDias, 1));
    if (!ColumnaVisible(columna_)) columna_ = columnaAncla_ = std::max(columna_ - 1, 1);
    update();
}

// Moves the active cell but not the anchor, so the rectangle between them is the selection.
// Nothing is clamped here: the cell must come from CeldaEn.
void RejillaPref::ExtenderSeleccion(int fila, int columna) {
    fila_ = fila;
    columna_ = columna;
    update();
}

// Steps over hidden columns and stays put at the edges. Without halves, right from 3 goes past 4
// to 5; with five days, right from 9 finds nothing up to 10 and stays at 9. Moving also drops the
// selection.
void RejillaPref::Mover(int df, int dc) {
    int f = std::clamp(fila_ + df, 1, std::max(nHoras, 1));
    int c = columna_;
    if (dc) {
        int k = c + dc;
        while (k >= 1 && k <= 2 * nDias && !ColumnaVisible(k))
            k += dc;
        if (k >= 1 && k <= 2 * nDias) c = k;
    }
    FijarCeldaActiva(f, c);
}

void RejillaPref::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const NucleoPref::Juego j = panel_.De(tipo_);
    // The drag may go in any direction, so the corners are put in order before cells are compared
    // with them.
    const int f0 = std::min(filaAncla_, fila_), f1 = std::max(filaAncla_, fila_);
    const int c0 = std::min(columnaAncla_, columna_), c1 = std::max(columnaAncla_, columna_);
    for (int r = 0; r <= nHoras && r <= MaxHoras; r++)
        for (int c = 0; c <= 14; c++) {
            if (!ColumnaVisible(c)) continue;
            const QRect rect = RectCelda(r, c);
            QColor fondo, letra(Qt::black);
            QString texto;
            if (r == 0 || c == 0) {
                fondo = ColorQt(ColorCabeceraPref);
                texto = r == 0 ? QString::fromLatin1(Cabeceras[c]) : QString::number(r);
            } else {
                // Cells count from 1 here because of the headings, while FranjaDeCelda takes them
                // from 0. Without loaded cells each one is drawn as a dot.
                const char marca = j.celdas ? j.celdas[FranjaDeCelda(r - 1, c - 1)][0] : '.';
                const ColoresCeldaPref col = ColoresDeMarca(marca);
                fondo = ColorQt(col.fondo);
                letra = ColorQt(col.letra);
                texto = QString(QChar::fromLatin1(marca));
                // The active cell and the frame of the selection show only with the focus, so
                // among the four grids just the one taking the keys is marked.
                if (hasFocus() && r == fila_ && c == columna_) {
                    fondo = Qt::white;
                    letra = QColor(128, 0, 0);
                }
            }
            p.fillRect(rect, fondo);
            p.setPen(QColor(160, 160, 160));
            p.drawRect(rect.adjusted(0, 0, -1, -1));
            p.setPen(letra);
            p.drawText(rect, Qt::AlignCenter, texto);
            const bool activa = r == fila_ && c == columna_;
            if (hasFocus() && r >= f0 && r <= f1 && c >= c0 && c <= c1 && r > 0 && c > 0 &&
                (activa || f0 != f1 || c0 != c1)) {
                p.setPen(QPen(QColor(128, 0, 0), 2));
                p.drawRect(rect.adjusted(1, 1, -1, -1));
            }
        }
}

// Arrows and Tab move the active cell, and Enter goes to the panel as a carriage return. What is
// left is treated as a mark if it is a single character.
void RejillaPref::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Left:
        Mover(0, -1);
        return;
    case Qt::Key_Right:
    case Qt::Key_Tab:
        Mover(0, 1);
        return;
    case Qt::Key_Backtab:
        Mover(0, -1);
        return;
    case Qt::Key_Up:
        Mover(-1, 0);
        return;
    case Qt::Key_Down:
        Mover(1, 0);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        panel_.Teclear(this, '\r');
        return;
    default:
        break;
    }
    const QString t = e->text();
    // Control keys and characters outside Latin-1 go on to QWidget, so the window can still use
    // them. What passes fits in one byte, which is why the cast below loses nothing.
    if (t.size() != 1 || t[0].unicode() < 32 || t[0].unicode() > 255) {
        QWidget::keyPressEvent(e);
        return;
    }
    panel_.Teclear(this, static_cast<char>(t[0].unicode()));
}

bool RejillaPref::event(QEvent* e) {
    // Tab moves like an arrow key instead of leaving the grid.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // QWidget::event uses both keys to move the focus before keyPressEvent would see them, so
        // they are caught here.
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            keyPressEvent(k);
            return true;
        }
    }
    return QWidget::event(e);
}

// The focus is taken first: that commits a macro being edited elsewhere and sets TipoRejilla to
// this grid. A click on a heading takes the focus but leaves the active cell where it was.
void RejillaPref::mousePressEvent(QMouseEvent* e) {
    setFocus(Qt::MouseFocusReason);
    int f, c;
    if (CeldaEn(e->position().toPoint(), f, c)) FijarCeldaActiva(f, c);
}

// Dragging beyond the cells is ignored, so the selection keeps the last valid cell.
void RejillaPref::mouseMoveEvent(QMouseEvent* e) {
    int f, c;
    if ((e->buttons() & Qt::LeftButton) && CeldaEn(e->position().toPoint(), f, c)) ExtenderSeleccion(f, c);
}

void RejillaPref::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    panel_.gridPrefEnter(this);
    update();
}

void RejillaPref::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    panel_.gridPrefExit();
    update();
}

// ---------------------------------------------------------------------------
// The panel

TFormPref::TFormPref(QWidget* padre) : QWidget(padre) {
    // Builds the buttons and legend on top and the four panels below, with their widgets stored in
    // arrays by Indice. The panels start hidden until MostrarTextos shows those that apply.
    setObjectName(QStringLiteral("FormPref"));
    setWindowTitle(QStringLiteral("Preferencias"));
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);

    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("PanelTop"));
    auto* capaTop = new QVBoxLayout(top);
    capaTop->setContentsMargins(2, 2, 2, 2);
    capaTop->setSpacing(2);
    auto* grupo = new QWidget(top);
    grupo->setObjectName(QStringLiteral("fcButtonGroup1"));
    auto* botones = new QHBoxLayout(grupo);
    botones->setContentsMargins(0, 0, 0, 0);
    botones->setSpacing(2);
    auto boton = [&](QPushButton*& b, const char* nombre, const char* texto, void (TFormPref::*accion)()) {
        b = new QPushButton(QString::fromUtf8(texto), grupo);
        b->setObjectName(QString::fromLatin1(nombre));
        // The buttons act on the grid or edit that had the focus: they must not take it.
        b->setFocusPolicy(Qt::NoFocus);
        b->setStyleSheet(QStringLiteral("padding: 1px 4px;"));
        connect(b, &QPushButton::clicked, this, accion);
        botones->addWidget(b);
    };
    boton(bCortar_, "BCortar", "Cortar", &TFormPref::BCortarClick);
    boton(bCopiar_, "BCopiar", "Copiar", &TFormPref::BCopiarClick);
    boton(bPegar_, "BPegar", "Pegar", &TFormPref::BPegarClick);
    boton(bPegarEn_, "BPegarEn", "Pegar en", &TFormPref::BPegarEnClick);
    boton(bAsistente_, "BAsistente", "Asistente", &TFormPref::BAsistenteClick);
    botones->addStretch(1);
    capaTop->addWidget(grupo);
    imagen_ = new ImagenMarcas(top);
    imagen_->setObjectName(QStringLiteral("ImagePref"));
    // Zero width hides the legend until MostrarTextos or a focus change sets it.
    imagen_->setFixedSize(0, 16);
    capaTop->addWidget(imagen_);
    capa->addWidget(top);

    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("ScrollBox1"));
    scroll_->setWidgetResizable(true);
    auto* contenido = new QWidget(scroll_);
    auto* columnas = new QHBoxLayout(contenido);
    columnas->setContentsMargins(0, 0, 0, 0);
    columnas->setSpacing(0);
    struct Tipo {
        char tipo;
        const char *panel, *titulo, *recuento, *macro;
        int color;
    };
    // The order s, p, g, a is relied on elsewhere: MostrarTextos and EditPrefEnter turn an index
    // back into its letter with it, and the column layout below uses the indices 0 to 3.
    const Tipo tipos[4] = {
        {'s', "PanelAsig", "LAsig", "stRecuento", "EditPref", 0xE6F0FA},
        {'p', "PanelProf", "LProf", "stRecuentoProf", "EditPrefProf", 0xE6FAE6},
        {'g', "PanelGrup", "LGrup", "stRecuentoGrup", "EditPrefGrup", 0xFAF0E6},
        {'a', "PanelAula", "LAula", "stRecuentoAula", "EditPrefAula", 0xF0E6FA},
    };
    for (const Tipo& t : tipos) {
        const int k = Indice(t.tipo);
        auto* p = new QWidget(contenido);
        p->setObjectName(QString::fromLatin1(t.panel));
        p->setFixedWidth(200);
        p->setAutoFillBackground(true);
        QPalette pal = p->palette();
        pal.setColor(QPalette::Window, ColorQt(t.color));
        p->setPalette(pal);
        auto* titulo = new QLabel(p);
        titulo->setObjectName(QString::fromLatin1(t.titulo));
        // The title spans 0 to 90, and the macro edit, created later and so lying on top, covers
        // it from 45 to 85. With the macros hidden the title has the whole height. The count
        // follows at 90 and the grid at 108.
        titulo->setGeometry(5, 0, 190, 90);
        titulo->setWordWrap(true);
        titulo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QFont ft(QStringLiteral("Arial"));
        ft.setPixelSize(12);
        ft.setBold(true);
        titulo->setFont(ft);
        auto* macro = new QPlainTextEdit(p);
        macro->setObjectName(QString::fromLatin1(t.macro));
        macro->setGeometry(5, 45, 190, 40);
        QFont fm(QStringLiteral("Courier New"));
        fm.setPixelSize(12);
        fm.setBold(true);
        macro->setFont(fm);
        macro->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        macro->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        macro->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The focus and key events of the macro edits are handled in eventFilter, so the edits
        // need no class of their own.
        macro->installEventFilter(this);
        auto* recuento = new QLabel(p);
        recuento->setObjectName(QString::fromLatin1(t.recuento));
        recuento->setGeometry(5, 90, 190, 15);
        QFont fr(QStringLiteral("Arial"));
        fr.setPixelSize(11);
        fr.setBold(true);
        recuento->setFont(fr);
        auto* rejilla = new RejillaPref(*this, t.tipo, p);
        rejilla->move(5, 108);
        paneles_[k] = p;
        titulos_[k] = titulo;
        recuentos_[k] = recuento;
        macros_[k] = macro;
        rejillas_[k] = rejilla;
    }
    // Two columns: the line above its group, the teacher above the room.
    for (auto [a, b, nombre] : {std::tuple{0, 2, "PanelAsigGrup"}, std::tuple{1, 3, "PanelProfAula"}}) {
        auto* col = new QWidget(contenido);
        col->setObjectName(QString::fromLatin1(nombre));
        auto* v = new QVBoxLayout(col);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(0);
        v->addWidget(paneles_[a]);
        v->addWidget(paneles_[b]);
        v->addStretch(1);
        columnas->addWidget(col);
    }
    columnas->addStretch(1);
    scroll_->setWidget(contenido);
    capa->addWidget(scroll_, 1);

    // FormCreate.
    AjustarRejillas();
    // Nothing has been copied yet; a successful copy or cut enables pasting.
    bPegar_->setEnabled(false);
    bPegarEn_->setEnabled(false);
    EstadoPortapapelesPref = 0;
    for (QWidget* p : paneles_)
        p->hide();
    TipoRejilla = 0;
    Principal()->TraducirForm(this);
    // Taken after the translation, so that MostrarTextos builds the window title from the
    // translated text.
    TituloPref = windowTitle().toLatin1().toStdString();
}

// The edits are children and are destroyed later, by the base destructor, when this class's
// members are already gone. Without the filter their last events do not come back here.
TFormPref::~TFormPref() {
    for (QPlainTextEdit* m : macros_)
        if (m) m->removeEventFilter(this);
}

// Gives null for a type without a panel, such as the 0 that TipoRejilla holds before anything has
// had the focus.
RejillaPref* TFormPref::Rejilla(char tipo) const {
    const int k = Indice(tipo);
    return k < 0 ? nullptr : rejillas_[k];
}

QPlainTextEdit* TFormPref::EditMacro(char tipo) const {
    const int k = Indice(tipo);
    return k < 0 ? nullptr : macros_[k];
}

// Converts the edit's text to the single-byte form that the core works with, in a buffer of
// LargoMacro. A type without an edit gives an empty text.
std::string TFormPref::TextoEdit(char tipo) const {
    QPlainTextEdit* e = EditMacro(tipo);
    if (!e) return {};
    char texto[LargoMacro] = {};
    const QString q = e->toPlainText();
    AnsiDeWide(texto, std::u16string_view(reinterpret_cast<const char16_t*>(q.utf16()), q.size()));
    return texto;
}

void TFormPref::AjustarRejillas() {
    // Remembers the frame these sizes belong to; CargarPreferencias compares it and lays the grids
    // out again only when it differs.
    marcoAjustado_ = {nDias, nHoras, usarMediasHoras};
    for (RejillaPref* r : rejillas_)
        r->Ajustar();
    const int alto = rejillas_[0]->height();
    // The grid starts at 108 and has 4 pixels below it, with a minimum of 200: a height of 110
    // gives 222, and one of 80 would give 192, so 200 is used.
    for (QWidget* p : paneles_)
        p->setFixedHeight(std::max(108 + alto + 4, 200));
    const bool macros = UsarMacrosPref != 0;
    for (QPlainTextEdit* m : macros_)
        m->setVisible(macros);
    bAsistente_->setVisible(macros);
}

void TFormPref::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // FormActivate: the macros follow the document's option.
    const bool macros = UsarMacrosPref != 0;
    for (QPlainTextEdit* m : macros_)
        m->setVisible(macros);
    bAsistente_->setVisible(macros);
}

void TFormPref::LabelsNegro() {
    for (int k = 0; k < 4; k++) {
        titulos_[k]->setStyleSheet(QStringLiteral("color: black;"));
        recuentos_[k]->setStyleSheet(QStringLiteral("color: black;"));
    }
}

void TFormPref::CargarPreferencias() {
    // The time frame may have changed since the grids were laid out.
    if (marcoAjustado_ != std::tuple{nDias, nHoras, usarMediasHoras}) AjustarRejillas();
    // The base loads marks, titles and counts first; MostrarTextos then only copies them to the
    // widgets.
    NucleoPref::CargarPreferencias();
    MostrarTextos();
}

// Copies the state of the core to the widgets and changes no preference. It can run while an edit
// is losing the focus, so it must not start another commit.
void TFormPref::MostrarTextos() {
    setWindowTitle(L1(TituloPref) + QStringLiteral(": "));
    LabelsNegro();
    for (int k = 0; k < 4; k++) {
        // The dot takes position 0 of the string, so index 0 gives s and index 3 gives a.
        const char tipo = ".spga"[k + 1];
        paneles_[k]->setVisible(PanelVisible[k]);
        titulos_[k]->setText(L1(Titulo[k]));
        recuentos_[k]->setText(L1(Recuento[k]));
        QPlainTextEdit* m = macros_[k];
        const QString texto = QString::fromLatin1(De(tipo).texto);
        // An equal text is not written again, because setPlainText moves the cursor to the start
        // and clears the undo history.
        if (m->toPlainText() != texto) {
            const QSignalBlocker bloqueo(m);
            m->setPlainText(texto);
        }
        rejillas_[k]->update();
    }
    imagen_->setFixedWidth(AnchoLeyenda);
}

// The grid with the focus becomes the target of the buttons. The room grid gets the full legend
// with the digits, the others just the first seven marks.
void TFormPref::gridPrefEnter(RejillaPref* rejilla) {
    LabelsNegro();
    imagen_->setFixedWidth(rejilla->Tipo() == 'a' ? 186 : 82);
    TipoRejilla = rejilla->Tipo();
    bCortar_->setEnabled(true);
    bCopiar_->setEnabled(true);
    bAsistente_->setEnabled(true);
    // Pasting into many needs something copied and a type that ElegirFilasLookup can list, which
    // leaves out the s grid.
    bPegarEn_->setEnabled(EstadoPortapapelesPref == 1 && TipoRejilla != 's');
}

// TipoRejilla stays as it was, and the paste buttons are left alone, so what was copied in one
// grid can be pasted in another.
void TFormPref::gridPrefExit() {
    bCortar_->setEnabled(false);
    bCopiar_->setEnabled(false);
    bAsistente_->setEnabled(false);
}

// Applies one key to the whole selection. Dragging from row 2 to 4 and column 1 to 3 without
// halves gives six cells, since column 2 is hidden and skipped. Cells where the core does not
// accept the key are not confirmed.
void TFormPref::Teclear(RejillaPref* rejilla, char tecla) {
    TipoRejilla = rejilla->Tipo();
    int f = rejilla->FilaActiva(), c = rejilla->ColumnaActiva();
    // Every cell of the rectangle dragged with the mouse takes the key.
    std::vector<std::pair<int, int>> celdas;
    const int fa = rejilla->FilaAncla(), ca = rejilla->ColumnaAncla();
    for (int fi = std::min(fa, f); fi <= std::max(fa, f); fi++)
        for (int ci = std::min(ca, c); ci <= std::max(ca, c); ci++)
            if (rejilla->ColumnaVisible(ci)) celdas.emplace_back(fi, ci);
    bool avanzar = false;
    // Confirming the cells happens between this call and EscribirTablasAplazadas; the two go
    // together, so no return may be added inside the loop.
    AplazarTablas();
    for (auto [fi, ci] : celdas)
        if (NucleoPref::Teclear(fi, ci, tecla, avanzar)) ConfirmarCelda(TipoRejilla, fi, ci);
    EscribirTablasAplazadas();
    // Only a single cell advances. A larger selection stays, so another key can be typed over the
    // same cells.
    if (celdas.size() == 1 && avanzar) {
        Avanzar(f, c);
        rejilla->FijarCeldaActiva(f, c);
    }
    // The counts follow the marks as they are typed.
    ContarPreferencias();
    for (int k = 0; k < 4; k++)
        recuentos_[k]->setText(L1(Recuento[k]));
    rejilla->update();
    rejillas_[0]->update();
}

// Watches the macro edits: entering picks the type, leaving commits the text, and keys are limited
// in length. Returning true swallows the key.
bool TFormPref::eventFilter(QObject* o, QEvent* e) {
    auto* edit = qobject_cast<QPlainTextEdit*>(o);
    if (!edit) return QWidget::eventFilter(o, e);
    if (e->type() == QEvent::FocusIn) {
        EditPrefEnter(edit);
    } else if (e->type() == QEvent::FocusOut) {
        // While a macro is being committed, refreshing the widgets may hide the edit and take its
        // focus away; the flag stops that from starting a second commit.
        if (!saliendo_) EditPrefExit();
    } else if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // A typed double quote is the half-period sign; at most 80 characters.
        if (k->text() == QStringLiteral("\"")) {
            if (edit->toPlainText().size() < LargoTextoCondicion) edit->insertPlainText(QString(QChar(0xBD)));
            return true;
        }
        // Backspace and similar keys carry no printable text, so they still work in a full edit.
        // Typing over a selection is let through as well, since it does not lengthen the text.
        const bool texto = !k->text().isEmpty() && k->text()[0].isPrint();
        if (texto && edit->toPlainText().size() >= LargoTextoCondicion && !edit->textCursor().hasSelection())
            return true;
    }
    return QWidget::eventFilter(o, e);
}

void TFormPref::EditPrefEnter(QPlainTextEdit* edit) {
    LabelsNegro();
    // The edit is identified by its pointer, and its place in macros_ gives the letter.
    char tipo = 0;
    for (int k = 0; k < 4; k++)
        if (macros_[k] == edit) tipo = "spga"[k];
    imagen_->setFixedWidth(tipo == 'a' ? 186 : 82);
    TipoRejilla = tipo;
    bCortar_->setEnabled(true);
    bCopiar_->setEnabled(true);
    bAsistente_->setEnabled(true);
}

// Commits the macro just left. Qt sends this event before the new widget gets its own, so
// TipoRejilla still names the edit being left.
void TFormPref::EditPrefExit() {
    bCortar_->setEnabled(false);
    bCopiar_->setEnabled(false);
    bAsistente_->setEnabled(false);
    saliendo_ = true;
    SalirMacro(TextoEdit(TipoRejilla).c_str());
    MostrarTextos();
    saliendo_ = false;
}

// The buttons take no focus: a macro being typed is committed before they act on it.
void TFormPref::ConfirmarEditActivo() {
    // Does the commit of EditPrefExit but leaves the buttons enabled, because the edit keeps the
    // focus. If a grid has the focus there is nothing pending and it returns.
    QPlainTextEdit* edit = EditMacro(TipoRejilla);
    if (!edit || !edit->hasFocus()) return;
    saliendo_ = true;
    SalirMacro(TextoEdit(TipoRejilla).c_str());
    MostrarTextos();
    saliendo_ = false;
}

void TFormPref::BCopiarClick() {
    ConfirmarEditActivo();
    // A failed copy leaves the paste buttons as they were.
    if (!Copiar()) return;
    bPegar_->setEnabled(true);
    bPegarEn_->setEnabled(TipoRejilla != 's');
}

void TFormPref::BCortarClick() {
    ConfirmarEditActivo();
    if (!Cortar()) return;
    bPegar_->setEnabled(true);
    bPegarEn_->setEnabled(TipoRejilla != 's');
    // Unlike copying, cutting changes the marks, so the widgets are refreshed.
    MostrarTextos();
}

void TFormPref::BPegarClick() {
    ConfirmarEditActivo();
    if (Pegar()) MostrarTextos();
}

void TFormPref::BPegarEnClick() {
    ConfirmarEditActivo();
    // Kept in a local because the dialog takes the focus away from the panel while it is open.
    const char tipo = TipoRejilla;
    if (tipo != 'p' && tipo != 'g' && tipo != 'a') return;
    std::vector<std::string> elegidas;
    // ElegirVarios, when set, takes the place of the dialog. Cancelling either way pastes nothing.
    const bool bien = ElegirVarios ? ElegirVarios(tipo, elegidas) : ElegirFilasLookup(this, tipo, elegidas);
    if (bien) PegarEn(elegidas);
}

// Opens the assistant on the current macro and, if accepted, takes its text as if the user had
// typed it. The type is read before the dialog opens, and without one the result is dropped.
void TFormPref::BAsistenteClick() {
    ConfirmarEditActivo();
    const char tipo = TipoRejilla;
    TFormPrefAsist asistente(this);
    Principal()->TraducirForm(&asistente);
    asistente.FijarMuestra(tipo ? De(tipo).texto : "");
    // 1 is the value of QDialog::Accepted.
    if (asistente.exec() != 1 || !tipo) return;
    char texto[LargoMacro] = {};
    CopiarTexto(texto, asistente.Muestra());
    QPlainTextEdit* m = EditMacro(tipo);
    {
        const QSignalBlocker bloqueo(m);
        m->setPlainText(QString::fromLatin1(texto));
    }
    // Committed directly, since setting the text in the edit does not count as leaving it. The
    // reload afterwards shows in grids and counts what the macro changed.
    SalirMacro(texto);
    CargarPreferencias();
}

// ---------------------------------------------------------------------------
// The lookup of many teachers, groups or rooms

bool ElegirFilasLookup(QWidget* padre, char tipo, std::vector<std::string>& elegidas) {
    // Shows the rows of one table and adds the ABREV of those selected to elegidas, without
    // clearing it first. It returns false and leaves elegidas alone for another type, a closed
    // connection, a failed query or a cancelled dialog. Accepting with nothing selected returns
    // true and adds nothing.
    struct Columna {
        const char *campo, *titulo;
        int ancho;
    };
    std::vector<Columna> columnas;
    const char *tabla, *nombre, *caption;
    // ABREV must stay the first column in each case, because the result is read from column 0.
    if (tipo == 'p') {
        tabla = "Prof";
        nombre = "wwLookupDialogProfes";
        caption = "Lista de profesores";
        columnas = {{"ABREV", "Abrev", 10}, {"NOMBRE", "Nombre", 60}, {"DEPART", "Departamento", 30}};
    } else if (tipo == 'g') {
        tabla = "Grup";
        nombre = "wwLookupDialogGrupos";
        caption = "Lista de grupos";
        columnas = {{"ABREV", "Abrev", 10},
                    {"TURNO", "Turno", 1},
                    {"NIVEL", "Nivel", 5},
                    {"CURSO", "Curso", 3},
                    {"GRUPO", "Grupo", 1}};
    } else if (tipo == 'a') {
        tabla = "Aula";
        nombre = "wwLookupDialogAulas";
        caption = "Lista de aulas";
        columnas = {{"ABREV", "Abrev", 10}, {"NOMBRE", "Nombre", 80}};
    } else
        return false;
    if (!DataMod || !DataMod->FDConnection.Abierta()) return false;
    // For rooms this builds SELECT ABREV, NOMBRE FROM Aula ORDER BY ABREV. The field order of the
    // query is also the column order of the list.
    std::string sql = "SELECT ";
    for (std::size_t i = 0; i < columnas.size(); i++)
        sql += std::string(i ? ", " : "") + columnas[i].campo;
    sql += std::string(" FROM ") + tabla + " ORDER BY ABREV";
    SentenciaSQL s = DataMod->FDConnection.Preparar(sql);
    if (!s.Valida()) return false;

    QDialog dialogo(padre);
    dialogo.setObjectName(QString::fromLatin1(nombre));
    dialogo.setWindowTitle(QString::fromUtf8(caption));
    auto* capa = new QVBoxLayout(&dialogo);
    auto* lista = new QTableWidget(&dialogo);
    lista->setObjectName(QStringLiteral("Lista"));
    lista->setColumnCount(static_cast<int>(columnas.size()));
    QStringList titulos;
    for (const Columna& c : columnas)
        titulos << QString::fromUtf8(c.titulo);
    lista->setHorizontalHeaderLabels(titulos);
    while (s.Siguiente()) {
        const int fila = lista->rowCount();
        lista->insertRow(fila);
        for (int c = 0; c < static_cast<int>(columnas.size()); c++)
            lista->setItem(fila, c, new QTableWidgetItem(L1(s.Texto(c))));
    }
    // Whole rows must be selectable, because selectedRows below returns just the rows selected in
    // full.
    lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista->verticalHeader()->hide();
    const int car = lista->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // Widths in characters are kept between 4 and 30: the 60 of a teacher's name becomes 30 and
    // the 1 of a group becomes 4. With digits 7 pixels wide that is 222 and 40 pixels.
    for (int c = 0; c < static_cast<int>(columnas.size()); c++)
        lista->setColumnWidth(c, std::clamp(columnas[c].ancho, 4, 30) * car + 12);
    capa->addWidget(lista);
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialogo);
    botones->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    botones->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    QObject::connect(botones, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
    QObject::connect(botones, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
    capa->addWidget(botones);
    dialogo.resize(420, 360);
    if (dialogo.exec() != QDialog::Accepted) return false;
    // The list belongs to the dialog, which is a local still alive here, so its items can be read
    // after it closes. The text goes back to Latin-1, as it came from the table.
    for (const QModelIndex& i : lista->selectionModel()->selectedRows())
        elegidas.push_back(lista->item(i.row(), 0)->text().toLatin1().toStdString());
    return true;
}
