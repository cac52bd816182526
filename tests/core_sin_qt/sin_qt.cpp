/*
 * Builds only if the platform header compiles without earlier includes.
 */
#include "platform/interfaz.h"
int main() {
    return 0;
}
