#pragma once
// Every global of the checks and the model back to the value it has when the
// program starts (see model/restablecer.h).
void RestablecerGlobalesComprobaciones();
