#pragma once
// The grids of the data-entry window: the shared data grid (RejillaDatos) with
// two-line titles ("~" breaks a title), the sort field's title in red, a
// click on a title reported by field name, check-box columns, cell colours
// from the model, the columns in the order the window asks, and editors that
// offer the names of a lookup list and refuse what a column cannot hold.

#include "platform/gui/modelotabla.h"
#include "platform/gui/rejilladatos.h"

#include <QStyledItemDelegate>

class QComboBox;
#include <QTableView>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class ModeloEntrada : public ModeloTablaDatos {
    Q_OBJECT
public:
    explicit ModeloEntrada(TablaDatos& tabla, QObject* padre = nullptr);

    // A title for a field other than its label (Latin-1; "~" breaks the line).
    void FijarTitulo(const std::string& campo, const std::string& titulo);
    void QuitarTitulos() { titulos_.clear(); }
    std::string Titulo(const std::string& campo) const;
    // Fields shown as check boxes (1 checked, 0 not).
    void FijarCasillas(std::set<std::string> campos) { casillas_ = std::move(campos); }
    bool EsCasilla(const std::string& campo) const { return casillas_.count(campo) != 0; }
    // The sort field's red title and the cell colours (EsOrden, Colores) are the shared model's.
    // The cursor's row in the selection the window keeps.
    std::function<bool(int fila)> Seleccionada;

    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& indice) const override;
    // Texts longer than the field are cut to its width; a number field takes numbers only.
    bool setData(const QModelIndex& indice, const QVariant& valor, int rol = Qt::EditRole) override;

private:
    std::map<std::string, std::string> titulos_;
    std::set<std::string> casillas_;
};

// The editors of the line columns.
class EditoresEntrada : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The names a column offers, read when its editor opens.
    std::map<std::string, std::function<QStringList()>> Listas;
    // Run as a column's editor opens, before its list is read.
    std::map<std::string, std::function<void()>> AlEntrar;
    // Buttons beside a column's editor: their captions (an empty one is not
    // shown) and a press (boton from 1), after which the list is read again.
    std::map<std::string, std::function<QStringList()>> Botones;
    std::function<void(const std::string& campo, int boton)> BotonPulsado;
    // Columns picked from rows of pairs (a level and its course): the editor
    // lists both texts of each row; the column takes side `lado` of the row
    // chosen and the field `companero` the other. A typed text is matched to
    // a row as if chosen; one that no row holds goes to `Desconocido` (with
    // the row's companion text), whose false leaves the cell as it was.
    struct Pareja {
        int lado = 0;
        std::string companero;
        std::function<std::vector<std::pair<QString, QString>>()> filas;
        std::function<bool(const QString& texto, const QString& otro)> Desconocido;
    };
    std::map<std::string, Pareja> Parejas;

    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& opcion, const QModelIndex& indice) const override;
    void setEditorData(QWidget* editor, const QModelIndex& indice) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& opcion,
                              const QModelIndex& indice) const override;

private:
    QWidget* EditorPareja(QWidget* padre, const Pareja& p, const std::string& nombre, int largo) const;
    // The row of the pair list a closed editor stands for; -1 when none.
    static int FilaDePareja(QComboBox* combo, const Pareja& p, const QString& texto, const QString& otro);
    void PonerBotones(QComboBox* combo, const std::string& campo, QWidget* padre) const;
};

class RejillaEntrada : public RejillaDatos {
    Q_OBJECT
public:
    explicit RejillaEntrada(QWidget* padre = nullptr);

    void FijarTabla(TablaDatos* tabla);
    ModeloEntrada* Modelo() const { return static_cast<ModeloEntrada*>(RejillaDatos::Modelo()); }
    EditoresEntrada* Editores() const { return editores_; }
    // The column order by field name; fields not named follow in table order.
    void FijarOrden(std::vector<std::string> campos);
    void AjustarColumnas();
    void AjustarAnchos() override { AjustarColumnas(); }
    // The field of the current column, and making a field's column current.
    std::string CampoActivo() const;
    // A cell editor is open.
    bool Editando() const { return state() == QAbstractItemView::EditingState; }
    bool ActivarCampo(const std::string& campo);
    // Return moves to the next column, as Tab does (also after an edit).
    void FijarEnterATab(bool si) { enterATab_ = si; }
    // The button and keys of the last mouse press on the grid's cells.
    Qt::MouseButton BotonPulsado() const { return botonPulsado_; }
    Qt::KeyboardModifiers TeclasPulsadas() const { return teclasPulsadas_; }
    // The grid never gets lower than its titles and this many rows, in its
    // present font.
    void FijarFilasMinimas(int filas);
    QSize minimumSizeHint() const override;

signals:
    void tituloPulsado(const QString& campo);
    // Insert and Ctrl+Del on the grid; Down on its last row.
    void insertarPulsado();
    void anadirPulsado();
    void borrarPulsado();
    // A key released on the grid (not in a cell editor).
    void teclaSoltada();

protected:
    ModeloTablaDatos* CrearModelo(TablaDatos& tabla) override;
    void FilaElegida(const QModelIndex& actual, const QModelIndex& anterior) override;
    void ModeloAReconstruir() override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint pista) override;

private:
    // Appends a row and makes the given column of it current.
    void AnadirFila(int columna);
    // The next shown column of the current row becomes current (the last stays).
    void AColumnaSiguiente();
    // A row appended by Down and left as it came is taken away again.
    void QuitarFilaNuevaIntacta();

    EditoresEntrada* editores_ = nullptr;
    std::vector<std::string> orden_;
    int filasMinimas_ = 0;
    Qt::MouseButton botonPulsado_ = Qt::NoButton;
    Qt::KeyboardModifiers teclasPulsadas_;
    // The last row Down appended (none: null) and its values as it came, to
    // know it untouched.
    Marcador marcaNueva_ = MarcadorNulo;
    std::vector<std::string> copiaNueva_;
    bool enterATab_ = false;
};
