#pragma once
// The generation wizard: what to do (with the counts of the sessions
// concerned), then how (the kind of generation); "&Siguiente" on the second
// page closes the wizard with the chosen operation, which its caller runs
// then (so the empty wizard is not left over the run's windows). Tag 1 from
// the main menu, 2 with the current unplaced session chosen, 3 with the
// current placed one.

#include "engine/operacion.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QRadioButton;
class QWidget;

class TFormAsistenteGenerar : public QDialog {
    Q_OBJECT
public:
    explicit TFormAsistenteGenerar(QWidget* padre = nullptr);
    ~TFormAsistenteGenerar() override;

    int Tag = 1;
    int Paso = 1;

    void BAnteriorClick();
    void BSiguienteClick();
    void CBMostrarCambiosClick();
    void MostrarPaso();
    // The operation chosen on leaving the last page; Ninguna when none.
    Operacion OperacionElegida() const { return operacion_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool activado_ = false;
    Operacion operacion_ = Operacion::Ninguna;
    QWidget* panel1_;
    QWidget* panel2_;
    // The operations: RBPonerTodas, RBPonerNoColocadas, RBPonerEditada,
    // RBPonerActual, RBMoverNoCondic, RBMoverMarcadas, RBMoverEditada, RBMoverActual.
    QRadioButton* op_[8];
    QString textos_[8];     // base captions, taken at the first activation
    QRadioButton* tipo_[4]; // kinds 1 to 4
    QCheckBox* cbMostrarCambios_;
};

extern TFormAsistenteGenerar* FormAsistenteGenerar;
