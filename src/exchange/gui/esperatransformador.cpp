/*
 * Polls the converter on a timer until the wait has a result and then emits Terminada; Empezar
 * clears the result and so allows another wait.
 */
#include "exchange/gui/esperatransformador.h"

EsperaTransformadorQt::EsperaTransformadorQt(ProcesoExterno& proceso, std::string programa, QObject* padre,
                                             int intervaloMs)
    : QObject(padre), espera_(proceso, std::move(programa)) {
    temporizador_.setInterval(intervaloMs);
    connect(&temporizador_, &QTimer::timeout, this, &EsperaTransformadorQt::Mirar);
}

void EsperaTransformadorQt::Empezar() {
    fin_ = FinEspera::Sigue;
    temporizador_.start();
}

void EsperaTransformadorQt::Cancelar() {
    espera_.Cancelar();
    Mirar();
}

void EsperaTransformadorQt::Mirar() {
    // A Cancelar after the end finds fin_ already set, so Terminada is not emitted twice.
    if (fin_ != FinEspera::Sigue) return;
    // The check may show a message: no further tick runs meanwhile.
    temporizador_.stop();
    fin_ = espera_.Comprobar();
    if (fin_ == FinEspera::Sigue) {
        temporizador_.start();
        return;
    }
    emit Terminada(fin_);
}
