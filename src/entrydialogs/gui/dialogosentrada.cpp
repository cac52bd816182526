/*
 * Connects the data-entry window's buttons for adding teachers, rooms and groups, and for
 * exporting or importing a department, to the code that does the work. One static object
 * implements the window's interface, and InstalarDialogosEntrada registers it or passes null
 * instead. Both department commands take the department from the window and ask for a folder
 * through ElegirCarpeta, where an empty answer ends the command.
 */
#include "entrydialogs/gui/dialogosentrada.h"

#include "entry/gui/dialogosentrada.h"
#include "entry/gui/marcodatos.h"
#include "entry/gui/rejillaentrada.h"
#include "entrydialogs/gui/anadirentidades.h"
#include "entrydialogs/gui/anadirgrupo.h"
#include "entrydialogs/intercambiodepart.h"
#include "model/modelo.h"
#include "model/modulo.h"

#include <QFileDialog>

#include <cstring>

std::function<QString(const QString& inicio)> ElegirCarpetaDepart;

namespace {

std::string ElegirCarpeta(QWidget* padre, const std::string& inicio) {
    const QString i = QString::fromStdString(inicio);
    const QString c =
        ElegirCarpetaDepart ? ElegirCarpetaDepart(i) : QFileDialog::getExistingDirectory(padre, QString(), i);
    return c.toStdString();
}

class DialogosEntradaQt : public DialogosEntrada {
public:
    bool Disponible(const char* boton) const override {
        // Compared by content, since equal names need not share an address. A button not listed
        // here is reported as not available.
        return std::strcmp(boton, "BAnadirProfes") == 0 || std::strcmp(boton, "BAnadirAulas") == 0 ||
               std::strcmp(boton, "BAnadirGrupo") == 0 || std::strcmp(boton, "BExportarDepart") == 0 ||
               std::strcmp(boton, "BImportarDepart") == 0;
    }
    void AnadirAulas(QWidget* duenio) override { EjecutarAnadirEntidades(TipoAnadir::Aulas, duenio); }
    void AnadirProfes(QWidget* duenio) override { EjecutarAnadirEntidades(TipoAnadir::Profesores, duenio); }
    void AnadirGrupo(QWidget* duenio) override { EjecutarAnadirGrupo(duenio); }
    void ExportarDepart(TMarcoDatos& marco) override {
        const std::string dep = marco.DepartamentoActual();
        // The export is made before the folder is asked for, so a failed one ends without a
        // dialog. Cancelling the dialog later skips just the copy.
        if (dep.empty() || !ExportarDepartamento(dep, DataMod->TablaAsigDepart)) return;
        const std::string carpeta = ElegirCarpeta(&marco, CarpetaPrograma);
        if (!carpeta.empty()) CopiarExportacion(carpeta);
    }
    void ImportarDepart(TMarcoDatos& marco) override {
        const std::string dep = marco.DepartamentoActual();
        if (dep.empty()) return;
        const std::string carpeta = ElegirCarpeta(&marco, {});
        if (carpeta.empty()) return;
        ImportarDepartamento(carpeta, dep, DataMod->TablaAsigDepart);
        // Has to follow the import, so that the totals come from the lines as it leaves them.
        marco.CalcularTotalesDepart();
    }
};

} // namespace

void InstalarDialogosEntrada(bool instalar) {
    // Static, so the pointer handed over stays valid after the return.
    static DialogosEntradaQt dialogos;
    FijarDialogosEntrada(instalar ? &dialogos : nullptr);
}
