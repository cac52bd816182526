// The preference summary tab: four kind buttons, four abbreviation patterns
// and the grid of allowed and forbidden counts per half period.
#include "entry/gui/marcodatos.h"
#include "entry/gui/marcodatosinterno.h"
#include "entry/resumenpref.h"
#include "model/gui/fuenteqt.h"
#include "model/modulo.h"
#include "platform/gui/areadesplazable.h"
#include "platform/gui/controles.h"
#include "platform/tabladatos.h"
#include "platform/texto.h"
#include "model/confcelda.h"
#include "shell/configuracion.h"
#include "model/modelo.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace marcodatos;

namespace {

// The pattern boxes in the order of their labels, with the list each offers.
struct CajaPatron {
    // The object name given to the combo, by which Caja finds it again; no pointer to it is kept.
    const char* nombre;
    const char* etiqueta;
    const char* textoEtiqueta;
    // A pointer to a member, not to a table: it can be set up before DataMod exists and is applied
    // to it each time the tab is shown.
    TablaDatos TDataMod::*lista;
};
const CajaPatron kCajas[4] = {
    {"wwDBLookupComboDlgNomAsg1", "LAsigResPref", "Asig:", &TDataMod::TablaNomAsgList},
    {"wwDBLookupComboDlgProfes1", "LProfResPref", "Profesor:", &TDataMod::TablaProfList},
    {"wwDBLookupComboDlgGrupos1", "LGrupoResPref", "Grupo:", &TDataMod::TablaGrupList},
    {"wwDBLookupComboDlgAulas1", "LAulaResPref", "Aula:", &TDataMod::TablaAulaList},
};

// k is a position in kCajas, 0 to 3. The callers test the result for null before using it.
QComboBox* Caja(QWidget* pagina, int k) {
    return Hijo<QComboBox>(pagina, kCajas[k].nombre);
}

} // namespace

QFont marcodatos::FuenteDatos() {
    return QtDeFuente(FuenteRejillas);
}

// Builds the empty page: TabResPrefShow fills the pattern boxes when the tab is shown, and
// BResPrefClick fills the grid when a kind is chosen.
QWidget* TMarcoDatos::PaginaResPref(int) {
    auto* pagina = new QWidget(this);
    auto* capa = new QVBoxLayout(pagina);
    capa->setContentsMargins(2, 2, 2, 2);
    auto* panel = new QWidget(pagina);
    panel->setObjectName(QStringLiteral("Panel8"));
    panel->setFixedHeight(57);
    auto* capaPanel = new QHBoxLayout(panel);
    capaPanel->setContentsMargins(4, 2, 4, 2);
    auto* lPref = new QLabel(QStringLiteral("Preferencias de:"), panel);
    lPref->setObjectName(QStringLiteral("LPreferde"));
    capaPanel->addWidget(lPref);
    auto* grupo = new QWidget(panel);
    grupo->setObjectName(QStringLiteral("fcButtonGroup6"));
    auto* capaGrupo = new QGridLayout(grupo);
    capaGrupo->setContentsMargins(2, 0, 2, 0);
    capaGrupo->setVerticalSpacing(0);
    auto* botones = new QButtonGroup(grupo);
    const std::pair<const char*, const char*> kBotones[4] = {
        {"BPrefAsig", "Asignaturas"}, {"BPrefGrup", "Grupos"}, {"BPrefProf", "Profesores"}, {"BPrefAula", "Aulas"}};
    // Two buttons to a row: k = 2, teachers, goes to row 1, column 0 and sends tag 3. This order
    // has groups before teachers while kCajas has teachers before groups, so a tag must not be
    // used to index the boxes.
    for (int k = 0; k < 4; ++k) {
        auto* b = new QRadioButton(QString::fromUtf8(kBotones[k].second), grupo);
        b->setObjectName(QString::fromLatin1(kBotones[k].first));
        botones->addButton(b, k + 1);
        capaGrupo->addWidget(b, k / 2, k % 2);
        connect(b, &QRadioButton::clicked, this, [this, k] { BResPrefClick(k + 1); });
    }
    capaPanel->addWidget(grupo);
    for (const CajaPatron& c : kCajas) {
        auto* etiqueta = new QLabel(QString::fromLatin1(c.textoEtiqueta), panel);
        etiqueta->setObjectName(QString::fromLatin1(c.etiqueta));
        capaPanel->addWidget(etiqueta);
        auto* caja = new QComboBox(panel);
        caja->setObjectName(QString::fromLatin1(c.nombre));
        caja->setEditable(true);
        // Typed patterns are not added to the list of abbreviations.
        caja->setInsertPolicy(QComboBox::NoInsert);
        caja->setMinimumWidth(90);
        // Ten characters and the terminator are what the buffer in BResPrefClick holds, so the two
        // sizes must change together.
        caja->lineEdit()->setMaxLength(10);
        etiqueta->setBuddy(caja);
        capaPanel->addWidget(caja);
    }
    capaPanel->addStretch(1);
    // Wider than a small screen leaves beside the session panel: it scrolls across.
    capa->addWidget(new AreaDesplazable(panel, Qt::Horizontal, pagina));
    auto* rejilla = new QTableWidget(pagina);
    rejilla->setObjectName(QStringLiteral("SGResPref"));
    rejilla->horizontalHeader()->hide();
    rejilla->verticalHeader()->hide();
    rejilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rejilla->setSelectionMode(QAbstractItemView::ContiguousSelection);
    rejilla->setStyleSheet(QStringLiteral("QTableWidget#SGResPref { background-color: #f0f0f0; }"));
    capa->addWidget(rejilla, 1);
    return pagina;
}

void TMarcoDatos::TabResPrefShow() {
    RejillaActual = nullptr;
    DesactivarEdicion();
    QWidget* pagina = paginas_[TabResPref];
    if (!pagina || !DataMod) return;
    for (int k = 0; k < 4; ++k) {
        TablaDatos& t = DataMod->*kCajas[k].lista;
        // Whether the table did open is asked again below; if not, the box offers just "*".
        if (!t.Abierta()) t.Abrir();
        QComboBox* caja = Caja(pagina, k);
        if (!caja) continue;
        // Every abbreviation of the list, whatever filter a lookup left on it.
        QStringList abreviaturas{QStringLiteral("*")};
        if (t.Abierta()) {
            // The filter is switched off for the reading and put back as it was, so other users of
            // the table find it unchanged. The record position is not kept: the table ends on its
            // first record.
            const bool filtrada = t.Filtrado();
            t.FijarFiltrado(false);
            for (t.Primero(); !t.Fin(); t.Siguiente())
                if (CampoDatos* c = t.BuscarCampo("ABREV"); c && !c->Texto().empty()) abreviaturas << L1(c->Texto());
            t.FijarFiltrado(filtrada);
            t.Primero();
        }
        // What was typed is lost here, so each showing of the tab starts again from "*" in the
        // four boxes.
        caja->clear();
        caja->addItems(abreviaturas);
        caja->setEditText(QStringLiteral("*"));
    }
}

// Reads the four patterns, asks ResumenPref for the whole summary and rebuilds the grid from it. A
// missing grid or a tag outside 1 to 4 leaves everything as it was.
void TMarcoDatos::BResPrefClick(int tag) {
    QWidget* pagina = paginas_[TabResPref];
    auto* rejilla = pagina ? Hijo<QTableWidget>(pagina, "SGResPref") : nullptr;
    if (!rejilla || tag < 1 || tag > 4) return;
    std::string patrones[4];
    for (int k = 0; k < 4; ++k)
        if (QComboBox* caja = Caja(pagina, k)) {
            // Narrowed to the model's 8 bits, at most 10 characters.
            const QString texto = caja->currentText();
            char patron[11];
            AnsiDeWide(patron, std::u16string_view(reinterpret_cast<const char16_t*>(texto.utf16()),
                                                   static_cast<std::size_t>(texto.size())));
            patrones[k] = patron;
        }
    // The kind is counted from 0 here, so tag 2, groups, becomes 1. The patterns go in the order
    // of kCajas: subject, teacher, group, room.
    const TablaResumenPref t = ResumenPref(tag - 1, patrones[0], patrones[1], patrones[2], patrones[3]);
    const QFont fuente = FuenteDatos();
    rejilla->setFont(fuente);
    // clear() deletes the old items, which belong to the grid.
    rejilla->clear();
    rejilla->setColumnCount(t.columnas);
    rejilla->setRowCount(t.filas);
    const int ancho = QFontMetrics(fuente).horizontalAdvance(QStringLiteral("O0000000"));
    // Rows follow the font but are never lower than 18 pixels.
    rejilla->verticalHeader()->setDefaultSectionSize(std::max(18, QFontMetrics(fuente).height() + 4));
    const QColor fijo = palette().color(QPalette::Button);
    // Row 0 holds the day names, so a summary with columns must have at least that row. The 8
    // pixels are added to the name alone: with ancho 60, a name of 50 gives 60 and one of 56 gives
    // 64.
    for (int c = 0; c < t.columnas; ++c) {
        // A day's name is not cut where the platform's font is wider than the layout's.
        rejilla->setColumnWidth(c, std::max(ancho, QFontMetrics(fuente).horizontalAdvance(L1(t.celdas[0][c])) + 8));
        // Set both ways for each column, since one hidden by the previous summary may be visible
        // in this one. Hidden columns are filled too, which keeps grid and summary indexes equal.
        rejilla->setColumnHidden(c, !t.columnaVisible[c]);
    }
    for (int f = 0; f < t.filas; ++f)
        for (int c = 0; c < t.columnas; ++c) {
            auto* celda = new QTableWidgetItem(L1(t.celdas[f][c]));
            // The three heading rows and the hour column stand apart, as fixed ones.
            if (f < 3 || c == 0) celda->setBackground(fijo);
            celda->setTextAlignment(Qt::AlignCenter);
            // The grid takes ownership of the item.
            rejilla->setItem(f, c, celda);
        }
}
