#pragma once
// The import wizard: page 1 chooses the school-management program, page 2
// starts its converter and waits for it (or closes at once for the entries
// that read the exchange file as it is). Its Tag is the chosen row of
// FuentesImportacion, -1 when nothing is to be imported: the wizard closed
// or cancelled, a converter that could not start or that left nothing.

#include "exchange/conversores.h"

#include <QDialog>

#include <memory>

class QButtonGroup;
class QLabel;
class QPushButton;
class QGroupBox;
class EsperaTransformadorQt;

class TFormAsistenteImportarDatos : public QDialog {
    Q_OBJECT
public:
    explicit TFormAsistenteImportarDatos(QWidget* padre = nullptr);
    ~TFormAsistenteImportarDatos() override;

    int Tag = -1;
    int Pagina = 1;

    void BSiguienteClick();
    void BAnteriorClick();
    void BCerrarClick();
    void MostrarPagina();
    // The wait in progress (tests).
    EsperaTransformadorQt* Espera() const { return espera_.get(); }

protected:
    void reject() override;

private:
    void EsperaTerminada();

    QLabel* lTexto11_;
    QGroupBox* radioGroup1_;
    QButtonGroup* opciones_;
    QPushButton *bAnterior_, *bSiguiente_;
    ProcesoExterno proceso_;
    std::unique_ptr<EsperaTransformadorQt> espera_;
    // The converter was started on a cleared exchange file: only then can what it leaves be imported.
    bool lanzado_ = false;
};
