// The benchmark's independent checker of a saved timetable, called as a function.
#define ZARVIS_VERIFICAR_SIN_MAIN
#include "../../bench/generar/verificar.cpp"
