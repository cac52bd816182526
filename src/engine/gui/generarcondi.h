#pragma once
// The conditions dialog: the kind of generation, the search depth, the time
// limits, the combinations and cycles, the condition tree and, for the
// advanced and conventional kinds, the saved configurations of table ConfGen
// with the weights of the valuation. It edits the generation parameters.

#include "engine/arbolcondiciones.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class RejillaDatos;
class TablaDatos;

class TFormGenerarCondi : public QDialog {
    Q_OBJECT
public:
    explicit TFormGenerarCondi(QWidget* padre = nullptr);
    ~TFormGenerarCondi() override;

    // Copies the dialog into the parameters and rebuilds the summary.
    void AplicarCondiciones();
    // Shows the parameters in the dialog.
    void MostrarCondiciones();

    void RBTipoGenClick();
    void TreeCondicionesToggleCheckbox(QTreeWidgetItem* item);
    void wwDBGridCondiPredefRowChanged();
    void BOKClick();
    void BGuardaCondiClick();
    void BBorraCondiClick();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void CargarArbol(int tipo);
    QTreeWidgetItem* Familia(int familia) const;
    void AbrirConfGen(const char* tipo);
    void CerrarConfGen();

    bool ocupado_ = false;
    bool activado_ = false;
    bool optimizar_ = false;
    int arbolCargado_ = 0; // 1 or 2: the tree file shown, 0 none
    int arbolAvisado_ = 0; // the tree file last told of as unreadable, 0 none
    std::vector<NodoFamilia> familias_;
    TablaDatos* confGen_ = nullptr;

    QSlider* trackBarPotencia_;
    QSpinBox* edTiempoMaxSesion_;
    QSpinBox* edTiempoParada_;
    QSpinBox* edMaxCombi_;
    QSpinBox* edCiclos_;
    QLabel* lMaxCombi_;
    QLabel* lSinLimite2_;
    QLabel* lNumCiclos_;
    QLabel* lSinLimite3_;
    QRadioButton* rb_[4]; // kinds 1 to 4
    QTreeWidget* treeCondiciones_;
    QLabel* lConfGen_;
    QWidget* panelGenAv_;
    QWidget* panelValoresGenAv_;
    RejillaDatos* rejilla_;
    QSpinBox* pesos_[5]; // gaps, prohibited, undesired, alternation, weighting
    QPushButton* bBorra_;
    QPushButton* bGuarda_;
};

extern TFormGenerarCondi* FormGenerarCondi;
