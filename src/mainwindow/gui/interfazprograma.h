#pragma once
// The program's user-interface door: Qt's, and the open document's saves
// that the layers below the shell ask for.

#include "platform/gui/interfazqt.h"

class InterfazPrograma : public InterfazQt {
public:
    void SalvarDocumentoAbierto() override;
    bool SalvarCopiaDocumento(const std::string& ruta) override;
};
