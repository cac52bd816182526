#pragma once
// Hand editing on a solution window's six timetable grids: a press selects a
// cell and picks up its session or free text, a release elsewhere drops it
// there (with the change review), moving the mouse shows where a drop would
// land, and the arrow keys move the selected cell. The context menu is the
// window's.

#include "solution/rejilla.h"

#include <QObject>

class QMouseEvent;
class QKeyEvent;
class TMarcoSoluc;
class RejillaSolucion;

class EdicionMarco : public QObject {
    Q_OBJECT
public:
    explicit EdicionMarco(TMarcoSoluc* marco);

    bool Arrastrando() const { return arrastre_ != 0; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    int VistaDe(QObject* o) const;
    ParametrosDibujo Parametros(int vista) const;
    double Escala(int vista) const;
    void Pulsar(int vista, QMouseEvent* e);
    void Soltar(int vista, QMouseEvent* e);
    void Mover(int vista, QMouseEvent* e);
    bool Tecla(int vista, QKeyEvent* e);
    void QuitarMarca();

    TMarcoSoluc* m_;
    RejillaSolucion* rejillas_[6] = {};
    QWidget* marcas_[6] = {};
    int arrastre_ = 0;
    int diaOrigen_ = 0, franjaOrigen_ = 0, entidadArrastre_ = -1, sesionArrastrada_ = -1, textoArrastrado_ = -1;
};
