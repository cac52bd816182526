/*
 * Provides an editable combo box whose drop-down is a table with several titled columns, and the
 * functions that fill it from the model's lists. Each filling function turns the records in use
 * into rows sorted by abbreviation and passes them with their column keys to FijarFilas, which
 * rebuilds the table. The keys are remembered, so FijarTitulo can change a visible title later; it
 * therefore has to follow the filling, which puts the keys back as titles.
 */
#include "solution/gui/cajabusqueda.h"

#include "model/idioma.h"
#include "model/modelo.h"
#include "platform/gui/controles.h"
#include "platform/texto.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

#include <algorithm>
#include <cstring>

namespace {

// Rows of an entity list in use, sorted by abbreviation.
template <typename F>
std::vector<std::vector<std::string>> FilasVisibles(const RegEntidad* lista, int cuenta, F columnas) {
    std::vector<std::vector<std::string>> filas;
    // A null list gives no rows, whatever cuenta says.
    for (int i = 0; lista && i < cuenta; ++i)
        if (lista[i].id != NINGUNO) filas.push_back(columnas(lista[i]));
    // Sorting compares bytes, so capitals come before small letters and accented Latin-1 letters
    // after both. Records with equal abbreviations keep their list order. columnas must return at
    // least one value, the abbreviation first.
    std::stable_sort(filas.begin(), filas.end(), [](const auto& a, const auto& b) { return a[0] < b[0]; });
    return filas;
}

} // namespace

// The view and model types chosen here are relied on by the static casts in FijarFilas and
// FijarTitulo. NoInsert keeps typed text from becoming a new row when Enter is pressed.
CajaBusqueda::CajaBusqueda(QWidget* padre, const char* nombre) : QComboBox(padre) {
    setObjectName(nombre);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMinimumWidth(90);
    auto* vista = new QTableView(this);
    vista->setSelectionBehavior(QAbstractItemView::SelectRows);
    vista->setSelectionMode(QAbstractItemView::SingleSelection);
    vista->verticalHeader()->hide();
    vista->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    vista->setShowGrid(false);
    vista->setWordWrap(false);
    setView(vista);
    setModel(new QStandardItemModel(this));
}

// Replaces rows and titles but keeps the text in the edit field. Each row should have its values
// in the order of titulos.
void CajaBusqueda::FijarFilas(const std::vector<std::string>& titulos,
                              const std::vector<std::vector<std::string>>& filas) {
    // Saved now because rebuilding the model changes the current row and with it the edit text.
    const QString texto = currentText();
    auto* m = static_cast<QStandardItemModel*>(model());
    m->clear();
    m->setColumnCount(static_cast<int>(titulos.size()));
    columnas_ = titulos;
    for (std::size_t c = 0; c < titulos.size(); ++c)
        m->setHorizontalHeaderItem(static_cast<int>(c), new QStandardItem(L1(titulos[c])));
    for (const auto& f : filas) {
        QList<QStandardItem*> fila;
        for (const std::string& v : f)
            fila.append(new QStandardItem(L1(v)));
        m->appendRow(fila);
    }
    // Column 0 supplies the edit text of a chosen row; in the filling functions below it is the
    // abbreviation.
    setModelColumn(0);
    auto* vista = static_cast<QTableView*>(view());
    vista->resizeColumnsToContents();
    // The popup gets the sum of the column widths plus 24 pixels, up to 640: columns of 60 and 200
    // give 284, while a sum of 700 gives 640.
    int ancho = 0;
    for (int c = 0; c < m->columnCount(); ++c)
        ancho += vista->columnWidth(c);
    vista->setMinimumWidth(std::min(ancho + 24, 640));
    // The first row added becomes current by itself. Clearing the choice also empties the edit
    // field, so the saved text has to go back last.
    setCurrentIndex(-1);
    setEditText(texto);
}

// Looks the column up by its key, not by the title on show, so it can be repeated in another
// language. An unknown key changes nothing.
void CajaBusqueda::FijarTitulo(const std::string& columna, const std::string& titulo) {
    auto* m = static_cast<QStandardItemModel*>(model());
    for (std::size_t c = 0; c < columnas_.size(); ++c)
        if (columnas_[c] == columna)
            if (QStandardItem* h = m->horizontalHeaderItem(static_cast<int>(c))) h->setText(L1(titulo));
}

void CajaBusqueda::FijarTituloLista(const std::string& titulo) {
    setToolTip(L1(titulo));
    view()->setWindowTitle(L1(titulo));
}

// Cuts to maximo characters before trimming: with 10, two spaces followed by MATEMATICAS give
// MATEMATI. The cap of 255 leaves room for the closing zero in the buffer.
std::string CajaBusqueda::Texto(int maximo, bool recortar) const {
    char destino[256] = {};
    AnsiDeWideN(destino, currentText().left(maximo).toStdU16String(), std::min(maximo, 255));
    std::string s(destino);
    if (!recortar) return s;
    const auto a = s.find_first_not_of(' ');
    // Empty text, or text of spaces alone, has no first character to start from.
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// Dropping the current row first lets the box show text that matches no row; in the reverse order
// the text would be wiped.
void CajaBusqueda::PonerTexto(const std::string& latin1) {
    setCurrentIndex(-1);
    setEditText(L1(latin1));
}

void LlenarProfesores(CajaBusqueda* c) {
    c->FijarFilas({"ABREV", "NOMBRE"}, FilasVisibles(ListaProfesores, NumProfesores, [](const RegEntidad& e) {
                      return std::vector<std::string>{TextoFijo(e.ABREV, 10), TextoFijo(e.NOMBRE, 80)};
                  }));
}

void LlenarGrupos(CajaBusqueda* c, bool conTurno) {
    auto filas = FilasVisibles(ListaGrupos, NumGrupos, [conTurno](const RegEntidad& e) {
        std::vector<std::string> f{TextoFijo(e.ABREV, 10), TextoFijo(e.TURNO, 1), TextoFijo(e.NIVEL, 5),
                                   TextoFijo(e.CURSO, 3), TextoFijo(e.GRUPO, 1)};
        // TURNO is at position 1, right after the abbreviation; the titles below leave it out
        // under the same condition, which keeps values and titles aligned.
        if (!conTurno) f.erase(f.begin() + 1);
        return f;
    });
    c->FijarFilas(conTurno ? std::vector<std::string>{"ABREV", "TURNO", "NIVEL", "CURSO", "GRUPO"}
                           : std::vector<std::string>{"ABREV", "NIVEL", "CURSO", "GRUPO"},
                  filas);
}

void LlenarAulas(CajaBusqueda* c) {
    c->FijarFilas({"ABREV", "NOMBRE"}, FilasVisibles(ListaAulas, NumAulas, [](const RegEntidad& e) {
                      return std::vector<std::string>{TextoFijo(e.ABREV, 10), TextoFijo(e.NOMBRE, 80)};
                  }));
}

// Follows the rules of FilasVisibles: records without an id are skipped, a null list gives an
// empty table and equal abbreviations keep their order.
void LlenarNombresAsig(CajaBusqueda* c) {
    std::vector<std::vector<std::string>> filas;
    for (int i = 0; ListaNombresAsig && i < NumNombresAsig; ++i)
        if (ListaNombresAsig[i].id != NINGUNO)
            filas.push_back({TextoFijo(ListaNombresAsig[i].ABREV, 10), TextoFijo(ListaNombresAsig[i].NOMBRE, 80)});
    std::stable_sort(filas.begin(), filas.end(), [](const auto& a, const auto& b) { return a[0] < b[0]; });
    c->FijarFilas({"ABREV", "NOMBRE"}, filas);
}
