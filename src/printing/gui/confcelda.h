#pragma once
// "Conf. celda": the cell designer of a solution view. It edits the current
// layout of the view in place (through the solution window's reference, which
// a change of model re-points): the items of one cell line on the designer
// surface, the number of lines, the periods shown and the display options.

#include "printing/disenador.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
class QRadioButton;
class QSpinBox;
class EditorDisenio;
class PanelDisenio;
class TMarcoSoluc;

class TFormConfCelda : public QDialog {
    Q_OBJECT
public:
    // vista: 1 to 6; confCelda: the solution window's current layout.
    TFormConfCelda(int vista, RegConfCelda*& confCelda, QWidget* padre = nullptr);
    ~TFormConfCelda() override;

    void MostrarConfCelda();
    void GuardarConfCelda();
    double Zoom() const { return superficie_.zoom; }
    SuperficieDisenio& Superficie() { return superficie_; }
    PanelDisenio* Panel() const;

protected:
    void showEvent(QShowEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void BOKClick();
    void ModeloClick(int modelo);
    void ZoomClick();
    void BDefectoClick();

    int vista_;
    RegConfCelda*& conf_;
    SuperficieDisenio superficie_;
    EditorDisenio* editor_ = nullptr;
    QSpinBox *spinNLin_, *spinDesde_, *spinHasta_;
    QCheckBox *cbColor_, *cbAcumular_, *cbRepetir_, *cbOcultarHoras_;
    QCheckBox *cbLineas_, *cbComentarios_, *cbListaProf_, *cbUnoSolo_, *cbBorrador_;
    QRadioButton* modelos_[5];
    QPushButton* bFuenteTextos_;
};

// The solution window's cell configuration: the dialog, then the window's
// grid laid out again from its (possibly new) current layout.
void ConfigurarCelda(TMarcoSoluc& marco);
