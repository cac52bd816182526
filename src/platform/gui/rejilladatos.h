#pragma once
// A plain data grid: a table view over a dataset cursor whose current cell
// follows the cursor and moves it.

#include "platform/gui/modelotabla.h"

#include <QTableView>

#include <memory>

class RejillaDatos : public QTableView {
    Q_OBJECT
public:
    explicit RejillaDatos(QWidget* padre = nullptr);
    ~RejillaDatos() override;

    // Shows `tabla` (null: nothing). The grid owns the model it makes.
    void FijarTabla(TablaDatos* tabla);
    ModeloTablaDatos* Modelo() const { return modelo_.get(); }
    // Column widths from the fields' display widths, in characters.
    void AjustarAnchos();

private:
    void SeguirCursor(int fila);
    void FilaElegida(const QModelIndex& actual, const QModelIndex& anterior);

    std::unique_ptr<ModeloTablaDatos> modelo_;
    bool siguiendo_ = false;
};
