// The document tests' program folder and small school, shared with the path messages' tests.
#include "shell/documento_prueba.cpp"
