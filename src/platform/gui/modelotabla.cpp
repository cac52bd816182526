/*
 * Presents a dataset cursor to Qt views and carries their edits back to it. Reads go straight to
 * the cursor through columnas_, which maps model columns to field positions; no cell values are
 * kept here. Changes come back as notices to Avisado, which turns them into resets, repaints or
 * the row-changed signal. While setData is writing, a reset is only noted, and it runs once the
 * write has ended.
 */
#include "platform/gui/modelotabla.h"

#include "platform/interfaz.h"

#include <QColor>

namespace {

// The lowest byte is red: 0x0000FF gives pure red and 0xFF0000 pure blue.
QColor ColorDe(int bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

} // namespace

ModeloTablaDatos::ModeloTablaDatos(TablaDatos& tabla, QObject* padre) : QAbstractTableModel(padre), tabla_(tabla) {
    for (int i = 0; i < tabla_.NumCampos(); ++i)
        if (tabla_.Campo(i).Visible()) columnas_.push_back(i);
    // The callback captures this, so the destructor must hand the number back to the cursor before
    // the model goes away.
    observador_ = tabla_.Observar([this](const AvisoDatos& a) { Avisado(a); });
}

ModeloTablaDatos::~ModeloTablaDatos() {
    tabla_.DejarDeObservar(observador_);
}

CampoDatos* ModeloTablaDatos::CampoDeColumna(int columna) const {
    if (columna < 0 || columna >= static_cast<int>(columnas_.size())) return nullptr;
    return &tabla_.Campo(columnas_[columna]);
}

// Gives -1 both for an unknown name, where the loop never starts, and for a field that exists but
// is hidden.
int ModeloTablaDatos::ColumnaDeCampo(const std::string& nombre) const {
    CampoDatos* c = tabla_.BuscarCampo(nombre);
    for (std::size_t i = 0; c && i < columnas_.size(); ++i)
        if (columnas_[i] == c->Posicion()) return static_cast<int>(i);
    return -1;
}

// Rebuilds the column map inside a model reset, so views drop their old indexes. During setData it
// only leaves a mark: a reset there would invalidate the index being written. The signal comes
// after endResetModel, when views can already use the new rows.
void ModeloTablaDatos::Reiniciar() {
    if (escribiendo_) {
        reinicioPendiente_ = true;
        return;
    }
    beginResetModel();
    columnas_.clear();
    for (int i = 0; i < tabla_.NumCampos(); ++i)
        if (tabla_.Campo(i).Visible()) columnas_.push_back(i);
    endResetModel();
    emit filaActualCambiada(FilaActual());
}

void ModeloTablaDatos::ActualizarColumnas() {
    Reiniciar();
}

void ModeloTablaDatos::Avisado(const AvisoDatos& aviso) {
    switch (aviso.tipo) {
    case AvisoDatos::Tipo::Conjunto:
        Reiniciar();
        break;
    case AvisoDatos::Tipo::Movimiento:
        // The notice doesn't tell which row was left, so the whole vertical header is refreshed.
        // With no rows the range would end at -1, hence the test.
        if (rowCount() > 0) emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1); // the row indicator moved
        emit filaActualCambiada(FilaActual());
        break;
    case AvisoDatos::Tipo::Campo:
    case AvisoDatos::Tipo::Estado: {
        int fila = FilaActual();
        // With a reset pending, the cursor's rows may no longer match those the views know, so no
        // cell is announced; the reset will refresh them all. Without columns there is no valid
        // index to announce.
        if (fila >= 0 && fila < rowCount() && !columnas_.empty() && !reinicioPendiente_) {
            emit dataChanged(index(fila, 0), index(fila, columnCount() - 1));
            emit headerDataChanged(Qt::Vertical, fila, fila);
        }
        break;
    }
    }
}

// An aborted operation, or one that left no error text, stays silent.
void ModeloTablaDatos::InformarError() {
    if (!tabla_.Abortada() && !tabla_.UltimoError().empty())
        Mensaje(tabla_.UltimoError(), "Error", MB_OK | MB_ICONSTOP);
}

bool ModeloTablaDatos::IrAFila(int fila) {
    if (fila == FilaActual()) return true;
    if (tabla_.IrAFilaVista(fila)) return true;
    InformarError();
    return false;
}

int ModeloTablaDatos::rowCount(const QModelIndex& padre) const {
    // A valid parent is a cell, and cells of a table have no children. A closed cursor counts as
    // empty, which also makes data() and setData() turn down every row.
    return padre.isValid() || !tabla_.Abierta() ? 0 : tabla_.NumFilasVista();
}

int ModeloTablaDatos::columnCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : static_cast<int>(columnas_.size());
}

QVariant ModeloTablaDatos::data(const QModelIndex& indice, int rol) const {
    CampoDatos* campo = indice.isValid() ? CampoDeColumna(indice.column()) : nullptr;
    if (!campo || indice.row() >= rowCount()) return {};
    if (rol == Qt::DisplayRole || rol == Qt::EditRole) {
        ValorDatos v = tabla_.ValorEn(indice.row(), campo->Posicion());
        // Blob bytes become one character each, as Latin-1; other values go through UTF-8, the
        // encoding that setData writes back.
        if (v.tipo == TipoValor::Blob)
            return QString::fromLatin1(v.bytes.data(), static_cast<qsizetype>(v.bytes.size()));
        return QString::fromStdString(v.TextoUtf8());
    }
    if (rol == Qt::TextAlignmentRole && (campo->Tipo() == TipoCampo::Entero || campo->Tipo() == TipoCampo::Real))
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    if ((rol == Qt::BackgroundRole || rol == Qt::ForegroundRole) && Colores) {
        int fondo = 0, letra = 0;
        // The colour rule receives Texto(), not the UTF-8 text used for display.
        const std::string texto = tabla_.ValorEn(indice.row(), campo->Posicion()).Texto();
        if (Colores(campo->Nombre(), texto, fondo, letra))
            return rol == Qt::BackgroundRole ? ColorDe(fondo) : ColorDe(letra);
    }
    return {};
}

QVariant ModeloTablaDatos::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
    if (rol == Qt::ForegroundRole && orientacion == Qt::Horizontal && EsOrden) {
        const CampoDatos* campo = CampoDeColumna(seccion);
        if (!campo) return {};
        return EsOrden(campo->Nombre()) ? QColor(Qt::red) : QColor(Qt::black);
    }
    if (rol != Qt::DisplayRole) return {};
    if (orientacion == Qt::Horizontal) {
        CampoDatos* campo = CampoDeColumna(seccion);
        // "~" starts the title's second line.
        return campo ? QVariant(QString::fromLatin1(campo->Etiqueta().c_str()).replace(QChar('~'), QChar('\n')))
                     : QVariant();
    }
    // From here on it is the vertical header, whose sections are rows.
    if (seccion < 0 || seccion >= rowCount()) return {};
    // The row indicator: the current row, marked while it is being edited or inserted.
    if (seccion == FilaActual()) {
        switch (tabla_.Estado()) {
        case EstadoTabla::Insercion:
            return QStringLiteral("*");
        case EstadoTabla::Edicion:
            return QStringLiteral("I");
        default:
            return QStringLiteral("\u25B6");
        }
    }
    return QString();
}

Qt::ItemFlags ModeloTablaDatos::flags(const QModelIndex& indice) const {
    if (!indice.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

bool ModeloTablaDatos::setData(const QModelIndex& indice, const QVariant& valor, int rol) {
    CampoDatos* campo = indice.isValid() ? CampoDeColumna(indice.column()) : nullptr;
    if (rol != Qt::EditRole || !campo || indice.row() >= rowCount()) return false;
    std::string texto = valor.toString().toStdString();
    // The shortcut needs a cursor at rest on this very row. If the row is already being edited or
    // inserted, the same text still goes on, so that the row is posted.
    if (indice.row() == FilaActual() && tabla_.Estado() == EstadoTabla::Navegacion && campo->TextoUtf8() == texto)
        return true; // unchanged: no post, no rules
    // Set before IrAFila, because moving may post another row and bring a reset notice of its own.
    escribiendo_ = true;
    bool bien = IrAFila(indice.row());
    if (bien) {
        // Each step runs only if the one before succeeded. A failed IrAFila doesn't get here: it
        // has done its own reporting and there is no edit of this cell to cancel.
        bien = tabla_.Editar() && campo->PonerTextoUtf8(texto) && tabla_.Grabar();
        if (!bien) {
            InformarError();
            tabla_.Cancelar();
        }
    }
    escribiendo_ = false;
    // escribiendo_ must already be false, or Reiniciar would just postpone itself again.
    if (reinicioPendiente_) {
        reinicioPendiente_ = false;
        Reiniciar();
    } else {
        // Sent after a failure too, so that the view reads the stored value again.
        emit dataChanged(index(indice.row(), 0), index(indice.row(), columnCount() - 1));
    }
    return bien;
}
