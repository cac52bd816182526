/*
 * Owns the one hook set that installers and callers share.
 */
#include "engine/ganchos.h"

GanchosMotor& GanchosDeMotor() {
    // Built on first call, so static initialisation order cannot matter.
    static GanchosMotor ganchos;
    return ganchos;
}
