#pragma once
// Inserting or removing one period or one day at a chosen place once a
// solution exists. One operation per opening; it closes with result 1.

#include <QDialog>

class QComboBox;

class TFormModifEstructHorario : public QDialog {
    Q_OBJECT
public:
    explicit TFormModifEstructHorario(QWidget* padre = nullptr);

    void BInsertarHoraClick();
    void BEliminarHoraClick();
    void BInsertarDiaClick();
    void BEliminarDiaClick();

private:
    QComboBox* cbHora_;
    QComboBox* cbDia_;
};
