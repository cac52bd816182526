#pragma once
// The print options dialog of the printed lists and the road of a list from
// the window that asks for it to the preview: options, pages, preview.

#include "printing/listas.h"

#include <QDialog>

#include <functional>

class QLabel;
class QRadioButton;

class TFormConfImp : public QDialog {
    Q_OBJECT
public:
    explicit TFormConfImp(QWidget* padre = nullptr);
    // Item 0 or 1 of "Tamaño de hoja" (A4, A3) and of "Orientación" (portrait, landscape).
    int Papel() const;
    int Orienta() const;
    OpcionesListado Opciones() const;
    // The scale the list would be printed at on each paper, and its letter's
    // size in points at full scale: a list printed smaller says so under the
    // choices, and below a readable size which paper gives the largest letter.
    void FijarEscala(std::function<double(const OpcionesListado&)> escala, double puntos);

private:
    void MostrarEscala();

    QRadioButton* papel_[2];
    QRadioButton* orienta_[2];
    QLabel* escala_ = nullptr;
    std::function<double(const OpcionesListado&)> escalaDe_;
    double puntos_ = 0;
};

// Builds a list once the grids' font is known: W, the width of "O" in pixels.
using ConstructorListado = std::function<Listado(double anchoO)>;

// Asks for the paper (A4 portrait preselected), builds the list and lays it
// out in the grids' font, and opens the preview. A list without rows is
// told, not previewed. False when the user cancelled the options.
bool ImprimirListado(const ConstructorListado& construir, QWidget* padre);
