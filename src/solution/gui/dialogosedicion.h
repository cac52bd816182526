#pragma once
// The small dialogs of hand editing: the permutation list's buttons, the
// swap request (two cells, or the teachers of two classes) and the room
// chooser of a trial placement.

#include "engine/probar.h"
#include "model/modelo.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTabWidget;

// Ends with 6 "&Marcar", 1 "&Permutar", 7 "&Limpiar" or 2 "&Cerrar".
class TFormPermutar : public QDialog {
    Q_OBJECT
public:
    explicit TFormPermutar(QWidget* padre);
    ~TFormPermutar() override;

protected:
    void reject() override {} // only its four buttons end it
};
extern TFormPermutar* FormPermutar;

// Ends with 1 ("&OK" of "Días y horas"), 6 ("&OK" of "Profesores") or 2.
class TFormIntercambiar : public QDialog {
    Q_OBJECT
public:
    explicit TFormIntercambiar(QWidget* padre);
    ~TFormIntercambiar() override;

    RegEntidad* Entidades = nullptr;
    int IndiceEntidad = -1;

    void FormActivate();
    void TraducirListas();
    // The request as the swap reads it (day and hour values minus 1).
    void Leer(struct RegIntercambio& r) const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    QSpinBox *dia1_, *hora1_, *dia2_, *hora2_;
    QComboBox *prof_, *grup_, *aula_;
    QComboBox *asig1_, *grup1_, *prof1_, *asig2_, *grup2_, *prof2_;
};
extern TFormIntercambiar* FormIntercambiar;

class TFormSelecAula : public QDialog {
    Q_OBJECT
public:
    explicit TFormSelecAula(QWidget* padre);
    void CBCualquieraClick();

    QLabel* labAulaActual;
    QLabel* labAulasDisp;
    QLabel* LAula;
    QComboBox* CBAula;
    QCheckBox* CBCualquiera;
    QLabel* LEscriba;
    QPushButton* BOK;
};

// The room chooser of ProbarColocacion, shown modally; true for OK.
bool ElegirAulaConDialogo(PeticionAula& peticion);
// Installs the room chooser and the change-review dialog for the editing core.
void InstalarDialogosEdicion();
void QuitarDialogosEdicion();
