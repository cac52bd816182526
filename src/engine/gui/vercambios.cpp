/*
 * Shows proposed timetable changes with their valuation and asks what to do with them. With Tag 2
 * the user browses the combinations in TablaCombinaciones and sees their moves in a table;
 * otherwise a list of messages replaces the table and the browsing buttons are hidden. Choosing a
 * combination sets the shared CombinacionActual, after which Actualiza rewrites the figures and
 * rebuilds the small grids of the affected teachers, groups and rooms, and Colocar arranges them.
 * The button pressed ends the dialog with its own code, which EjecutarVerCambios returns.
 */
#include "engine/gui/vercambios.h"

#include "checks/paragen.h"
#include "engine/combinaciones.h"
#include "engine/probar.h"
#include "model/cadenas.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "platform/gui/controles.h"
#include "platform/gui/ventanaactiva.h"
#include "platform/gui/ventanaprincipal.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cstring>

TFormVerCambios* FormVerCambios = nullptr;

namespace {

constexpr int kColumna = 32, kTituloCol = 18, kTituloFila = 16;

// A half-hour slot is 12 pixels high; an hour holds two of them when half hours are in use.
int AltoFila() {
    return usarMediasHoras ? 24 : 12;
}

// The type codes are 0 for teachers, 1 for groups and anything else for rooms. The same numbers
// index the tabs, cajas_ and rejillas_, so their order must agree.
const RegEntidad* ListaDeTipoCambio(int tipo) {
    return tipo == 0 ? ListaProfesores : (tipo == 1 ? ListaGrupos : ListaAulas);
}

// A teacher or room matches either as the session's own or as its chosen one, while a group has
// one field to compare. Sessions whose linea is outside the subject table belong to nobody.
bool PerteneceAlTipo(const RegSesion& m, int tipo, int e) {
    if (m.linea < 0 || m.linea >= MaxAsignaturas) return false;
    if (tipo == 0) return m.profesor == e || m.profesorElegido == e;
    if (tipo == 1) return m.grupo == e;
    return m.aula == e || m.aulaElegida == e;
}

// Returns the index of the first free text for this entity in this slot, or -1. Free texts refer
// to entities by id, not by list index, hence the comparison with l[e].id.
int TextoEnCelda(int tipo, int e, int franja) {
    const RegEntidad* l = ListaDeTipoCambio(tipo);
    for (int i = 0; i < MaxTextosLibres && ListaTextosLibres; ++i) {
        const RegTextoLibre& t = ListaTextosLibres[i];
        if (t.franja != franja) continue;
        int id = tipo == 0 ? t.profesor : (tipo == 1 ? t.grupo : t.aula);
        if (id == l[e].id) return i;
    }
    return -1;
}

QString TextoDecimal(float v, int decimales) {
    return QString::number(static_cast<double>(v), 'f', decimales);
}

} // namespace

RejillaCambios::RejillaCambios(int tipo, int entidad, QWidget* padre) : QWidget(padre), tipo_(tipo), entidad_(entidad) {
    setFixedSize(Ancho(), Alto());
}

// The drawn grid takes 18 pixels of hour titles plus 32 per day; the rest is margin. Five days
// give 188, with the last line at 178.
int RejillaCambios::Ancho() {
    return nDias * kColumna + 28;
}

// Must stay at least as large as what paintEvent draws, 16 plus nHoras rows of AltoFila(). Six
// hours with half hours give 171 for 160 drawn.
int RejillaCambios::Alto() {
    return usarMediasHoras ? 25 * nHoras + 21 : 13 * nHoras + 21;
}

void RejillaCambios::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QFont f("Arial");
    f.setPointSize(7);
    p.setFont(f);
    p.fillRect(rect(), QColor(240, 240, 240));
    // Slots are counted in half hours even when half hours are not in use, so a day always spans 2
    // * nHoras of them.
    const int D = 2 * nHoras;
    const int fila = AltoFila();
    const RegEntidad* lista = ListaDeTipoCambio(tipo_);
    for (int c = 0; c < nDias; ++c) {
        QRect r(kTituloCol + c * kColumna, 0, kColumna, kTituloFila);
        p.drawText(r, Qt::AlignCenter, L1(NombresDias[c]).left(4));
    }
    for (int h = 0; h < nHoras; ++h) {
        QRect r(0, kTituloFila + h * fila, kTituloCol, fila);
        // Hour titles come from the even slots of the first frame; an unnamed hour shows its
        // ordinal instead.
        QString n = L1(HorasMarco[0][2 * h].N);
        p.drawText(r, Qt::AlignCenter, n.isEmpty() ? QString::number(h + 1) : n);
    }
    const int partes = usarMediasHoras ? 2 : 1;
    const int alto = fila / partes;
    for (int c = 0; c < nDias; ++c)
        for (int h = 0; h < nHoras; ++h) {
            int anterior = -3;
            QColor fondoAnterior;
            for (int k = 0; k < partes; ++k) {
                // With six hours D is 12, so day 1, hour 2, second half is 12 + 4 + 1 = 17.
                // Without half hours k stays 0 and just the even slots are visited.
                const int franja = c * D + 2 * h + k;
                QRect r(kTituloCol + c * kColumna, kTituloFila + h * fila + k * alto, kColumna, alto);
                const int* oc = lista[entidad_].ocupacion;
                // The occupancy array has two layers, the second starting at FranjasPorMarco; it
                // is consulted when the first has no session in the slot. A null array counts as
                // empty.
                int ocupante = oc ? (oc[franja] >= 0 ? oc[franja] : oc[FranjasPorMarco + franja]) : -1;
                // The proposed moves override the present occupancy: a session index replaces the
                // occupant, -2 empties the cell, and other negative results leave it as it was.
                int m = BuscarMovimientoEnCelda(lista, entidad_, franja);
                if (m >= 0)
                    ocupante = m;
                else if (m == -2)
                    ocupante = -1;
                bool origen = false, destino = false;
                CubreMovimiento(lista, entidad_, franja, origen, destino);
                // These colours must match the legend built in the dialog's constructor.
                QColor fondo = Qt::white;
                if (origen && destino)
                    fondo = Qt::yellow;
                else if (origen)
                    fondo = Qt::green;
                else if (destino)
                    fondo = Qt::cyan;
                // A free text is looked up just for a cell left without a session, so a session
                // hides any text in the same slot.
                const int texto = ocupante < 0 ? TextoEnCelda(tipo_, entidad_, franja) : -1;
                // The lower half is drawn on its own only when it holds another ring or a free text.
                const bool misma =
                    ocupante == anterior || (ocupante >= 0 && anterior >= 0 && EnMismaCadena(anterior, ocupante));
                if (k == 1 && texto < 0 && misma && fondo == fondoAnterior) {
                    p.fillRect(r, fondo); // the same ring: one block, named once
                    continue;
                }
                p.fillRect(r, fondo);
                // Separates the two halves when the lower one is drawn on its own. It comes after
                // the fill, which would otherwise cover it.
                if (k == 1) p.drawLine(r.topLeft(), r.topRight());
                p.setPen(Qt::darkGray);
                char letra = lista[entidad_].CUAD[franja];
                // The entity's CUAD letter goes at the left edge; zero and a dot mean no mark. The
                // subject's abbreviation starts 9 pixels in to leave room for it.
                if (letra && letra != '.')
                    p.drawText(QRect(r.left() + 2, r.top(), 6, r.height()), Qt::AlignVCenter, QString(QChar(letra)));
                p.setPen(Qt::black);
                if (ocupante < 0) {
                    if (texto >= 0)
                        p.drawText(r.adjusted(4, 0, 0, 0), Qt::AlignVCenter, L1(ListaTextosLibres[texto].lineas[0]));
                } else {
                    // The occupant may be a chain member that belongs to another entity, so the
                    // chain is searched for the one that is this entity's and its subject is
                    // named. If none matches, the occupant itself is used.
                    int miembro = ocupante;
                    RecorrerCadena(ocupante, [&](int x) {
                        if (!PerteneceAlTipo(ListaSesiones[x], tipo_, entidad_)) return false;
                        miembro = x;
                        return true;
                    });
                    int asig = ListaSesiones[miembro].nombreAsig;
                    if (asig >= 0 && asig < MaxNombresAsig)
                        p.drawText(r.adjusted(9, 0, 0, 0), Qt::AlignVCenter, L1(ListaNombresAsig[asig].ABREV));
                }
                anterior = ocupante;
                fondoAnterior = fondo;
            }
        }
    // The grid lines go last, since the cell fills would paint over them.
    p.setPen(Qt::gray);
    for (int c = 0; c <= nDias; ++c)
        p.drawLine(kTituloCol + c * kColumna, 0, kTituloCol + c * kColumna, kTituloFila + nHoras * fila);
    for (int h = 0; h <= nHoras; ++h)
        p.drawLine(0, kTituloFila + h * fila, kTituloCol + nDias * kColumna, kTituloFila + h * fila);
}

// Builds the controls common to both modes, translates them, and then hides what the mode does not
// use. The reference to datos is kept, so the caller's object must outlive the dialog.
TFormVerCambios::TFormVerCambios(DatosVerCambios& datos, QWidget* padre) : QDialog(padre), datos_(datos) {
    setObjectName("FormVerCambios");
    setWindowTitle("Cambios");
    FormVerCambios = this;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(240, 240, 240));
    setPalette(pal);
    auto* raiz = new QVBoxLayout(this);

    auto* arriba = new QWidget(this);
    arriba->setObjectName("Panel1");
    arriba->setFixedHeight(121);
    auto* fila = new QHBoxLayout(arriba);
    auto* botones = new QGridLayout;
    auto boton = [&](const char* nombre, const char* titulo, int f, int c) {
        auto* b = new QPushButton(QString::fromUtf8(titulo), arriba);
        b->setObjectName(nombre);
        // Keeps a focused button from becoming the default one, so that Enter triggers just the
        // button set as default further down.
        b->setAutoDefault(false);
        botones->addWidget(b, f, c);
        return b;
    };
    auto* salvar = boton("BSalvarEstado", "Salvar &estado actual", 0, 0);
    // The state is saved beside the document; the dialog stays open.
    salvar->setEnabled(Principal()->HaySalvarEstado());
    connect(salvar, &QPushButton::clicked, this, [] { Principal()->SalvarEstadoActual(); });
    bPoner_ = boton("BPoner", "&Poner", 1, 0);
    bNoPoner_ = boton("BNoPoner", "&No poner", 1, 1);
    bAlto_ = boton("BAlto", "&Alto", 1, 2);
    bDesplazadas_ = boton("BPonerDesplazadas", "Poner desplazadas (&Generar)", 0, 1);
    bPrimera_ = boton("BPrimera", "&Primera", 2, 0);
    bAnterior_ = boton("BAnterior", "&Anterior", 2, 1);
    bSiguiente_ = boton("BSiguiente", "&Siguiente", 2, 2);
    bUltima_ = boton("BUltima", "&Última", 2, 3);
    lCombinaciones_ = new QLabel("Combinaciones: ", arriba);
    lCombinaciones_->setObjectName("LCombinaciones");
    lActual_ = new QLabel("Actual: ", arriba);
    lActual_->setObjectName("LActual");
    botones->addWidget(lCombinaciones_, 0, 2);
    botones->addWidget(lActual_, 0, 3);
    fila->addLayout(botones);
    fila->addStretch(1);

    auto* valores = new QGridLayout;
    // A title spans the columns it heads: placed in its first column as well,
    // it would widen that column to its own width.
    auto etiqueta = [&](const char* nombre, const char* titulo, int f, int c, int columnas = 1) {
        auto* l = new QLabel(QString::fromUtf8(titulo), arriba);
        l->setObjectName(nombre);
        valores->addWidget(l, f, c, 1, columnas);
        return l;
    };
    etiqueta("LHuecos", "Huecos en Profesores", 0, 1, 2);
    etiqueta("LOtras", "Otras condiciones no respetadas", 0, 3, 4);
    valores->setHorizontalSpacing(14);
    etiqueta("LTotal", "Total", 1, 1);
    etiqueta("LMedia", "Media", 1, 2);
    etiqueta("label4", "'x'", 1, 3);
    etiqueta("label5", "'p'", 1, 4);
    etiqueta("LAlternas", "Alternas:", 1, 5);
    etiqueta("LPonderacion", "Ponderación:", 1, 6);
    etiqueta("LValoracion", "Valoración ", 1, 7);
    etiqueta("LEstadoActual", "Estado actual", 2, 0);
    lPropuesta_ = etiqueta("LPropuesta", "Propuesta", 3, 0);
    // The order of these names follows the headings of columns 1 to 7 and is the order in which
    // MostrarValoracion writes the figures. The current state's labels take the same name with a 0
    // added.
    const char* nombres[7] = {"labHuecosp", "labHuecospm", "labxp", "labpp", "labAlter", "labPonder", "labValor"};
    for (int i = 0; i < 7; ++i) {
        actual_[i] = etiqueta((std::string(nombres[i]) + "0").c_str(), "", 2, i + 1);
        propuesta_[i] = etiqueta(nombres[i], "", 3, i + 1);
        QPalette rojo = propuesta_[i]->palette();
        rojo.setColor(QPalette::WindowText, Qt::red);
        propuesta_[i]->setPalette(rojo);
    }
    fila->addLayout(valores);
    auto* clave = new QGridLayout;
    auto muestra = [&](const char* forma, const char* nombre, const char* titulo, QColor color, int f) {
        auto* s = new QLabel(arriba);
        s->setObjectName(forma);
        s->setFixedSize(16, 12);
        s->setAutoFillBackground(true);
        QPalette p = s->palette();
        p.setColor(QPalette::Window, color);
        s->setPalette(p);
        s->setFrameShape(QFrame::Box);
        clave->addWidget(s, f, 0);
        auto* l = new QLabel(titulo, arriba);
        l->setObjectName(nombre);
        clave->addWidget(l, f, 1);
    };
    muestra("Shape1", "LDestino", "Destino", Qt::cyan, 0);
    muestra("Shape2", "LOrigen", "Origen", Qt::green, 1);
    muestra("Shape3", "LOrigenyDestino", "Origen y destino", Qt::yellow, 2);
    fila->addLayout(clave);
    raiz->addWidget(arriba);

    auto* abajo = new QSplitter(this);
    auto* izquierda = new QWidget(abajo);
    auto* iz = new QVBoxLayout(izquierda);
    iz->setContentsMargins(0, 0, 0, 0);
    // Row 0 holds the headings, as the real header is hidden, which leaves 49 rows for changes.
    cambios_ = new QTableWidget(50, 10, izquierda);
    cambios_->setObjectName("StringGridCambios");
    const int anchos[10] = {30, 63, 60, 59, 53, 25, 26, 25, 92, 87};
    for (int c = 0; c < 10; ++c)
        cambios_->setColumnWidth(c, anchos[c]);
    cambios_->horizontalHeader()->hide();
    cambios_->verticalHeader()->hide();
    cambios_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    iz->addWidget(cambios_);
    lista_ = new QListWidget(izquierda);
    lista_->setObjectName("ListBox");
    iz->addWidget(lista_);
    paginas_ = new QTabWidget(abajo);
    paginas_->setObjectName("PageControl1");
    const char* tabs[3][3] = {{"TabProfes", "Profesores", "ScrollBoxProfes"},
                              {"TabGrupos", "Grupos", "ScrollBoxGrupos"},
                              {"TabAulas", "Aulas", "ScrollBoxAulas"}};
    for (int k = 0; k < 3; ++k) {
        auto* caja = new QScrollArea(paginas_);
        caja->setObjectName(tabs[k][2]);
        // Colocar sizes the inner widget itself; a resizable area would stretch it to the viewport
        // instead.
        caja->setWidgetResizable(false);
        auto* interior = new QWidget(caja);
        caja->setWidget(interior);
        cajas_[k] = caja;
        paginas_->addTab(caja, tabs[k][1]);
        paginas_->widget(k)->setProperty("pestana", tabs[k][0]);
    }
    abajo->addWidget(izquierda);
    abajo->addWidget(paginas_);
    abajo->setStretchFactor(0, 2);
    abajo->setStretchFactor(1, 3);
    raiz->addWidget(abajo, 1);

    // The codes passed to done become the result of exec. They avoid 0, which is what closing the
    // dialog or pressing Escape gives.
    connect(bPoner_, &QPushButton::clicked, this, [this] { done(1); });
    connect(bNoPoner_, &QPushButton::clicked, this, [this] { done(2); });
    connect(bAlto_, &QPushButton::clicked, this, [this] { done(3); });
    connect(bDesplazadas_, &QPushButton::clicked, this, [this] { done(6); });
    connect(bPrimera_, &QPushButton::clicked, this, [this] { Ir(0); });
    connect(bAnterior_, &QPushButton::clicked, this, [this] { Ir(CombinacionActual - 1); });
    connect(bSiguiente_, &QPushButton::clicked, this, [this] { Ir(CombinacionActual + 1); });
    connect(bUltima_, &QPushButton::clicked, this, [this] { Ir(NumCombinaciones - 1); });

    // Translation must come before the captions are read below, because they are kept as prefixes
    // for the numbers.
    Principal()->TraducirForm(this);
    const bool modo1 = datos_.Tag != 2;
    if (!modo1) {
        // The bare captions are saved so that each new number is appended to the caption and not
        // to the previous number.
        textoCombinaciones_ = lCombinaciones_->text();
        textoActual_ = lActual_->text();
        lCombinaciones_->setText(textoCombinaciones_ + " " + QString::number(NumCombinaciones));
        const char* titulos[10][2] = {
            {"SNum", "N\xba"}, {"SAsig", "Asig"}, {"SGrup", "Grup"},   {"SProf", "Prof"},     {"SAula", "Aula"},
            {"SSes", "Ses"},   {"STip", "Tip"},   {"SConex", "Conex"}, {"SOrigen", "Origen"}, {"SDestino", "Destino"}};
        for (int c = 0; c < 10; ++c)
            cambios_->setItem(0, c, new QTableWidgetItem(L1(TextoIdioma(titulos[c][0], titulos[c][1]).c_str())));
        lista_->hide();
        bDesplazadas_->hide();
    } else {
        lPropuesta_->hide();
        for (QLabel* l : propuesta_)
            l->hide();
        cambios_->hide();
        for (int i = 0; i < datos_.NumMensajes; ++i)
            lista_->addItem(L1(datos_.Mensajes[i]));
        // An impossible change cannot be placed: both placing buttons go, and further down no
        // default button is set, so Enter does not accept it.
        if (datos_.Imposible) {
            bPoner_->hide();
            bDesplazadas_->hide();
        }
        for (QWidget* w :
             {static_cast<QWidget*>(bAlto_), static_cast<QWidget*>(bAnterior_), static_cast<QWidget*>(bSiguiente_),
              static_cast<QWidget*>(bPrimera_), static_cast<QWidget*>(bUltima_), static_cast<QWidget*>(lCombinaciones_),
              static_cast<QWidget*>(lActual_)})
            w->hide();
        // Outside the browsing mode the proposal sits in the COMB_APLICAR entry. The button for
        // placing displaced sessions appears when it has more than two moves.
        const RegCombinacion& c = TablaCombinaciones[COMB_APLICAR];
        bDesplazadas_->setVisible(c.numMovimientos > 2 && !datos_.Imposible);
    }
    bPoner_->setDefault(!datos_.Imposible);
    Actualiza();
    // The design's size within the free area of the screen it opens on, with
    // room for the window manager's title bar and borders.
    QSize tamano(1226, 548);
    // On a screen with 1024 x 768 free the limit is 1008 x 720, so the dialog opens at 1008 x 548.
    // The layout's minimum size wins over the screen limit.
    if (const QScreen* pantalla = screen())
        tamano = tamano.boundedTo(pantalla->availableGeometry().size() - QSize(16, 48));
    resize(tamano.expandedTo(minimumSizeHint()));
}

// The global is cleared just when it still points here, so a dialog opened later keeps its own
// pointer.
TFormVerCambios::~TFormVerCambios() {
    if (FormVerCambios == this) FormVerCambios = nullptr;
}

// Positions outside the list are ignored, so the previous and next buttons do nothing at the ends.
// Entries from COMB_APLICAR on cannot be reached by browsing.
void TFormVerCambios::Ir(int fila) {
    if (fila < 0 || fila > NumCombinaciones - 1 || fila >= COMB_APLICAR) return;
    CombinacionActual = fila;
    Actualiza();
    Colocar();
}

// Writes the figures of the current state and of the chosen combination, then lists that
// combination's moves from row 1 down, leaving the headings alone. takeItem hands over ownership,
// so the old items are deleted here.
void TFormVerCambios::MostrarValoracion() {
    for (int f = 1; f < cambios_->rowCount(); ++f)
        for (int c = 0; c < cambios_->columnCount(); ++c)
            delete cambios_->takeItem(f, c);
    lActual_->setText(textoActual_ + " " + QString::number(CombinacionActual + 1));
    auto escribir = [](QLabel** l, const RegCombinacion& c) {
        l[0]->setText(TextoDecimal(c.huecos, 1));
        // Average gaps per teacher: 12 gaps among 8 teachers show 1.50. Without teachers it shows
        // zero and avoids the division.
        l[1]->setText(TextoDecimal(NumProfesores > 0 ? c.huecos / NumProfesores : 0.0f, 2));
        l[2]->setText(TextoDecimal(c.prohibidas, 1));
        l[3]->setText(TextoDecimal(c.noPreferidas, 1));
        l[4]->setText(TextoDecimal(c.fallosAlter, 1));
        l[5]->setText(TextoDecimal(c.fallosPonder, 1));
        l[6]->setText(TextoDecimal(c.valor, 1));
    };
    if (CombinacionActual >= 0 && CombinacionActual < FilasCombinaciones)
        escribir(propuesta_, TablaCombinaciones[CombinacionActual]);
    // The current state is written before the range check returns, so it appears even when no
    // valid combination is selected.
    escribir(actual_, TablaCombinaciones[COMB_ESTADO]);
    if (CombinacionActual < 0 || CombinacionActual >= FilasCombinaciones) return;
    const RegCombinacion& c = TablaCombinaciones[CombinacionActual];
    const int D = 2 * nHoras;
    // Turns a slot into day and hour, with hours counted from 1 and halves as .5. With six hours,
    // slot 17 is day index 1 and (5 + 2) / 2 = 3.5. A negative slot gives an empty text.
    auto lugar = [&](int p) {
        if (p < 0 || D <= 0) return QString();
        return L1(NombresDias[p / D]) + "(" + QString::number((p % D + 2) / 2.0, 'f', 1) + ")";
    };
    int filaCambios = 1;
    for (int j = 0; j < c.numMovimientos && j < MaxMovimientos; ++j) {
        const Movimiento& mv = c.movimientos[j];
        // Free texts and indexes outside the session table have no session to describe and get no
        // row.
        if (mv.sesion < 0 || mv.sesion == SesionTextoLibre || mv.sesion >= MaxSesiones) continue;
        // One move may fill several rows, one for each chain member that is a first part and has a
        // linea. Later parts are skipped, as the first carries the length. Members that find the
        // table full are dropped.
        RecorrerCadena(mv.sesion, [&](int mi) {
            const RegSesion& m = ListaSesiones[mi];
            if (m.linea == NINGUNO || m.parte >= 1 || filaCambios >= cambios_->rowCount()) return false;
            auto poner = [&](int col, const QString& t) {
                cambios_->setItem(filaCambios, col, new QTableWidgetItem(t));
            };
            poner(0, QString::asprintf("%3d", filaCambios));
            if (m.nombreAsig >= 0 && m.nombreAsig < MaxNombresAsig) poner(1, L1(ListaNombresAsig[m.nombreAsig].ABREV));
            // A reassigned group takes precedence over the session's own. Teacher and room follow
            // the same pattern, with the chosen one as a last resort; the range checks leave the
            // cell blank for values that are no index.
            int g = m.grupoReasignado < VARIOS ? m.grupoReasignado : m.grupo;
            if (g >= 0 && g < MaxGrupos) poner(2, L1(ListaGrupos[g].ABREV));
            int t = m.profesorReasignado < VARIOS ? m.profesorReasignado
                                                  : (m.profesor < VARIOS ? m.profesor : m.profesorElegido);
            if (t >= 0 && t < MaxProfesores) poner(3, L1(ListaProfesores[t].ABREV));
            int a = m.aulaReasignada < VARIOS ? m.aulaReasignada : (m.aula < VARIOS ? m.aula : m.aulaElegida);
            if (a >= 0 && a < MaxAulas) poner(4, L1(ListaAulas[a].ABREV));
            // A session longer than one unit carries its own length; otherwise the length is that
            // of the parts left. If Unidad() gives 2, the first of two parts yields (2 - 0) * 2 =
            // 4 half hours, shown as 2.0.
            int ext = m.duracion > Unidad() ? m.duracion : (m.partes - m.parte) * Unidad();
            if (ext > 0) poner(5, QString::number(ext / 2.0, 'f', 1));
            if (m.tipo) poner(6, QString(QChar(m.tipo)));
            if (m.linea >= 0 && m.linea < MaxAsignaturas && ListaAsignaturas[m.linea].NCON != NINGUNO)
                poner(7, QString::number(ListaAsignaturas[m.linea].NCON));
            if (mv.origen >= 0) poner(8, lugar(mv.origen));
            poner(9, lugar(mv.destino));
            ++filaCambios;
            return false;
        });
    }
}

// Discards the old grids and creates new ones, since the affected entities differ between
// combinations. EntidadesDeCambio fills the indexes and their number for each type.
void TFormVerCambios::Actualiza() {
    MostrarValoracion();
    int entidades[3][100], numero[3];
    EntidadesDeCambio(entidades, numero);
    for (int k = 0; k < 3; ++k) {
        QWidget* interior = cajas_[k]->widget();
        for (QWidget* w : rejillas_[k])
            delete w;
        rejillas_[k].clear();
        for (int i = 0; i < numero[k]; ++i) {
            const int e = entidades[k][i];
            QString titulo;
            if (k == 0)
                titulo = " (" + L1(ListaProfesores[e].ABREV) + ")-" + L1(ListaProfesores[e].NOMBRE);
            else
                titulo = " " + L1(ListaDeTipoCambio(k)[e].ABREV);
            auto* t = new QLabel(titulo, interior);
            // The type is coded in the thousands to keep names apart: teacher 7 is Titulo1007 and
            // group 7 is Titulo2007.
            t->setObjectName(QString("Titulo%1").arg(e + 1000 * (k + 1)));
            t->setFixedSize(RejillaCambios::Ancho(), 16);
            t->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            QFont f("Arial");
            f.setPointSize(8);
            t->setFont(f);
            QPalette p = t->palette();
            p.setColor(QPalette::WindowText, Qt::blue);
            t->setPalette(p);
            auto* r = new RejillaCambios(k, e, interior);
            r->setObjectName(QString("Rejilla%1").arg(e + 1000 * (k + 1)));
            // Title and grid are stored as consecutive pairs; Colocar relies on this order to find
            // them at 2 * i and 2 * i + 1.
            rejillas_[k].push_back(t);
            rejillas_[k].push_back(r);
            // Widgets added to a parent already on screen stay hidden until shown, which happens
            // whenever the user browses.
            t->show();
            r->show();
        }
    }
    Colocar();
}

// Lays the title and grid pairs out in rows that fit the tab width. With five days and 700 pixels,
// 680 / 198 gives 3 per row, so the seventh pair goes to the third row. A narrow tab still gets
// one per row.
void TFormVerCambios::Colocar() {
    const int ancho = RejillaCambios::Ancho(), alto = RejillaCambios::Alto();
    const int porFila = std::max(1, (paginas_->width() - 20) / (ancho + 10));
    for (int k = 0; k < 3; ++k) {
        int n = static_cast<int>(rejillas_[k].size()) / 2, filas = 0;
        for (int i = 0; i < n; ++i) {
            const int f = i / porFila, c = i % porFila;
            rejillas_[k][2 * i]->move(c * (ancho + 5) + 5, f * (alto + 20) + 2);
            rejillas_[k][2 * i + 1]->move(c * (ancho + 5) + 5, f * (alto + 20) + 20);
            filas = f + 1;
        }
        // The inner widget is sized to its contents so that the scroll bars cover all the rows; an
        // empty tab shrinks to a height of 10.
        cajas_[k]->widget()->resize(porFila * (ancho + 5) + 10, filas * (alto + 20) + 10);
    }
}

// Centring is limited to shows made by the program, so a window restored by the system keeps its
// place. The grids are arranged again because the tab width was not final during construction.
void TFormVerCambios::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Over the run window in a run, whose position X11 may report wrongly.
    if (!e->spontaneous()) CentrarSobrePadre(this);
    Colocar();
}

void TFormVerCambios::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    Colocar();
}

// Runs the dialog and returns the button's code: 1 place, 2 do not place, 3 stop, 6 place
// displaced. Closing it without a button gives 0, which is turned into 2, the same as not placing.
int EjecutarVerCambios(DatosVerCambios& datos) {
    TFormVerCambios dialogo(datos, VentanaQuePregunta(Principal()->Ventana()));
    MantenerEncima(&dialogo);
    int r = dialogo.exec();
    return r == 0 ? 2 : r;
}
