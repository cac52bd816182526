#pragma once
// The grids of this folder's dialogs: their record navigator (first, prior,
// next, last, insert and delete, asked first, on the table a grid shows) and
// the columns they show.

#include <QStyledItemDelegate>
#include <QWidget>

#include <string>
#include <vector>

class RejillaDatos;
class TablaDatos;

// Every field of `t` hidden from the grids.
void OcultarColumnas(TablaDatos& t);
// Field `campo` shown with `titulo` ("~" breaks it into two lines), `ancho` characters wide.
void MostrarColumna(TablaDatos& t, const char* campo, const std::string& titulo, int ancho);

class NavegadorTabla : public QWidget {
    Q_OBJECT
public:
    enum Accion { Primero, Anterior, Siguiente, Ultimo, Insertar, Borrar };
    // acciones: the buttons shown, in order.
    NavegadorTabla(const char* nombre, RejillaDatos* rejilla, const std::vector<Accion>& acciones, QWidget* padre);

signals:
    // After a row was deleted (the table's own rules have run).
    void borrado();

private:
    void Pulsado(Accion a);
    RejillaDatos* rejilla_;
};

// The editor of a sessions column: a double quote typed is a half period ("½").
class DelegadoSesiones : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& o, const QModelIndex& i) const override;
};
