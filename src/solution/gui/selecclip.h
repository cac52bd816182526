#pragma once
// The options of a clipboard copy of timetables: which timetables and which
// headings.

#include "solution/portapapeles.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class TFormSelecClip : public QDialog {
    Q_OBJECT
public:
    // pestana: the caption of the solution window's active tab ("Prof.", "Grupos" ...).
    TFormSelecClip(const QString& pestana, QWidget* padre = nullptr);
    // The options as typed (numbers and list narrowed to 8-bit text).
    OpcionesPortapapeles Opciones() const;
    void CBMarcasClick();

private:
    QCheckBox *cbHorActual_, *cbMarcas_, *cbIdent_, *cbDias_, *cbHoras_;
    QLineEdit *edDesde_, *edHasta_, *edAbrev_;
    QComboBox* edDepart_;
    QLabel* lDepart_;
};

// Extern, live while the dialog is shown.
extern TFormSelecClip* FormSelecClip;
