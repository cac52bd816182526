// The data-entry window's printed reports: which one its tabs have.

#include "entry/gui/marcodatos.h"
#include "entry/gui/panelesdatos.h"
#include "entry/gui/rejillaentrada.h"
#include "model/modulo.h"

#include <QTableView>

// One shared set, built on the first call; a hook may be empty, so ImprimirInforme tests each
// before calling it.
InformesDatos& GanchosInformesDatos() {
    static InformesDatos ganchos;
    return ganchos;
}

namespace {

// The table of the list of a data-entry tab; null for a tab without one.
TablaDatos* TablaDePagina(int pagina) {
    if (!DataMod) return nullptr;
    switch (pagina) {
    case TabNomAsg:
        return &DataMod->TablaNomAsg;
    case TabProfes:
        return &DataMod->TablaProf;
    case TabGrupos:
        return &DataMod->TablaGrup;
    case TabAulas:
        return &DataMod->TablaAula;
    case TabAsig:
        return &DataMod->TablaAsig;
    case TabAsigProf:
        return &DataMod->TablaAsigProf;
    // The tabs the callers handle themselves end here, and so does the -1 PaginaVisible gives when
    // no page is current.
    default:
        return nullptr;
    }
}

// Copies the model's cells as Latin-1 text, hidden columns included, so that column c here matches
// entry c of AnchosDe. The grid must have a model.
std::vector<std::vector<std::string>> CeldasDe(const QTableView& rejilla) {
    std::vector<std::vector<std::string>> celdas;
    const QAbstractItemModel* m = rejilla.model();
    for (int f = 0; f < m->rowCount(); ++f) {
        std::vector<std::string> fila;
        for (int c = 0; c < m->columnCount(); ++c)
            fila.push_back(m->data(m->index(f, c)).toString().toLatin1().toStdString());
        celdas.push_back(std::move(fila));
    }
    return celdas;
}

std::vector<double> AnchosDe(const QTableView& rejilla) {
    std::vector<double> anchos;
    // A hidden column keeps its place with width 0: widths 80, hidden, 60 give {80, 0, 60}.
    for (int c = 0; c < rejilla.model()->columnCount(); ++c)
        anchos.push_back(rejilla.isColumnHidden(c) ? 0 : rejilla.columnWidth(c));
    return anchos;
}

// The summary lists its rows down to the last with a first cell.
bool RecuentoConFilas(const QTableView* rejilla) {
    if (!rejilla || !rejilla->model()) return false;
    const QAbstractItemModel* m = rejilla->model();
    // Row 0 does not count: a model with that row alone answers false, whatever the row holds.
    for (int f = 1; f < m->rowCount(); ++f)
        if (!m->data(m->index(f, 0)).toString().isEmpty()) return true;
    return false;
}

} // namespace

// Remembers whether the last press fell on the error list or a widget inside it; HayInforme and
// ImprimirInforme read the flag later.
void TMarcoDatos::Pulsado(QWidget* pulsado) {
    erroresElegidos_ = gridErrores_ && (pulsado == gridErrores_ || gridErrores_->isAncestorOf(pulsado));
}

bool TMarcoDatos::HayInforme() const {
    // The list may have been hidden since the press: then the visible tab decides.
    if (erroresElegidos_ && gridErrores_ && gridErrores_->isVisible()) return true;
    switch (const int pagina = PaginaVisible()) {
    case TabPGA:
        return FilasPGA() > 0;
    case TabResPref:
        return RecuentoConFilas(findChild<QTableView*>("SGResPref"));
    case TabConex:
        // No connection, no listing.
        return DataMod && DataMod->TablaConex.Abierta() && !DataMod->TablaConex.Vacia();
    default: {
        // A table without rows has nothing to print.
        TablaDatos* tabla = TablaDePagina(pagina);
        // Only a table open and empty is refused; a closed one still counts, unlike the
        // connections above, which must be open.
        return tabla && !(tabla->Abierta() && tabla->Vacia());
    }
    }
}

void TMarcoDatos::ImprimirInforme(QWidget* padre) {
    const InformesDatos& informes = GanchosInformesDatos();
    // The same test as in HayInforme, so both choose the error list in the same cases.
    if (erroresElegidos_ && gridErrores_ && gridErrores_->isVisible()) {
        if (!DataMod || !informes.lista) return;
        // The window may be destroyed while the report runs; the pointer then turns null and no
        // member is touched.
        const QPointer<TMarcoDatos> yo = this;
        informes.lista(DataMod->TablaErrores, padre);
        // The tab's side panel back after the preview.
        if (yo && isVisible()) Paneles()->MostrarPaneles(*this);
        return;
    }
    switch (const int pagina = PaginaVisible()) {
    case TabPGA:
        if (informes.cuadroPGA) informes.cuadroPGA(*this, padre);
        return;
    case TabResPref:
        // The hook gets copies of texts and widths, not the grid itself.
        if (const auto* rejilla = findChild<QTableView*>("SGResPref"); rejilla && informes.recuentoPref)
            informes.recuentoPref(CeldasDe(*rejilla), AnchosDe(*rejilla), padre);
        return;
    case TabConex:
        if (informes.conexiones) informes.conexiones(padre);
        return;
    default:
        if (TablaDatos* tabla = TablaDePagina(pagina); tabla && informes.lista) informes.lista(*tabla, padre);
        return;
    }
}
