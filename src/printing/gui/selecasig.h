#pragma once
// "Imprimir horario de asignatura": the choice of a subject whose timetable
// is printed.

#include <QDialog>
#include <string>

class QComboBox;
class QLabel;
class QPushButton;

class TFormSelecAsig : public QDialog {
    Q_OBJECT
public:
    explicit TFormSelecAsig(QWidget* padre = nullptr);

    QLabel* LSelecAsig;
    QComboBox* wwDBLookupComboDlgNomAsg;
    QPushButton *BOK, *BCancel;

    int MaxSesionesCelda = 0;
    std::string TextoAsignatura; // Latin-1

    // Fills horarioasig and previews its report; the dialog then closes with OK.
    void BOKClick();
};
