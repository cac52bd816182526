#pragma once
// The frame the import and export wizards share: a bold title, a line of
// text, the programs as radio buttons in two columns and the Anterior,
// Siguiente, Ayuda and Cerrar buttons, built in that order on a frameless dialog.

#include <QString>

class QButtonGroup;
class QDialog;
class QGroupBox;
class QLabel;
class QPushButton;

struct PiezasAsistenteLista {
    QLabel* texto;
    QGroupBox* grupo;
    QButtonGroup* opciones; // button i is entry i
    QPushButton *anterior, *siguiente, *cerrar;
};

// `nombre` is the dialog's object name; `entradas` the buttons' texts (UTF-8).
PiezasAsistenteLista ConstruirAsistenteLista(QDialog& dialogo, const char* nombre, const QString& tituloVentana,
                                             const QString& titulo, const QString& texto, int numEntradas,
                                             const char* (*textoEntrada)(int), const QString& textoCerrar);
