#pragma once
// The change-review dialog: a manual change (mode 1) with the analysis'
// messages, or the engine's combinations (mode 2) to step through, each with
// the mini timetables of the teachers, groups and rooms it touches.

#include "engine/cambios.h"

#include <QDialog>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QTableWidget;
class QTabWidget;

// One mini timetable: kind 0 teacher, 1 group, 2 room; painted from the model
// and the moves of row CombinacionActual.
class RejillaCambios : public QWidget {
    Q_OBJECT
public:
    RejillaCambios(int tipo, int entidad, QWidget* padre);
    static int Ancho();
    static int Alto();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int tipo_, entidad_;
};

class TFormVerCambios : public QDialog {
    Q_OBJECT
public:
    TFormVerCambios(DatosVerCambios& datos, QWidget* padre);
    ~TFormVerCambios() override;

    // Rebuilds the valuation, the table of moves and the mini timetables for CombinacionActual.
    void Actualiza();

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void MostrarValoracion();
    void Colocar();
    void Ir(int fila);

    DatosVerCambios& datos_;
    QPushButton *bPoner_, *bNoPoner_, *bAlto_, *bDesplazadas_, *bPrimera_, *bAnterior_, *bSiguiente_, *bUltima_;
    QLabel *lCombinaciones_, *lActual_, *lPropuesta_;
    QLabel* propuesta_[7];
    QLabel* actual_[7];
    QTableWidget* cambios_;
    QListWidget* lista_;
    QTabWidget* paginas_;
    QScrollArea* cajas_[3];
    std::vector<QWidget*> rejillas_[3];
    QString textoCombinaciones_, textoActual_;
};

extern TFormVerCambios* FormVerCambios;

// Shows the dialog for datos (its Tag the mode) modally; the modal result.
int EjecutarVerCambios(DatosVerCambios& datos);
