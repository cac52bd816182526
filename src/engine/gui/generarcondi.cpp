/*
 * Builds the dialog for choosing the generation conditions and moves them between widgets and
 * engine globals. MostrarCondiciones fills the widgets from the globals; AplicarCondiciones
 * gathers the widgets into a ValoresCondiciones, gives it to the engine and shows the outcome.
 * Changes of kind, tree choice or saved row end in a fresh display. The flag ocupado_ is shared by
 * the handlers: while it is set, changes made by code do not count as user input. The table of
 * saved configurations belongs to DataMod, is borrowed by AbrirConfGen and has to be given back by
 * CerrarConfGen before the dialog goes.
 */
#include "engine/gui/generarcondi.h"

#include "engine/confgen.h"
#include "engine/estadogeneracion.h"
#include "engine/parametros.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/filtrodatos.h"
#include "platform/gui/controles.h"
#include "platform/gui/rejilladatos.h"
#include "platform/interfaz.h"
#include "platform/texto.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

TFormGenerarCondi* FormGenerarCondi = nullptr;

namespace {

// For literals written in UTF-8. Texts from TextoIdioma hold one byte per accented letter, as in
// \xf3, and go through L1 instead.
QString U8(const char* s) {
    return QString::fromUtf8(s);
}

// Caption keys of the families, in the order of FamiliaCondicion.
const char* const kClavesFamilia[NumFamiliasCondicion] = {
    "SGenParProhib",    "SGenParPrefer",        "SGenParContig",          "SGenParAltern",           "SGenParPonder",
    "SGenParMostrCamb", "SGenParAsigPondeAlta", "SGenParSesionMitadHora", "SGenParCambioEdifCortes", "SGenMinSesProf"};

// The translated text of a family's child.
std::string TextoEleccion(FamiliaCondicion f, int i, const std::string& guardado) {
    // This family has its own words and counts them from 1. Choice 2 gives "Final"; choice 0 has
    // no key, so it returns the stored text, or "?" if that is empty. The range test must stay
    // ahead of the lookup because claves[0] is null.
    if (f == FamiliaCondicion::AsigPondAlta) {
        static const char* const claves[] = {nullptr, "SPrincipio", "SFinal", "SAlternas"};
        static const char* const defectos[] = {"?", "Principio", "Final", "Alternas"};
        if (i <= 0 || i > 3) return guardado.empty() ? "?" : guardado;
        return TextoIdioma(claves[i], defectos[i]);
    }
    static const char* const claves[] = {"SNo", "SSi", "SObl", "SAbs"};
    static const char* const defectos[] = {"No", "Si", "Obligatoria", "Absoluta"};
    // A number outside the four known words, such as 4 or -1, falls back to the text read from the
    // tree file.
    if (i < 0 || i > 3) return guardado;
    return TextoIdioma(claves[i], defectos[i]);
}

// Joins the translated family name and the choice: with "Si" the result is the name followed by "
// (Si)", or by "(Si)" for AsigPondAlta.
std::string TextoFamilia(FamiliaCondicion f, const std::string& eleccion) {
    std::string nombre = TextoIdioma(kClavesFamilia[static_cast<int>(f)], NombreFamilia(f));
    // This one family is written without the blank before its bracket.
    const char* separador = f == FamiliaCondicion::AsigPondAlta ? "(" : " (";
    return nombre + separador + eleccion + ")";
}

// The digit count only sets the width: 3 digits reserve four zeros plus 40 pixels for the frame
// and arrows. The limits come from setRange, and QSpinBox clamps a value set from code to them, so
// 1200 in a field up to 1000 shows as 1000.
QSpinBox* CampoNumericoPaso(QWidget* padre, const char* nombre, int minimo, int maximo, int paso, int digitos) {
    auto* s = new QSpinBox(padre);
    s->setObjectName(nombre);
    s->setRange(minimo, maximo);
    s->setSingleStep(paso);
    s->setMinimumWidth(s->fontMetrics().horizontalAdvance(QString(digitos + 1, '0')) + 40);
    return s;
}

} // namespace

TFormGenerarCondi::TFormGenerarCondi(QWidget* padre) : QDialog(padre) {
    setObjectName("FormGenerarCondi");
    setWindowTitle(U8("Condiciones de generación"));
    FormGenerarCondi = this;
    // Read once, so the layout for optimising or generating stays fixed while the dialog lives.
    optimizar_ = OperacionGeneracion == Operacion::Optimizar;

    auto* raiz = new QVBoxLayout(this);
    auto* arriba = new QHBoxLayout;
    raiz->addLayout(arriba);

    // Left: depth, times, kind.
    auto* izquierda = new QVBoxLayout;
    arriba->addLayout(izquierda);
    auto* potencia = new QGridLayout;
    potencia->addWidget(Etiqueta(this, "LPotencia", "Potencia:"), 0, 0);
    trackBarPotencia_ = new QSlider(Qt::Horizontal, this);
    trackBarPotencia_->setObjectName("TrackBarPotencia");
    trackBarPotencia_->setRange(1, 10);
    trackBarPotencia_->setSingleStep(1);
    trackBarPotencia_->setPageStep(1);
    trackBarPotencia_->setTickPosition(QSlider::TicksBelow);
    trackBarPotencia_->setTickInterval(1);
    potencia->addWidget(trackBarPotencia_, 0, 1);
    auto* escala = new QHBoxLayout;
    for (int i = 1; i <= 10; ++i) {
        auto* n = new QLabel(QString::number(i), this);
        n->setAlignment(Qt::AlignCenter);
        escala->addWidget(n);
    }
    potencia->addLayout(escala, 1, 1);
    izquierda->addLayout(potencia);

    auto* tiempos = new QGridLayout;
    // Grid row, advanced by the r++ in the last widget of each row.
    int r = 0;
    tiempos->addWidget(Etiqueta(this, "LTiempoMaxSesion", U8("Tiempo máximo por sesión (en segundos):")), r, 0);
    tiempos->addWidget(edTiempoMaxSesion_ = CampoNumericoPaso(this, "EdTiempoMaxSesion", 0, 3590, 10, 4), r, 1);
    tiempos->addWidget(Etiqueta(this, "LSinLimite1", U8("( 0 - Sin límite de tiempo)")), r++, 2);
    tiempos->addWidget(Etiqueta(this, "LTiempoParada", U8("Tiempo de parada (en segundos):")), r, 0);
    tiempos->addWidget(edTiempoParada_ = CampoNumericoPaso(this, "EdTiempoParada", 0, 1000, 10, 3), r++, 1);
    tiempos->addWidget(lMaxCombi_ = Etiqueta(this, "LMaxCombi", U8("Número  máximo  de combinaciones:")), r, 0);
    tiempos->addWidget(edMaxCombi_ = CampoNumericoPaso(this, "EdMaxCombi", 0, 999, 5, 3), r, 1);
    tiempos->addWidget(lSinLimite2_ = Etiqueta(this, "LSinLimite2", U8("( 0 - Sin límite)")), r++, 2);
    tiempos->addWidget(lNumCiclos_ = Etiqueta(this, "LNumCiclos", U8("Número de ciclos:")), r, 0);
    tiempos->addWidget(edCiclos_ = CampoNumericoPaso(this, "EdCiclos", 0, 1000, 1, 3), r, 1);
    tiempos->addWidget(lSinLimite3_ = Etiqueta(this, "LSinLimite3", U8("( 0 - Sin límite)")), r++, 2);
    izquierda->addLayout(tiempos);

    // Three digits as the field allows; the apply takes a count above 200 as 5.
    auto* tipos = new QGroupBox(this);
    tipos->setObjectName("GBTipoGen");
    auto* lt = new QVBoxLayout(tipos);
    const char* nombres[4] = {"RBGenAvanzada", "RBPruebaRapidaSinCond", "RBPruebaRapidaConProhib", "RBGenConvencional"};
    const char* textos[4] = {"Generación avanzada", "Prueba rápida sin condiciones", "Prueba rápida con prohibiciones",
                             "Generación convencional"};
    // The quick tests first, as a user meets them.
    for (int i : {1, 2, 3, 0}) {
        // The index is the kind minus one whatever the display order: rb_[0] is TipoGeneracion 1
        // although it is listed last. The constructor, the row handler and AplicarCondiciones rely
        // on this.
        rb_[i] = new QRadioButton(U8(textos[i]), tipos);
        rb_[i]->setObjectName(nombres[i]);
    }
    for (int i : {1, 2, 3, 0}) {
        lt->addWidget(rb_[i]);
        // A change of kind emits toggled twice, once for the button going off and once for the one
        // going on; handling only the second runs the change once.
        connect(rb_[i], &QRadioButton::toggled, this, [this](bool on) {
            if (on) RBTipoGenClick();
        });
    }
    izquierda->addWidget(tipos);
    izquierda->addStretch();

    // Right: the condition tree and what the kind means.
    auto* derecha = new QVBoxLayout;
    arriba->addLayout(derecha, 1);
    treeCondiciones_ = new QTreeWidget(this);
    treeCondiciones_->setObjectName("TreeCondiciones");
    treeCondiciones_->setHeaderHidden(true);
    treeCondiciones_->setMinimumWidth(330);
    derecha->addWidget(treeCondiciones_);
    // Qt emits itemChanged for text and check changes made by code as well, so filling the tree
    // has to happen with ocupado_ set.
    connect(treeCondiciones_, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item, int) { TreeCondicionesToggleCheckbox(item); });
    lConfGen_ = Etiqueta(this, "LConfGen", {});
    lConfGen_->setWordWrap(true);
    lConfGen_->setMinimumHeight(3 * lConfGen_->fontMetrics().lineSpacing());
    lConfGen_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    derecha->addWidget(lConfGen_);

    // Below: the saved configurations and the weights.
    panelGenAv_ = new QWidget(this);
    panelGenAv_->setObjectName("PanelGenAv");
    auto* lg = new QHBoxLayout(panelGenAv_);
    lg->setContentsMargins(0, 0, 0, 0);
    auto* lista = new QVBoxLayout;
    lista->addWidget(Etiqueta(panelGenAv_, "LConfiguraciones", "Configuraciones"));
    rejilla_ = new RejillaDatos(panelGenAv_);
    rejilla_->setObjectName("wwDBGridCondiPredef");
    rejilla_->setMinimumHeight(110);
    lista->addWidget(rejilla_);
    lg->addLayout(lista, 1);
    panelValoresGenAv_ = new QGroupBox(panelGenAv_);
    panelValoresGenAv_->setObjectName("PanelValoresGenAv");
    auto* lv = new QGridLayout(panelValoresGenAv_);
    // The order gaps, prohibitions, preferences, alternation, weighting is repeated in
    // MostrarCondiciones and in the labels of AplicarCondiciones; a change here has to be made in
    // those arrays too.
    const char* nombresPesos[5] = {"SpinHuecos", "SpinProhib", "SpinPrefer", "SpinAlter", "SpinPonder"};
    const char* textosPesos[5] = {"Huecos:", "Prohibiciones:", "Preferencias:", "Alternancia:", "Ponderación:"};
    for (int i = 0; i < 5; ++i) {
        lv->addWidget(Etiqueta(panelValoresGenAv_, (std::string("L") + nombresPesos[i]).c_str(), U8(textosPesos[i])), i,
                      0);
        lv->addWidget(pesos_[i] = CampoNumericoPaso(panelValoresGenAv_, nombresPesos[i], 0, 100, 10, 3), i, 1);
    }
    lg->addWidget(panelValoresGenAv_);
    raiz->addWidget(panelGenAv_);

    auto* botones = new QHBoxLayout;
    bBorra_ = new QPushButton("&Borrar condiciones", this);
    bBorra_->setObjectName("BBorraCondi");
    bGuarda_ = new QPushButton("&Guardar condiciones", this);
    bGuarda_->setObjectName("BGuardaCondi");
    auto* bOk = new QPushButton("&Ok", this);
    bOk->setObjectName("BOK");
    bOk->setDefault(true);
    auto* bSalir = new QPushButton("&Salir", this);
    bSalir->setObjectName("BSalir");
    auto* bAyuda = new QPushButton("&Ayuda", this);
    bAyuda->setObjectName("BAyuda");
    ConectarAyuda(bAyuda);
    for (QPushButton* b : {bBorra_, bGuarda_})
        botones->addWidget(b);
    botones->addStretch();
    for (QPushButton* b : {bOk, bSalir, bAyuda})
        botones->addWidget(b);
    raiz->addLayout(botones);
    connect(bBorra_, &QPushButton::clicked, this, &TFormGenerarCondi::BBorraCondiClick);
    connect(bGuarda_, &QPushButton::clicked, this, &TFormGenerarCondi::BGuardaCondiClick);
    connect(bOk, &QPushButton::clicked, this, [this] {
        BOKClick();
        accept();
    });
    // This button applies the widgets just as the Ok button does; only the dialog's result
    // differs. The close key goes to reject directly, without this last apply.
    connect(bSalir, &QPushButton::clicked, this, [this] {
        BOKClick();
        reject();
    });

    // FormCreate.
    lNumCiclos_->hide();
    // Optimising works with kind 1, and the radio buttons are hidden in that mode, so the kind is
    // settled here.
    if (optimizar_) TipoGeneracion = 1;
    ocupado_ = true;
    // A stored kind outside 1 to 4 becomes 2: a value of 0 or 7 checks rb_[1], the quick test
    // without conditions.
    const int tipo = TipoGeneracion >= 1 && TipoGeneracion <= 4 ? TipoGeneracion : 2;
    rb_[tipo - 1]->setChecked(true);
    ocupado_ = false;
    // The guard swallowed the toggled signal of the check above, so the kind's setup is run by
    // hand, once, with the guard lifted; with it set the call would return at once.
    RBTipoGenClick();
    // Stays set until the first show, so that moving to the current configuration below does not
    // load it over the conditions in force.
    ocupado_ = true;
    if ((TipoGeneracion == 1 || TipoGeneracion == 4) && ConfGenActual > 0 && confGen_)
        confGen_->Localizar("N", std::to_string(ConfGenActual));
}

TFormGenerarCondi::~TFormGenerarCondi() {
    // The grid still exists here, since child widgets are deleted later by the base class. If done
    // has already closed the table, the call returns at once.
    CerrarConfGen();
    if (FormGenerarCondi == this) FormGenerarCondi = nullptr;
}

void TFormGenerarCondi::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Only the first show ends the guard left by the constructor and fills the widgets again;
    // later shows keep what the user has set.
    if (activado_) return;
    activado_ = true;
    ocupado_ = false;
    MostrarCondiciones();
}

void TFormGenerarCondi::done(int r) {
    // Both accept and reject end in done, so the table is given back however the dialog is closed.
    CerrarConfGen();
    QDialog::done(r);
}

void TFormGenerarCondi::AbrirConfGen(const char* tipo) {
    // Without a data module, or if the table does not open, confGen_ is not set here. While it is
    // null, the save, delete and row handlers do nothing.
    if (!DataMod) return;
    TablaDatos& t = DataMod->TablaConfGen;
    if (!t.Abierta() && !t.Abrir()) return;
    // Limits the list to configurations of one kind. Going straight from kind 1 to 4 keeps the
    // table open and replaces just this filter.
    t.FijarFiltro(FiltroDatos::Igual("TIPOGEN", tipo));
    t.FijarFiltrado(true);
    for (int i = 0; i < t.NumCampos(); ++i)
        t.Campo(i).FijarVisible(t.Campo(i).Nombre() == "DESCRIP");
    if (CampoDatos* c = t.BuscarCampo("DESCRIP")) c->FijarEtiqueta("Descripci\xf3n");
    if (!confGen_) {
        confGen_ = &t;
        // The saved configurations are a table of the document: one saved,
        // renamed in the grid or deleted is a change to save.
        t.DespuesDeGrabar = t.DespuesDeBorrar = [](TablaDatos&) { DatosModificados = 1; };
        rejilla_->FijarTabla(&t);
        rejilla_->horizontalHeader()->setStretchLastSection(true);
        connect(rejilla_->Modelo(), &ModeloTablaDatos::filaActualCambiada, this,
                [this](int) { wwDBGridCondiPredefRowChanged(); });
        // Clicking the row that is already current changes no row, so the click is handled too;
        // this lets the user load the same configuration again after altering the conditions.
        connect(rejilla_, &QTableView::clicked, this, [this] { wwDBGridCondiPredefRowChanged(); });
    }
}

// Undoes AbrirConfGen. The grid lets go of the table before it is closed, and the handlers and the
// filter are removed because the table outlives the dialog and would otherwise keep them. Clearing
// confGen_ makes a repeated call return at the first line.
void TFormGenerarCondi::CerrarConfGen() {
    if (!confGen_) return;
    rejilla_->FijarTabla(nullptr);
    confGen_->DespuesDeGrabar = confGen_->DespuesDeBorrar = nullptr;
    confGen_->FijarFiltrado(false);
    confGen_->Cerrar();
    confGen_ = nullptr;
}

// Searches by the family number stored in the item, not by position, since the tree file decides
// the order and may leave a family out. Callers must be ready for null.
QTreeWidgetItem* TFormGenerarCondi::Familia(int familia) const {
    for (int i = 0; i < treeCondiciones_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = treeCondiciones_->topLevelItem(i);
        if (it->data(0, Qt::UserRole).toInt() == familia) return it;
    }
    return nullptr;
}

void TFormGenerarCondi::CargarArbol(int tipo) {
    // There are two trees: kind 1 uses number 2, the other kinds share number 1. Going from kind 2
    // to 4 therefore finds the tree loaded and returns on the next line.
    const int arbol = tipo == 1 ? 2 : 1;
    if (arbol == arbolCargado_) return;
    std::vector<NodoFamilia> familias;
    // A missing file leaves the tree as it was; one that cannot be read is
    // told of, once while the dialog is open.
    const std::string ruta = RutaArbolCondiciones(tipo);
    if (std::string motivo; !LeerArbolCondiciones(ruta, familias, &motivo)) {
        if (!motivo.empty() && arbolAvisado_ != arbol) {
            arbolAvisado_ = arbol;
            MensajeIdioma("SArbolIlegible", "No se puede leer el \xE1rbol de condiciones %s: %s.", TituloAtencion,
                          MB_OK | MB_ICONWARNING, {TextoDeRuta(ruta), motivo});
        }
        return;
    }
    // Recorded only after a good read, so a failed one is tried again on the next call.
    arbolCargado_ = arbol;
    familias_ = std::move(familias);
    // MostrarCondiciones calls this with the guard already set; restoring the old value, and not
    // false, keeps the caller's guard in force.
    const bool antes = ocupado_;
    ocupado_ = true;
    treeCondiciones_->clear();
    for (const NodoFamilia& n : familias_) {
        // Remains -1 for a name that matches no family. Such a node is shown, but Familia does not
        // find it, so it takes no part in showing or applying choices.
        int f = -1;
        for (int i = 0; i < NumFamiliasCondicion; ++i)
            if (n.dato == NombreFamilia(static_cast<FamiliaCondicion>(i))) f = i;
        auto* item = new QTreeWidgetItem(treeCondiciones_, QStringList(L1(n.dato)));
        item->setData(0, Qt::UserRole, f);
        item->setFlags(Qt::ItemIsEnabled);
        // A child's position is its choice number, so the order in the file matters: in most
        // families the third child is choice 2, "Obligatoria".
        for (const std::string& h : n.elecciones) {
            auto* hijo = new QTreeWidgetItem(item, QStringList(L1(h)));
            // Keeps the text from the file, because MostrarCondiciones replaces the visible one
            // with its translation and needs the original as a fallback.
            hijo->setData(0, Qt::UserRole + 1, L1(h));
            hijo->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            hijo->setCheckState(0, Qt::Unchecked);
        }
    }
    ocupado_ = antes;
}

void TFormGenerarCondi::RBTipoGenClick() {
    if (ocupado_) return;
    // Opening the table can move the grid's current row; the guard keeps that from loading a
    // configuration halfway through the change of kind.
    ocupado_ = true;
    // Cleared when leaving kind 1, as MostrarCondiciones would otherwise see it set and check
    // rb_[0] again, undoing the user's choice.
    if (!rb_[0]->isChecked()) MostrarCambios = 0;
    if (rb_[0]->isChecked()) {
        AbrirConfGen("1");
        TipoGeneracion = 1;
    } else if (rb_[1]->isChecked()) {
        CerrarConfGen();
        TipoGeneracion = 2;
    } else if (rb_[2]->isChecked()) {
        CerrarConfGen();
        TipoGeneracion = 3;
    } else if (rb_[3]->isChecked()) {
        AbrirConfGen("4");
        TipoGeneracion = 4;
    }
    ocupado_ = false;
    MostrarCondiciones();
}

void TFormGenerarCondi::MostrarCondiciones() {
    // Saved and put back at the end, so a call made under a caller's guard does not lift it.
    const bool antes = ocupado_;
    ocupado_ = true;
    for (QWidget* w :
         {static_cast<QWidget*>(lNumCiclos_), static_cast<QWidget*>(edCiclos_), static_cast<QWidget*>(lSinLimite3_)})
        w->setVisible(optimizar_);
    for (QRadioButton* b : rb_)
        b->setVisible(!optimizar_);
    if (rb_[0]->isChecked()) {
        panelGenAv_->show();
        treeCondiciones_->show();
        CargarArbol(1);
        for (QWidget* w : {static_cast<QWidget*>(lMaxCombi_), static_cast<QWidget*>(edMaxCombi_),
                           static_cast<QWidget*>(lSinLimite2_), static_cast<QWidget*>(bGuarda_),
                           static_cast<QWidget*>(bBorra_), panelValoresGenAv_})
            w->show();
        lConfGen_->setText(L1(TextoIdioma("SGenAvanzada", "Generaci\xf3n avanzada. Se pueden seleccionar "
                                                          "configuraciones predefinidas de la lista situada en la "
                                                          "parte inferior")));
    } else if (rb_[1]->isChecked() || rb_[2]->isChecked()) {
        const bool prohib = rb_[2]->isChecked();
        for (QWidget* w : {panelGenAv_, static_cast<QWidget*>(lMaxCombi_), static_cast<QWidget*>(edMaxCombi_),
                           static_cast<QWidget*>(lSinLimite2_), static_cast<QWidget*>(treeCondiciones_),
                           static_cast<QWidget*>(bGuarda_), static_cast<QWidget*>(bBorra_)})
            w->hide();
        lConfGen_->setText(
            L1(prohib ? TextoIdioma("SPruebaRapidaconProhib",
                                    "Generaci\xf3n r\xe1pida de prueba para comprobar la coherencia de los datos "
                                    "teniendo en cuenta las prohibiciones ('z' y 'x').")
                      : TextoIdioma("SPruebaRapidaSinCond", "Generaci\xf3n r\xe1pida de prueba para comprobar la "
                                                            "coherencia de los datos. S\xf3lo respeta las 'z'")));
        // Comes before the fields and the tree are filled further down, so they show the values as
        // the reset leaves them.
        ReiniciarCondicionesRapidas(prohib ? 3 : 2);
        // The tree is hidden for the quick tests but still loaded, since AplicarCondiciones reads
        // the choices from its children.
        CargarArbol(2);
    } else if (rb_[3]->isChecked()) {
        panelGenAv_->show();
        treeCondiciones_->show();
        CargarArbol(4);
        for (QWidget* w : {static_cast<QWidget*>(lMaxCombi_), static_cast<QWidget*>(edMaxCombi_),
                           static_cast<QWidget*>(lSinLimite2_), panelValoresGenAv_})
            w->hide();
        bGuarda_->show();
        bBorra_->show();
        lConfGen_->setText(L1(TextoIdioma("SGenConvencional", "Generaci\xf3n convencional. Se pueden utilizar "
                                                              "todas las condiciones mostradas en el \xe1rbol "
                                                              "situado a la derecha.")));
    }
    // Placed after the branches because it replaces the text that kind 1 has just set.
    if (optimizar_)
        lConfGen_->setText(L1(TextoIdioma(
            "SOptimizar", "Optimiza el horario teniendo en cuenta las condiciones.\\nSe pueden seleccionar "
                          "configuraciones predefinidas de la lista situada en la parte inferior.\\nSe repite el "
                          "proceso tantas veces como indique el n\xfamero de ciclos")));
    trackBarPotencia_->setValue(Potencia);
    edTiempoMaxSesion_->setValue(TiempoMaxSesion);
    edTiempoParada_->setValue(TiempoParada);
    edMaxCombi_->setValue(MaxCombinaciones);
    edCiclos_->setValue(NumCiclos);
    // Showing changes goes with kind 1, the one kind for which RBTipoGenClick leaves this flag
    // set. The check does not trigger that handler, as the guard is on.
    if (MostrarCambios) {
        ModoCombinaciones = 1;
        rb_[0]->setChecked(true);
    }
    const int pesos[5] = {PesoHuecos, PesoProhib, PesoPrefer, PesoAlter, PesoPonder};
    for (int i = 0; i < 5; ++i)
        pesos_[i]->setValue(pesos[i]);
    for (int i = 0; i < NumFamiliasCondicion; ++i) {
        QTreeWidgetItem* fam = Familia(i);
        if (!fam) continue;
        const auto f = static_cast<FamiliaCondicion>(i);
        const int elegida = EleccionActual(f);
        // Stays empty if the chosen number has no child, and the family then shows empty brackets.
        std::string textoElegida;
        for (int h = 0; h < fam->childCount(); ++h) {
            QTreeWidgetItem* hijo = fam->child(h);
            std::string t = TextoEleccion(f, h, hijo->data(0, Qt::UserRole + 1).toString().toStdString());
            hijo->setText(0, L1(t));
            hijo->setCheckState(0, h == elegida ? Qt::Checked : Qt::Unchecked);
            if (h == elegida) textoElegida = t;
        }
        fam->setText(0, L1(TextoFamilia(f, textoElegida)));
    }
    ocupado_ = antes;
}

void TFormGenerarCondi::AplicarCondiciones() {
    ValoresCondiciones v;
    v.potencia = trackBarPotencia_->value();
    v.tiempoMaxSesion = edTiempoMaxSesion_->value();
    v.maxCombinaciones = edMaxCombi_->value();
    v.numCiclos = edCiclos_->value();
    v.tiempoParada = edTiempoParada_->value();
    v.tipoGeneracion = rb_[0]->isChecked() ? 1 : rb_[1]->isChecked() ? 2 : rb_[2]->isChecked() ? 3 : 4;
    for (int i = 0; i < 5; ++i)
        v.pesos[i] = pesos_[i]->value();
    const char* claves[5] = {"SHuecos", "SGenParProhib", "SGenParPrefer", "SGenParAltern", "SGenParPonder"};
    const char* defectos[5] = {"Huecos", "Prohibiciones", "Preferencias", "Alternancia", "Ponderaci\xf3n"};
    for (int i = 0; i < 5; ++i)
        v.etiquetasPesos[i] = TextoIdioma(claves[i], defectos[i]);
    treeCondiciones_->collapseAll();
    for (int i = 0; i < NumFamiliasCondicion; ++i) {
        QTreeWidgetItem* fam = Familia(i);
        // A family missing from the loaded tree keeps whatever ValoresCondiciones holds by
        // default.
        if (!fam) continue;
        const auto f = static_cast<FamiliaCondicion>(i);
        // The first ticked child wins and ends the loop: with ticks off, off, on the result is 2.
        // With none ticked it stays -1.
        int elegida = -1;
        for (int h = 0; h < fam->childCount() && elegida < 0; ++h)
            if (fam->child(h)->checkState(0) == Qt::Checked) elegida = h;
        // When half hours are not in use, the family is forced to choice 0, "No", whatever is
        // ticked.
        if (f == FamiliaCondicion::SesionesMitadHora && !usarMediasHoras) elegida = 0;
        v.eleccion[i] = elegida;
        // With nothing ticked, the -1 goes to the engine, but the family text is built from the
        // choice currently in force. A number beyond the children gets an empty stored text.
        const int mostrada = elegida >= 0 ? elegida : EleccionActual(f);
        std::string guardado = mostrada < fam->childCount()
                                   ? fam->child(mostrada)->data(0, Qt::UserRole + 1).toString().toStdString()
                                   : std::string();
        v.textoFamilia[i] = TextoFamilia(f, TextoEleccion(f, mostrada, guardado));
    }
    ::AplicarCondiciones(v, OperacionGeneracion);
    // Refills the widgets from the globals, so they show what the engine kept and not merely what
    // was typed.
    MostrarCondiciones();
}

void TFormGenerarCondi::TreeCondicionesToggleCheckbox(QTreeWidgetItem* item) {
    // Family rows have no parent and are ignored; only a change to one of their children counts.
    if (ocupado_ || !item || !item->parent()) return;
    // The children of a family act as one choice: ticking one unticks the rest.
    if (item->checkState(0) == Qt::Checked) {
        // Each untick below emits itemChanged again; without the guard, every one would apply a
        // choice still being changed.
        ocupado_ = true;
        QTreeWidgetItem* fam = item->parent();
        for (int h = 0; h < fam->childCount(); ++h)
            if (fam->child(h) != item) fam->child(h)->setCheckState(0, Qt::Unchecked);
        ocupado_ = false;
    }
    // Unticking the chosen child also arrives here, with none ticked, so that family is passed as
    // -1.
    AplicarCondiciones();
    MostrarCondiciones();
}

void TFormGenerarCondi::wwDBGridCondiPredefRowChanged() {
    if (ocupado_ || !confGen_ || confGen_->Vacia()) return;
    CargarConfGen(*confGen_);
    // The radio button follows TipoGeneracion as it stands after the load. Under the guard this
    // does not run RBTipoGenClick, which would filter the table again while one of its rows is
    // being used.
    ocupado_ = true;
    if (TipoGeneracion >= 1 && TipoGeneracion <= 4) rb_[TipoGeneracion - 1]->setChecked(true);
    ocupado_ = false;
    MostrarCondiciones();
}

void TFormGenerarCondi::BGuardaCondiClick() {
    if (!confGen_) return;
    const bool nueva = MensajeIdioma("SNuevaLinea", "Guardar en una l\xednea nueva?", TituloAdvertencia,
                                     MB_YESNO | MB_ICONQUESTION) == IDYES;
    // Answering no means overwriting the current row, so with an empty table there is nothing to
    // write to and the save ends here.
    if (!nueva && confGen_->Vacia()) return;
    // Brings the engine's values up to date with the widgets before the row is written.
    AplicarCondiciones();
    // Saving may change the current row; the guard prevents that from loading a configuration over
    // the conditions just applied.
    ocupado_ = true;
    if (!GuardarConfGen(*confGen_, nueva))
        Mensaje("No se pudo guardar la configuraci\xf3n: " + confGen_->UltimoError(), TituloAtencion,
                MB_OK | MB_ICONWARNING);
    ocupado_ = false;
}

void TFormGenerarCondi::BBorraCondiClick() {
    if (!confGen_ || confGen_->Vacia()) return;
    if (MensajeIdioma("SEstaSeguro",
                      "\xbf"
                      "Esta usted seguro?.",
                      TituloAtencion, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // After a deletion another row can become current. With the guard set it is not loaded, and
    // the conditions on screen stay as they were.
    ocupado_ = true;
    if (!confGen_->Borrar())
        Mensaje("No se pudo borrar la configuraci\xf3n: " + confGen_->UltimoError(), TituloAtencion,
                MB_OK | MB_ICONWARNING);
    ocupado_ = false;
}

// Used by both closing buttons. The accept or reject that follows reaches CerrarConfGen again
// through done, where the null confGen_ ends it.
void TFormGenerarCondi::BOKClick() {
    AplicarCondiciones();
    CerrarConfGen();
}
