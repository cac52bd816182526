#pragma once
// The run window of a generation: the conditions in force, the counters, the
// times and the state text, and the buttons that start, stop, skip and leave.
// It only shows what the engine publishes and calls the engine's handlers;
// its timer plays the engine's 100 ms tick.

#include "engine/puertageneracion.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

class TFormGenerar : public QDialog {
    Q_OBJECT
public:
    explicit TFormGenerar(QWidget* padre = nullptr);
    ~TFormGenerar() override;

    // The engine's display (texts, times, wanted buttons).
    void Mostrar(const VistaGeneracion& vista);
    // The engine asks the window to close.
    void Cerrar();

    void BGenerarClick();
    void BPararClick();
    void BSigSesClick();
    void BSalirClick();
    void BCondiGenClick();
    void Timer1Timer();

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;

private:
    // Which buttons show: the wanted ones, but "&Generar", "&Salir" and the
    // conditions only once the worker has returned.
    void AplicarBotones();

    VistaGeneracion vista_;
    bool activada_ = false;
    QLabel* labTotSes_;
    QLabel* labActSes_;
    QLabel* labSinColSes_;
    QLabel* labPot_;
    QLabel* labPotMax_;
    QLabel* labTiempoMax_;
    QLabel* tiempoTotal_;
    QLabel* tiempoSesion_;
    QLabel* lCombEncontradas_;
    QLabel* labCombMax_;
    QLabel* labCombEncontradas_;
    QLabel* lCiclos_;
    QLabel* lNumCiclos_;
    QLabel* lCicloActual_;
    QLabel* labTextoGen_;
    QLabel* labCondGenAv_;
    QLabel* letras_[5]; // labProhib, labPrefer, labContig, labAlter, labPond
    QPushButton* bGenerar_;
    QPushButton* bParar_;
    QPushButton* bSigSes_;
    QPushButton* bSalir_;
    QPushButton* bCondiGen_;
    QTimer* timer1_;
};

// The run window while it exists (the main window refuses to close meanwhile
// and the automatic backup waits).
extern TFormGenerar* FormGenerar;
