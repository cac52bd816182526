/*
 * Holds the program's single set of window hooks, created on first use.
 */
#include "platform/gui/ganchos.h"

GanchosVentanas& GanchosDeVentanas() {
    static GanchosVentanas ganchos;
    return ganchos;
}
