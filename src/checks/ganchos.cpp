/*
 * Holds the one shared set of hooks, built empty on first use.
 */
#include "checks/ganchos.h"

GanchosComprobaciones& GanchosDeComprobaciones() {
    static GanchosComprobaciones ganchos;
    return ganchos;
}
