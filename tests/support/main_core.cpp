/*
 * Runs the linked tests without a QApplication.
 */
#include "exchange/restablecer.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    InstalarSoportePruebas(RestablecerGlobalesIntercambio);
    int r = RUN_ALL_TESTS();
    // Unmet expectations are no GoogleTest failure, so 0 becomes 1 here.
    return r != 0 ? r : (FaltaronMensajes() ? 1 : 0);
}
