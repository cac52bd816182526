#pragma once
// The general-parameters dialog: days, periods, cuts, the teachers' daily
// limits, the optional features, and the two time frames in their tables.
// Results: 1 accepted, 3 show again, anything else changes nothing more.

#include <QDialog>

#include <memory>
#include <string>

class QCheckBox;
class QSpinBox;
class QTabWidget;
class RejillaDatos;
class TablaDatos;

class TFormParaGen : public QDialog {
    Q_OBJECT
public:
    explicit TFormParaGen(QWidget* padre = nullptr);
    ~TFormParaGen() override;

    void BOKClick();
    void BEstructHorClick();
    void CBUsarBandasClick();
    // Grid `i` turns yellow while one of its cells fails its column's picture.
    void DBGridCheckValue(int i);
    // The four time-frame tables from the model, with their titles.
    void EscribirTablasMarcos();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void CerrarTablas();

    bool activado_ = false;
    // The parameters and frames as the dialog found them: whatever it leaves
    // otherwise is a change of the document.
    std::string huella_;
    QSpinBox* edDias_;
    QSpinBox* edHoras_;
    QSpinBox* edCortes_[6];
    QSpinBox* edMaxHoras_;
    QSpinBox* edMinHoras_;
    QCheckBox* cbMediasHoras_;
    QCheckBox* cbPrGrAs_;
    QCheckBox* cbProfIndet_;
    QCheckBox* cbAulaIndet_;
    QCheckBox* cbAulasAlter_;
    QCheckBox* cbConexFlex_;
    QCheckBox* cbMacrosPref_;
    QCheckBox* cbNoNuevos_;
    QCheckBox* cbUsarNombresAsig_;
    QCheckBox* cbUsarConcierto_;
    QCheckBox* cbUsarBandas_;
    QTabWidget* paginas_;
    RejillaDatos* rejillas_[4]; // DBGridHorat1, DBGridDiasHoras1, DBGridHorat2, DBGridDiasHoras2
    std::unique_ptr<TablaDatos> tablas_[4];
};

extern TFormParaGen* FormParaGen;
