#pragma once
// The exchange commands of the main window's menus.

#include <functional>

class QWidget;

// "Importar horarios": the save question, the import wizard, then the
// import of the entry chosen. The open document is replaced only when data
// were imported. `traducir` translates the wizard.
void MImportardatosClick(QWidget* principal, const std::function<void(QWidget*)>& traducir);

// "&Exportar": the own and the converters' exchange databases, then the
// export wizard, which confirms, writes the CSV files or starts the chosen
// program's converter.
void MExportarClick(QWidget* principal, const std::function<void(QWidget*)>& traducir);
