/*
 * Keeps the one set of hooks that all callers share by reference.
 */
#include "entry/gui/ganchos.h"

GanchosEntrada& GanchosDeEntrada() {
    static GanchosEntrada ganchos;
    return ganchos;
}
