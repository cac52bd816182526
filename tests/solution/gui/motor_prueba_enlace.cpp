// The engine tests' timetable builders, shared with the editing tests.
#include "engine/motor_prueba.cpp"
