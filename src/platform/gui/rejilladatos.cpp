#include "platform/gui/rejilladatos.h"

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QSignalBlocker>

RejillaDatos::RejillaDatos(QWidget* padre) : QTableView(padre) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

RejillaDatos::~RejillaDatos() {
    setModel(nullptr);
}

void RejillaDatos::FijarTabla(TablaDatos* tabla) {
    setModel(nullptr);
    modelo_.reset(tabla ? CrearModelo(*tabla) : nullptr);
    if (!modelo_) return;
    modelo_->EsOrden = esOrden_;
    modelo_->Colores = colores_;
    setModel(modelo_.get());
    connect(modelo_.get(), &ModeloTablaDatos::filaActualCambiada, this, &RejillaDatos::Seguir);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &RejillaDatos::FilaElegida);
    // The column the user works in; a rebuild of the rows, which leaves no
    // current cell before it, does not change it.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& actual, const QModelIndex& anterior) {
                if (actual.isValid() && anterior.isValid()) columna_ = actual.column();
            });
    connect(modelo_.get(), &QAbstractItemModel::modelAboutToBeReset, this, &RejillaDatos::ModeloAReconstruir);
    // A reset replaces nothing but the rows: the selection model stays, and so do the connections.
    AjustarAnchos();
    Seguir(modelo_->FilaActual());
}

ModeloTablaDatos* RejillaDatos::CrearModelo(TablaDatos& tabla) {
    return new ModeloTablaDatos(tabla);
}

// An edit is posted while its editor is still open, and the post rebuilds
// the rows: the focus stays in the grid instead of going on to the next
// widget of the window with the editor.
void RejillaDatos::ModeloAReconstruir() {
    QWidget* foco = QApplication::focusWidget();
    if (state() != QAbstractItemView::EditingState || !foco || !viewport()->isAncestorOf(foco)) return;
    // Its text is being posted now: no second commit as it loses the focus.
    const QSignalBlocker callado(itemDelegate());
    setFocus(Qt::OtherFocusReason);
    editorQuitado_ = true;
    // Only the close that ends this commit can find it gone.
    QMetaObject::invokeMethod(
        this, [this] { editorQuitado_ = false; }, Qt::QueuedConnection);
}

void RejillaDatos::AjustarAnchos() {
    if (!modelo_) return;
    int letra = fontMetrics().averageCharWidth();
    // Titles may be painted bold.
    QFont negrita = horizontalHeader()->font();
    negrita.setBold(true);
    const QFontMetrics cabecera(negrita);
    for (int c = 0; c < modelo_->columnCount(); ++c)
        if (CampoDatos* campo = modelo_->CampoDeColumna(c)) {
            // Wide enough for the longest line of the title as well.
            int titulo = 0;
            for (const QString& l : modelo_->headerData(c, Qt::Horizontal).toString().split('\n'))
                titulo = std::max(titulo, cabecera.horizontalAdvance(l));
            setColumnWidth(c, std::max(std::max(campo->Ancho(), 2) * letra + 8, titulo + 10));
        }
}

void RejillaDatos::FijarEsOrden(std::function<bool(const std::string& campo)> f) {
    esOrden_ = std::move(f);
    if (modelo_) modelo_->EsOrden = esOrden_;
    horizontalHeader()->viewport()->update();
}

void RejillaDatos::FijarColores(
    std::function<bool(const std::string& campo, const std::string& texto, int& fondo, int& letra)> f) {
    colores_ = std::move(f);
    if (modelo_) modelo_->Colores = colores_;
    viewport()->update();
}

void RejillaDatos::SeguirCursor() {
    if (modelo_) Seguir(modelo_->FilaActual());
}

// The cursor moved: the current cell follows it.
void RejillaDatos::Seguir(int fila) {
    if (!modelo_ || siguiendo_) return;
    siguiendo_ = true;
    if (fila < 0) {
        selectionModel()->clearCurrentIndex();
    } else if (currentIndex().row() != fila) {
        const int columna =
            columna_ >= 0 && columna_ < modelo_->columnCount() ? columna_ : std::max(currentIndex().column(), 0);
        setCurrentIndex(modelo_->index(fila, columna));
    }
    siguiendo_ = false;
}

void RejillaDatos::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint pista) {
    if (!editorQuitado_) {
        QTableView::closeEditor(editor, pista);
        return;
    }
    // The editor is gone with the rows: Tab and Shift+Tab still go on to the
    // next or previous cell of the row and open its editor.
    editorQuitado_ = false;
    const QModelIndex i = currentIndex();
    if (!modelo_ || !i.isValid()) return;
    if (pista != QAbstractItemDelegate::EditNextItem && pista != QAbstractItemDelegate::EditPreviousItem) return;
    const QModelIndex otra = moveCursor(pista == QAbstractItemDelegate::EditNextItem ? QAbstractItemView::MoveNext
                                                                                     : QAbstractItemView::MovePrevious,
                                        Qt::NoModifier);
    if (!otra.isValid()) return;
    setCurrentIndex(otra);
    edit(otra);
}

void RejillaDatos::FilaElegida(const QModelIndex& actual, const QModelIndex&) {
    if (!modelo_ || siguiendo_ || !actual.isValid()) return;
    if (!modelo_->IrAFila(actual.row())) Seguir(modelo_->FilaActual());
}
