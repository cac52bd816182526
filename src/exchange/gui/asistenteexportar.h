#pragma once
// The export wizard: page 1 chooses the school-management program, page 2
// carries out the export for it: a confirmation for the programs that read
// the exchange files themselves, the CSV files, or the program's converter
// started and awaited (its value, "Cerrar" or its exit ends the wait).

#include "exchange/conversores.h"

#include <QDialog>

#include <memory>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class EsperaTransformadorQt;

class TFormAsistenteExportar : public QDialog {
    Q_OBJECT
public:
    explicit TFormAsistenteExportar(QWidget* padre = nullptr);
    ~TFormAsistenteExportar() override;

    int Paso = 1;

    void BSiguienteClick();
    void BAnteriorClick();
    void BCerrarClick();
    void MostrarPaso();
    // The wait in progress (tests).
    EsperaTransformadorQt* Espera() const { return espera_.get(); }

protected:
    void reject() override;
    void showEvent(QShowEvent* e) override;

private:
    void ProcesoTerminado();

    QLabel* lTexto11_;
    QGroupBox* radioGroup1_;
    QButtonGroup* opciones_;
    QPushButton *bAnterior_, *bSiguiente_;
    ProcesoExterno proceso_;
    std::unique_ptr<EsperaTransformadorQt> espera_;
};
