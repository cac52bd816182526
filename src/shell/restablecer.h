#pragma once
// Every global of the shell, and through the engine's reset of the folders
// below it, back to the value it has when the program starts. One link of
// the chain that mainwindow/gui/restablecer.h describes.
void RestablecerGlobalesShell();
