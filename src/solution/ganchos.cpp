/*
 * Holds the single hook table, built on the first call.
 */
#include "solution/ganchos.h"

GanchosSolucion& GanchosDeSolucion() {
    static GanchosSolucion ganchos;
    return ganchos;
}
