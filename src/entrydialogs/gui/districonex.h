#pragma once
// The connection distribution panel, docked beside the data-entry window's
// connections tab: the buttons over the connection's cell grid. What it does
// to the model is NucleoDistriConex (entrydialogs/districonex.h); this adds
// the widgets, the mouse and the keys.

#include "entrydialogs/districonex.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QWidget>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class MuestraColores;
class TFormDistriConex;

// The cell grid DGConex: paints the core's display list and turns the mouse
// and the keys into the panel's row selection and drags.
class RejillaConex : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit RejillaConex(TFormDistriConex* panel);

    // The grid's current cell (grid rows and columns).
    int FilaActual() const { return fila_; }
    int ColumnaActual() const { return columna_; }
    void FijarActual(int fila, int columna);
    // The sizes changed: scroll ranges and a repaint.
    void Actualizar();
    // The centre of a grid cell in the viewport (for tests and drags).
    QPoint CentroCelda(int fila, int columna) const;
    const GeometriaConex& Geometria() const { return geo_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // The grid cell under a viewport point, through the scroll position.
    QPoint CeldaEn(const QPoint& p) const;

    TFormDistriConex* panel_;
    GeometriaConex geo_;
    int fila_ = 2, columna_ = 1;
};

class TFormDistriConex : public QWidget, public NucleoDistriConex {
    Q_OBJECT
public:
    explicit TFormDistriConex(QWidget* padre = nullptr);
    ~TFormDistriConex() override;

    // Shows connection n: the grid's size, "Fijar", the day and hour label.
    void Mostrar(int n);
    // The two samples from a connection's colours.
    void FijarMuestras(int fondo, int estilo, int letra);
    // LDiaHora for the grid's current cell.
    void MostrarDiaHora();

    void BActDistribSes();
    void BOtra();
    void BOtra2();
    void CBFijarConex();
    void BColorConex();

    // The grid's mouse and keys, in grid rows and table columns.
    void DGConexMouseDown(int fila, int columna);
    void DGConexMouseUp(int columna);
    void DGConexKeyDown();
    void DGConexKeyUp();

    RejillaConex* Rejilla() const { return rejilla_; }

protected:
    void Repintar() override;
    void ConexionMostrada() override;
    void AjustarPanelSol() override;
    void RefrescarSolucion() override;
    void DesactivarFiltro() override;
    void RefrescarMarcoDatos() override;

private:
    QFrame* panel1_ = nullptr;
    QFrame* panel6_ = nullptr;
    MuestraColores* muestra_ = nullptr;
    QCheckBox* cbFijar_ = nullptr;
    QPushButton* bOtra_ = nullptr;
    QPushButton* bOtra2_ = nullptr;
    QLabel* lDiaHora_ = nullptr;
    RejillaConex* rejilla_ = nullptr;
};

// The panel while it exists (one per program).
extern QPointer<TFormDistriConex> FormDistriConex;
