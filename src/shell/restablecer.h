#pragma once
// Every global of the shell, the engine, the checks and the model back to the
// value it has when the program starts (the model's arrays stay allocated,
// emptied). The test mains call it before every test, so that no test sees
// what an earlier one left behind. No run may be active.
void RestablecerTodo();
