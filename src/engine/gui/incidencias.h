#pragma once
// The incidences of the last run (table Inciden), listed after the run window closes.

#include <QDialog>

class QTableWidget;

class TFormIncidencias : public QDialog {
    Q_OBJECT
public:
    explicit TFormIncidencias(QWidget* padre = nullptr);
    ~TFormIncidencias() override;
    // Fills the list from table Inciden in NASIG order; the number of rows.
    int Cargar();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QTableWidget* rejilla_;
};

extern TFormIncidencias* FormIncidencias;
