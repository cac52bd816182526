/*
 * Builds the distribution panel of a connection and its scrolling cell grid, and turns clicks and
 * arrow keys into calls on the core that the panel inherits. The grid converts viewport points to
 * cells with its cached geometry, moves its current cell and then calls the panel's DGConex
 * handlers. These run the core's operation and refresh the grid, which measures itself again and
 * repaints from the core's display list. In the other direction, the core reaches the widgets and
 * the main window through the virtual methods overridden here. Grid cells count the leading rows
 * and columns too, so some calls subtract them first.
 */
#include "entrydialogs/gui/districonex.h"

#include "entry/gui/marcodatos.h"
#include "entry/marcodatos.h"
#include "entrydialogs/color.h"
#include "entrydialogs/gui/color.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/gui/medidorqt.h"
#include "platform/gui/ventanaprincipal.h"
#include "platform/tabladatos.h"
#include "platform/gui/pintarlista.h"
#include "platform/gui/controles.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

QPointer<TFormDistriConex> FormDistriConex;

namespace {

// Without a focus policy of its own, a clicked button leaves the keyboard in the grid, where the
// arrow keys move the current cell.
QPushButton* BotonSinFoco(QWidget* padre, const char* nombre, const QString& texto) {
    QPushButton* b = Boton(padre, nombre, texto);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

// ---------------------------------------------------------------------------
// The grid

RejillaConex::RejillaConex(TFormDistriConex* panel) : QAbstractScrollArea(panel), panel_(panel) {
    setObjectName("DGConex");
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    QPalette p = viewport()->palette();
    p.setColor(QPalette::Window, ColorQt(14349822));
    viewport()->setPalette(p);
    // paintEvent draws nothing when the connection cannot be shown, and this fill then leaves an
    // empty grid in the same background colour.
    viewport()->setAutoFillBackground(true);
}

void RejillaConex::FijarActual(int fila, int columna) {
    // With 10 rows, 12 becomes 9 and -1 becomes 0. The inner max keeps the upper limit at 0 when
    // there are no rows, because std::clamp needs a lower limit that is not above the upper one.
    fila_ = std::clamp(fila, 0, std::max(0, panel_->FilasRejilla() - 1));
    columna_ = std::clamp(columna, 0, std::max(0, panel_->ColumnasRejilla() - 1));
    viewport()->update();
}

// Has to run after anything that changes the connection's size or the viewport, since painting and
// hit testing both use the geometry cached here. Each scroll range is the part that does not fit:
// 500 pixels of cells in a viewport of 300 give 0 to 200, and cells that fit give 0 to 0.
void RejillaConex::Actualizar() {
    geo_ = panel_->Geometria(MedidorQt());
    const int ancho = static_cast<int>(geo_.AnchoTotal(panel_->ColumnasRejilla()));
    const int alto = static_cast<int>(geo_.AltoTotal(panel_->FilasRejilla()));
    horizontalScrollBar()->setRange(0, std::max(0, ancho - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, std::max(0, alto - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    viewport()->update();
}

// Goes from cell to viewport, the reverse of CeldaEn, so the scroll position is subtracted. A
// column that starts at 100 and is 40 wide has its centre at 90 when scrolled by 30.
QPoint RejillaConex::CentroCelda(int fila, int columna) const {
    const double x = geo_.X(columna) + geo_.anchoColumna / 2 - horizontalScrollBar()->value();
    const double y = geo_.Y(fila) + geo_.Alto(fila) / 2 - verticalScrollBar()->value();
    return {static_cast<int>(x), static_cast<int>(y)};
}

// The result holds the column in x and the row in y. It may lie outside the grid, so callers check
// it before using it as a cell.
QPoint RejillaConex::CeldaEn(const QPoint& p) const {
    return {geo_.ColumnaEn(p.x() + horizontalScrollBar()->value()), geo_.FilaEn(p.y() + verticalScrollBar()->value())};
}

void RejillaConex::paintEvent(QPaintEvent*) {
    if (!EsConexionMostrable(panel_->ConexionActual)) return;
    QPainter p(viewport());
    // Beyond the cells the grid shows its own background.
    p.fillRect(viewport()->rect(), ColorQt(14349822));
    // The display list is in whole-grid coordinates, so the painter is moved back by the scroll.
    // The background fill comes before this because it is in viewport coordinates.
    p.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    PintorLista pintor(viewport()->logicalDpiY());
    pintor.Pintar(p, panel_->Dibujar(geo_, fila_, columna_));
}

void RejillaConex::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const QPoint c = CeldaEn(e->position().toPoint());
    if (c.x() >= 0 && c.y() >= 0 && c.x() < panel_->ColumnasRejilla() && c.y() < panel_->FilasRejilla())
        FijarActual(c.y(), c.x());
    // Called even for a press outside the cells, which leaves the current cell where it was. Grid
    // column 3 is passed as 2, and the leading column as -1.
    panel_->DGConexMouseDown(c.y(), c.x() - 1);
}

void RejillaConex::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const QPoint c = CeldaEn(e->position().toPoint());
    // Only the column matters for the drop. The current cell is not moved here, so it is still the
    // one set by the press.
    panel_->DGConexMouseUp(c.x() - 1);
}

void RejillaConex::keyPressEvent(QKeyEvent* e) {
    int fila = fila_, columna = columna_;
    switch (e->key()) {
    case Qt::Key_Up:
        --fila;
        break;
    case Qt::Key_Down:
        ++fila;
        break;
    case Qt::Key_Left:
        --columna;
        break;
    case Qt::Key_Right:
        ++columna;
        break;
    default:
        QAbstractScrollArea::keyPressEvent(e);
        return;
    }
    // The new position may be one step outside, for example row -1 after Up on row 0, and
    // FijarActual brings it back. The panel is told afterwards because it reads the current row
    // from the grid.
    FijarActual(fila, columna);
    panel_->DGConexKeyDown();
}

void RejillaConex::keyReleaseEvent(QKeyEvent* e) {
    // A held key also sends release events as it repeats. Skipping those leaves the
    // end-of-movement work to the real release.
    if (!e->isAutoRepeat()) panel_->DGConexKeyUp();
    QAbstractScrollArea::keyReleaseEvent(e);
}

void RejillaConex::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    // The scroll ranges depend on the viewport's size, so they are worked out again.
    Actualizar();
}

// ---------------------------------------------------------------------------
// The panel

TFormDistriConex::TFormDistriConex(QWidget* padre) : QWidget(padre) {
    setObjectName("FormDistriConex");
    FormDistriConex = this;
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);

    panel1_ = new QFrame(this);
    panel1_->setObjectName("Panel1");
    panel1_->setFixedHeight(166);
    auto* p1 = new QVBoxLayout(panel1_);
    p1->setContentsMargins(4, 4, 4, 4);
    p1->setSpacing(3);

    auto* filaColor = new QHBoxLayout;
    auto* bColor = BotonSinFoco(panel1_, "BColorConex", "Color");
    filaColor->addWidget(bColor);
    muestra_ = new MuestraColores(panel1_);
    muestra_->setObjectName("Panel3");
    muestra_->setMinimumHeight(30);
    muestra_->Shape()->setObjectName("ShapeMuestraConex");
    muestra_->ShapeSolido()->setObjectName("ShapeMuestraSolidoConex");
    muestra_->Etiqueta()->setObjectName("LMuestraConex");
    muestra_->EtiquetaSolido()->setObjectName("LMuestraSolidoConex");
    filaColor->addWidget(muestra_, 1);
    p1->addLayout(filaColor);

    auto* lDistribucion = new QLabel(QString::fromUtf8("Distribución de las sesiones "), panel1_);
    lDistribucion->setObjectName("LDistribucion");
    p1->addWidget(lDistribucion);
    auto* bAct = BotonSinFoco(panel1_, "BActDistribSes", "Actualizar/Primera/Quitar");
    bOtra_ = BotonSinFoco(panel1_, "BOtra", QString::fromUtf8("Otra combinación"));
    bOtra2_ = BotonSinFoco(panel1_, "BOtra2", QString::fromUtf8("Otra combinación por nivel"));
    for (QPushButton* b : {bAct, bOtra_, bOtra2_})
        p1->addWidget(b);
    auto* filaFijar = new QHBoxLayout;
    cbFijar_ = new QCheckBox("Fijar", panel1_);
    cbFijar_->setObjectName("CBFijarConex");
    cbFijar_->setFocusPolicy(Qt::NoFocus);
    filaFijar->addWidget(cbFijar_);
    lDiaHora_ = new QLabel(panel1_);
    lDiaHora_->setObjectName("LDiaHora");
    QFont negrita = lDiaHora_->font();
    negrita.setBold(true);
    lDiaHora_->setFont(negrita);
    QPalette granate = lDiaHora_->palette();
    granate.setColor(QPalette::WindowText, QColor(128, 0, 0));
    lDiaHora_->setPalette(granate);
    filaFijar->addWidget(lDiaHora_, 1);
    p1->addLayout(filaFijar);
    p1->addStretch();
    capa->addWidget(panel1_);

    panel6_ = new QFrame(this);
    panel6_->setObjectName("Panel6");
    auto* p6 = new QVBoxLayout(panel6_);
    p6->setContentsMargins(0, 0, 0, 0);
    // The grid is given the panel for its calls back. Adding it to the layout below makes panel6_
    // its parent widget, so panel_ is kept apart from the parent.
    rejilla_ = new RejillaConex(this);
    p6->addWidget(rejilla_);
    capa->addWidget(panel6_, 1);

    connect(bColor, &QPushButton::clicked, this, &TFormDistriConex::BColorConex);
    connect(bAct, &QPushButton::clicked, this, &TFormDistriConex::BActDistribSes);
    connect(bOtra_, &QPushButton::clicked, this, &TFormDistriConex::BOtra);
    connect(bOtra2_, &QPushButton::clicked, this, &TFormDistriConex::BOtra2);
    // Uses clicked and not toggled, so that setChecked in ConexionMostrada does not come back as
    // if the user had changed the box.
    connect(cbFijar_, &QCheckBox::clicked, this, &TFormDistriConex::CBFijarConex);
}

TFormDistriConex::~TFormDistriConex() = default;

void TFormDistriConex::ConexionMostrada() {
    cbFijar_->setChecked(Fijada);
    // A normal connection has one layout: nothing to combine or fix.
    for (QWidget* w : std::initializer_list<QWidget*>{bOtra_, bOtra2_, cbFijar_})
        w->setVisible(Flexible);
    // The text belonged to a cell of the connection shown before. It stays blank until a mouse or
    // key release writes it again.
    lDiaHora_->clear();
    panel1_->setVisible(!SinTabla);
    rejilla_->setVisible(!SinTabla);
    // Setting the same cell again looks idle, but it clamps it to the new size: row 9 becomes row
    // 5 if the grid now has 6 rows.
    rejilla_->FijarActual(rejilla_->FilaActual(), rejilla_->ColumnaActual());
    rejilla_->Actualizar();
}

void TFormDistriConex::Mostrar(int n) {
    MostrarConexion(n);
    rejilla_->Actualizar();
}

void TFormDistriConex::FijarMuestras(int fondo, int estilo, int letra) {
    muestra_->Fijar({fondo, estilo, letra});
}

void TFormDistriConex::MostrarDiaHora() {
    // Takes off two leading rows and one leading column: grid row 5, column 3 asks for the text of
    // 3 and 2, and the initial cell (2, 1) for that of 0 and 0.
    lDiaHora_->setText(L1(TextoDiaHora(rejilla_->FilaActual() - 2, rejilla_->ColumnaActual() - 1)));
}

void TFormDistriConex::BActDistribSes() {
    BActDistribSesClick();
    rejilla_->Actualizar();
}

void TFormDistriConex::BOtra() {
    BOtraClick();
    rejilla_->Actualizar();
}

void TFormDistriConex::BOtra2() {
    BOtra2Click(rejilla_->FilaActual());
    rejilla_->Actualizar();
}

void TFormDistriConex::CBFijarConex() {
    CBFijarConexClick(cbFijar_->isChecked());
}

void TFormDistriConex::BColorConex() {
    // The picker edits the table's current row, so there must be an open table with at least one
    // row.
    if (!DataMod || !DataMod->TablaConex.Abierta() || DataMod->TablaConex.Vacia()) return;
    ColoresFila elegidos;
    if (ElegirColoresFila(this, DataMod->TablaConex, "SColorConexHor", "Color de la conexi\xF3n en el horario",
                          &elegidos))
        muestra_->Fijar(elegidos);
    // Cancelled or not, the model takes what the row holds.
    CopiarColoresConex();
    // Comes after the copy to the model, so that the window is refreshed with the new colours in
    // place.
    RefrescarMarcoDatos();
}

void TFormDistriConex::DGConexMouseDown(int fila, int columna) {
    if (!EsConexionMostrable(ConexionActual)) return;
    IniciarArrastre(fila, columna);
    // The drag cursor appears only if IniciarArrastre left a column of 0 or more; a negative one
    // means there is nothing to drag.
    if (ColumnaArrastre >= 0) rejilla_->viewport()->setCursor(Qt::DragMoveCursor);
}

void TFormDistriConex::DGConexMouseUp(int columna) {
    // Restored before the check, so the drag cursor does not remain if the connection can no
    // longer be shown.
    rejilla_->viewport()->unsetCursor();
    if (!EsConexionMostrable(ConexionActual)) return;
    MostrarDiaHora();
    Soltar(columna);
    rejilla_->Actualizar();
}

void TFormDistriConex::DGConexKeyDown() {
    SeleccionarFila(rejilla_->FilaActual());
}

void TFormDistriConex::DGConexKeyUp() {
    // While a key is held, its repeats just select rows through DGConexKeyDown. The day and hour
    // label waits for this final call.
    SeleccionarFila(rejilla_->FilaActual());
    MostrarDiaHora();
    rejilla_->viewport()->update();
}

void TFormDistriConex::Repintar() {
    rejilla_->Actualizar();
}

void TFormDistriConex::AjustarPanelSol() {
    Principal()->AjustarPanelSol();
}

void TFormDistriConex::RefrescarSolucion() {
    Principal()->RefrescarSolucion();
}

void TFormDistriConex::DesactivarFiltro() {
    Principal()->HabilitarComando("MFiltro", false);
}

void TFormDistriConex::RefrescarMarcoDatos() {
    // The cast gives null both when there is no current window and when it is of another type, and
    // then there is nothing to refresh.
    if (auto* m = dynamic_cast<TMarcoDatos*>(MarcoDatosActual)) m->RefrescarConexion();
}
