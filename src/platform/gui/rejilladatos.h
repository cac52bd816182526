#pragma once
// A plain data grid: a table view over a dataset cursor whose current cell
// follows the cursor and moves it. Grids with more to do (the data-entry
// window's) derive from it and make their own model, rows and columns.

#include "platform/gui/modelotabla.h"

#include <QTableView>

#include <functional>
#include <memory>
#include <string>

class RejillaDatos : public QTableView {
    Q_OBJECT
public:
    explicit RejillaDatos(QWidget* padre = nullptr);
    ~RejillaDatos() override;

    // Shows `tabla` (null: nothing). The grid owns the model it makes.
    void FijarTabla(TablaDatos* tabla);
    ModeloTablaDatos* Modelo() const { return modelo_.get(); }
    TablaDatos* Tabla() const { return modelo_ ? &modelo_->Tabla() : nullptr; }
    // Column widths from the fields' display widths, in characters.
    virtual void AjustarAnchos();
    // The row the cursor is on becomes the grid's current row.
    void SeguirCursor();
    // The sort field's red title and the cell colours of the model (see
    // ModeloTablaDatos); kept for every table the grid shows later.
    void FijarEsOrden(std::function<bool(const std::string& campo)> f);
    void
    FijarColores(std::function<bool(const std::string& campo, const std::string& texto, int& fondo, int& letra)> f);

protected:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint pista) override;
    // The model of a table; a derived grid makes its own kind.
    virtual ModeloTablaDatos* CrearModelo(TablaDatos& tabla);
    // The user chose another row: the cursor follows, or the grid goes back.
    virtual void FilaElegida(const QModelIndex& actual, const QModelIndex& anterior);
    // The rows are about to be rebuilt.
    virtual void ModeloAReconstruir();
    // The current cell goes to row `fila` (the cursor's), in the column the user works in.
    void Seguir(int fila);
    bool Siguiendo() const { return siguiendo_; }
    void FijarSiguiendo(bool si) { siguiendo_ = si; }
    // The column the user works in.
    void FijarColumna(int columna) { columna_ = columna; }

private:
    std::unique_ptr<ModeloTablaDatos> modelo_;
    std::function<bool(const std::string&)> esOrden_;
    std::function<bool(const std::string&, const std::string&, int&, int&)> colores_;
    bool siguiendo_ = false;
    // The column the user works in, kept when the rows are rebuilt (-1 none yet).
    int columna_ = -1;
    // The rebuild that the post of an edit causes took the editor away
    // before the view could close it.
    bool editorQuitado_ = false;
};
