// The tab "Pr/Gr/As": the teacher-group-subject cross table (entry/tablapga.h)
// shown as a grid that asks for each visible cell, the edit panel above it,
// the kind buttons, the drag of a line to another cell and its menu.
#include "checks/comprobar.h"
#include "entry/gui/marcodatos.h"
#include "entry/gui/marcodatosinterno.h"
#include "entry/gui/panelesdatos.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/gui/areadesplazable.h"
#include "platform/gui/controles.h"
#include "platform/gui/medidorqt.h"
#include "platform/gui/ventanaprincipal.h"
#include "platform/interfaz.h"
#include "shell/configuracion.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

using namespace marcodatos;

namespace {

// The table asks the core for the text and colours of each cell it shows.
class ModeloPGA : public QAbstractTableModel {
public:
    explicit ModeloPGA(TMarcoDatos* m) : QAbstractTableModel(m), m_(m) {}
    // A valid parent gets 0, as table models must answer: the cells have no children.
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : m_->FilasPGA(); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : m_->ColumnasPGA(); }
    QVariant data(const QModelIndex& i, int rol) const override {
        if (!i.isValid()) return {};
        // Qt counts rows and columns from 0 and the core from 1, so index (0, 0) asks for cell (1,
        // 1). Headings shift their section number in the same way.
        const int f = i.row() + 1, c = i.column() + 1;
        switch (rol) {
        case Qt::DisplayRole:
            return L1(m_->TextoCeldaPGA(f, c));
        case Qt::BackgroundRole:
            // DelegadoPGA reads both colour roles back with value<QBrush>(), so the type returned
            // here must stay the one it asks for.
            return QBrush(ColorQt(m_->ColoresCeldaPGA(f, c).fondo));
        case Qt::ForegroundRole:
            return QBrush(ColorQt(m_->ColoresCeldaPGA(f, c).letra));
        case Qt::TextAlignmentRole:
            return Qt::AlignCenter;
        default:
            return {};
        }
    }
    QVariant headerData(int s, Qt::Orientation o, int rol) const override {
        if (rol == Qt::DisplayRole)
            return L1(o == Qt::Horizontal ? m_->TituloColumnaPGA(s + 1) : m_->TituloFilaPGA(s + 1));
        if (rol == Qt::TextAlignmentRole) return Qt::AlignCenter;
        return {};
    }
    // The model holds no copy of the table, so an empty reset is enough: the view drops its layout
    // and asks again for counts, titles and cells. ConstruirTablaPGA calls it once the kinds have
    // changed.
    void Rehacer() {
        beginResetModel();
        endResetModel();
    }

private:
    TMarcoDatos* m_;
};

// The current cell framed in black.
class DelegadoPGA : public QStyledItemDelegate {
public:
    DelegadoPGA(TMarcoDatos* m, QObject* padre) : QStyledItemDelegate(padre), m_(m) {}
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        // The base class paint is not called, so Qt draws no selection, hover or focus mark here;
        // the frame below is the only sign of the current cell.
        p->fillRect(o.rect, i.data(Qt::BackgroundRole).value<QBrush>());
        p->setPen(i.data(Qt::ForegroundRole).value<QBrush>().color());
        p->setFont(o.font);
        p->drawText(o.rect, Qt::AlignCenter, i.data().toString());
        // The current cell is the core's FilaPGA and ColumnaPGA, not the view's currentIndex().
        // Moving it sends no model signal, so whoever changes it must also update the viewport.
        if (i.row() + 1 == m_->FilaPGA && i.column() + 1 == m_->ColumnaPGA) {
            p->setPen(QPen(Qt::black, 2));
            // One pixel in on each side keeps the 2-pixel pen inside the cell: in a cell 80 wide
            // the rectangle runs from 1 to 79 and the pen covers 0 to 80.
            p->drawRect(o.rect.adjusted(1, 1, -1, -1));
        }
    }

private:
    TMarcoDatos* m_;
};

// The grid: a press picks the current cell and may start a drag, the
// release drops the line; keys only scroll.
class VistaPGA : public QTableView {
public:
    VistaPGA(TMarcoDatos* m, QWidget* padre) : QTableView(padre), m_(m) {}
    // Called after a press on a cell, and after a release that dropped something or ended a drag.
    // It may be empty, so it is tested before each call.
    std::function<void()> Cambiada;

protected:
    // Gives the cell under a viewport point, counted from 1. Off the cells each coordinate is
    // judged alone: 0 if the point lies before the viewport's edge, else -1. A point at x -5, y 40
    // gives row -1 and column 0, even if a row lies level with it.
    std::pair<int, int> Celda(const QPoint& p) const {
        const QModelIndex i = indexAt(p);
        if (!i.isValid()) return {p.y() < 0 ? 0 : -1, p.x() < 0 ? 0 : -1};
        return {i.row() + 1, i.column() + 1};
    }
    // The base class is not called, so Qt's own current index and selection stay out of it. Any
    // button picks the cell, which makes a right press choose the cell its menu will act on.
    void mousePressEvent(QMouseEvent* e) override {
        // The focus must have left the panel before PulsarPGA moves the current cell: losing it
        // commits the editor into FilaPGA and ColumnaPGA, which until then still name the cell
        // being edited.
        setFocus();
        const auto [f, c] = Celda(e->position().toPoint());
        if (m_->IgnorarClicPGA || f < 1 || c < 1) return;
        const QPoint p = e->position().toPoint();
        // Near the right or bottom edge a press only picks the cell.
        const bool arrastrable = e->button() == Qt::LeftButton && p.x() + columnWidth(c - 1) <= viewport()->width() &&
                                 p.y() + rowHeight(f - 1) <= viewport()->height();
        // A drag needs a whole cell's room between the press and the right and bottom edges. With
        // a viewport 400 wide and columns of 80, a press at x 320 may drag, while one at 321 only
        // picks.
        m_->PulsarPGA(f, c, arrastrable);
        // The cursor follows ArrastrandoPGA as PulsarPGA leaves it, not the arrastrable passed in.
        if (m_->ArrastrandoPGA) viewport()->setCursor(Qt::DragMoveCursor);
        if (Cambiada) Cambiada();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // Read before SoltarPGA, so that the answer holds whatever that call does to the flag.
        const bool arrastrando = m_->ArrastrandoPGA;
        const auto [f, c] = Celda(e->position().toPoint());
        viewport()->unsetCursor();
        // SoltarPGA must stand first: with the operands swapped, || would skip the drop exactly
        // when a drag is under way. A drag that changes nothing still refreshes the panel.
        if (m_->SoltarPGA(f, c) || arrastrando) {
            if (Cambiada) Cambiada();
        }
    }
    // The empty bodies keep QTableView's own reaction to moves and double clicks away. The second
    // press of a double click therefore does nothing, though its release still reaches
    // mouseReleaseEvent.
    void mouseMoveEvent(QMouseEvent*) override {}
    void mouseDoubleClickEvent(QMouseEvent*) override {}
    // Skips the handlers of QTableView and QAbstractItemView, which would move Qt's current index
    // away from the core's current cell.
    void keyPressEvent(QKeyEvent* e) override { QAbstractScrollArea::keyPressEvent(e); }

private:
    TMarcoDatos* m_;
};

} // namespace

// The components of the tab, found by the handlers; owned by the window.
struct ComponentesPGA : QObject {
    explicit ComponentesPGA(TMarcoDatos* m) : QObject(m), marco(m) {}
    TMarcoDatos* marco;
    VistaPGA* tabla = nullptr;
    ModeloPGA* modelo = nullptr;
    QMenu* popup = nullptr;
    // The lookup combos: subject, teacher, group, room, activity.
    QComboBox *asig = nullptr, *prof = nullptr, *grup = nullptr, *aulas = nullptr, *activ = nullptr;
    QLineEdit *nalum = nullptr, *edificio = nullptr, *nhoras = nullptr, *sesion = nullptr, *ncon = nullptr,
              *nconflex = nullptr, *sesicon = nullptr;
    QComboBox *tipo = nullptr, *nivelcon = nullptr;
    QButtonGroup *filas = nullptr, *columnas = nullptr;
    // True while the code itself fills the editors. SalirCombo and SalirValor then return at once,
    // so that values being shown are not written back as if the user had entered them.
    bool mostrando = false;
    // Set when the user picks an item in a lookup combo, handed to SalirComboPGA and cleared
    // straight after. Leaving a combo without a choice thus passes false.
    bool comboModificado = false;

    // Any letter other than 'P' and 'G' gives the subject combo.
    QComboBox* ComboDeTipo(char t) const { return t == 'P' ? prof : t == 'G' ? grup : asig; }

    // Takes all the editors at once, whichever of them caused the commit, narrowed to Latin-1. A
    // blank tipo or nivelcon comes back as one space, the text of its blank item, and not as an
    // empty string.
    PanelPGA Panel() const {
        PanelPGA p;
        p.asig = Latin1De(asig->currentText());
        p.prof = Latin1De(prof->currentText());
        p.grup = Latin1De(grup->currentText());
        p.aula = Latin1De(aulas->currentText());
        p.activ = Latin1De(activ->currentText());
        p.nalum = Latin1De(nalum->text());
        p.edificio = Latin1De(edificio->text());
        p.nhoras = Latin1De(nhoras->text());
        p.sesion = Latin1De(sesion->text());
        p.tipo = Latin1De(tipo->currentText());
        p.ncon = Latin1De(ncon->text());
        p.nconflex = Latin1De(nconflex->text());
        p.nivelcon = Latin1De(nivelcon->currentText());
        p.sesicon = Latin1De(sesicon->text());
        return p;
    }

    // Selects the item whose text matches exactly, case included. A name added here stays in the
    // list until ConstruirTablaPGA clears it.
    void Poner(QComboBox* c, const std::string& texto) {
        const int i = c->findText(L1(texto));
        if (i >= 0) {
            c->setCurrentIndex(i);
        } else if (!texto.empty()) {
            // A name the lists lack (a line still to be checked) shows as it is.
            c->addItem(L1(texto));
            c->setCurrentIndex(c->count() - 1);
        } else {
            // Reached only when the list has no empty item, as before ConstruirTablaPGA first
            // fills it; in a combo without items this selects nothing.
            c->setCurrentIndex(0);
        }
    }

    void MostrarPanel(const PanelPGA& p) {
        mostrando = true;
        Poner(asig, p.asig);
        Poner(prof, p.prof);
        Poner(grup, p.grup);
        Poner(aulas, p.aula);
        Poner(activ, p.activ);
        // The blank item of these two lists is a single space, so an empty value is looked up as
        // one.
        Poner(tipo, p.tipo.empty() ? " " : p.tipo);
        Poner(nivelcon, p.nivelcon.empty() ? " " : p.nivelcon);
        const std::pair<QLineEdit*, const std::string*> edits[] = {
            {nalum, &p.nalum}, {edificio, &p.edificio}, {nhoras, &p.nhoras},   {sesion, &p.sesion},
            {ncon, &p.ncon},   {nconflex, &p.nconflex}, {sesicon, &p.sesicon},
        };
        for (auto [e, t] : edits) {
            e->setText(L1(*t));
            // isModified() must tell only of typing since the last fill, because editingFinished
            // passes it to SalirValor to decide whether the data count as changed.
            e->setModified(false);
        }
        comboModificado = false;
        mostrando = false;
    }

    // Leaving a lookup combo or one of the plain fields commits the panel into the current cell.
    void SalirCombo() {
        if (mostrando) return;
        marco->SalirComboPGA(Panel(), comboModificado);
        comboModificado = false;
        // Cells ask the core for their text while painting, so a repaint shows the result without
        // any signal from the model.
        tabla->viewport()->update();
    }
    void SalirValor(bool modificado) {
        if (mostrando) return;
        // The whole panel is written even if nothing was typed; only the flags below depend on
        // modificado.
        marco->EscribirPanelPGA(marco->FilaPGA, marco->ColumnaPGA, Panel());
        if (modificado) {
            LineasModificadas = 1;
            CambiosSinConfirmar = 1;
            DatosModificados = 1;
        }
        tabla->viewport()->update();
    }

    // Watches the panel's editors. Just the five lookup combos commit when they lose the focus:
    // line edits do it through editingFinished, and tipo and nivelcon when an item is chosen.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) {
            // The next press on the table only ends the panel's edit.
            marco->IgnorarClicPGA = 1;
        } else if (e->type() == QEvent::FocusOut && (o == asig || o == prof || o == grup || o == aulas || o == activ)) {
            SalirCombo();
        }
        // The base class answers false, so the editors still receive the events seen here.
        return QObject::eventFilter(o, e);
    }
};

// Builds the tab and sets pga_, which the other methods of the tab test before they work. The
// lookup lists stay empty here; ConstruirTablaPGA fills them and sizes the grid.
QWidget* TMarcoDatos::PaginaPGA(int) {
    pga_ = new ComponentesPGA(this);
    // The slots below capture g by reference and run long after this function returns. That holds
    // because g names the heap object, a child of the window, and not a local one.
    ComponentesPGA& g = *pga_;
    auto* pagina = new QWidget(this);
    auto* capa = new QVBoxLayout(pagina);
    capa->setContentsMargins(2, 2, 2, 2);
    auto* panel5 = new QWidget(pagina);
    panel5->setObjectName(QStringLiteral("Panel5"));
    auto* rejilla = new QGridLayout(panel5);
    rejilla->setContentsMargins(2, 2, 2, 2);
    rejilla->setHorizontalSpacing(4);
    rejilla->setVerticalSpacing(2);

    // Each call takes two neighbouring grid columns, label then editor, so columns go up in steps
    // of two: 4 fills 4 and 5.
    auto etiqueta = [&](const char* nombre, const char* texto, QWidget* editor, int fila, int columna) {
        auto* l = new QLabel(QString::fromLatin1(texto), panel5);
        l->setObjectName(QString::fromLatin1(nombre));
        l->setBuddy(editor);
        rejilla->addWidget(l, fila, columna);
        rejilla->addWidget(editor, fila, columna + 1);
    };
    auto combo = [&](const char* nombre) {
        auto* c = new QComboBox(panel5);
        c->setObjectName(QString::fromLatin1(nombre));
        c->setMinimumContentsLength(6);
        c->installEventFilter(&g);
        return c;
    };
    auto edit = [&](const char* nombre, int largo, const char* patron) {
        auto* e = new QLineEdit(panel5);
        e->setObjectName(QString::fromLatin1(nombre));
        e->setMaxLength(largo);
        // The digit patterns count from 0 so that an empty field is acceptable. QLineEdit does not
        // emit editingFinished for text its validator does not accept, so with {1,3} a cleared
        // field would not be committed.
        if (patron) e->setValidator(new QRegularExpressionValidator(QRegularExpression(patron), e));
        // Room for three characters more than the field holds, counting at most 14, plus 12
        // pixels: a length of 3 gives 6 average characters, one of 14 gives 17.
        e->setMaximumWidth(fontMetrics().averageCharWidth() * (std::min(largo, 14) + 3) + 12);
        e->installEventFilter(&g);
        connect(e, &QLineEdit::editingFinished, this, [&g, e] { g.SalirValor(e->isModified()); });
        return e;
    };
    g.asig = combo("wwDBLookupComboDlgAsig2");
    g.prof = combo("wwDBLookupComboDlgProf2");
    g.grup = combo("wwDBLookupComboDlgGrup2");
    g.aulas = combo("wwDBLookupComboDlgAulas2");
    g.activ = combo("wwDBLookupComboDlgNomActiv2");
    // activated comes from the user's choice and not from setCurrentIndex, so Poner does not land
    // here. The flag is set first because SalirCombo passes it on and then clears it.
    for (QComboBox* c : {g.asig, g.prof, g.grup, g.aulas, g.activ})
        connect(c, &QComboBox::activated, this, [&g] {
            g.comboModificado = true;
            g.SalirCombo();
        });
    etiqueta("LAsig2", "Asignatura:", g.asig, 0, 0);
    etiqueta("LProf2", "Profesor:", g.prof, 0, 2);
    etiqueta("LGrup2", "Grupo:", g.grup, 0, 4);
    etiqueta("LAula2", "Aula:", g.aulas, 0, 6);
    etiqueta("LActiv2", "Actividad", g.activ, 0, 8);

    g.nalum = edit("EdNAlum", 3, "[0-9]{0,3}");
    g.edificio = edit("EdEdificio", 1, nullptr);
    g.nhoras = edit("EdNHoras", 2, "[0-9]{0,2}");
    g.sesion = edit("EdSesion", 14, nullptr);
    g.tipo = new QComboBox(panel5);
    g.tipo->setObjectName(QStringLiteral("wwDBComboTipoHora2"));
    g.tipo->addItems({QStringLiteral(" "), QStringLiteral("G"), QStringLiteral("B")});
    g.ncon = edit("EdNCon", 3, "[0-9]{0,3}");
    g.nconflex = edit("EdNConFlex", 3, "[0-9]{0,3}");
    g.nivelcon = new QComboBox(panel5);
    g.nivelcon->setObjectName(QStringLiteral("wwDBComboBoxNivelCon2"));
    g.nivelcon->addItem(QStringLiteral(" "));
    for (int i = 1; i <= 9; ++i)
        g.nivelcon->addItem(QString::number(i));
    g.sesicon = edit("EdSesicon", 14, nullptr);
    // A choice here always counts as a change, even of the item already shown.
    for (QComboBox* c : {g.tipo, g.nivelcon}) {
        c->installEventFilter(&g);
        connect(c, &QComboBox::activated, this, [&g] { g.SalirValor(true); });
    }
    // The escape is Latin-1, which etiqueta decodes. A hex escape takes in every hex digit after
    // it, so the space that follows is what ends it.
    etiqueta("LNAlum", "N\xBA Al.", g.nalum, 1, 0);
    etiqueta("LEdificio", "Edif.", g.edificio, 1, 2);
    etiqueta("LNHoras", "N\xBA Horas", g.nhoras, 1, 4);
    etiqueta("LSesion", "Sesiones", g.sesion, 1, 6);
    etiqueta("LTipo", "Tipo", g.tipo, 1, 8);
    etiqueta("LNCon", "N. Con.", g.ncon, 2, 0);
    etiqueta("LNConFlex", "N ConFlex", g.nconflex, 2, 2);
    etiqueta("LNivelCon", "Nivel Con", g.nivelcon, 2, 4);
    etiqueta("LSesicon", "Sesiones conectadas", g.sesicon, 2, 6);

    auto* botones = new QVBoxLayout;
    auto boton = [&](const char* nombre, const char* texto, const char* ayuda) {
        auto* b = new QPushButton(QString::fromLatin1(texto), panel5);
        b->setObjectName(QString::fromLatin1(nombre));
        if (ayuda) b->setToolTip(QString::fromLatin1(ayuda));
        botones->addWidget(b);
        return b;
    };
    connect(boton("BOtraAsig", "&Otra Asig.", "Editar otra asignatura de la misma celda."), &QPushButton::clicked, this,
            [this] { SiguienteLineaCeldaPGA(FilaPGA, ColumnaPGA); });
    connect(boton("BNuevaAsig", "&Nueva Asig.", "Editar nueva asignatura en la misma celda."), &QPushButton::clicked,
            this, [this] {
                NuevaAsigPGA();
                // The cell shows empty with its row and column entities.
                MostrarCeldaPGA(FilaPGA, ColumnaPGA);
            });
    connect(boton("BConexUsadasPGA", "Conexiones Usadas", nullptr), &QPushButton::clicked, this,
            &TMarcoDatos::BConexUsadasClick);
    // Beside the three rows of editors, whose last label and editor take columns 8 and 9.
    rejilla->addLayout(botones, 0, 10, 3, 1);

    // The kinds of the rows and the columns.
    auto tipos = [&](QButtonGroup*& grupo, const char* titulo, const char* nombres[3], int columna) {
        auto* caja = new QVBoxLayout;
        caja->setSpacing(0);
        auto* l = new QLabel(QString::fromLatin1(titulo), panel5);
        // The grid column tells the two groups apart: 11 is the rows' group, and moving it means
        // changing this test too.
        l->setObjectName(QString::fromLatin1(columna == 11 ? "LEnFilas" : "LEnColumnas"));
        caja->addWidget(l);
        grupo = new QButtonGroup(panel5);
        const char* textos[3] = {"Profes.", "Grupos", "Asig."};
        for (int k = 0; k < 3; ++k) {
            auto* b = new QRadioButton(QString::fromLatin1(textos[k]), panel5);
            b->setObjectName(QString::fromLatin1(nombres[k]));
            b->setProperty("Tag", k + 1);
            // The ids 1, 2 and 3 stand for teachers, groups and subjects. The two conversions
            // below and ConstruirTablaPGA rely on this order.
            grupo->addButton(b, k + 1);
            caja->addWidget(b);
        }
        rejilla->addLayout(caja, 0, columna, 3, 1);
    };
    const char* enFilas[3] = {"BProfFilas", "BGrupFilas", "BAsigFilas"};
    const char* enColumnas[3] = {"BProfColum", "BGrupColum", "BAsigColum"};
    tipos(g.filas, "En Filas", enFilas, 11);
    tipos(g.columnas, "En Columnas", enColumnas, 12);
    // setChecked does not emit idClicked, so no table is built at this point.
    g.filas->button(1)->setChecked(true);
    g.columnas->button(2)->setChecked(true);
    auto tipoDeTag = [](int tag) { return tag == 1 ? 'P' : tag == 2 ? 'G' : 'A'; };
    auto tagDeTipo = [](char t) { return t == 'P' ? 1 : t == 'G' ? 2 : 3; };
    connect(g.filas, &QButtonGroup::idClicked, this, [this, tipoDeTag, tagDeTipo](int tag) {
        ElegirFilasPGA(tipoDeTag(tag));
        // The button is set from TipoFilasPGA and not from the tag, so the group shows the kind in
        // force even if ElegirFilasPGA did not take the one asked for.
        pga_->filas->button(tagDeTipo(TipoFilasPGA))->setChecked(true);
        ConstruirTablaPGA();
    });
    connect(g.columnas, &QButtonGroup::idClicked, this, [this, tipoDeTag, tagDeTipo](int tag) {
        ElegirColumnasPGA(tipoDeTag(tag));
        pga_->columnas->button(tagDeTipo(TipoColumnasPGA))->setChecked(true);
        ConstruirTablaPGA();
    });
    // The empty column 13 takes the spare width, which keeps the editors packed to the left.
    rejilla->setColumnStretch(13, 1);
    // Wider than a small screen leaves beside the session panel: it scrolls across.
    capa->addWidget(new AreaDesplazable(panel5, Qt::Horizontal, pagina));

    g.tabla = new VistaPGA(this, pagina);
    g.tabla->setObjectName(QStringLiteral("OvcTablePGA"));
    g.modelo = new ModeloPGA(this);
    g.tabla->setModel(g.modelo);
    // setItemDelegate does not take ownership, so the table is made the delegate's parent.
    g.tabla->setItemDelegate(new DelegadoPGA(this, g.tabla));
    g.tabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g.tabla->setSelectionMode(QAbstractItemView::NoSelection);
    g.tabla->setFocusPolicy(Qt::ClickFocus);
    g.tabla->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    g.tabla->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    g.tabla->horizontalHeader()->setSectionsClickable(false);
    g.tabla->verticalHeader()->setSectionsClickable(false);
    g.tabla->setStyleSheet(QStringLiteral("QTableView { background: #F0F0F0; gridline-color: palette(dark); } "
                                          "QHeaderView::section { background: #FFFFF5; color: black; "
                                          "border: 1px solid palette(dark); }"));
    g.tabla->Cambiada = [this] { MostrarCeldaPGA(FilaPGA, ColumnaPGA); };
    capa->addWidget(g.tabla, 1);

    // Its menu: cut, copy, paste and delete of the current cell's line.
    g.popup = new QMenu(this);
    g.popup->setObjectName(QStringLiteral("PopupMenu2"));
    // An action's name is its command plus "0", which HabilitarPopupPGA puts together again to
    // find it: MCopiar enables MCopiar0.
    const std::tuple<const char*, const char*, const char*, QKeySequence> items[] = {
        {"MCortar0", "MCortar", "Cor&tar", QKeySequence(Qt::CTRL | Qt::Key_X)},
        {"MCopiar0", "MCopiar", "&Copiar", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {"MPegar0", "MPegar", "&Pegar", QKeySequence(Qt::CTRL | Qt::Key_V)},
        {"MBorrar0", "MBorrar", "&Borrar", QKeySequence(Qt::CTRL | Qt::Key_Delete)},
    };
    for (const auto& [nombre, comando, texto, atajo] : items) {
        QAction* a = g.popup->addAction(QString::fromLatin1(texto));
        a->setObjectName(QString::fromLatin1(nombre));
        a->setShortcut(atajo);
        a->setEnabled(false);
        // comando is a structured binding, which a lambda cannot capture before C++20, hence the
        // named copy.
        const std::string c = comando;
        connect(a, &QAction::triggered, this, [this, c] { EjecutarEdicion(c); });
    }
    g.tabla->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports this point in viewport coordinates. Mapping it from the table instead
    // would shift the menu by the size of the headings.
    connect(g.tabla, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pga_->popup->popup(pga_->tabla->viewport()->mapToGlobal(p)); });
    return pagina;
}

// Brings the tab in line with TipoFilasPGA and TipoColumnasPGA: combos, buttons, lists, sizes and
// cells, and last the panel.
void TMarcoDatos::ConstruirTablaPGA() {
    if (!pga_) return;
    ComponentesPGA& g = *pga_;
    // The wait cursor and the hidden table are undone near the end, so a return added in between
    // would have to undo both.
    Interfaz().RelojArena(true);
    g.tabla->hide();
    // Only the combo of the third kind, the room and the activity stay open.
    for (char t : {'P', 'G', 'A'})
        g.ComboDeTipo(t)->setEnabled(t != TipoFilasPGA && t != TipoColumnasPGA);
    g.filas->button(TipoFilasPGA == 'P' ? 1 : TipoFilasPGA == 'G' ? 2 : 3)->setChecked(true);
    g.columnas->button(TipoColumnasPGA == 'P' ? 1 : TipoColumnasPGA == 'G' ? 2 : 3)->setChecked(true);
    // The lookup lists, an empty choice first; activities are the names marked as such.
    g.mostrando = true;
    // The bound keeps the index inside the table even if the count exceeds its size, and a null
    // table ends the loop at once. An entry counts only if its id equals its position, it is
    // marked ACTIV and it has an abbreviation.
    QStringList actividades;
    for (int i = 0; i < std::min(NumNombresAsig, MaxNombresAsig) && ListaNombresAsig; ++i)
        if (ListaNombresAsig[i].id == i && ListaNombresAsig[i].ACTIV && ListaNombresAsig[i].ABREV[0])
            actividades << QString::fromLatin1(ListaNombresAsig[i].ABREV);
    actividades.sort();
    const std::pair<QComboBox*, QStringList> listas[] = {
        {g.asig, NombresAsig()},
        {g.prof, Abreviaturas(ListaProfesores, NumProfesores, MaxProfesores)},
        {g.grup, Abreviaturas(ListaGrupos, NumGrupos, MaxGrupos)},
        {g.aulas, Abreviaturas(ListaAulas, NumAulas, MaxAulas)},
        {g.activ, actividades},
    };
    for (const auto& [c, l] : listas) {
        // This also drops the names Poner added for cells shown earlier.
        c->clear();
        c->addItem(QString());
        c->addItems(l);
    }
    g.mostrando = false;
    // Every column, and the headings' column, as wide as "OOOOOOOO" in the grid font.
    QFont f(QString::fromLatin1(FuenteRejillas.Nombre));
    // Qt wants a point size above zero, so a stored 0 or less becomes 1.
    f.setPointSize(std::max<int>(FuenteRejillas.Tamano, 1));
    g.tabla->setFont(f);
    const int ancho = QFontMetrics(f).horizontalAdvance(QStringLiteral("OOOOOOOO")) + 6;
    g.tabla->horizontalHeader()->setDefaultSectionSize(ancho);
    g.tabla->verticalHeader()->setFixedWidth(ancho);
    g.tabla->verticalHeader()->setDefaultSectionSize(QFontMetrics(f).height() + 6);
    g.modelo->Rehacer();
    g.tabla->show();
    Interfaz().RelojArena(false);
    // The lists were emptied above, so the panel must be filled anew even though the current cell
    // has not moved.
    MostrarCeldaPGA(FilaPGA, ColumnaPGA);
}

// The active-cell handler: the panel shows the cell's line, or the cell's
// row and column entities; the commands on a line follow.
void TMarcoDatos::MostrarCeldaPGA(int fila, int columna) {
    // Without a current cell the panel keeps what it shows.
    if (!pga_ || fila < 1 || columna < 1) return;
    ComponentesPGA& g = *pga_;
    PanelPGA p;
    const bool linea = PanelDeCeldaPGA(fila, columna, p);
    g.MostrarPanel(p);
    // MPegar is not among them: pasting does not depend on the cell already holding a line.
    for (const char* c : {"MCortar", "MCopiar", "MBorrar"})
        HabilitarEdicion(c, linea);
    ActualizarPanelPref();
    // The scroll goes to FilaPGA and ColumnaPGA, not to the arguments, and is left out when the
    // table has become smaller than they reach.
    if (g.modelo->rowCount() >= FilaPGA && g.modelo->columnCount() >= ColumnaPGA) {
        const QModelIndex i = g.modelo->index(FilaPGA - 1, ColumnaPGA - 1);
        g.tabla->scrollTo(i);
    }
    // The repaint moves the black frame, which no model signal announces.
    g.tabla->viewport()->update();
}

void TMarcoDatos::HabilitarPopupPGA(const char* comando, bool activo) {
    if (!pga_ || !pga_->popup) return;
    // A command without an entry in the menu finds no action and is ignored.
    if (QAction* a = pga_->popup->findChild<QAction*>(QString::fromLatin1(comando) + QLatin1Char('0')))
        a->setEnabled(activo);
}
