/*
 * Turns the day's cuts into half periods and checks that the used ones come first: cuts 3, 5, 0,
 * 0, 0, 0 give k = 2, while 3, 0, 5, 0, 0, 0 fails.
 */
#include "engine/motorcomun.h"

void CortesMedias(int c[7]) {
    c[0] = 0;
    c[1] = 2 * Corte1;
    c[2] = 2 * Corte2;
    c[3] = 2 * Corte3;
    c[4] = 2 * Corte4;
    c[5] = 2 * Corte5;
    c[6] = 2 * Corte6;
}

bool CortesDesdeIzquierda(int& k) {
    int c[7];
    CortesMedias(c);
    k = 0;
    while (k < 6 && c[k + 1] > 0)
        ++k;
    for (int i = k + 1; i <= 6; ++i)
        if (c[i] != 0) return false;
    return true;
}
