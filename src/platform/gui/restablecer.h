#pragma once
// The Qt stand-ins' globals back to their start values: no main window
// installed (see mainwindow/gui/restablecer.h).
void RestablecerGlobalesInterfazQt();
