#pragma once
// A wizard's wait for its converter, driven by a timer: the program stays
// idle between two looks at the hand-shake value and the window keeps
// answering (its close button cancels the wait).

#include "exchange/conversores.h"

#include <QObject>
#include <QTimer>

class EsperaTransformadorQt : public QObject {
    Q_OBJECT
public:
    // Looks every `intervaloMs` milliseconds from Empezar on.
    EsperaTransformadorQt(ProcesoExterno& proceso, std::string programa, QObject* padre = nullptr,
                          int intervaloMs = 200);
    void Empezar();
    bool Esperando() const { return temporizador_.isActive(); }
    FinEspera Fin() const { return fin_; }
    long Valor() const { return espera_.Valor(); }
    // A converter that need not write the value: its exit ends the wait without a word.
    void NoExigirValor() { espera_.NoExigirValor(); }

public slots:
    // The wizard's close button.
    void Cancelar();

signals:
    void Terminada(FinEspera fin);

private:
    void Mirar();

    EsperaTransformador espera_;
    QTimer temporizador_;
    FinEspera fin_ = FinEspera::Sigue;
};
