#pragma once
// A plain data grid: a table view over a dataset cursor whose current cell
// follows the cursor and moves it.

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
    // Column widths from the fields' display widths, in characters.
    void AjustarAnchos();
    // The sort field's red title and the cell colours of the model (see
    // ModeloTablaDatos); kept for every table the grid shows later.
    void FijarEsOrden(std::function<bool(const std::string& campo)> f);
    void
    FijarColores(std::function<bool(const std::string& campo, const std::string& texto, int& fondo, int& letra)> f);

protected:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint pista) override;

private:
    void SeguirCursor(int fila);
    void FilaElegida(const QModelIndex& actual, const QModelIndex& anterior);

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
