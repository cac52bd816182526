#pragma once
// The dialogs the data-entry window opens that belong to a higher folder:
// adding rooms, teachers or a group, and the department exchange file. The
// main window installs them at start-up (FijarDialogosEntrada); until then,
// and in tests without them, the buttons that open them stay disabled.

class QWidget;
class TMarcoDatos;

class DialogosEntrada {
public:
    virtual ~DialogosEntrada() = default;
    // Whether the dialog behind a button (by its component name) is there.
    virtual bool Disponible(const char* boton) const { return false; }
    // Each shows its dialog modally with `duenio` as owner; the caller
    // re-reads the tables afterwards.
    virtual void AnadirAulas(QWidget* duenio) {}
    virtual void AnadirProfes(QWidget* duenio) {}
    virtual void AnadirGrupo(QWidget* duenio) {}
    // The department tab's exchange with the department tool.
    virtual void ExportarDepart(TMarcoDatos& marco) {}
    virtual void ImportarDepart(TMarcoDatos& marco) {}
};

// Never null (a default one answers until one is installed).
DialogosEntrada* Dialogos();
void FijarDialogosEntrada(DialogosEntrada* dialogos);
