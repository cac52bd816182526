// The document tests' program folder and small school, shared with the editing tests.
#include "shell/documento_prueba.cpp"
