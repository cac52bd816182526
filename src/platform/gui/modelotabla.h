#pragma once
// A Qt table model over one dataset cursor: one column per visible field, one
// row per row the cursor shows (with a row being inserted at its place). Edits
// go through the cursor, so its rules and events run; the cursor's current row
// and the model's are kept in step through FilaActual/IrAFila and the
// filaActualCambiada signal. The cursor must outlive the model.

#include "platform/tabladatos.h"

#include <QAbstractTableModel>

#include <functional>
#include <string>
#include <vector>

class ModeloTablaDatos : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloTablaDatos(TablaDatos& tabla, QObject* padre = nullptr);
    ~ModeloTablaDatos() override;

    TablaDatos& Tabla() const { return tabla_; }
    // The field shown in a column (null outside the columns).
    CampoDatos* CampoDeColumna(int columna) const;
    int ColumnaDeCampo(const std::string& nombre) const;
    // The cursor's row in the model's numbering, -1 when none.
    int FilaActual() const { return tabla_.FilaVistaActual(); }
    // Moves the cursor (posting a row being edited). False when the cursor
    // could not move; an error (not a silent refusal) has then been shown.
    bool IrAFila(int fila);
    // Call after changing fields' visibility or labels.
    void ActualizarColumnas();

    // Whether a field is the grid's sort field: its title is drawn red, the
    // others black (unset: the header's own colour).
    std::function<bool(const std::string& campo)> EsOrden;
    // Cell colours (background, text) as 0x00BBGGRR, or false for the grid's own.
    std::function<bool(const std::string& campo, const std::string& texto, int& fondo, int& letra)> Colores;

    int rowCount(const QModelIndex& padre = QModelIndex()) const override;
    int columnCount(const QModelIndex& padre = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    // Writes the cell's field and posts the row at once; a refused or failed
    // post cancels the edit, so the cell shows the stored value again.
    bool setData(const QModelIndex& indice, const QVariant& valor, int rol = Qt::EditRole) override;

signals:
    void filaActualCambiada(int fila);

private:
    void Avisado(const AvisoDatos& aviso);
    void Reiniciar();
    void InformarError();

    TablaDatos& tabla_;
    int observador_ = 0;
    std::vector<int> columnas_; // field positions of the visible fields
    bool escribiendo_ = false;  // inside setData: resets wait until it ends
    bool reinicioPendiente_ = false;
};
