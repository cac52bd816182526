#pragma once
// An owner-drawn solution grid: fixed header row and hour (or name) column,
// scrolled by whole rows and columns, painted from the core's display list.

#include "platform/gui/pintarlista.h"
#include "solution/rejilla.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <functional>

class RejillaSolucion : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit RejillaSolucion(QWidget* padre = nullptr);

    // The geometry the window laid out; the grid keeps a reference.
    void FijarGeometria(const GeometriaRejilla* g);
    // Called at every paint for what to draw (entity, frames, layout).
    void FijarParametros(std::function<ParametrosDibujo()> f) { parametros_ = std::move(f); }
    void FijarFondo(ColorRGB c) { fondo_ = c; }
    // Recomputes the scroll ranges after a layout.
    void Actualizar();

    int FilaSuperior() const;
    int ColumnaIzquierda() const;
    // The last list painted (tests and the clipboard read it).
    const ListaDibujo& UltimaLista() const { return lista_; }
    // Builds the list for the current size without painting.
    void ConstruirLista();

signals:
    // Mouse presses, moves and releases over the grid, in widget pixels, for
    // the selection and drag and drop of the window.
    void Pulsado(QMouseEvent* e);
    void Movido(QMouseEvent* e);
    void Soltado(QMouseEvent* e);

protected:
    void mousePressEvent(QMouseEvent* e) override { emit Pulsado(e); }
    void mouseMoveEvent(QMouseEvent* e) override { emit Movido(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { emit Soltado(e); }
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    double PixelesPorUnidad() const;
    const GeometriaRejilla* g_ = nullptr;
    std::function<ParametrosDibujo()> parametros_;
    ColorRGB fondo_ = ColorFondoRejilla;
    ListaDibujo lista_;
    PintorLista pintor_;
};
