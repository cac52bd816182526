#include "exchange/gui/comandosintercambio.h"

#include "exchange/exportar.h"
#include "exchange/gui/asistenteexportar.h"
#include "exchange/gui/asistenteimportar.h"
#include "exchange/importarconversor.h"
#include "model/modelo.h"
#include "shell/documento.h"

void MImportardatosClick(QWidget* principal, const std::function<void(QWidget*)>& traducir) {
    if (DatosModificados && !PreguntarSalvarDocumento(false)) return;
    int entrada = -1;
    {
        TFormAsistenteImportarDatos asistente(principal);
        if (traducir) traducir(&asistente);
        asistente.exec();
        entrada = asistente.Tag;
    }
    ImportarEntrada(entrada, principal);
}

void MExportarClick(QWidget* principal, const std::function<void(QWidget*)>& traducir) {
    Exportar(principal);
    // A missing exchange-database tool is told once.
    Exportar2(principal, false);
    TFormAsistenteExportar asistente(principal);
    if (traducir) traducir(&asistente);
    asistente.exec();
}
