#pragma once
// The find-and-replace window of the data-entry window: a text looked for in
// the active column of the current grid, row after row in either direction,
// and replaced there. Non-modal and kept on top; closing only hides it.

#include "entry/busqueda.h"

#include <QDialog>
#include <QPointer>

#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class RejillaEntrada;
class TMarcoDatos;

class TFormBuscar : public QDialog {
    Q_OBJECT
public:
    TFormBuscar(TMarcoDatos* marco, QWidget* duenyo);

    QLabel* LBuscar;
    QLineEdit* TextoBuscar;
    QLabel* LReemplazar;
    QLineEdit* TextoReemplazar;
    QCheckBox* CBPalabraCompleta;
    QCheckBox* CBMayoMin;
    // Two items: towards the first row (0) and towards the last (1).
    QGroupBox* RBDireccion;
    QRadioButton* RBArriba;
    QRadioButton* RBAbajo;
    QPushButton* BBusca;
    QPushButton* BReemplazar;
    QPushButton* BReemplazaTodo;

    // The next matching row becomes current; false when there is none.
    bool BuscarSiguiente();
    void BBuscaClick();
    // Replaces the match in the current row, or finds the next one when the row does not match.
    void BReemplazarClick();
    // Replaces the matches of every row of the grid.
    void ReemplazaTodo0Click();

private:
    CriterioBuscar Criterio() const;
    // The current grid and its active field; null when there is nothing to search.
    RejillaEntrada* Rejilla(std::string& campo) const;
    bool Poner(RejillaEntrada* rejilla, const std::string& campo, const std::string& valor);
    void FinalLista();

    QPointer<TMarcoDatos> marco_;
};
