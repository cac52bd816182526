#pragma once
// The main window's commands that reach outside: e-mail of timetables, the
// cloud, publishing and the ZarviControl export.

#include <functional>

class QWidget;
struct EstadoVistaImpresion;

// "Enviar email": the e-mail window, modal. `traducir` translates it.
void MEnviarEmailClick(QWidget* principal, const EstadoVistaImpresion& vista,
                       const std::function<void(QWidget*)>& traducir);
// "Exportar a &ZarviControl": its window, modal.
void MExportaraZarviControlClick(QWidget* principal, const std::function<void(QWidget*)>& traducir);
// "Exportar a Orvento": the export into the own exchange database, then its publication.
void MExportarOrventoClick(QWidget* principal);
// "Salvar horario en la nube..." and "Abrir horario desde la nube..."; from
// the main menu (`preguntar`) unsaved changes are first offered to the cloud.
void MSalvarhorarioenlanubeClick(QWidget* principal, const std::function<void(QWidget*)>& traducir);
void MAbrirhorariodesdelanubeClick(QWidget* principal, const std::function<void(QWidget*)>& traducir, bool preguntar);
