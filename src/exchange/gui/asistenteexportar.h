#pragma once
// The export wizard: page 1 chooses the school-management program, page 2
// carries out the export for it: a confirmation for the programs that read
// the exchange files themselves, the CSV files, or the program's converter
// started and awaited (its value, "Cerrar" or its exit ends the wait).

#include "exchange/conversores.h"

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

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
    // What the command's exports wrote, and the tool's line, for the closing message.
    void FijarInforme(std::vector<std::string> lineas, std::string herramienta);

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
    void ProcesoTerminado(const std::string& linea = {});

    QLabel* lTexto11_;
    QGroupBox* radioGroup1_;
    QButtonGroup* opciones_;
    QPushButton *bAnterior_, *bSiguiente_;
    ProcesoExterno proceso_;
    std::unique_ptr<EsperaTransformadorQt> espera_;
    std::vector<std::string> lineas_;
    std::string herramienta_;
};
