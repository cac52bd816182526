#include "entrydialogs/gui/panelesdatos.h"

#include "entry/gui/marcodatos.h"
#include "entry/gui/rejillaentrada.h"
#include "entrydialogs/gui/color.h"
#include "entrydialogs/gui/districonex.h"
#include "entrydialogs/gui/prefer.h"
#include "model/modulo.h"
#include "platform/gui/ventanaprincipal.h"
#include "platform/tabladatos.h"
#include "solution/gui/infosesion.h"

#include <QLayout>
#include <QSplitter>

#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<PanelesEntrada> instalados;

bool PaginaPref(int pagina) {
    return pagina == TabProfes || pagina == TabGrupos || pagina == TabAulas || pagina == TabAsig || pagina == TabPGA;
}

// The line of the current row of the window's current table.
void CargarLinea(TMarcoDatos& m, TFormPref& p) {
    TablaDatos* t = m.TablaActual;
    if (!t || !t->Abierta() || t->Vacia()) return;
    CampoDatos* campoId = t->BuscarCampo("ID");
    if (!campoId || campoId->EsNulo()) return;
    const long long id = campoId->Entero();
    RegAsignatura* linea = nullptr;
    for (int i = 0; i < std::min(NumAsignaturas, MaxAsignaturas) && ListaAsignaturas; i++)
        if (ListaAsignaturas[i].id == id) {
            linea = &ListaAsignaturas[i];
            break;
        }
    if (!linea) return;
    p.PonerLinea(linea);
    if (!usarAulasAlter) return;
    // With alternative rooms, the room of the active room column.
    p.AbrevAula[0] = 0;
    if (!m.RejillaActual) return;
    const std::string campo = m.RejillaActual->CampoActivo();
    const char* aulas[5] = {linea->AULA0, linea->AULA1, linea->AULA2, linea->AULA3, linea->AULA4};
    int k = 0;
    if (campo.size() == 5 && campo.starts_with("AULA") && campo[4] >= '0' && campo[4] <= '4') k = campo[4] - '0';
    if (!p.PonerEntidad('a', aulas[k])) p.AbrevAula[0] = 0;
}

} // namespace

bool CargarPanelPref(TMarcoDatos& m, TFormPref& p) {
    if (!DataMod || m.TablaMaestra == &DataMod->TablaDepart) return true;
    p.Reiniciar();
    if (m.Pagina == TabAsig) {
        if (m.TablaActual && m.RejillaActual) CargarLinea(m, p);
        return true;
    }
    if (m.Pagina == TabPGA) {
        // The line of the cross table's current cell, with its group, teacher and room.
        RegAsignatura* linea = PtrAsig(m.LineaCeldaPGA(m.FilaPGA, m.ColumnaPGA));
        if (linea && linea->id != NINGUNO) p.PonerLinea(linea);
        return true;
    }
    if (!m.TablaActual || !m.TablaMaestra || !m.TablaMaestra->Abierta() || m.TablaMaestra->Vacia()) return true;
    // In the lines grid, or gone from it into the side panel, which edits the line.
    const bool enLineas = m.RejillaActual && (m.RejillaActual->hasFocus() || m.EnRejillaLineas);
    if (enLineas) CargarLinea(m, p);
    CampoDatos* c = m.TablaMaestra->BuscarCampo("ABREV");
    const std::string abrev = c ? c->Texto() : std::string();
    switch (m.Pagina) {
    case TabGrupos:
        p.PonerEntidad('g', abrev.c_str());
        break;
    case TabProfes:
        if (abrev == "*") return false;
        p.PonerEntidad('p', abrev.c_str());
        break;
    case TabAulas:
        if (abrev == "*") return false;
        p.PonerEntidad('a', abrev.c_str());
        break;
    default:
        break;
    }
    return true;
}

void PanelesEntrada::Acoplar(QWidget* panel, int ancho) {
    QWidget* destino = destino_ ? destino_() : nullptr;
    if (!destino) return;
    if (panel->parentWidget() != destino) {
        panel->setParent(destino);
        if (destino->layout()) destino->layout()->addWidget(panel);
    }
    panel->show();
    // The information panel starts almost closed: a docked panel opens it to its width.
    if (auto* division = qobject_cast<QSplitter*>(destino->parentWidget()); division && destino->width() < ancho) {
        QList<int> tamanos = division->sizes();
        const int i = division->indexOf(destino);
        int total = 0;
        for (int t : tamanos)
            total += t;
        // Never more than two fifths of the window: the data stay readable.
        ancho = std::min(ancho, total * 2 / 5);
        if (i < 0 || destino->width() >= ancho) return;
        for (int k = 0; k < tamanos.size(); k++)
            tamanos[k] = k == i ? ancho : (total - ancho) * tamanos[k] / std::max(total - tamanos[i], 1);
        division->setSizes(tamanos);
    }
}

void PanelesEntrada::MostrarPaneles(TMarcoDatos& marco) {
    // The data-entry tabs take the information panel from the session panel.
    if (FormInfoSesion) FormInfoSesion->hide();
    if (marco.Pagina != TabConex && FormDistriConex) FormDistriConex->hide();
    if (marco.Pagina == TabConex)
        MostrarPanelConexion(marco);
    else if (PaginaPref(marco.Pagina))
        MostrarPanelPref(marco);
    else {
        if (FormPref) FormPref->hide();
        MostrarPanelColor(marco);
    }
}

void OcultarPanelesEntrada() {
    if (FormDistriConex) FormDistriConex->hide();
    if (FormPref) FormPref->hide();
    if (FormColorNomAsg) FormColorNomAsg->hide();
}

void PanelesEntrada::MostrarPanelPref(TMarcoDatos& marco) {
    if (FormColorNomAsg) FormColorNomAsg->hide();
    if (FormDistriConex && PaginaPref(marco.Pagina)) FormDistriConex->hide();
    if (!PaginaPref(marco.Pagina)) {
        if (FormPref) FormPref->hide();
        return;
    }
    if (!FormPref) FormPref = new TFormPref;
    Acoplar(FormPref, 430);
    ActualizarPanelPref(marco);
}

void PanelesEntrada::ActualizarPanelPref(TMarcoDatos& marco) {
    if (!DataMod || DataMod->CargaMasiva || DataMod->Recorriendo) return;
    // A panel hidden on the indeterminate teacher or room comes back on the next row.
    if (!FormPref || !PaginaPref(marco.Pagina) || !marco.isVisible()) return;
    // While the solution window is in use its session panel holds the
    // information panel: the record followed there (Sincro) waits for the
    // data-entry window to be entered again, not to be stacked under it.
    if (FormInfoSesion && FormInfoSesion->isVisible()) return;
    if (!CargarPanelPref(marco, *FormPref)) {
        FormPref->hide();
        return;
    }
    FormPref->show();
    FormPref->CargarPreferencias();
}

void PanelesEntrada::MostrarPanelColor(TMarcoDatos& marco) {
    if (marco.Pagina != TabNomAsg) {
        if (FormColorNomAsg) FormColorNomAsg->hide();
        return;
    }
    if (FormPref) FormPref->hide();
    if (FormDistriConex) FormDistriConex->hide();
    if (!FormColorNomAsg) {
        FormColorNomAsg = new TFormColorNomAsg;
        TMarcoDatos* m = &marco;
        QPointer<TMarcoDatos> vivo(m);
        FormColorNomAsg->TablaActual = [vivo]() -> TablaDatos* { return vivo ? vivo->TablaActual : nullptr; };
    }
    Acoplar(FormColorNomAsg, 210);
    ActualizarPanelColor(marco);
}

void PanelesEntrada::ActualizarPanelColor(TMarcoDatos& marco) {
    if (!FormColorNomAsg || !DataMod || marco.Pagina != TabNomAsg) return;
    TablaDatos& t = DataMod->TablaNomAsg;
    if (t.Abierta() && !t.Vacia()) FormColorNomAsg->Mostrar(LeerColoresFila(t));
}

void PanelesEntrada::MostrarPanelConexion(TMarcoDatos& marco) {
    if (FormPref) FormPref->hide();
    if (FormColorNomAsg) FormColorNomAsg->hide();
    if (!FormDistriConex) {
        FormDistriConex = new TFormDistriConex;
        Principal()->TraducirForm(FormDistriConex);
    }
    Acoplar(FormDistriConex, 240);
    ActualizarPanelConexion(marco);
}

void PanelesEntrada::ActualizarPanelConexion(TMarcoDatos& marco) {
    if (!FormDistriConex || !DataMod || marco.Pagina != TabConex) return;
    TablaDatos& t = DataMod->TablaConex;
    if (!t.Abierta() || t.Vacia()) return;
    const ColoresFila c = LeerColoresFila(t);
    FormDistriConex->FijarMuestras(c.fondo, c.estilo, c.letra);
    // A row whose ABREV is no connection number shows nothing.
    const std::string abrev = t.Campo("ABREV").Texto();
    char* fin = nullptr;
    const long n = std::strtol(abrev.c_str(), &fin, 10);
    FormDistriConex->Mostrar(!abrev.empty() && fin && *fin == '\0' && EsConexionMostrable(static_cast<int>(n))
                                 ? static_cast<int>(n)
                                 : NINGUNO);
}

void InstalarPanelesDatos(std::function<QWidget*()> destino) {
    if (!destino) {
        FijarPanelesDatos(nullptr);
        instalados.reset();
        return;
    }
    instalados = std::make_unique<PanelesEntrada>(std::move(destino));
    FijarPanelesDatos(instalados.get());
}
