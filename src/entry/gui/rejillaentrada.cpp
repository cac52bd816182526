#include "entry/gui/rejillaentrada.h"

#include "platform/gui/controles.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "platform/interfaz.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QToolButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>
#include <QStandardItemModel>
#include <QValidator>

#include <algorithm>

namespace {

QString DesdeLatin1(const std::string& s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

// What a column lets through: digits, and in the hour and session columns
// the half-period sign (typed as a double quote), dots and parentheses.
class FiltroTeclas : public QValidator {
public:
    FiltroTeclas(QString otros, bool medias, QObject* padre) : QValidator(padre), otros_(otros), medias_(medias) {}
    State validate(QString& texto, int&) const override {
        if (medias_) texto.replace(QLatin1Char('"'), QChar(0xBD));
        for (QChar c : texto)
            if (!c.isDigit() && !otros_.contains(c) && !(medias_ && c == QChar(0xBD))) return Invalid;
        return Acceptable;
    }

private:
    QString otros_;
    bool medias_;
};

bool EsNumerico(const CampoDatos* c) {
    return c && (c->Tipo() == TipoCampo::Entero || c->Tipo() == TipoCampo::Real);
}

} // namespace

// ---------------------------------------------------------------------------

ModeloEntrada::ModeloEntrada(TablaDatos& tabla, QObject* padre) : ModeloTablaDatos(tabla, padre) {}

void ModeloEntrada::FijarTitulo(const std::string& campo, const std::string& titulo) {
    titulos_[campo] = titulo;
    const int c = ColumnaDeCampo(campo);
    if (c >= 0) emit headerDataChanged(Qt::Horizontal, c, c);
}

std::string ModeloEntrada::Titulo(const std::string& campo) const {
    auto it = titulos_.find(campo);
    if (it != titulos_.end()) return it->second;
    CampoDatos* c = Tabla().BuscarCampo(campo);
    return c ? c->Etiqueta() : campo;
}

QVariant ModeloEntrada::data(const QModelIndex& indice, int rol) const {
    CampoDatos* campo = indice.isValid() ? CampoDeColumna(indice.column()) : nullptr;
    if (!campo) return {};
    if (EsCasilla(campo->Nombre())) {
        if (rol == Qt::CheckStateRole) {
            const QString v = ModeloTablaDatos::data(indice, Qt::DisplayRole).toString();
            return v == QLatin1String("1") ? Qt::Checked : Qt::Unchecked;
        }
        if (rol == Qt::DisplayRole || rol == Qt::EditRole) return {};
    }
    if (rol == Qt::BackgroundRole || rol == Qt::ForegroundRole) {
        if (Seleccionada && campo->Nombre() != "N" && Seleccionada(indice.row()))
            return rol == Qt::BackgroundRole ? QColor(Qt::blue) : QColor(Qt::white);
    }
    return ModeloTablaDatos::data(indice, rol);
}

QVariant ModeloEntrada::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
    if (orientacion == Qt::Horizontal) {
        CampoDatos* campo = CampoDeColumna(seccion);
        if (!campo) return {};
        if (rol == Qt::DisplayRole) return DesdeLatin1(Titulo(campo->Nombre())).replace(QLatin1Char('~'), '\n');
    }
    return ModeloTablaDatos::headerData(seccion, orientacion, rol);
}

Qt::ItemFlags ModeloEntrada::flags(const QModelIndex& indice) const {
    CampoDatos* campo = indice.isValid() ? CampoDeColumna(indice.column()) : nullptr;
    if (campo && EsCasilla(campo->Nombre())) return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
    return ModeloTablaDatos::flags(indice);
}

bool ModeloEntrada::setData(const QModelIndex& indice, const QVariant& valor, int rol) {
    CampoDatos* campo = indice.isValid() ? CampoDeColumna(indice.column()) : nullptr;
    if (!campo) return false;
    if (rol == Qt::CheckStateRole && EsCasilla(campo->Nombre()))
        return ModeloTablaDatos::setData(
            indice, valor.toInt() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0"), Qt::EditRole);
    if (rol != Qt::EditRole) return false;
    QString texto = valor.toString();
    if (EsNumerico(campo)) {
        bool bien = true;
        texto = texto.trimmed();
        if (!texto.isEmpty()) {
            if (campo->Tipo() == TipoCampo::Entero)
                texto.toLongLong(&bien);
            else
                texto.toDouble(&bien);
        }
        if (!bien) {
            Mensaje(FormatearTexto("\"%s\" no es un n\xFAmero v\xE1lido.", {texto.toLatin1().toStdString()}),
                    TituloAtencion, MB_OK | MB_ICONWARNING);
            return false;
        }
    }
    // Model text is Latin-1: what it cannot hold becomes "?", as the model would store it.
    QString latin;
    for (QChar c : texto)
        latin += c.unicode() < 256 ? c : QChar('?');
    if (campo->Tamano() > 0 && latin.size() > campo->Tamano()) latin.truncate(campo->Tamano());
    return ModeloTablaDatos::setData(indice, latin, rol);
}

// ---------------------------------------------------------------------------

QWidget* EditoresEntrada::createEditor(QWidget* padre, const QStyleOptionViewItem& opcion,
                                       const QModelIndex& indice) const {
    auto* modelo = qobject_cast<const ModeloEntrada*>(indice.model());
    CampoDatos* campo = modelo ? modelo->CampoDeColumna(indice.column()) : nullptr;
    if (!campo) return QStyledItemDelegate::createEditor(padre, opcion, indice);
    const std::string nombre = campo->Nombre();
    const int largo = campo->Tamano() > 0 ? campo->Tamano() : 32767;
    if (auto entrar = AlEntrar.find(nombre); entrar != AlEntrar.end()) entrar->second();
    if (auto p = Parejas.find(nombre); p != Parejas.end()) return EditorPareja(padre, p->second, nombre, largo);
    auto lista = Listas.find(nombre);
    if (lista != Listas.end()) {
        auto* combo = new QComboBox(padre);
        combo->setObjectName(QString::fromStdString("Editor" + nombre));
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(lista->second());
        combo->lineEdit()->setMaxLength(largo);
        PonerBotones(combo, nombre, padre);
        return combo;
    }
    auto* edit = new QLineEdit(padre);
    edit->setObjectName(QString::fromStdString("Editor" + nombre));
    edit->setMaxLength(largo);
    if (nombre == "NALUM" || nombre == "NCON" || nombre == "NCONFLEX")
        edit->setValidator(new FiltroTeclas({}, false, edit));
    else if (nombre == "NHORAS")
        edit->setValidator(new FiltroTeclas({}, true, edit));
    else if (nombre == "SESI")
        edit->setValidator(new FiltroTeclas(QStringLiteral("."), true, edit));
    else if (nombre == "SESICON")
        edit->setValidator(new FiltroTeclas(QStringLiteral(".()"), true, edit));
    else if (campo->Tipo() == TipoCampo::Entero)
        edit->setValidator(new FiltroTeclas(QStringLiteral("-"), false, edit));
    return edit;
}

QWidget* EditoresEntrada::EditorPareja(QWidget* padre, const Pareja& p, const std::string& nombre, int largo) const {
    auto* combo = new QComboBox(padre);
    combo->setObjectName(QString::fromStdString("Editor" + nombre));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    auto* filas = new QStandardItemModel(combo);
    for (const auto& [a, b] : p.filas())
        filas->appendRow({new QStandardItem(a), new QStandardItem(b)});
    // The drop-down shows both texts of each row, as a small table.
    auto* vista = new QTableView(combo);
    vista->setObjectName(QStringLiteral("ListaPareja"));
    vista->horizontalHeader()->hide();
    vista->verticalHeader()->hide();
    vista->setShowGrid(false);
    vista->verticalHeader()->setDefaultSectionSize(combo->fontMetrics().height() + 4);
    vista->setSelectionBehavior(QAbstractItemView::SelectRows);
    vista->setSelectionMode(QAbstractItemView::SingleSelection);
    combo->setModel(filas);
    combo->setView(vista);
    combo->setModelColumn(p.lado);
    vista->resizeColumnsToContents();
    const int ancho = vista->columnWidth(0) + vista->columnWidth(1) + 24;
    vista->setMinimumWidth(std::max(ancho, 120));
    combo->lineEdit()->setMaxLength(largo);
    // What is typed stays as typed: a completion would pick a row the user did not.
    combo->setCompleter(nullptr);
    combo->setProperty("fila", -1);
    // Only a row taken from the drop-down is a choice; Return after typing
    // also activates a row with the same text, which the typed text decides.
    vista->installEventFilter(new AlEvento(vista, QEvent::Show, [combo] { combo->setProperty("lista", true); }));
    connect(combo, &QComboBox::activated, combo, [combo](int i) {
        if (combo->property("lista").toBool()) combo->setProperty("fila", i);
    });
    connect(combo->lineEdit(), &QLineEdit::textEdited, combo, [combo] {
        combo->setProperty("fila", -1);
        combo->setProperty("lista", false);
    });
    return combo;
}

int EditoresEntrada::FilaDePareja(QComboBox* combo, const Pareja& p, const QString& texto, const QString& otro) {
    auto* filas = qobject_cast<QStandardItemModel*>(combo->model());
    if (!filas) return -1;
    const int elegida = combo->property("fila").toInt();
    auto lado = [&](int f, int l) { return filas->item(f, l) ? filas->item(f, l)->text() : QString(); };
    if (elegida >= 0 && elegida < filas->rowCount() && lado(elegida, p.lado) == texto) return elegida;
    // A typed text: the row with it and the row's companion; else, for the
    // first side or with no companion yet, the first row with it (a course
    // typed never changes a level already there).
    int primera = -1;
    for (int f = 0; f < filas->rowCount(); ++f) {
        if (lado(f, p.lado).compare(texto, Qt::CaseInsensitive) != 0) continue;
        if (lado(f, 1 - p.lado) == otro) return f;
        if (primera < 0) primera = f;
    }
    return p.lado == 0 || otro.isEmpty() ? primera : -1;
}

void EditoresEntrada::setEditorData(QWidget* editor, const QModelIndex& indice) const {
    const QString texto = indice.data(Qt::EditRole).toString();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        combo->setEditText(texto);
        // As in a plain cell, the first key typed replaces the text.
        combo->lineEdit()->selectAll();
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor))
        edit->setText(texto);
    else
        QStyledItemDelegate::setEditorData(editor, indice);
}

void EditoresEntrada::setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const {
    QString texto, otro, actual;
    std::string companero;
    // A text no row holds is asked about once the editor has gone (a message
    // box taking the focus would commit the open editor again).
    std::function<bool(const QString&, const QString&)> preguntar;
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        texto = combo->currentText();
        auto* m = qobject_cast<ModeloEntrada*>(modelo);
        CampoDatos* campo = m ? m->CampoDeColumna(indice.column()) : nullptr;
        if (auto p = campo ? Parejas.find(campo->Nombre()) : Parejas.end(); p != Parejas.end()) {
            const QModelIndex junto = m->index(indice.row(), m->ColumnaDeCampo(p->second.companero));
            actual = junto.isValid() ? junto.data(Qt::EditRole).toString() : QString();
            const int f = FilaDePareja(combo, p->second, texto, actual);
            if (f >= 0) {
                auto* filas = static_cast<QStandardItemModel*>(combo->model());
                texto = filas->item(f, p->second.lado)->text();
                otro = filas->item(f, 1 - p->second.lado)->text();
                companero = p->second.companero;
            } else if (texto != indice.data(Qt::EditRole).toString()) {
                if (!p->second.Desconocido) return;
                preguntar = p->second.Desconocido;
            }
        }
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        texto = edit->text();
    } else {
        return QStyledItemDelegate::setModelData(editor, modelo, indice);
    }
    // The post rebuilds the rows (and may rewrite other tables): it waits
    // until the view has closed its editor, which the rebuild would orphan.
    QPointer<QAbstractItemModel> destino(modelo);
    const int fila = indice.row(), columna = indice.column();
    // By then the user may have moved to another row: the cursor stays there.
    QMetaObject::invokeMethod(
        modelo,
        [destino, fila, columna, texto, companero, otro, preguntar, actual] {
            auto* m = qobject_cast<ModeloTablaDatos*>(destino.data());
            if (!m || (preguntar && !preguntar(texto, actual))) return;
            TablaDatos& t = m->Tabla();
            const Marcador donde = fila != m->FilaActual() ? t.MarcadorActual() : MarcadorNulo;
            // The companion goes into the same post as the chosen text.
            if (CampoDatos* c = companero.empty() ? nullptr : t.BuscarCampo(companero);
                c && fila < m->rowCount() && m->IrAFila(fila) && t.Editar())
                c->PonerTextoUtf8(otro.toStdString());
            if (m->setData(m->index(fila, columna), texto, Qt::EditRole) && donde != MarcadorNulo &&
                t.MarcadorValido(donde))
                t.IrAMarcador(donde);
        },
        Qt::QueuedConnection);
}

// The buttons sit beside the editor in the grid, outside the cell, and take
// no focus, so that a press leaves the editor open with its text.
void EditoresEntrada::PonerBotones(QComboBox* combo, const std::string& campo, QWidget* padre) const {
    auto botones = Botones.find(campo);
    if (botones == Botones.end()) return;
    const QStringList titulos = botones->second();
    auto* barra = new QWidget(padre);
    barra->setObjectName(QStringLiteral("BotonesEditor"));
    barra->setAutoFillBackground(true);
    // A click on the bar would otherwise give the focus to the grid around it, closing the editor.
    barra->setFocusProxy(combo);
    auto* capa = new QHBoxLayout(barra);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(1);
    bool alguno = false;
    for (int k = 0; k < titulos.size(); ++k) {
        auto* b = new QToolButton(barra);
        b->setObjectName(QStringLiteral("BotonUsuario%1").arg(k + 1));
        b->setText(titulos[k]);
        b->setFocusPolicy(Qt::NoFocus);
        b->setVisible(!titulos[k].isEmpty());
        alguno |= !titulos[k].isEmpty();
        capa->addWidget(b);
        connect(b, &QToolButton::clicked, combo, [this, combo, campo, k] {
            if (BotonPulsado) BotonPulsado(campo, k + 1);
            auto lista = Listas.find(campo);
            if (lista == Listas.end()) return;
            // The list read again under its new filter; the text typed stays.
            const QString texto = combo->currentText();
            combo->clear();
            combo->addItems(lista->second());
            combo->setEditText(texto);
        });
    }
    if (!alguno) {
        delete barra;
        return;
    }
    combo->setProperty("botones", QVariant::fromValue(static_cast<QObject*>(barra)));
    connect(combo, &QObject::destroyed, barra, &QObject::deleteLater);
    barra->show();
}

void EditoresEntrada::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& opcion,
                                           const QModelIndex& indice) const {
    QStyledItemDelegate::updateEditorGeometry(editor, opcion, indice);
    auto* barra = qobject_cast<QWidget*>(editor->property("botones").value<QObject*>());
    if (!barra) return;
    const QRect r = editor->geometry();
    const int ancho = barra->sizeHint().width();
    // Right of the cell, or left of it where the grid ends.
    const int x = r.right() + 1 + ancho <= barra->parentWidget()->width() ? r.right() + 1 : r.left() - ancho;
    barra->setGeometry(x, r.top(), ancho, r.height());
    barra->raise();
}

// ---------------------------------------------------------------------------

RejillaEntrada::RejillaEntrada(QWidget* padre) : RejillaDatos(padre) {
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    verticalHeader()->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("MM")));
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    editores_ = new EditoresEntrada(this);
    setItemDelegate(editores_);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int seccion) {
        if (!Modelo()) return;
        if (CampoDatos* c = Modelo()->CampoDeColumna(seccion)) emit tituloPulsado(QString::fromStdString(c->Nombre()));
    });
}

void RejillaEntrada::FijarFilasMinimas(int filas) {
    filasMinimas_ = filas;
    updateGeometry();
}

QSize RejillaEntrada::minimumSizeHint() const {
    QSize m = RejillaDatos::minimumSizeHint();
    if (filasMinimas_ <= 0) return m;
    int alto = 2 * frameWidth() + filasMinimas_ * verticalHeader()->defaultSectionSize();
    // The titles as high as the view lays them out, two lines at least
    // (AjustarColumnas): the header's own least height hint, that of titles
    // in the largest font of any section, is not what it shows.
    if (QHeaderView* h = horizontalHeader(); !h->isHidden())
        alto += std::max(h->minimumHeight(), h->sizeHint().height());
    // The columns seldom fit across: the scroll bar under them takes its own room.
    if (horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) alto += horizontalScrollBar()->sizeHint().height();
    // The rows asked for, not the view's own least height (that of a whole
    // vertical scroll bar), which on a small screen takes the room of rows.
    return QSize(m.width(), alto);
}

ModeloTablaDatos* RejillaEntrada::CrearModelo(TablaDatos& tabla) {
    return new ModeloEntrada(tabla);
}

void RejillaEntrada::FijarTabla(TablaDatos* tabla) {
    RejillaDatos::FijarTabla(tabla);
    // After the view's own handling of a reset, which lays the sections out anew.
    if (Modelo()) connect(Modelo(), &QAbstractItemModel::modelReset, this, &RejillaEntrada::AjustarColumnas);
}

// Tab from an editor opens the next cell's editor before the post of the
// text rebuilds the rows, and the rebuild takes that editor away: the focus
// stays in the grid (not on the next widget of the window), on the cell Tab
// reached, where typing opens its editor again.
void RejillaEntrada::ModeloAReconstruir() {
    QWidget* foco = QApplication::focusWidget();
    if (foco && viewport()->isAncestorOf(foco)) setFocus(Qt::OtherFocusReason);
}

void RejillaEntrada::FijarOrden(std::vector<std::string> campos) {
    orden_ = std::move(campos);
    AjustarColumnas();
}

void RejillaEntrada::AjustarColumnas() {
    if (!Modelo()) return;
    QHeaderView* h = horizontalHeader();
    int destino = 0;
    for (const std::string& nombre : orden_) {
        const int logica = Modelo()->ColumnaDeCampo(nombre);
        if (logica < 0) continue;
        const int visual = h->visualIndex(logica);
        if (visual != destino) h->moveSection(visual, destino);
        ++destino;
    }
    const int letra = fontMetrics().averageCharWidth();
    for (int c = 0; c < Modelo()->columnCount(); ++c)
        if (CampoDatos* campo = Modelo()->CampoDeColumna(c)) {
            // Two-line titles need room for their longer line.
            const QString titulo = Modelo()->headerData(c, Qt::Horizontal).toString();
            int ancho = std::max(campo->Ancho(), 2) * letra + 8;
            for (const QString& linea : titulo.split('\n'))
                ancho = std::max(ancho, fontMetrics().horizontalAdvance(linea) + 12);
            setColumnWidth(c, ancho);
        }
    h->setMinimumHeight(fontMetrics().height() * 2 + 8);
    // The least height of the grid follows its titles' height.
    updateGeometry();
}

std::string RejillaEntrada::CampoActivo() const {
    if (!Modelo()) return {};
    CampoDatos* c = Modelo()->CampoDeColumna(currentIndex().column());
    return c ? c->Nombre() : std::string();
}

bool RejillaEntrada::ActivarCampo(const std::string& campo) {
    if (!Modelo()) return false;
    const int c = Modelo()->ColumnaDeCampo(campo);
    if (c < 0) return false;
    const int fila = std::max(Modelo()->FilaActual(), 0);
    if (fila >= Modelo()->rowCount()) return false;
    FijarSiguiendo(true);
    setCurrentIndex(Modelo()->index(fila, c));
    FijarSiguiendo(false);
    scrollTo(currentIndex());
    return true;
}

void RejillaEntrada::FilaElegida(const QModelIndex& actual, const QModelIndex& anterior) {
    if (!Modelo() || Siguiendo() || !actual.isValid()) return;
    // After the rows were rebuilt the view makes its first row current by
    // itself: that is no choice of the user, the cursor's row comes back.
    if (!anterior.isValid() && actual.row() == 0 && Modelo()->FilaActual() > 0) {
        QMetaObject::invokeMethod(
            this, [this] { SeguirCursor(); }, Qt::QueuedConnection);
        return;
    }
    if (!Modelo()->IrAFila(actual.row())) Seguir(Modelo()->FilaActual());
    // Leaving the row Down appended without typing into it cancels it.
    if (marcaNueva_ != MarcadorNulo && Modelo()->Tabla().MarcadorActual() != marcaNueva_)
        QMetaObject::invokeMethod(
            this, [this] { QuitarFilaNuevaIntacta(); }, Qt::QueuedConnection);
}

namespace {

std::vector<std::string> ValoresFila(TablaDatos& t) {
    std::vector<std::string> v;
    for (int i = 0; i < t.NumCampos(); ++i)
        v.push_back(t.Campo(i).Texto());
    return v;
}

} // namespace

void RejillaEntrada::QuitarFilaNuevaIntacta() {
    TablaDatos* t = Tabla();
    const Marcador nueva = marcaNueva_;
    marcaNueva_ = MarcadorNulo;
    if (!t || nueva == MarcadorNulo || t->Estado() != EstadoTabla::Navegacion) return;
    const Marcador donde = t->MarcadorActual();
    if (donde == nueva || !t->MarcadorValido(nueva) || !t->IrAMarcador(nueva)) return;
    // Anything written into it since, from the grid or a record panel, keeps it.
    if (ValoresFila(*t) == copiaNueva_) t->Borrar();
    if (t->MarcadorValido(donde)) t->IrAMarcador(donde);
    SeguirCursor();
}

void RejillaEntrada::keyPressEvent(QKeyEvent* e) {
    // Down on the last row appends a row.
    if (e->key() == Qt::Key_Down && e->modifiers() == Qt::NoModifier && Modelo() && currentIndex().isValid() &&
        currentIndex().row() == Modelo()->rowCount() - 1) {
        const int columna = currentIndex().column();
        if (state() == QAbstractItemView::EditingState) {
            if (QWidget* editor = QApplication::focusWidget(); editor && viewport()->isAncestorOf(editor)) {
                commitData(editor);
                closeEditor(editor, QAbstractItemDelegate::NoHint);
            }
            // What was typed reaches the table through a queued call: the row follows it.
            QPointer<RejillaEntrada> yo(this);
            QMetaObject::invokeMethod(
                this,
                [yo, columna] {
                    if (yo) yo->AnadirFila(columna);
                },
                Qt::QueuedConnection);
        } else {
            AnadirFila(columna);
        }
        return;
    }
    if (enterATab_ && state() != QAbstractItemView::EditingState && e->modifiers() == Qt::NoModifier &&
        (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        AColumnaSiguiente();
        return;
    }
    if (state() != QAbstractItemView::EditingState) {
        if (e->key() == Qt::Key_Insert && e->modifiers() == Qt::NoModifier) {
            emit insertarPulsado();
            return;
        }
        if (e->key() == Qt::Key_Delete && (e->modifiers() & Qt::ControlModifier)) {
            emit borrarPulsado();
            return;
        }
        if (e->key() == Qt::Key_Space && Modelo() && Modelo()->EsCasilla(CampoActivo())) {
            const QModelIndex i = currentIndex();
            const bool marcada = i.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            Modelo()->setData(i, marcada ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
            return;
        }
    }
    RejillaDatos::keyPressEvent(e);
}

void RejillaEntrada::keyReleaseEvent(QKeyEvent* e) {
    RejillaDatos::keyReleaseEvent(e);
    if (!e->isAutoRepeat()) emit teclaSoltada();
}

void RejillaEntrada::AnadirFila(int columna) {
    // A new row not yet typed into is not followed by another.
    if (!Modelo() || (marcaNueva_ != MarcadorNulo && Modelo()->Tabla().MarcadorActual() == marcaNueva_ &&
                      ValoresFila(Modelo()->Tabla()) == copiaNueva_))
        return;
    const int filas = Modelo()->rowCount();
    emit anadirPulsado();
    const bool anadida = Modelo()->rowCount() > filas;
    marcaNueva_ = anadida ? Modelo()->Tabla().MarcadorActual() : MarcadorNulo;
    if (anadida) copiaNueva_ = ValoresFila(Modelo()->Tabla());
    // Typing goes on in the same column of the new row.
    FijarColumna(columna);
    if (anadida) setCurrentIndex(Modelo()->index(Modelo()->FilaActual(), columna));
}

void RejillaEntrada::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint pista) {
    // The editors' Return ends with this hint: the next column follows.
    const bool siguiente = enterATab_ && pista == QAbstractItemDelegate::SubmitModelCache;
    RejillaDatos::closeEditor(editor, siguiente ? QAbstractItemDelegate::NoHint : pista);
    if (siguiente) AColumnaSiguiente();
}

void RejillaEntrada::AColumnaSiguiente() {
    const QModelIndex i = currentIndex();
    if (!Modelo() || !i.isValid()) return;
    // In the order shown, which the grid may have rearranged.
    QHeaderView* h = horizontalHeader();
    for (int v = h->visualIndex(i.column()) + 1; v < h->count(); ++v)
        if (const int c = h->logicalIndex(v); !h->isSectionHidden(c)) {
            setCurrentIndex(Modelo()->index(i.row(), c));
            return;
        }
}

// The press's own button and keys, for whoever follows the pressed signal.
void RejillaEntrada::mousePressEvent(QMouseEvent* e) {
    botonPulsado_ = e->button();
    teclasPulsadas_ = e->modifiers();
    RejillaDatos::mousePressEvent(e);
    botonPulsado_ = Qt::NoButton;
    teclasPulsadas_ = {};
}

// A view that gets the focus without a current cell makes the first one
// current: the cursor's row must be the current one first, or the cursor
// would jump to the first row.
void RejillaEntrada::focusInEvent(QFocusEvent* e) {
    if (Modelo() && !currentIndex().isValid()) Seguir(Modelo()->FilaActual());
    RejillaDatos::focusInEvent(e);
}
