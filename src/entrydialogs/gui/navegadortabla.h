#pragma once
// The record navigator of the dialogs' grids: first, prior, next, last,
// insert and delete (asked first) on the table a grid shows.

#include <QWidget>

#include <vector>

class RejillaDatos;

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
