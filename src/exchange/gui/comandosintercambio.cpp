/*
 * Ties the exchange wizards to the import and export routines. Importing asks about unsaved
 * changes first and stops if the answer is no go-ahead; exporting runs both exports before the
 * wizard opens, so the wizard can show how they went.
 */
#include "exchange/gui/comandosintercambio.h"

#include "exchange/exportar.h"
#include "exchange/gui/asistenteexportar.h"
#include "exchange/gui/asistenteimportar.h"
#include "exchange/fuentesimportacion.h"
#include "model/modelo.h"
#include "shell/documento.h"

void MImportardatosClick(QWidget* principal, const std::function<void(QWidget*)>& traducir) {
    if (!PreguntarSalvarDocumento(true)) return;
    int entrada = -1;
    {
        // The block destroys the wizard before the import begins, so its Tag is copied out first.
        TFormAsistenteImportarDatos asistente(principal);
        if (traducir) traducir(&asistente);
        asistente.exec();
        entrada = asistente.Tag;
    }
    ImportarFuente(entrada, principal);
}

void MExportarClick(QWidget* principal, const std::function<void(QWidget*)>& traducir) {
    InformeExportacion propio, conversores;
    Exportar(principal, &propio);
    Exportar2(principal, &conversores);
    TFormAsistenteExportar asistente(principal);
    if (traducir) traducir(&asistente);
    // A missing exchange-database tool is told once.
    asistente.FijarInforme({propio.linea, conversores.linea},
                           propio.herramienta.empty() ? conversores.herramienta : propio.herramienta);
    asistente.exec();
}
