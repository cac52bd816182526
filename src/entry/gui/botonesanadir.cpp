// The buttons that open the dialogs of a higher folder: adding teachers,
// groups and rooms on their tabs, and the department exchange file on the
// department tab. Afterwards the tables are read into the model again.
#include "checks/comprobar.h"
#include "checks/tablasdocumento.h"
#include "entry/gui/dialogosentrada.h"
#include "entry/gui/marcodatos.h"
#include "entry/gui/marcodatosinterno.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/tabladatos.h"

#include <QPushButton>

using namespace marcodatos;

namespace {

// The dialog runs with the table's grids frozen; the table is read again
// afterwards, as the dialog wrote it through cursors of its own.
void TrasDialogo(TablaDatos& t, const std::function<void()>& dialogo) {
    t.DesactivarControles();
    dialogo();
    t.Refrescar();
    t.ActivarControles();
    DatosModificados = 1;
    LineasModificadas = 1;
    CambiosSinConfirmar = 1;
}

} // namespace

QPushButton* TMarcoDatos::BotonAnadir(int pagina, QWidget* padre) {
    const char* nombre = pagina == TabProfes   ? "BAnadirProfes"
                         : pagina == TabGrupos ? "BAnadirGrupo"
                         : pagina == TabAulas  ? "BAnadirAulas"
                                               : nullptr;
    if (!nombre) return nullptr;
    const char* texto = pagina == TabProfes   ? "A\xF1"
                                                "adir profesores (desde plantilla)"
                        : pagina == TabGrupos ? "A\xF1"
                                                "adir Grupo (desde plantilla)"
                                              : "A\xF1"
                                                "adir aulas (desde plantilla)";
    auto* b = new QPushButton(QString::fromLatin1(texto), padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setEnabled(Dialogos()->Disponible(nombre));
    connect(b, &QPushButton::clicked, this, [this, pagina] {
        if (pagina == TabProfes)
            BAnadirProfesClick();
        else if (pagina == TabGrupos)
            BAnadirGrupoClick();
        else
            BAnadirAulasClick();
    });
    return b;
}

void TMarcoDatos::BAnadirProfesClick() {
    if (!DataMod) return;
    TablaDatos& t = DataMod->TablaProf;
    // The dialog takes free slots from the model.
    LeerTablaProf();
    TrasDialogo(t, [this] { Dialogos()->AnadirProfes(this); });
    LeerTablaProf();
}

void TMarcoDatos::BAnadirAulasClick() {
    if (!DataMod) return;
    TrasDialogo(DataMod->TablaAula, [this] { Dialogos()->AnadirAulas(this); });
    LeerTablaAula();
}

void TMarcoDatos::BAnadirGrupoClick() {
    if (!DataMod) return;
    TDataMod& dm = *DataMod;
    TrasDialogo(dm.TablaGrup, [this] { Dialogos()->AnadirGrupo(this); });
    // A new group brings subject names and lines.
    dm.TablaNomAsg.Refrescar();
    LeerTablaNomAsg();
    dm.TablaAsig.FijarIndice("N");
    LeerTablaAsig();
    dm.TablaAsig.Refrescar();
    LeerTablaGrup();
    ElegirPagina(TabNomAsg);
    ElegirPagina(TabGrupos);
}

void TMarcoDatos::BExportarDepartClick() {
    Dialogos()->ExportarDepart(*this);
}

void TMarcoDatos::BImportarDepartClick() {
    Dialogos()->ImportarDepart(*this);
}
