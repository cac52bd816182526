#pragma once
// "Selección": which timetables to print, the print options, the paper,
// orientation, columns, margins and the fonts of row 0, column 0 and the
// lists, for the page part of the current layout of a solution view.

#include "model/confcelda.h"
#include "printing/disenador.h"

#include <QDialog>

class EditorDisenio;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class QScrollArea;

class TFormSelecImprimir : public QDialog {
    Q_OBJECT
public:
    // vista: the active solution view (1 to 6); the dialog edits the record of
    // its current model in place.
    TFormSelecImprimir(int vista, QWidget* padre = nullptr);

    RegConfCelda* ConfCelda = nullptr;
    int Vista = 0;

    // Writes the dialog into ConfCelda. Every number is checked first: one
    // that is not a number is named in a message, gets the focus, and
    // nothing is written.
    bool GuardarConfPagina();
    // Puts the record's paper, orientation, columns and margins in their fields.
    void MostrarPapel();

    QLineEdit *EdDesde, *EdHasta, *EdAbrevHorarios;
    QComboBox* EdDepart;
    QCheckBox *CBHorActual, *CBLineas, *CBBorrador, *CBColor, *CBComentarios, *CBListaProf, *CBUnoSolo,
        *CBAjustarCeldas;
    QComboBox* CBTamPapel;
    QLineEdit *EditAncho, *EditAlto, *EditColumnas, *EditMargenSup, *EditMargenInf, *EditMargenDer, *EditMargenIzq;
    QRadioButton *RBVertical, *RBApaisado;
    QPushButton *BFuenteFila0, *BFuenteColum0, *BFuenteListados, *BDefecto, *BOK, *BCancelar;
    QLabel *LModeloCelda, *LabAbrev, *LDepart;

    int Orientacion() const;

    // The page header of the record on the designer surface.
    void MostrarConfPagina();
    SuperficieDisenio& Superficie() { return superficie_; }
    EditorDisenio* Editor() const { return editor_; }

private:
    QScrollArea* desplaza_ = nullptr;
    void CBTamPapelChange();
    void BOKClick();
    void BDefectoClick();
    void ElegirFuente(QPushButton* boton);
    void MostrarFuentes();

    SuperficieDisenio superficie_{NumElementosPagina, true};
    EditorDisenio* editor_ = nullptr;
};

// A decimal number as the user typed it (decimal comma or point); false when it is none.
bool LeerDecimal(const QString& texto, double& valor);
// The whole number at the start of a text, 0 when it starts with none.
int EnteroInicial(const QString& texto);
