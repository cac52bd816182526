/*
 * A panel that shows the current session or free text of the solution window and lets the user
 * place, remove, copy, split or reassign it. Its state is mostly global: SesionActual and
 * TextoLibreActual are what is shown, SesionEditada and TextoLibreEditado what is stored for
 * placing. Buttons, connection grid and unplaced list change these and then usually call
 * ActualizarPanel, which fills the labels, picks the tab, sizes the grid and refills the list.
 * RefrescarSolucion may disturb the selection, so handlers often set SesionActual again after it.
 * ActualizandoPanel and DimensionandoConex stop the panel from reacting to its own changes.
 */
#include "solution/gui/infosesion.h"

#include "engine/combinaciones.h"
#include "engine/condiciones.h"
#include "engine/generacion.h"
#include "model/cadenas.h"
#include "model/idioma.h"
#include "model/modulo.h"
#include "platform/gui/controles.h"
#include "platform/gui/medidorqt.h"
#include "platform/gui/rejilladatos.h"
#include "platform/gui/ventanaprincipal.h"
#include "platform/interfaz.h"
#include "solution/comandos.h"
#include "solution/disgregar.h"
#include "solution/edicion.h"
#include "solution/ganchos.h"
#include "solution/gui/buscarsesion.h"
#include "solution/gui/marcosoluc.h"
#include "solution/infosesion.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <cstring>
#include <vector>

// The constructor points this at the new panel and the destructor clears it, so it is null while
// there is no panel.
TFormInfoSesion* FormInfoSesion = nullptr;

namespace {

QString TextoInfo(const char* clave, const char* porDefecto) {
    return L1(TextoIdioma(clave, porDefecto));
}

const ColorRGB ColorPanel = 15790320;

// A bold label of the panel: dark blue a caption, red a value.
QLabel* EtiquetaPanel(QWidget* padre, const char* nombre, const QString& texto, bool valor) {
    QLabel* l = Etiqueta(padre, nombre, texto);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, valor ? QColor(255, 0, 0) : QColor(0, 0, 128));
    l->setPalette(p);
    return l;
}

// The time-frame choice ("Marco:" and frames 0 and 1) on a row of a grid,
// shown only with two time frames.
QComboBox* FilaMarco(QGridLayout* g, int fila, QWidget* padre, const char* etiqueta, const char* nombre, bool ver,
                     QLabel*& l) {
    l = EtiquetaPanel(padre, etiqueta, "Marco:", false);
    auto* c = new QComboBox(padre);
    c->setObjectName(nombre);
    c->addItems({"0", "1"});
    // The box exists even when it is hidden. It then stays at index 0 unless code changes it, so
    // readers of currentIndex get frame 0 without testing for the second time frame.
    c->setCurrentIndex(0);
    g->addWidget(l, fila, 0);
    g->addWidget(c, fila, 1);
    l->setVisible(ver);
    c->setVisible(ver);
    return c;
}

void Fondo(QWidget* w, ColorRGB color) {
    // A child widget does not paint its own Window colour by default; without the automatic fill
    // the palette set below would not show.
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, ColorQt(color));
    w->setPalette(p);
}

} // namespace

// ---------------------------------------------------------------------------
// The lookup box

ComboBusqueda::ComboBusqueda(QWidget* padre, const char* nombre, int columnas) : QComboBox(padre), columnas_(columnas) {
    setObjectName(nombre);
    setEditable(true);
    // Text typed by the user stays in the edit line and is not added to the list as a row.
    setInsertPolicy(QComboBox::NoInsert);
    setMinimumWidth(70);
    setMaxVisibleItems(15);
    auto* m = new QStandardItemModel(0, columnas, this);
    setModel(m);
    auto* v = new QTableView(this);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->verticalHeader()->hide();
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->horizontalHeader()->setStretchLastSection(true);
    v->setShowGrid(false);
    // The combo takes over the table view as its popup and gives it the model set above. Column 0
    // is then the one copied into the edit line when a row is chosen.
    setView(v);
    setModelColumn(0);
    setCurrentIndex(-1);
}

void ComboBusqueda::FijarTitulos(const QStringList& titulos) {
    // The cast relies on the constructor, which installs a QStandardItemModel; replacing the model
    // elsewhere would break this method, AnadirFila and VaciarFilas.
    auto* m = static_cast<QStandardItemModel*>(model());
    m->setHorizontalHeaderLabels(titulos);
}

void ComboBusqueda::FijarTituloLista(const QString& titulo) {
    setToolTip(titulo);
    view()->setWindowTitle(titulo);
}

void ComboBusqueda::AnadirFila(const QStringList& valores) {
    QList<QStandardItem*> fila;
    // Missing values become empty cells and surplus ones are dropped, so a row has columnas_ cells
    // whatever the caller passes.
    for (int c = 0; c < columnas_; ++c)
        fila.append(new QStandardItem(c < valores.size() ? valores[c] : QString()));
    // QComboBox may select the first row added to an empty list, which would overwrite the edit
    // line. The text is saved here and put back after the insertion.
    const QString texto = currentText();
    static_cast<QStandardItemModel*>(model())->appendRow(fila);
    setEditText(texto);
}

void ComboBusqueda::VaciarFilas() {
    // Emptying the list must not lose what the user has typed, because the lists are refilled just
    // as they are about to open. The text is saved before the rows go and restored after the index
    // is cleared.
    const QString texto = currentText();
    auto* m = static_cast<QStandardItemModel*>(model());
    m->removeRows(0, m->rowCount());
    setCurrentIndex(-1);
    setEditText(texto);
}

std::string ComboBusqueda::Texto() const {
    return Latin1De(currentText());
}

void ComboBusqueda::FijarTexto(const std::string& latin1) {
    // The index is cleared first, since changing it also changes the edit line and would wipe a
    // text set before it. The text need not match a row.
    setCurrentIndex(-1);
    setEditText(L1(latin1));
}

void ComboBusqueda::showPopup() {
    // The signal comes before the columns are measured, so that connected slots can fill the rows
    // and the popup is sized for the new contents.
    emit Desplegado();
    auto* v = static_cast<QTableView*>(view());
    v->resizeColumnsToContents();
    // The 20 pixels are added to the column widths: columns of 60 and 120 ask for 200. A combo 250
    // wide gives the popup 250, as it never gets a minimum below the combo's own width.
    int ancho = 20;
    for (int c = 0; c < columnas_; ++c)
        ancho += v->columnWidth(c);
    v->setMinimumWidth(std::max(ancho, width()));
    QComboBox::showPopup();
}

void ComboBusqueda::focusInEvent(QFocusEvent* e) {
    QComboBox::focusInEvent(e);
    // Opening or closing the popup moves the focus as well. Those moves are filtered out here and
    // in focusOutEvent, so that Entrado and Salido stand for the user reaching or leaving the box.
    if (e->reason() != Qt::PopupFocusReason) emit Entrado();
}

void ComboBusqueda::focusOutEvent(QFocusEvent* e) {
    QComboBox::focusOutEvent(e);
    if (e->reason() != Qt::PopupFocusReason) emit Salido();
}

// ---------------------------------------------------------------------------
// The connection grid

class GridConexion : public QWidget {
public:
    explicit GridConexion(TFormInfoSesion* panel) : QWidget(panel), panel_(panel) {
        setObjectName("DGConex");
        setMouseTracking(false);
        setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    }
    // Both counts stay at 1 or more through FijarTamano; painting, hit testing and sizing all read
    // them.
    int columnas = 1, filas = 1;
    int columna = 0, fila = 0; // the focused cell

    // Changes the grid's dimensions and fixes the height to match. The height cannot be a
    // constant, because row 0 takes its own height from AltoFilaCeroConexion.
    void FijarTamano(int c, int f) {
        columnas = std::max(c, 1);
        filas = std::max(f, 1);
        setFixedHeight(Alto() + 2);
        updateGeometry();
    }
    // A column takes 14 pixels plus a line of 2, with one more line at the left edge: three
    // columns are 3 * 16 + 2 = 50 pixels wide.
    QSize sizeHint() const override { return {columnas * (Ancho + Linea) + Linea, Alto() + 2}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The cell under a point, false outside.
    bool CeldaEn(QPoint p, int& c, int& r) const {
        // The line after a cell counts as part of it: x = 17 gives 15 / 16 = 0, still column 0,
        // and x = 18 gives column 1. Integer division also turns x = 1 into column 0, so the
        // return tests the left edge separately.
        c = (p.x() - Linea) / (Ancho + Linea);
        r = -1;
        int y = Linea;
        // Rows are walked one by one instead of divided, since row 0 may have another height. r
        // keeps -1 when the point lies above or below them.
        for (int k = 0; k < filas; ++k) {
            const int h = AltoFila(k);
            if (p.y() >= y && p.y() < y + h + Linea) r = k;
            y += h + Linea;
        }
        return p.x() >= Linea && c >= 0 && c < columnas && r >= 0;
    }
    // Uses the same steps as CeldaEn, so a click lands on the cell that was painted there. The two
    // must change together.
    QRect Rect(int c, int r) const {
        int y = Linea;
        for (int k = 0; k < r; ++k)
            y += AltoFila(k) + Linea;
        return {Linea + c * (Ancho + Linea), y, Ancho, AltoFila(r)};
    }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override {
        int c = 0, r = 0;
        if (!CeldaEn(e->position().toPoint(), c, r)) return;
        columna = c;
        fila = r;
        panel_->DGConexSelectCell(c, r);
        update();
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        int c = 0, r = 0;
        // Qt delivers a normal press before the double click, so DGConexSelectCell has already
        // made the session of this cell current, if it has one, when the copy runs.
        if (CeldaEn(e->position().toPoint(), c, r)) panel_->BCopiarClick();
    }

private:
    static constexpr int Ancho = 14, Linea = 2;
    int AltoFila(int r) const { return r == 0 ? AltoFilaCeroConexion() : 14; }
    int Alto() const {
        int h = Linea;
        for (int k = 0; k < filas; ++k)
            h += AltoFila(k) + Linea;
        return h;
    }
    TFormInfoSesion* panel_;
};

void GridConexion::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The grey background supplies the grid lines: the cells are painted over it and leave the
    // gaps of Linea pixels uncovered.
    p.fillRect(rect(), QColor(128, 128, 128));
    const int s = panel_->SesionMostrada;
    QFont f("Arial");
    f.setPixelSize(9);
    p.setFont(f);
    for (int r = 0; r < filas; ++r)
        for (int c = 0; c < columnas; ++c) {
            const QRect caja = Rect(c, r);
            // The content of the cell is decided outside the widget; this loop just turns the
            // answer into colours, text and marks. A cell that is not to be drawn becomes a white
            // box.
            const CeldaGrid g = CeldaGridConexion(s, c, r, columnas, filas);
            if (!g.dibujar) {
                p.fillRect(caja, Qt::white);
                continue;
            }
            QRect fondo = caja;
            // Covers the line to the right, so that the cell joins the next column without a
            // visible gap.
            if (g.ensanchar) fondo.setRight(fondo.right() + Linea);
            p.fillRect(fondo, ColorQt(g.fondo));
            if (!g.texto.empty()) {
                p.setPen(ColorQt(g.fuente));
                p.drawText(QRect(caja.left() + 1, caja.top() + 3, caja.width() + Linea, caja.height()),
                           Qt::AlignLeft | Qt::AlignTop, L1(g.texto));
            }
            if (g.marca) {
                // Clears a strip of three pixels at the top of the cell and draws the red line
                // through its middle row, which keeps it readable on any background colour.
                p.fillRect(QRect(caja.left(), caja.top(), caja.width(), 3), Qt::white);
                p.setPen(QColor(255, 0, 0));
                p.drawLine(caja.left(), caja.top() + 1, caja.right(), caja.top() + 1);
            }
            if (c == columna && r == fila && hasFocus()) {
                p.setPen(QPen(Qt::black, 1, Qt::DotLine));
                // drawRect with a one-pixel pen reaches one pixel beyond the rectangle's width and
                // height, so it is reduced to keep the dots inside the cell.
                p.drawRect(caja.adjusted(0, 0, -1, -1));
            }
        }
}

// ---------------------------------------------------------------------------
// The panel

TFormInfoSesion::TFormInfoSesion(QWidget* duenyo) : QWidget(duenyo) {
    setObjectName("FormInfoSesion");
    setWindowTitle(QString::fromLatin1("Informaci\xF3n de la sesi\xF3n"));
    FormInfoSesion = this;
    ActualizandoPanel = 0;
    // Set from the start so that the first ActualizarPanel with a current session fills the
    // unplaced list.
    RellenarSinColocar = 1;
    DimensionandoConex = 0;
    // Read before the two tabs are built, because both pass it to FilaMarco to decide whether the
    // frame row is visible.
    usarBandasAlCrear_ = usarBandas != 0;
    Fondo(this, ColorPanel);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(2);

    auto* panel2 = new QWidget(this);
    panel2->setObjectName("Panel2");
    panel2->setFixedHeight(62);
    auto* l2 = new QVBoxLayout(panel2);
    l2->setContentsMargins(4, 2, 4, 2);
    labHoras_ = new QLabel(panel2);
    labHoras_->setObjectName("labHoras");
    labHoras_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont fh = labHoras_->font();
    fh.setBold(true);
    labHoras_->setFont(fh);
    l2->addWidget(labHoras_);
    raiz->addWidget(panel2);

    pageControl_ = new QTabWidget(this);
    pageControl_->setObjectName("PageControl");
    tabSesion_ = CrearTabSesion();
    tabTexto_ = CrearTabTextoLibre();
    pageControl_->addTab(tabSesion_, QString::fromLatin1("Sesi\xF3n"));
    pageControl_->addTab(tabTexto_, "Texto libre");
    raiz->addWidget(pageControl_, 1);
    // ActualizarPanel depends on this connection: when it switches to tab 1 it does not fill the
    // free text itself but leaves that to the signal.
    connect(pageControl_, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1) MostrarTextoLibre();
    });

    auto* panel3 = new QWidget(this);
    panel3->setObjectName("Panel3");
    panel3->setFixedHeight(72);
    auto* l3 = new QVBoxLayout(panel3);
    l3->setContentsMargins(4, 2, 4, 2);
    l3->addWidget(EtiquetaPanel(panel3, "LTitSesEditada", L1("Sesi\xF3n almacenada"), false));
    lSesEditada_ = new QLabel(panel3);
    lSesEditada_->setObjectName("LSesEditada");
    lSesEditada_->setWordWrap(true);
    lSesEditada_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l3->addWidget(lSesEditada_, 1);
    raiz->addWidget(panel3);
    // The hook captures this panel, so the destructor has to remove it; a later call would
    // otherwise reach a destroyed label.
    GanchosDeSolucion().MostrarSesionEditadaPanel = [this](const std::string& texto) {
        lSesEditada_->setText(L1(texto));
    };

    if (DataMod) {
        tablaSinColocar_ = std::make_unique<TablaDatos>(DataMod->FDConnectionTemp, "SinColoc", "NUM");
        tablaSinColocar_->Abrir();
        // Row movements count as user choices unless ActualizandoPanel is set, as it is while
        // LlenarSinColocar rewrites the table. Without that test each refill would change the
        // current session.
        tablaSinColocar_->Observar([this](const AvisoDatos& a) {
            if (a.tipo == AvisoDatos::Tipo::Movimiento && !ActualizandoPanel) DBGridSinColocarRowChanged();
        });
        sinColocar_->FijarTabla(tablaSinColocar_.get());
        DataMod->TablaTextoCelda.Abrir();
    }
    // Runs last, since it needs the lookup boxes of both tabs and, for the column titles, the open
    // table of unplaced sessions.
    TraducirRejillas();
}

TFormInfoSesion::~TFormInfoSesion() {
    GanchosDeSolucion().MostrarSesionEditadaPanel = nullptr;
    // The table is a member and is destroyed before QWidget deletes its children, the grid among
    // them. Detaching it here keeps the grid from holding a pointer to a dead table.
    if (sinColocar_) sinColocar_->FijarTabla(nullptr);
    // Another panel may have taken the global since this one was built; it is cleared just when it
    // still points here.
    if (FormInfoSesion == this) FormInfoSesion = nullptr;
}

QWidget* TFormInfoSesion::CrearTabSesion() {
    auto* tab = new QWidget;
    tab->setObjectName("TabSesion");
    Fondo(tab, ColorPanel);
    auto* v = new QVBoxLayout(tab);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(3);
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(2);
    labNomAsg_ = EtiquetaPanel(tab, "labNomAsg", "", true);
    labProf_ = EtiquetaPanel(tab, "labProf", "", true);
    labProfVar_ = EtiquetaPanel(tab, "labProfVar", "", true);
    labGrup_ = EtiquetaPanel(tab, "labGrup", "", true);
    labAula_ = EtiquetaPanel(tab, "labAula", "", true);
    labAulaVar_ = EtiquetaPanel(tab, "labAulaVar", "", true);
    labConex_ = EtiquetaPanel(tab, "labConex", "", true);
    labConexFlex_ = EtiquetaPanel(tab, "labConexFlex", "", true);
    g->addWidget(EtiquetaPanel(tab, "LAsig", "Asig:", false), 0, 0);
    g->addWidget(labNomAsg_, 0, 1);
    g->addWidget(EtiquetaPanel(tab, "LProf", "Prof:", false), 0, 2);
    auto* fp = new QHBoxLayout;
    fp->addWidget(labProf_);
    fp->addWidget(labProfVar_);
    fp->addStretch(1);
    g->addLayout(fp, 0, 3);
    g->addWidget(EtiquetaPanel(tab, "LGrupo", "Grupo:", false), 1, 0);
    g->addWidget(labGrup_, 1, 1);
    g->addWidget(EtiquetaPanel(tab, "LAula", "Aula:", false), 1, 2);
    g->addWidget(labAula_, 1, 3);
    g->addWidget(labAulaVar_, 2, 2, 1, 2);
    g->addWidget(EtiquetaPanel(tab, "LConex", "Conex:", false), 3, 0);
    g->addWidget(labConex_, 3, 1);
    g->addWidget(EtiquetaPanel(tab, "LConFlex", "Conex. flex:", false), 3, 2);
    g->addWidget(labConexFlex_, 3, 3);
    marco_ = FilaMarco(g, 4, tab, "LMarco", "wwDBComboBoxMarco", usarBandasAlCrear_, lMarco_);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    v->addLayout(g);
    labdh_ = EtiquetaPanel(tab, "labdh", "", false);
    labses_ = EtiquetaPanel(tab, "labses", "", false);
    v->addWidget(labdh_);
    v->addWidget(labses_);

    auto* fr = new QHBoxLayout;
    fr->addWidget(EtiquetaPanel(tab, "LReasignar", "Reasignar a:", false));
    profLib_ = new ComboBusqueda(tab, "wwDBLookupComboDlgProfesLib", 2);
    grupLib_ = new ComboBusqueda(tab, "wwDBLookupComboDlgGruposLib", 6);
    aulasLib_ = new ComboBusqueda(tab, "wwDBLookupComboDlgAulasLib", 3);
    for (ComboBusqueda* c : {profLib_, grupLib_, aulasLib_})
        fr->addWidget(c, 1);
    v->addLayout(fr);
    // Reaching a reassignment box makes the current session the stored one, so the values typed
    // there refer to the session that is shown. The group box and the frame choice do the same.
    connect(profLib_, &ComboBusqueda::Entrado, this, [] {
        if (SesionActual >= 0) SesionEditada = SesionActual;
    });
    connect(grupLib_, &ComboBusqueda::Entrado, this, [] {
        if (SesionActual >= 0) SesionEditada = SesionActual;
    });
    connect(aulasLib_, &ComboBusqueda::Entrado, this, [this] { wwDBLookupComboDlgAulasLibEnter(); });
    // The room list is rebuilt on entry and again on opening, because the occupancy it shows
    // depends on the current session and the selected cell.
    connect(aulasLib_, &ComboBusqueda::Desplegado, this, [this] { wwDBLookupComboDlgAulasLibEnter(); });
    connect(profLib_, &ComboBusqueda::Desplegado, this, [this] { LlenarListasEntidades(); });
    connect(grupLib_, &ComboBusqueda::Desplegado, this, [this] { LlenarListasEntidades(); });
    // activated is emitted for a choice by the user and not for setCurrentIndex, so MostrarSesion
    // can set the frame without changing the stored session.
    connect(marco_, QOverload<int>::of(&QComboBox::activated), this, [] {
        if (SesionActual >= 0) SesionEditada = SesionActual;
    });

    auto* fb = new QGridLayout;
    fb->setSpacing(3);
    bLimpiar_ = Boton(tab, "BLimpiar", "&Limpiar");
    bBuscar_ = Boton(tab, "BBuscaSesion", "&Buscar");
    bDisgregar_ = Boton(tab, "BDisgregar", "&Disgregar");
    bCopiar_ = Boton(tab, "BCopiar", "&Copiar");
    bQuitar_ = Boton(tab, "BQuitar", "&Quitar");
    bPoner_ = Boton(tab, "BPoner", "&Poner");
    fb->addWidget(bLimpiar_, 0, 0);
    fb->addWidget(bBuscar_, 0, 1);
    fb->addWidget(bDisgregar_, 0, 2);
    fb->addWidget(bCopiar_, 1, 0);
    fb->addWidget(bQuitar_, 1, 1);
    fb->addWidget(bPoner_, 1, 2);
    v->addLayout(fb);
    connect(bLimpiar_, &QPushButton::clicked, this, [this] { BLimpiarClick(); });
    connect(bBuscar_, &QPushButton::clicked, this, [this] { BBuscaSesionClick(); });
    connect(bDisgregar_, &QPushButton::clicked, this, [this] { BDisgregarClick(); });
    connect(bCopiar_, &QPushButton::clicked, this, [this] { BCopiarClick(); });
    connect(bQuitar_, &QPushButton::clicked, this, [this] { BQuitarClick(); });
    connect(bPoner_, &QPushButton::clicked, this, [this] { BPonerClick(); });

    lSesSinColocar_ = EtiquetaPanel(tab, "LSesSinColocar", "Sesiones sin colocar", false);
    v->addWidget(lSesSinColocar_);
    sinColocar_ = new RejillaDatos(tab);
    sinColocar_->setObjectName("DBGridSinColocar");
    sinColocar_->setSelectionBehavior(QAbstractItemView::SelectRows);
    sinColocar_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont fn("Arial Narrow");
    fn.setPixelSize(11);
    sinColocar_->setFont(fn);
    sinColocar_->verticalHeader()->setDefaultSectionSize(16);
    v->addWidget(sinColocar_, 10);

    lDistribucion_ = EtiquetaPanel(tab, "LDistribucion", L1("Distribuci\xF3n de las sesiones"), false);
    v->addWidget(lDistribucion_);
    // The grid keeps its own pointer to the panel for its clicks and painting. It can therefore be
    // moved under the tab on the next line without losing that link.
    dgConex_ = new GridConexion(this);
    dgConex_->setParent(tab);
    auto* fg = new QHBoxLayout;
    fg->addWidget(dgConex_);
    fg->addStretch(1);
    v->addLayout(fg);
    // Takes the room of the unplaced list while it is hidden.
    v->addStretch(1);
    // Hidden until ActualizarPanel learns from DimensionarConexion whether the current session has
    // something to show here.
    dgConex_->hide();
    return tab;
}

QWidget* TFormInfoSesion::CrearTabTextoLibre() {
    auto* tab = new QWidget;
    tab->setObjectName("TabTextoLibre");
    Fondo(tab, ColorPanel);
    auto* v = new QVBoxLayout(tab);
    v->setContentsMargins(4, 4, 4, 4);
    auto* g = new QGridLayout;
    static const char* const etiquetas[5] = {"Label10", "Label11", "Label12", "Label13", "Label14"};
    static const char* const cajas[5] = {"DBLookupComboDlgTexto1", "DBLookupComboDlgTexto2", "DBLookupComboDlgTexto3",
                                         "DBLookupComboDlgTexto4", "DBLookupComboDlgTexto5"};
    for (int k = 0; k < 5; ++k) {
        g->addWidget(EtiquetaPanel(tab, etiquetas[k], L1(std::to_string(k + 1).c_str()), false), k, 0);
        textos_[k] = new ComboBusqueda(tab, cajas[k], 1);
        textos_[k]->FijarTitulos({"Texto"});
        // The fifth line is one character shorter because its buffer also carries the time frame:
        // MostrarTextoLibre reads that from lineas[4][25].
        textos_[k]->lineEdit()->setMaxLength(k == 4 ? 24 : 25);
        g->addWidget(textos_[k], k, 1);
        // k is captured by value, so each box stores its own line number; this must not become a
        // reference to the loop variable.
        connect(textos_[k], &ComboBusqueda::Salido, this, [this, k] { DBLookupComboDlgTextoExit(k); });
        connect(textos_[k], &ComboBusqueda::Desplegado, this, [this] { DBLookupComboDlgTextoDropDown(); });
    }
    g->setColumnStretch(1, 1);
    v->addLayout(g);
    v->addWidget(EtiquetaPanel(tab, "LPonerestos", "Poner estos textos en:", false));
    auto* gt = new QGridLayout;
    profTexto_ = new ComboBusqueda(tab, "wwDBLookupComboDlgProfesTexto", 2);
    grupTexto_ = new ComboBusqueda(tab, "wwDBLookupComboDlgGruposTexto", 6);
    aulasTexto_ = new ComboBusqueda(tab, "wwDBLookupComboDlgAulasTexto", 2);
    gt->addWidget(EtiquetaPanel(tab, "LProfesor", "Profesor:", false), 0, 0);
    gt->addWidget(profTexto_, 0, 1);
    gt->addWidget(EtiquetaPanel(tab, "LGrupo2", "Grupo:", false), 1, 0);
    gt->addWidget(grupTexto_, 1, 1);
    gt->addWidget(EtiquetaPanel(tab, "LAula2", "Aula:", false), 2, 0);
    gt->addWidget(aulasTexto_, 2, 1);
    marcoTexto_ = FilaMarco(gt, 3, tab, "LMarcoTexto", "wwDBComboBoxMarcoTexto", usarBandasAlCrear_, lMarcoTexto_);
    gt->setColumnStretch(1, 1);
    v->addLayout(gt);
    for (ComboBusqueda* c : {profTexto_, grupTexto_, aulasTexto_})
        connect(c, &ComboBusqueda::Desplegado, this, [this] { LlenarListasEntidades(); });
    auto* fb = new QGridLayout;
    bCopiarTexto_ = Boton(tab, "BCopiarTexto", "&Copiar");
    bLimpiarTexto_ = Boton(tab, "BLimpiarTexto", "&Limpiar");
    bPonerTexto_ = Boton(tab, "BPonerTexto", "&Poner");
    bQuitarTexto_ = Boton(tab, "BQuitarTexto", "&Quitar");
    fb->addWidget(bCopiarTexto_, 0, 0);
    fb->addWidget(bLimpiarTexto_, 0, 1);
    fb->addWidget(bPonerTexto_, 1, 0);
    fb->addWidget(bQuitarTexto_, 1, 1);
    v->addLayout(fb);
    v->addStretch(1);
    connect(bCopiarTexto_, &QPushButton::clicked, this, [this] { BCopiarTextoClick(); });
    connect(bLimpiarTexto_, &QPushButton::clicked, this, [this] { BLimpiarTextoClick(); });
    connect(bPonerTexto_, &QPushButton::clicked, this, [this] { BPonerTextoClick(); });
    connect(bQuitarTexto_, &QPushButton::clicked, this, [this] { BQuitarTextoClick(); });
    return tab;
}

void TFormInfoSesion::TraducirRejillas() {
    for (ComboBusqueda* c : {profLib_, profTexto_})
        c->FijarTituloLista(TextoInfo("SListaProf", "Lista de profesores"));
    for (ComboBusqueda* c : {grupLib_, grupTexto_})
        c->FijarTituloLista(TextoInfo("SListaGrup", "Lista de grupos"));
    for (ComboBusqueda* c : {aulasLib_, aulasTexto_})
        c->FijarTituloLista(TextoInfo("SListaAulas", "Lista de aulas"));
    for (ComboBusqueda* c : textos_)
        c->FijarTexto({});
    const QString abrev = TextoInfo("SAbrev", "Abrev"), nombre = TextoInfo("SNombre", "Nombre");
    profLib_->FijarTitulos({abrev, nombre});
    profTexto_->FijarTitulos({abrev, nombre});
    aulasTexto_->FijarTitulos({abrev, nombre});
    // The middle column is the occupancy, which the free-text room list lacks. The order must
    // match the rows added in wwDBLookupComboDlgAulasLibEnter.
    aulasLib_->FijarTitulos({abrev, "Ocup", nombre});
    // Six titles for the six columns of the group boxes, in the order in which
    // LlenarListasEntidades adds the values.
    const QStringList grupos = {abrev,
                                L1(TextoIdiomaSeccion("ConfCelda", "BTurno", "Turno")),
                                TextoInfo("SNivel", "Nivel"),
                                TextoInfo("SCurso", "Curso"),
                                TextoInfo("SGrupo", "Grupo"),
                                TextoInfo("SDescripcion", "Descripcion")};
    grupLib_->FijarTitulos(grupos);
    grupTexto_->FijarTitulos(grupos);
    TitulosSinColocar();
}

void TFormInfoSesion::TitulosSinColocar() {
    if (!tablaSinColocar_ || !tablaSinColocar_->Abierta()) return;
    struct Titulo {
        const char* campo;
        std::string texto;
    };
    const Titulo titulos[] = {
        {"NUM", TextoIdioma("SNum", "N\xBA")},
        {"ASIG", TextoIdioma("SAsig", "Asig.")},
        {"PROF", TextoIdioma("SProf", "Prof.")},
        {"GRUP", TextoIdioma("SGrup", "Grup.")},
        {"AULA", TextoIdioma("SAula", "Aula")},
        {"SESION", TextoIdioma("SSesiones", "Sesiones")},
        {"TIPO", TextoIdioma("STipo", "Tipo")},
        {"CON", TextoIdioma("SConexion", "Conexi\xF3n")},
        {"CONFLEX", TextoIdioma("SConex", "Conex") + "~" + TextoIdioma("SFlexible", "Flexible")},
        {"NIVELCON", TextoIdioma("SNivel", "Nivel") + "~" + TextoIdioma("SConexion", "Conexion")},
    };
    TablaDatos& t = *tablaSinColocar_;
    // Every field is hidden first and those listed above are shown again. POSICION is not among
    // them, so it stays out of sight while DBGridSinColocarRowChanged still reads it.
    for (int i = 0; i < t.NumCampos(); ++i)
        t.Campo(i).FijarVisible(false);
    for (const Titulo& x : titulos)
        if (CampoDatos* f = t.BuscarCampo(x.campo)) {
            f->FijarVisible(true);
            f->FijarEtiqueta(x.texto);
            f->FijarAncho(4);
        }
    sinColocar_->FijarTabla(&t);
    sinColocar_->AjustarAnchos();
}

void TFormInfoSesion::FijarResumen(const QString& texto) {
    labHoras_->setText(texto);
}

void TFormInfoSesion::OcultarSinColocar() {
    sinColocar_->hide();
    lSesSinColocar_->hide();
}

bool TFormInfoSesion::VistaHorario() const {
    // The value is false without a solution window and for view 0; MostrarSesion and
    // ActualizarPanel then offer a reduced set of commands and no unplaced list.
    return MarcoSoluc && MarcoSoluc->VistaActiva() != 0;
}

void TFormInfoSesion::LlenarListasEntidades() {
    auto llenar = [](ComboBusqueda* c, const RegEntidad* lista, int n, bool grupos) {
        c->VaciarFilas();
        for (int i = 0; lista && i < n; ++i) {
            const RegEntidad& e = lista[i];
            // Entries whose id is NINGUNO or higher stand for no entity and are left out of the
            // lists.
            if (e.id >= NINGUNO) continue;
            if (grupos)
                c->AnadirFila({L1(e.ABREV), L1(std::string(e.TURNO, strnlen(e.TURNO, sizeof e.TURNO))),
                               L1(std::string(e.NIVEL, strnlen(e.NIVEL, sizeof e.NIVEL))),
                               L1(std::string(e.CURSO, strnlen(e.CURSO, sizeof e.CURSO))),
                               L1(std::string(e.GRUPO, strnlen(e.GRUPO, sizeof e.GRUPO))), L1(e.DESCRIP)});
            else if (std::strcmp(e.ABREV, "*") != 0)
                c->AnadirFila({L1(e.ABREV), L1(e.NOMBRE)});
        }
    };
    llenar(profLib_, ListaProfesores, NumProfesores, false);
    llenar(profTexto_, ListaProfesores, NumProfesores, false);
    llenar(grupLib_, ListaGrupos, NumGrupos, true);
    llenar(grupTexto_, ListaGrupos, NumGrupos, true);
    // The room box for reassignment is not filled here: its rows carry occupancy and are built by
    // wwDBLookupComboDlgAulasLibEnter.
    llenar(aulasTexto_, ListaAulas, NumAulas, false);
}

void TFormInfoSesion::LlenarListasTexto() {
    if (!DataMod) return;
    // The stored lines are read once and offered in all five boxes, since a line may be used at
    // any position.
    const std::vector<std::string> lineas = LineasTextoCelda(DataMod->FDConnectionTemp);
    for (ComboBusqueda* c : textos_) {
        c->VaciarFilas();
        for (const std::string& l : lineas)
            c->AnadirFila({L1(l)});
    }
}

void TFormInfoSesion::ActualizarPanel() {
    // The current session comes first; the stored one stands in for it when no free text is
    // current. With SesionActual -1 and SesionEditada 7, the panel shows 7, but -1 if
    // TextoLibreActual is 2.
    SesionMostrada = SesionActual >= 0                              ? SesionActual
                     : (SesionEditada >= 0 && TextoLibreActual < 0) ? SesionEditada
                                                                    : -1;
    if (TextoLibreActual >= 0 || TextoLibreEditado >= 0) MostrarTextoLibre();
    if (SesionMostrada >= 0) {
        RegEdicionSesion& e = EdicionSesion;
        // A zero in the first byte empties these strings, so that nothing of the session shown
        // before is left in them when MostrarSesion runs.
        e.Asig[0] = e.Grup[0] = e.Prof[0] = e.Aula[0] = e.Duracion[0] = e.Tipo[0] = e.DiaHora[0] = 0;
        MostrarSesion();
    }
    // Read after MostrarSesion, which can set SesionActual to -1 when the selected cell is not the
    // start of the session. The tab and the grid then follow that result.
    const int pestana = SesionActual >= 0 ? 0 : 1;
    // A real tab change emits currentChanged, which fills the free text; if the tab is already 1
    // there is no signal, and the branch below has to do it.
    if (pageControl_->currentIndex() != pestana)
        pageControl_->setCurrentIndex(pestana);
    else if (pestana == 1)
        MostrarTextoLibre();
    if (SesionActual < 0) {
        dgConex_->hide();
        return;
    }
    ActualizarCeldasConexion(SesionActual);
    // While this is set DGConexSelectCell ignores selections, so resizing the grid cannot change
    // the current session.
    DimensionandoConex = 1;
    int columnas = 1, filas = 1;
    const bool ver = DimensionarConexion(SesionActual, columnas, filas);
    dgConex_->FijarTamano(columnas, filas);
    dgConex_->setVisible(ver);
    if (ver && !ActualizandoPanel) dgConex_->update();
    DimensionandoConex = 0;
    // When the flag is 0 the list is left as it is. DBGridSinColocarRowChanged uses this to avoid
    // rebuilding the very table whose row the user has just chosen.
    if (RellenarSinColocar) {
        sinColocar_->show();
        lSesSinColocar_->show();
        if (VistaHorario())
            LlenarSinColocar();
        else
            OcultarSinColocar();
    }
}

void TFormInfoSesion::LlenarSinColocar() {
    if (!tablaSinColocar_ || !DataMod) return;
    // Keeps the table's observer quiet while the rows are replaced. It drops back to 0 once the
    // table is open again and its titles are set, before an error is reported.
    ActualizandoPanel = 1;
    std::string error;
    bool ok;
    {
        const RelojEspera reloj;
        TablaDatos& t = *tablaSinColocar_;
        t.DesactivarControles();
        // Closed before its rows are rewritten on the temporary connection and reopened afterwards
        // in NUM order, so the grid shows the new rows.
        t.Cerrar();
        ok = EscribirSinColocarPanel(DataMod->FDConnectionTemp, Entidades, IndiceEntidad, &error);
        t.FijarIndice("NUM");
        t.Abrir();
        t.ActivarControles();
        TitulosSinColocar();
        ActualizandoPanel = 0;
    }
    if (!ok) Mensaje(error, TituloAtencion, MB_OK | MB_ICONSTOP);
}

void TFormInfoSesion::MostrarSesion() {
    EstablecerSesionEditada(SesionEditada >= 0 ? SesionEditada : -1);
    for (QLabel* l : {labNomAsg_, labProf_, labGrup_, labAula_, labConex_, labConexFlex_, labses_, labdh_, labProfVar_,
                      labAulaVar_})
        l->clear();
    for (ComboBusqueda* c : {profLib_, grupLib_, aulasLib_})
        c->FijarTexto({});
    // Everything starts disabled and the cases below enable what applies. Search is the exception,
    // as it needs no session.
    for (QPushButton* b : {bLimpiar_, bDisgregar_, bCopiar_, bQuitar_, bPoner_})
        b->setEnabled(false);
    bBuscar_->setEnabled(true);
    // A click on a later slot of a session does not make it current.
    if (MarcoSoluc && MarcoSoluc->SeleccionEnRejilla == 1 && MarcoSoluc->ConfCelda && PtrSesion(SesionActual) &&
        SesionActual <= UltimaSesion) {
        const RegConfCelda& c = *MarcoSoluc->ConfCelda;
        // With nHoras = 10, day 1 and slot 4 make 24, so a session that starts at 23 is dropped
        // from SesionActual. Handlers that choose a session by other means set SeleccionEnRejilla
        // to 0 to avoid this test.
        if (ListaSesiones[SesionActual].posicion != c.CeldaDia * nHoras * 2 + c.CeldaFranja) SesionActual = -1;
    }
    // An index beyond UltimaSesion counts as no session; s stays null, the labels stay empty and
    // most buttons stay disabled.
    const RegSesion* s = SesionActual >= 0 && SesionActual <= UltimaSesion ? PtrSesion(SesionActual) : nullptr;
    if (s) {
        const TextosSesionPanel t = TextosSesion(SesionActual);
        labNomAsg_->setText(L1(t.asig));
        labProf_->setText(L1(t.prof));
        labGrup_->setText(L1(t.grup));
        labAula_->setText(L1(t.aula));
        labConex_->setText(L1(t.conex));
        labConexFlex_->setText(L1(t.conexFlex));
        marco_->setCurrentIndex(t.marco);
        marco_->setEnabled(t.marcoActivo);
        profLib_->FijarTexto(t.reasigProf);
        grupLib_->FijarTexto(t.reasigGrup);
        aulasLib_->FijarTexto(t.reasigAula);
        labdh_->setText(L1(t.diaHora));
        labses_->setText(L1(t.duracion));
        labProfVar_->setText(L1(t.profVar));
        labAulaVar_->setText(L1(t.aulaVar));
    }
    pageControl_->setTabEnabled(1, true);
    if (VistaHorario()) {
        if (s) {
            bLimpiar_->setEnabled(true);
            bCopiar_->setEnabled(true);
            bPoner_->setEnabled(true);
            // A negative position means the session is not placed, so there is nothing to remove.
            bQuitar_->setEnabled(s->posicion >= 0);
            bDisgregar_->setVisible(s->partes > 1 || s->disgregada);
            bDisgregar_->setEnabled(s->partes > 1 || s->disgregada);
            // Tag tells BDisgregarClick what the button does: 1 joins a split session, 0 splits
            // one of several parts. A session of 2 parts that is not split gets 0; once split, and
            // without connections, it gets 1.
            if (s->disgregada && s->conexion == NINGUNO && s->conexionFlex == NINGUNO) {
                bDisgregar_->setText(TextoInfo("SAgregar", "Agregar"));
                bDisgregar_->setProperty("Tag", 1);
                bDisgregar_->setVisible(true);
                bDisgregar_->setEnabled(true);
            } else if (s->partes >= 2) {
                bDisgregar_->setText(TextoInfo("SDisgregar", "Disgregar"));
                bDisgregar_->setProperty("Tag", 0);
                bDisgregar_->setVisible(true);
            }
            // Comes after both cases and overrides them: a session with a fixed or flexible
            // connection can be neither split nor joined from here.
            if (s->conexion != NINGUNO || s->conexionFlex != NINGUNO) bDisgregar_->setVisible(false);
        }
        // A stored session is enough to place or clear, even when no current one fills the labels.
        if (SesionEditada >= 0) {
            bPoner_->setEnabled(true);
            bLimpiar_->setEnabled(true);
        }
    } else if (MarcoSoluc) {
        // Outside the timetable views free texts cannot be edited, and the session buttons are
        // limited to copy and clear.
        pageControl_->setTabEnabled(1, false);
        if (s) {
            bLimpiar_->setEnabled(true);
            bCopiar_->setEnabled(true);
        } else if (SesionEditada >= 0)
            bLimpiar_->setEnabled(true);
    }
}

void TFormInfoSesion::AplicarReasignacion() {
    CajasReasignacion c;
    c.marco = marco_->currentIndex() == 1 ? 1 : 0;
    c.prof = profLib_->Texto();
    c.grup = grupLib_->Texto();
    c.aula = aulasLib_->Texto();
    // The label texts travel with the box texts, so the called function has both what is shown and
    // what was typed.
    c.labProf = Latin1De(labProf_->text());
    c.labGrup = Latin1De(labGrup_->text());
    c.labAula = Latin1De(labAula_->text());
    // The leading :: selects the free function; the member of the same name would hide it.
    if (SesionMostrada >= 0) ::AplicarReasignacion(SesionMostrada, c);
}

void TFormInfoSesion::BLimpiarClick() {
    EdicionSesion.Sesion = -1;
    // Clearing forgets the shown and stored sessions but leaves the solution as it is.
    // MostrarSesion then finds no session and empties the labels.
    SesionMostrada = SesionEditada = SesionActual = -1;
    RegEdicionSesion& e = EdicionSesion;
    e.Aula[0] = e.Prof[0] = e.Grup[0] = e.Asig[0] = e.ProfVarios[0] = e.AulasVarias[0] = 0;
    MostrarSesion();
    dgConex_->hide();
}

void TFormInfoSesion::BCopiarClick() {
    SesionEditada = SesionActual;
    // Must precede AplicarReasignacion, which writes the boxes to SesionMostrada. When no session
    // is current this becomes -1, the boxes are ignored and the stored session is dropped.
    SesionMostrada = SesionActual;
    AplicarReasignacion();
    ActualizarPanel();
}

void TFormInfoSesion::BQuitarClick() {
    if (!MarcoSoluc || !HaySolucion || HayErrores) return;
    int d = 0, h = 0, e = 0;
    if (!MarcoSoluc->CeldaSeleccionada(d, h, e)) return;
    // Entity, frame and view of the edit are recorded before the cut changes the solution.
    EdicionEnCurso = ContextoEdicion{MarcoSoluc->Entidades, e, MarcoSoluc->MarcoCelda(), MarcoSoluc->VistaActiva()};
    // The cut of the solution window: the ring lifted, kept as the stored session, one undo step.
    CortarCelda(MarcoSoluc->Entidades, e, d, h);
    // The cut leaves the lifted session in SesionEditada. It is kept in a local because the
    // refresh may change the globals, and is put back in both afterwards.
    const int editada = SesionEditada;
    RellenarSinColocar = 1;
    TMarcoSoluc::RefrescarSolucion();
    SesionActual = editada;
    SesionEditada = editada;
    // The lifted session stays current although the selected cell no longer holds it.
    MarcoSoluc->SeleccionEnRejilla = 0;
    ActualizarPanel();
}

void TFormInfoSesion::BPonerClick() {
    if (!MarcoSoluc || !HaySolucion || HayErrores) return;
    int d = 0, h = 0, e = 0;
    if (!MarcoSoluc->CeldaSeleccionada(d, h, e)) return;
    // These globals are brought in line with the selected cell first, since the panel refresh and
    // the tests on IndiceEntidad below read them.
    DiaCelda = d;
    FranjaCelda = h;
    IndiceEntidad = e;
    // With just a stored session, it becomes current and the panel is refreshed, so that the boxes
    // read below hold its values and not those of an empty panel.
    if (SesionActual < 0 && SesionEditada >= 0) {
        SesionActual = SesionEditada;
        ActualizarPanel();
    }
    const int T = ProfesorDeTexto(profLib_->Texto());
    const int G = GrupoDeTexto(grupLib_->Texto());
    const int R = AulaDeTexto(aulasLib_->Texto());
    int M = marco_->currentIndex() == 1 ? 1 : 0;
    // In a group view the frame belongs to the group and overrides the choice in the box.
    if (Entidades == ListaGrupos && IndiceEntidad >= 0 && IndiceEntidad < NumGrupos)
        M = ListaGrupos[IndiceEntidad].marco == 1 ? 1 : 0;
    RegSesion* s = SesionActual <= UltimaSesion ? PtrSesion(SesionActual) : nullptr;
    if (!s) return;
    const int a = SesionActual;
    EdicionEnCurso = ContextoEdicion{MarcoSoluc->Entidades, e, MarcoSoluc->MarcoCelda(), MarcoSoluc->VistaActiva()};
    // Equal values in all four places mean that the user wants a plain paste; one difference is
    // enough to take the path that places the ring again.
    if (s->profesorReasignado == T && s->grupoReasignado == G && s->aulaReasignada == R && s->marco == M) {
        // Unchanged boxes: the paste of the solution window at the selected cell.
        SesionMostrada = a;
        AplicarReasignacion();
        // The solution window is refreshed for every result but 2; the panel is updated in either
        // case.
        if (PegarEnCelda(d, h) != 2) TMarcoSoluc::RefrescarSolucion();
        SesionActual = SesionEditada;
        ActualizarPanel();
        return;
    }
    // Changed boxes: the ring is placed again where it stands, under the new values.
    const int p = OrigenCadena(a);
    // Changed values apply to a ring that already has a place. An unplaced session stops here,
    // before anything has been altered.
    if (s->posicion < 0 || p < 0) return;
    // The ring's reassignments and frames as they were, for an abandoned placement.
    struct Antes {
        int sesion, prof, grup, aula;
        unsigned char marco;
    };
    std::vector<Antes> antes;
    // The whole ring is recorded, not just session a, and this must happen before
    // AplicarReasignacion overwrites the values. The state of a is saved separately below.
    RecorrerCadena(a, [&](int m) {
        const RegSesion& x = ListaSesiones[m];
        antes.push_back({m, x.profesorReasignado, x.grupoReasignado, x.aulaReasignada, x.marco});
    });
    const unsigned char estado = s->estado;
    // The ring is lifted before its teacher, group, room or frame changes, so it is taken out
    // under the values with which it was placed.
    QuitarCadena(a);
    SesionMostrada = a;
    AplicarReasignacion();
    ValorarEstadoActual();
    ReiniciarTablaCombinaciones(1);
    // The ring placed back is the current one, whichever box was changed.
    SesionEditada = a;
    EdicionSesion.Sesion = SesionEditada;
    if (TextoLibreEditado >= 0 && TextoLibreEditado < MaxTextosLibres)
        EdicionSesion.Texto = ListaTextosLibres[TextoLibreEditado];
    const int D = nHoras * 2;
    // Splits the old position into day and slot. With nHoras = 10, D is 20 and p = 47 gives day 2,
    // slot 7.
    const int r = PonerSesionEditada(p / D, p % D);
    // Results 1 and 2 are treated as abandoned: the old values go back first, then the ring
    // returns to p under them, and the saved state is written last so that placing cannot change
    // it.
    if (r == 2 || r == 1) {
        for (const Antes& x : antes) {
            RegSesion& m = ListaSesiones[x.sesion];
            m.profesorReasignado = x.prof;
            m.grupoReasignado = x.grup;
            m.aulaReasignada = x.aula;
            m.marco = x.marco;
        }
        PonerCadena(a, p);
        ListaSesiones[a].estado = estado;
        MostrarSesion();
        TMarcoSoluc::RefrescarSolucion();
        SesionActual = a;
        ActualizarPanel();
        return;
    }
    // Result 6 goes on with a generator run that places the displaced sessions before the window
    // is refreshed.
    if (r == 6) GenerarOperacion(Operacion::PonerDesplazadas);
    TMarcoSoluc::RefrescarSolucion();
    SesionActual = a;
    ActualizarPanel();
}

void TFormInfoSesion::BBuscaSesionClick() {
    // The answers are copied out so that the dialog is gone before the search and its messages
    // begin.
    std::string c[5];
    {
        TFormBuscarSesion d(this);
        Principal()->TraducirForm(&d);
        if (d.exec() != QDialog::Accepted) return;
        c[0] = d.Asig();
        c[1] = d.Prof();
        c[2] = d.Grup();
        c[3] = d.Aula();
        c[4] = d.Sesion();
    }
    if (c[0].empty() && c[1].empty() && c[2].empty() && c[3].empty()) return;
    const int f = BuscarSesionPorTextos(c[0], c[1], c[2], c[3]);
    if (f < 0) {
        MensajeIdioma("SSesDesc", "Sesi\xF3n desconocida", TituloAtencion, MB_OK | MB_ICONWARNING);
        return;
    }
    SesionMostrada = f;
    if (MarcoSoluc) {
        const RegAsignatura& l = ListaAsignaturas[ListaSesiones[f].linea];
        const char* abrevs[3] = {l.PROF, l.GRUP, l.AULA0};
        // Moves the teacher, group and room tables to the entities of the session found.
        // BuscarClave looks up the abbreviation, so the ABREV index has to be set first; an empty
        // abbreviation leaves its table alone.
        for (int tipo = 1; tipo <= 3; ++tipo)
            if (TablaDatos* t = MarcoSoluc->TablaDeTipo(tipo); t && abrevs[tipo - 1][0]) {
                t->FijarIndice("ABREV");
                t->BuscarClave({abrevs[tipo - 1]});
            }
    }
    SesionActual = SesionEditada = f;
    if (MarcoSoluc) MarcoSoluc->PageControlChange();
    // Assigned again because the page change may have moved both from the session that was found.
    SesionActual = SesionEditada = f;
    ActualizarPanel();
}

void TFormInfoSesion::BDisgregarClick() {
    // Kept in a local, since splitting or joining and the refresh may change SesionActual before
    // it is restored below.
    const int a = SesionActual;
    SesionMostrada = a;
    ActualizandoPanel = 1;
    RellenarSinColocar = 1;
    // MostrarSesion sets this property together with the button's caption, so the action matches
    // what the user reads on it.
    const int tag = bDisgregar_->property("Tag").toInt();
    if (tag == 0)
        DisgregarSesion(a);
    else if (tag == 1)
        AgregarSesion(a);
    TMarcoSoluc::RefrescarSolucion();
    SesionActual = a;
    SesionMostrada = a;
    MostrarSesion();
    dgConex_->update();
    ActualizandoPanel = 0;
    // From here ActualizarPanel leaves the unplaced list alone until a handler sets the flag to 1
    // again.
    RellenarSinColocar = 0;
}

// The :: in the body is essential: without it this method, having the same signature as the free
// function, would call itself without end. AgregarSesion follows the same pattern.
void TFormInfoSesion::DisgregarSesion(int sesion) {
    ::DisgregarSesion(sesion);
}

void TFormInfoSesion::AgregarSesion(int sesion) {
    ::AgregarSesion(sesion);
}

void TFormInfoSesion::DGConexSelectCell(int c, int r) {
    if (DimensionandoConex || SesionMostrada < 0) return;
    const RegSesion* s = PtrSesion(SesionMostrada);
    if (!s || s->linea < 0 || s->linea >= MaxAsignaturas) return;
    const int x = SesionDeCeldaGrid(SesionMostrada, c, r, dgConex_->columnas, dgConex_->filas);
    // A cell without a session gives a negative index and keeps the current session, which then
    // still becomes the stored one.
    if (x >= 0) SesionActual = x;
    if (SesionActual >= 0) SesionEditada = SesionActual;
    // The chosen session may lie in another cell than the selected one. With the flag at 0
    // MostrarSesion does not compare the two and keeps it current.
    if (MarcoSoluc) MarcoSoluc->SeleccionEnRejilla = 0;
    ActualizarPanel();
}

void TFormInfoSesion::DBGridSinColocarRowChanged() {
    // Closing, emptying or running past the end also moves the cursor; none of these leaves a row
    // from which to read a session.
    if (!tablaSinColocar_ || !tablaSinColocar_->Abierta() || tablaSinColocar_->Vacia() || tablaSinColocar_->Fin())
        return;
    if (MarcoSoluc) MarcoSoluc->SeleccionEnRejilla = 0;
    // The list keeps its rows while its own row change refreshes the panel.
    RellenarSinColocar = 0;
    SesionActual = static_cast<int>(tablaSinColocar_->Campo("POSICION").Entero());
    ActualizarPanel();
    RellenarSinColocar = 1;
}

void TFormInfoSesion::wwDBLookupComboDlgAulasLibEnter() {
    if (SesionActual >= 0) SesionEditada = SesionActual;
    if (!DataMod) return;
    // Stays -1 without a cell configuration; otherwise day and slot become one index, such as 3 *
    // 20 + 5 = 65 with nHoras = 10.
    int seleccion = -1;
    if (MarcoSoluc && MarcoSoluc->ConfCelda)
        seleccion = MarcoSoluc->ConfCelda->CeldaDia * nHoras * 2 + MarcoSoluc->ConfCelda->CeldaFranja;
    std::string error;
    if (!EscribirAulasLibres(DataMod->FDConnectionTemp, SesionActual, seleccion, &error)) {
        Mensaje(error, TituloAtencion, MB_OK | MB_ICONSTOP);
        return;
    }
    // The free rooms first.
    TablaDatos t(DataMod->FDConnectionTemp, "StOcup", "OCUP;N");
    // Emptied before the table is opened, so a failure to open leaves no rooms from an earlier
    // cell. The text typed in the box survives.
    aulasLib_->VaciarFilas();
    if (!t.Abrir()) return;
    for (bool hay = t.Primero() || !t.Vacia(); hay && !t.Fin(); hay = t.Siguiente())
        aulasLib_->AnadirFila(
            {L1(t.Campo("ABREV").Texto()), L1(t.Campo("OCUP").Texto()), L1(t.Campo("NOMBRE").Texto())});
}

// ---------------------------------------------------------------------------
// Free texts

int TFormInfoSesion::MarcoDeCaja(QComboBox* c) const {
    return c->currentIndex() == 1 ? 1 : 0;
}

void TFormInfoSesion::MostrarTextoLibre() {
    EstablecerTextoEditado(TextoLibreEditado >= 0 ? TextoLibreEditado : -1);
    for (ComboBusqueda* c : textos_)
        c->FijarTexto({});
    for (ComboBusqueda* c : {profTexto_, grupTexto_, aulasTexto_})
        c->FijarTexto({});
    for (QPushButton* b : {bLimpiarTexto_, bCopiarTexto_, bPonerTexto_, bQuitarTexto_})
        b->setEnabled(false);
    // Puts the entity on view into its target box. It runs twice: once for the early exits, and
    // again after the boxes have been filled from the record, so that the entity on view wins.
    auto preset = [this] {
        if (IndiceEntidad < 0) return;
        if (Entidades == ListaProfesores && IndiceEntidad < NumProfesores)
            profTexto_->FijarTexto(ListaProfesores[IndiceEntidad].ABREV);
        else if (Entidades == ListaGrupos && IndiceEntidad < NumGrupos)
            grupTexto_->FijarTexto(ListaGrupos[IndiceEntidad].ABREV);
        else if (Entidades == ListaAulas && IndiceEntidad < NumAulas)
            aulasTexto_->FijarTexto(ListaAulas[IndiceEntidad].ABREV);
    };
    preset();
    // With neither a current nor a stored text, one is reserved so that the boxes have a record to
    // write to. At the limit the method ends here with the buttons still disabled.
    if (TextoLibreActual < 0 && TextoLibreEditado < 0) {
        const int t = ReservarTextoLibre();
        if (t < 0) {
            MensajeIdioma("SLimTextLib", "Se ha alcanzado el l\xEDmite de textos libres disponible (%d)",
                          TituloAtencion, MB_OK | MB_ICONSTOP, {MaxTextosLibres});
            return;
        }
        TextoLibreActual = t;
        CopiarLineaTexto(ListaTextosLibres[t], 0, " ");
    }
    if (RegTextoLibre* f = TextoLibreActual < MaxTextosLibres ? PtrTextoLibre(TextoLibreActual) : nullptr) {
        // Lines are fixed buffers, so the length is bounded: up to 26 bytes for the first four and
        // 25 for the fifth, whose next byte is the time frame.
        for (int k = 0; k < 5; ++k)
            textos_[k]->FijarTexto(std::string(f->lineas[k], strnlen(f->lineas[k], k == 4 ? 25 : 26)));
        marcoTexto_->setCurrentIndex(f->lineas[4][25] == 1 ? 1 : 0);
        marcoTexto_->setEnabled(true);
        if (Entidades == ListaGrupos && IndiceEntidad >= 0 && IndiceEntidad < NumGrupos) {
            marcoTexto_->setCurrentIndex(ListaGrupos[IndiceEntidad].marco == 1 ? 1 : 0);
            // In a group view the frame follows the group, so the box shows it but cannot be
            // changed.
            marcoTexto_->setEnabled(false);
        }
        auto abrev = [](const RegEntidad* l, int n, int i) {
            // An index out of range or an entity without a real id gives an empty text, which
            // leaves the box blank.
            return i >= 0 && i < n && l[i].id < NINGUNO ? std::string(l[i].ABREV) : std::string();
        };
        profTexto_->FijarTexto(abrev(ListaProfesores, NumProfesores, f->profesor));
        aulasTexto_->FijarTexto(abrev(ListaAulas, NumAulas, f->aula));
        grupTexto_->FijarTexto({});
        preset();
        bLimpiarTexto_->setEnabled(true);
        bCopiarTexto_->setEnabled(true);
        bPonerTexto_->setEnabled(true);
        // A text with a negative slot is not in the timetable yet, so it cannot be removed.
        bQuitarTexto_->setEnabled(f->franja >= 0);
    }
    if (TextoLibreEditado >= 0) {
        bPonerTexto_->setEnabled(true);
        bLimpiarTexto_->setEnabled(true);
    }
    update();
}

void TFormInfoSesion::GuardarTextosLibres() {
    for (int k = 0; k < 5; ++k) {
        const std::string s = textos_[k]->Texto();
        // An empty box is skipped, so the record keeps the line it had. Leaving a box through
        // DBLookupComboDlgTextoExit does write the empty text.
        if (s.empty()) continue;
        if (RegTextoLibre* e = PtrTextoLibre(TextoLibreEditado);
            e && s != std::string(e->lineas[k], strnlen(e->lineas[k], k == 4 ? 25 : 26)))
            TextoLibreEditado = -1;
        if (RegTextoLibre* f = PtrTextoLibre(TextoLibreActual)) CopiarLineaTexto(*f, k, s);
        if (DataMod) GuardarLineaTextoCelda(DataMod->FDConnectionTemp, s);
    }
}

void TFormInfoSesion::DBLookupComboDlgTextoExit(int k) {
    const std::string s = textos_[k]->Texto();
    if (DataMod) GuardarLineaTextoCelda(DataMod->FDConnectionTemp, s);
    if (RegTextoLibre* f = PtrTextoLibre(TextoLibreActual)) CopiarLineaTexto(*f, k, s);
}

void TFormInfoSesion::DBLookupComboDlgTextoDropDown() {
    // MostrarTextoLibre resets all the boxes, so the typed texts are set aside first and put back
    // after it.
    std::string escritos[5];
    for (int k = 0; k < 5; ++k)
        escritos[k] = textos_[k]->Texto();
    TextoLibreEditado = -1;
    MostrarTextoLibre();
    // The boxes keep what the user typed; the stored lines fill the list.
    for (int k = 0; k < 5; ++k)
        if (!escritos[k].empty()) textos_[k]->FijarTexto(escritos[k]);
    // Saving comes before the lists are refilled, so a line that has just been typed is already
    // among the choices when the popup opens.
    GuardarTextosLibres();
    LlenarListasTexto();
}

void TFormInfoSesion::BCopiarTextoClick() {
    GuardarTextosLibres();
    // Set after saving, because GuardarTextosLibres can reset TextoLibreEditado to -1.
    TextoLibreEditado = TextoLibreActual;
    ActualizarPanel();
}

void TFormInfoSesion::BLimpiarTextoClick() {
    for (ComboBusqueda* c : textos_)
        c->FijarTexto({});
    TextoLibreEditado = -1;
    // With both indexes at -1 MostrarTextoLibre reserves a new text, so the user goes on with a
    // blank one.
    TextoLibreActual = -1;
    MostrarTextoLibre();
}

void TFormInfoSesion::BPonerTextoClick() {
    GuardarTextosLibres();
    const int slot = DiaCelda * nHoras * 2 + FranjaCelda;
    // Day 4 and slot 9 with nHoras = 10 give 89. The index must fall within one frame; the frame
    // itself is stored separately at the end.
    if (slot < 0 || slot >= FranjasPorMarco) return;
    if (TextoLibreActual < 0 && TextoLibreEditado >= 0) {
        TextoLibreActual = TextoLibreEditado;
        ActualizarPanel();
    }
    const RegTextoLibre* actual = PtrTextoLibre(TextoLibreActual);
    // A current text that stands in another slot stays there and a new record is reserved for this
    // one, so placing works as a copy and not as a move.
    if (!actual || static_cast<int16_t>(actual->franja) != static_cast<int16_t>(slot)) {
        const int t = ReservarTextoLibre();
        if (t < 0) {
            MensajeIdioma("SLimTextLib", "Se ha alcanzado el l\xEDmite de textos libres disponible (%d)",
                          TituloAtencion, MB_OK | MB_ICONSTOP, {MaxTextosLibres});
            return;
        }
        TextoLibreActual = t;
    }
    TextoLibreEditado = TextoLibreActual;
    RegTextoLibre& f = ListaTextosLibres[TextoLibreActual];
    // Takes the first 15 characters and trims blanks at both ends; a text of blanks alone becomes
    // empty, which means no target.
    auto leer = [](ComboBusqueda* c) {
        std::string s = c->Texto().substr(0, 15);
        const auto i = s.find_first_not_of(' ');
        const auto j = s.find_last_not_of(' ');
        return i == std::string::npos ? std::string() : s.substr(i, j - i + 1);
    };
    const std::string tp = leer(profTexto_), tg = leer(grupTexto_), ta = leer(aulasTexto_);
    int p = NINGUNO, g = NINGUNO, a = NINGUNO;
    // An empty text leaves NINGUNO without a search, while a name that is not found stops the
    // command. The slot and targets are written after all three checks, so an unknown name leaves
    // them as they were.
    if (!tp.empty() && (p = ProfesorDeTexto(tp)) == NINGUNO) {
        MensajeIdioma("SProfDesc", "Profesor desconocido", TituloAtencion, MB_OK | MB_ICONSTOP);
        return;
    }
    if (!tg.empty() && (g = GrupoDeTexto(tg)) == NINGUNO) {
        MensajeIdioma("SGrupDesc", "Grupo desconocido", TituloAtencion, MB_OK | MB_ICONSTOP);
        return;
    }
    if (!ta.empty() && (a = AulaDeTexto(ta)) == NINGUNO) {
        MensajeIdioma("SAulaDesc", "Aula desconocido", TituloAtencion, MB_OK | MB_ICONSTOP);
        return;
    }
    f.franja = static_cast<int16_t>(slot);
    for (int k = 0; k < 5; ++k)
        CopiarLineaTexto(f, k, textos_[k]->Texto());
    f.profesor = p;
    f.grupo = g;
    f.aula = a;
    if (tp.empty() && tg.empty() && ta.empty()) {
        // A free text without a target is removed.
        std::memset(&f, 0, sizeof f);
        // Zero would be a valid entity index and a valid slot, so after the memset the targets
        // need NINGUNO and the slot -1 to mark the record as unused.
        f.profesor = f.grupo = f.aula = NINGUNO;
        f.franja = -1;
    }
    SolucionModificada = 1;
    int m = MarcoDeCaja(marcoTexto_);
    if (Entidades == ListaGrupos && IndiceEntidad >= 0 && IndiceEntidad < NumGrupos)
        m = ListaGrupos[IndiceEntidad].marco == 1 ? 1 : 0;
    // The frame is set last, since the memset above would wipe it.
    FijarMarcoTexto(f, m);
    MostrarTextoLibre();
    TMarcoSoluc::RefrescarSolucion();
}

void TFormInfoSesion::BQuitarTextoClick() {
    if (!MarcoSoluc) return;
    int d = 0, h = 0, e = 0;
    if (!MarcoSoluc->CeldaSeleccionada(d, h, e)) return;
    EdicionEnCurso = ContextoEdicion{MarcoSoluc->Entidades, e, MarcoSoluc->MarcoCelda(), MarcoSoluc->VistaActiva()};
    // The session in the cell, if there is one, becomes the stored session once the text is
    // removed.
    SesionEditada = SesionDeCelda(MarcoSoluc->Entidades, e, d, h);
    const int t = BuscarTextoEnCelda(d, h, MarcoSoluc->Entidades, e);
    if (RegTextoLibre* f = PtrTextoLibre(t)) {
        std::memset(f, 0, sizeof *f);
        // Slot 0 is the first of the timetable, so a cleared record needs -1 to count as not
        // placed.
        f->franja = -1;
        SolucionModificada = 1;
    }
    // The deleted text is gone: nothing of it is left to paste.
    TextoLibreEditado = -1;
    // The index of the removed text must not stay current, or the boxes would go on writing to a
    // cleared record.
    if (TextoLibreActual == t) TextoLibreActual = -1;
    // The stored session is announced again; if the cell had none, the stored text is reset
    // instead.
    if (SesionEditada >= 0)
        EstablecerSesionEditada(SesionEditada);
    else
        EstablecerTextoEditado(-1);
    ActualizarPanel();
    TMarcoSoluc::RefrescarSolucion();
}
