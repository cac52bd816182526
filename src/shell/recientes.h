#pragma once
// The recent-files command: reopening a document from the "Historia" menus.

#include <string>

// The save question (Cancel ends), the ".DAT" test of `ruta`, then the
// document windows closed, the working databases reset and `ruta` opened.
// A leading "&" (a menu's mnemonic mark) is not part of the path.
void AbrirDocumentoReciente(const std::string& ruta);
