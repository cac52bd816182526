#pragma once
// The colour picker of subject names, template subjects and connections
// (background, brush style for print, font colour) and the subject colour
// panel docked beside the names tab.

#include "entrydialogs/color.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QListWidget;
class TablaDatos;

// A shape filled with a colour and a brush style (0 to 7), as the samples draw it.
class ShapeColor : public QWidget {
public:
    using QWidget::QWidget;
    void Fijar(int color, int estilo);
    int Color() const { return color_; }
    int Estilo() const { return estilo_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int color_ = 0xFFFFFF;
    int estilo_ = 0;
};

// The sample: left half in the chosen style, right half solid, "Texto" over each.
class MuestraColores : public QWidget {
public:
    explicit MuestraColores(QWidget* padre);
    void Fijar(const ColoresFila& c);
    ShapeColor* Shape() const { return shape_; }
    ShapeColor* ShapeSolido() const { return solido_; }
    QLabel* Etiqueta() const { return etiqueta_; }
    QLabel* EtiquetaSolido() const { return etiquetaSolido_; }

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    ShapeColor *shape_, *solido_;
    QLabel *etiqueta_, *etiquetaSolido_;
};

class TFormColor : public QDialog {
    Q_OBJECT
public:
    explicit TFormColor(QWidget* padre = nullptr);
    ~TFormColor() override;

    int ColorFondo = 0;
    int ColorLetra = 0;
    int EstiloFondo = 0;

    // The system colour dialog of "Otros Colores"; tests answer it (null: QColorDialog).
    std::function<bool(int& color)> ElegirOtroColor;

    void fcColorListFondoDblClick();
    void fcColorListLetraDblClick();
    void ComboBoxEstiloChange(int indice);
    void BOtrosColoresClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QListWidget *fondo_ = nullptr, *letra_ = nullptr;
    QComboBox* estilo_ = nullptr;
    MuestraColores* muestra_ = nullptr;
};

// The dialog while it is shown.
extern TFormColor* FormColor;

// The caller protocol: the picker on the current row of `tabla` under the
// caption of `clave`; on "OK" the row takes the three values. Returns
// whether the row was written; `resultado` gets what the row holds after.
bool ElegirColoresFila(QWidget* padre, TablaDatos& tabla, const char* clave, const char* porDefecto,
                       ColoresFila* resultado = nullptr);
// Test seam, not a door: tests answer the picker through this (null: it is
// shown modally).
extern std::function<int(TFormColor&)> MostrarFormColor;

class TFormColorNomAsg : public QWidget {
    Q_OBJECT
public:
    explicit TFormColorNomAsg(QWidget* padre = nullptr);
    // The sample from the current subject name.
    void Mostrar(const ColoresFila& c);
    void BColorAsigClick();
    // The table of the names tab (the data-entry window's current table).
    std::function<TablaDatos*()> TablaActual;

private:
    MuestraColores* muestra_ = nullptr;
};

extern QPointer<TFormColorNomAsg> FormColorNomAsg;
