#pragma once
// The incidences of the last run (table Inciden), listed after the run window closes.

#include "platform/gui/imprimible.h"

#include <QDialog>

#include <functional>

class QTableWidget;

// The list's report, laid out by the printing layer, which fills it in at
// start-up.
std::function<void(QWidget* padre)>& GanchoInformeIncidencias();

class TFormIncidencias : public QDialog, public Imprimible {
    Q_OBJECT
public:
    explicit TFormIncidencias(QWidget* padre = nullptr);
    ~TFormIncidencias() override;
    // Fills the list from table Inciden in NASIG order; the number of rows.
    int Cargar();
    bool HayInforme() const override;
    void ImprimirInforme(QWidget* padre) override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QTableWidget* rejilla_;
};

extern TFormIncidencias* FormIncidencias;
