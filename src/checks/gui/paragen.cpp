/*
 * Edits the week, its limits and options, and the two time frames. The constructor loads the
 * controls from ValoresActuales; the first show writes the frames from the model into four
 * database tables, which the grids then edit. OK posts pending rows, reads the tables back and
 * passes the control values to AceptarParametros, whose result closes the dialog. OK, Cancel and a
 * structure change all leave through done, which closes the tables and compares fingerprints to
 * mark the document as modified.
 */
#include "checks/gui/paragen.h"

#include "checks/gui/modifestructhorario.h"
#include "checks/paragen.h"
#include "checks/tablasdocumento.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/gui/controles.h"
#include "platform/gui/modelotabla.h"
#include "platform/gui/rejilladatos.h"
#include "platform/gui/ventanaprincipal.h"
#include "platform/interfaz.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

// Points to the dialog built last, and is null again once that one is destroyed.
TFormParaGen* FormParaGen = nullptr;

namespace {

// Both arrays share one index, 2 * frame + table within the frame, also used by rejillas_ and
// tablas_: index 2 is Horat2, the first table of the second frame.
constexpr const char* kTablas[4] = {"Horat1", "DiasHoras1", "Horat2", "DiasHoras2"};
constexpr const char* kRejillas[4] = {"DBGridHorat1", "DBGridDiasHoras1", "DBGridHorat2", "DBGridDiasHoras2"};

// The pictures of the time-frame columns: the start "h:mm" or "hh:mm", the
// duration in whole minutes (up to three digits). Empty cells are not read back.
bool PasaPicture(const std::string& campo, const std::string& v) {
    // Tests the half-open range [desde, hasta). A space passes as a digit in HORA only, so a
    // padded " 9:05" is accepted.
    auto digitos = [&](std::size_t desde, std::size_t hasta) {
        for (std::size_t i = desde; i < hasta; ++i)
            if ((v[i] < '0' || v[i] > '9') && (campo != "HORA" || v[i] != ' ')) return false;
        return true;
    };
    if (v.empty()) return true;
    if (campo == "HORA") {
        const std::size_t p = v.find(':');
        // The colon's place fixes the length, since exactly two characters must follow it: "9:05"
        // has p = 1 and size 4, while "12:5" has p = 2 and size 4 instead of 5 and fails. Without
        // a colon p is neither 1 nor 2. The shape alone is tested, not the range of hours or
        // minutes.
        return (p == 1 || p == 2) && v.size() == p + 3 && digitos(0, p) && digitos(p + 1, v.size());
    }
    if (campo == "DURA") return v.size() <= 3 && digitos(0, v.size());
    return true;
}

QSpinBox* CampoNumerico(QWidget* padre, const char* nombre, int minimo, int maximo) {
    auto* s = new QSpinBox(padre);
    s->setObjectName(nombre);
    s->setRange(minimo, maximo);
    // Room for three digits, plus 36 pixels for what surrounds the text.
    s->setMinimumWidth(s->fontMetrics().horizontalAdvance("000") + 36);
    return s;
}

// A label whose mnemonic moves the focus to companero.
QLabel* EtiquetaDe(QWidget* padre, const char* nombre, const QString& texto, QWidget* companero) {
    QLabel* l = Etiqueta(padre, nombre, texto);
    l->setBuddy(companero);
    return l;
}

} // namespace

// Builds the controls first, then takes the fingerprint, and last loads the values. The frame
// tables are left for the first show.
TFormParaGen::TFormParaGen(QWidget* padre) : QDialog(padre) {
    setObjectName("FormParaGen");
    setWindowTitle(QString::fromUtf8("Parámetros generales"));
    FormParaGen = this;
    auto* raiz = new QHBoxLayout(this);

    // Left: the week and the options.
    auto* izquierda = new QVBoxLayout;
    raiz->addLayout(izquierda);
    auto* semana = new QGridLayout;
    // The row number advances with the second item of each row, so label and field land on the
    // same row.
    int r = 0;
    edDias_ = CampoNumerico(this, "EdDias", 1, 7);
    semana->addWidget(EtiquetaDe(this, "LDias", "Número de &dias (1..7):", edDias_), r, 0);
    semana->addWidget(edDias_, r++, 1);
    edHoras_ = CampoNumerico(this, "EdHoras", 1, 20);
    semana->addWidget(EtiquetaDe(this, "LHoras", "Número de &horas (1..20):", edHoras_), r, 0);
    semana->addWidget(edHoras_, r++, 1);
    auto* cortes = new QHBoxLayout;
    cortes->setSpacing(2);
    for (int k = 0; k < 6; ++k) {
        edCortes_[k] = CampoNumerico(this, ("EdCorte" + std::to_string(k + 1)).c_str(), 0, 20);
        cortes->addWidget(edCortes_[k]);
    }
    semana->addWidget(EtiquetaDe(this, "LCortes", "Co&rtes (0..20):", edCortes_[0]), r, 0);
    // Spans columns 1 and 2, so that the six fields do not widen the column of the single ones;
    // column 2 takes the spare width.
    semana->addLayout(cortes, r++, 1, 1, 2);
    edMaxHoras_ = CampoNumerico(this, "EdMaxHoras", 0, 20);
    semana->addWidget(EtiquetaDe(this, "LMaxHoras", "Número &máximo de horas por profesor y día (0..20):", edMaxHoras_),
                      r, 0);
    semana->addWidget(edMaxHoras_, r++, 1);
    edMinHoras_ = CampoNumerico(this, "EdMinHoras", 0, 20);
    semana->addWidget(EtiquetaDe(this, "LMinHoras", "Número mí&nimo de horas por profesor y día (0..20):", edMinHoras_),
                      r, 0);
    semana->addWidget(edMinHoras_, r++, 1);
    semana->setColumnStretch(2, 1);
    izquierda->addLayout(semana);

    auto* estructura = new QHBoxLayout;
    auto* explica = Etiqueta(this, "LExplicaCEH",
                             "Si ya existe una solución, cambie el nº de días o de horas pulsando este botón. "
                             "También puede insertar horas o días manteniendo la solución.");
    explica->setWordWrap(true);
    estructura->addWidget(explica, 1);
    auto* bEstruct = new QPushButton("Cambiar la estructura del horario", this);
    bEstruct->setObjectName("BEstructHor");
    // Without this the button would become the default while it has the focus, and Enter would
    // open the structure dialog instead of pressing OK.
    bEstruct->setAutoDefault(false);
    estructura->addWidget(bEstruct);
    izquierda->addLayout(estructura);

    auto* opciones = new QGroupBox(this);
    opciones->setObjectName("GBOpciones");
    auto* lo = new QVBoxLayout(opciones);
    auto* facil = Etiqueta(opciones, "LZarvisFacil", "ZARVIS facil");
    QFont ff = facil->font();
    ff.setBold(true);
    facil->setFont(ff);
    lo->addWidget(facil);
    // Creates a check box, adds it to the group in call order and returns it for its member.
    auto marca = [&](const char* nombre, const char* texto) {
        auto* c = new QCheckBox(QString::fromUtf8(texto), opciones);
        c->setObjectName(nombre);
        lo->addWidget(c);
        return c;
    };
    cbMediasHoras_ = marca("CBMediasHoras", "Usar medias horas");
    cbPrGrAs_ = marca("CBPrGrAs", "Usar Vista Pr/Gr/As");
    cbProfIndet_ = marca("CBProfIndet", "Usar profesor indeterminado");
    cbAulaIndet_ = marca("CBAulaIndet", "Usar aula indeterminada");
    cbAulasAlter_ = marca("CBAulasAlter", "Usar aulas alternativas ");
    cbConexFlex_ = marca("CBConexFlex", "Usar Conexiones flexibles");
    cbMacrosPref_ = marca("CBMacrosPref", "Usar macros para definir preferencias");
    cbNoNuevos_ = marca("CBNoNuevosNomasgProfGrupAula", "Impedir cambiar nombres de asigs, profes, grupos y aulas.");
    cbUsarNombresAsig_ = marca("CBUsarNombresAsig", "Usar nombres completos de asignaturas en Datos.");
    cbUsarConcierto_ = marca("CBUsarConcierto", "Usar tipos de concierto.");
    cbUsarBandas_ = marca("CBUsarBandas", "Usar dos marcos horarios");
    izquierda->addWidget(opciones);
    izquierda->addStretch();

    auto* botones = new QHBoxLayout;
    botones->addStretch();
    auto* bOk = new QPushButton("&OK", this);
    bOk->setObjectName("BOK");
    bOk->setDefault(true);
    auto* bCancelar = new QPushButton("&Cancelar", this);
    bCancelar->setObjectName("BCancelar");
    botones->addWidget(bOk);
    botones->addWidget(bCancelar);
    izquierda->addLayout(botones);

    // Right: the two time frames.
    paginas_ = new QTabWidget(this);
    paginas_->setObjectName("PageControl1");
    for (int m = 0; m < 2; ++m) {
        auto* pagina = new QWidget(paginas_);
        pagina->setObjectName(m == 0 ? "TSMarco0" : "TSMarco1");
        auto* lp = new QVBoxLayout(pagina);
        for (int k = 0; k < 2; ++k) {
            auto* rej = new RejillaDatos(pagina);
            rej->setObjectName(kRejillas[2 * m + k]);
            rej->verticalHeader()->setDefaultSectionSize(rej->fontMetrics().height() + 6);
            rejillas_[2 * m + k] = rej;
            lp->addWidget(rej, 1);
        }
        paginas_->addTab(pagina, m == 0 ? "Marco 0" : "Marco 1");
    }
    paginas_->setMinimumWidth(560);
    raiz->addWidget(paginas_, 1);

    connect(bEstruct, &QPushButton::clicked, this, &TFormParaGen::BEstructHorClick);
    connect(bOk, &QPushButton::clicked, this, &TFormParaGen::BOKClick);
    // 6 is neither 1 (accepted) nor 3 (show again), so the caller sees a cancelled dialog.
    connect(bCancelar, &QPushButton::clicked, this, [this] { done(6); });
    // Connected to clicked rather than toggled: setChecked, used while loading and inside the
    // handler itself, does not emit clicked and so cannot set off the frame switch again.
    connect(cbUsarBandas_, &QCheckBox::clicked, this, &TFormParaGen::CBUsarBandasClick);

    // Must be taken before the user can touch anything, because the frames' check box and the
    // structure dialog change the model while this dialog is still open.
    huella_ = HuellaParametros();
    // FormCreate: days and periods change only through the structure dialog once a solution exists.
    edDias_->setEnabled(!HaySolucion);
    edHoras_->setEnabled(!HaySolucion);
    const ValoresParaGen v = ValoresActuales();
    edDias_->setValue(v.dias);
    edHoras_->setValue(v.horas);
    for (int k = 0; k < 6; ++k)
        edCortes_[k]->setValue(v.cortes[k]);
    edMaxHoras_->setValue(v.maxPrDia);
    edMinHoras_->setValue(v.minPrDia);
    // Pairs each box with its stored value, so a new option needs an entry here as well as a line
    // in BOKClick, which reads the boxes back.
    const std::pair<QCheckBox*, bool> marcas[] = {
        {cbMediasHoras_, v.mediasHoras}, {cbPrGrAs_, v.prGrAs},         {cbProfIndet_, v.profIndet},
        {cbAulaIndet_, v.aulaIndet},     {cbAulasAlter_, v.aulasAlter}, {cbConexFlex_, v.conexFlex},
        {cbMacrosPref_, v.macrosPref},   {cbNoNuevos_, v.noNuevos},     {cbUsarNombresAsig_, v.nombresAsig},
        {cbUsarConcierto_, v.concierto}, {cbUsarBandas_, v.bandas}};
    for (const auto& [c, on] : marcas)
        c->setChecked(on);
    paginas_->setTabVisible(1, usarBandas != 0);
    resize(1180, 640);
}

// The tables are members and would be destroyed before the base class deletes the child grids, so
// the grids are detached here first. The global is cleared only if no later dialog has taken it
// over.
TFormParaGen::~TFormParaGen() {
    CerrarTablas();
    if (FormParaGen == this) FormParaGen = nullptr;
}

void TFormParaGen::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Show events can come again, for instance when a minimised window is restored. Writing the
    // tables then would replace the user's edits with the model's frames.
    if (activado_) return;
    activado_ = true;
    EscribirTablasMarcos();
}

// Overrides the virtual that QDialog's accept and reject also call, so Escape and the window's
// close button get the same clean-up and comparison as the buttons.
void TFormParaGen::done(int r) {
    CerrarTablas();
    // OK stores what it read, and so do a refused OK shown again and the
    // frames' check box: any of it left changed is a change to save.
    if (HuellaParametros() != huella_) DatosModificados = 1;
    QDialog::done(r);
}

// Each grid lets go of its table before the table is closed and destroyed; in the other order the
// grid would be left with a dangling pointer. Slots without a table are passed over, so repeated
// calls do no harm.
void TFormParaGen::CerrarTablas() {
    for (int i = 0; i < 4; ++i) {
        rejillas_[i]->FijarTabla(nullptr);
        if (tablas_[i]) tablas_[i]->Cerrar();
        tablas_[i].reset();
    }
}

void TFormParaGen::EscribirTablasMarcos() {
    if (!DataMod) return;
    // The old tables go before their contents are rewritten. If a later step fails, the grids
    // therefore stay empty instead of showing outdated rows.
    CerrarTablas();
    ConexionSQLite& con = DataMod->FDConnection;
    if (!con.Abierta() && !con.Abrir()) return;
    if (!::EscribirTablasMarcos(con)) {
        Mensaje("No se pueden escribir las tablas de los marcos horarios.", TituloAtencion, MB_OK | MB_ICONWARNING);
        return;
    }
    // One list serves all four tables; a field that a table lacks is skipped below. The defaults
    // are Latin-1 bytes, and SABADO's is split in two literals because the hex escape would
    // otherwise swallow the following "bad" as further digits.
    const std::pair<const char*, std::string> titulos[] = {
        {"TEXTO", TextoIdiomaSeccion("CambioIdioma", "LTexto", "Texto")},
        {"HORA", TextoIdiomaSeccion("CambioIdioma", "LInicio", "Inicio")},
        {"DURA", TextoIdiomaSeccion("CambioIdioma", "LDuracion", "Duraci\xf3n")},
        {"LUNES", TextoIdioma("SLunes", "Lunes")},
        {"MARTES", TextoIdioma("SMartes", "Martes")},
        {"MIERCOLES", TextoIdioma("SMiercoles", "Mi\xe9rcoles")},
        {"JUEVES", TextoIdioma("SJueves", "Jueves")},
        {"VIERNES", TextoIdioma("SViernes", "Viernes")},
        {"SABADO", TextoIdioma("SSabado", "S\xe1"
                                          "bado")},
        {"DOMINGO", TextoIdioma("SDomingo", "Domingo")}};
    for (int i = 0; i < 4; ++i) {
        tablas_[i] = std::make_unique<TablaDatos>(con, kTablas[i]);
        // A table that does not open leaves its own grid empty, and the loop goes on with the
        // rest.
        if (!tablas_[i]->Abrir()) continue;
        for (const auto& [campo, titulo] : titulos)
            if (CampoDatos* c = tablas_[i]->BuscarCampo(campo)) c->FijarEtiqueta(titulo);
        rejillas_[i]->FijarTabla(tablas_[i].get());
        rejillas_[i]->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        // Every later edit checks the whole grid again; the direct call below covers the rows just
        // loaded.
        connect(rejillas_[i]->Modelo(), &QAbstractItemModel::dataChanged, this, [this, i] { DBGridCheckValue(i); });
        DBGridCheckValue(i);
    }
}

// Walks the HORA column, then DURA, and stops at the first cell that fails. A grid without a
// model, or without one of the columns, gets column -1, which skips the loop.
void TFormParaGen::DBGridCheckValue(int i) {
    RejillaDatos* rej = rejillas_[i];
    const ModeloTablaDatos* modelo = rej->Modelo();
    bool falla = false;
    for (const char* campo : {"HORA", "DURA"}) {
        const int col = modelo ? modelo->ColumnaDeCampo(campo) : -1;
        for (int f = 0; col >= 0 && f < modelo->rowCount() && !falla; ++f)
            falla = !PasaPicture(campo, modelo->data(modelo->index(f, col)).toString().toStdString());
    }
    QPalette amarilla;
    amarilla.setColor(QPalette::Base, Qt::yellow);
    // An empty palette drops the yellow and lets the grid inherit its normal colours again.
    rej->setPalette(falla ? amarilla : QPalette());
}

// The frames go into the model first and the remaining parameters after them, so AceptarParametros
// runs with the edited frames already read.
void TFormParaGen::BOKClick() {
    // Rows still being edited are posted before the tables are read back.
    for (auto& t : tablas_)
        if (t && t->Estado() != EstadoTabla::Navegacion) t->Grabar();
    if (DataMod) LeerTablasMarcos(DataMod->FDConnection, false);
    ValoresParaGen v;
    v.dias = edDias_->value();
    v.horas = edHoras_->value();
    for (int k = 0; k < 6; ++k)
        v.cortes[k] = edCortes_[k]->value();
    v.maxPrDia = edMaxHoras_->value();
    v.minPrDia = edMinHoras_->value();
    v.mediasHoras = cbMediasHoras_->isChecked();
    v.prGrAs = cbPrGrAs_->isChecked();
    v.profIndet = cbProfIndet_->isChecked();
    v.aulaIndet = cbAulaIndet_->isChecked();
    v.aulasAlter = cbAulasAlter_->isChecked();
    v.conexFlex = cbConexFlex_->isChecked();
    v.macrosPref = cbMacrosPref_->isChecked();
    v.noNuevos = cbNoNuevos_->isChecked();
    v.nombresAsig = cbUsarNombresAsig_->isChecked();
    v.concierto = cbUsarConcierto_->isChecked();
    v.bandas = cbUsarBandas_->isChecked();
    // The call may change v, so the boxes below are set again from it. This matters when the
    // result is 3 and the same dialog is shown once more.
    const int r = AceptarParametros(v);
    // What the data force on shows ticked.
    cbProfIndet_->setChecked(v.profIndet);
    cbAulaIndet_->setChecked(v.aulaIndet);
    cbAulasAlter_->setChecked(v.aulasAlter);
    cbConexFlex_->setChecked(v.conexFlex);
    cbMacrosPref_->setChecked(v.macrosPref);
    cbMediasHoras_->setChecked(v.mediasHoras);
    done(r);
}

void TFormParaGen::BEstructHorClick() {
    int r;
    do {
        TFormModifEstructHorario estructura(this);
        Principal()->TraducirForm(&estructura);
        r = estructura.exec();
    } while (r == 3);
    // The structure dialog may have changed the frames in the model, so the tables are written
    // anew whatever its result.
    EscribirTablasMarcos();
    // A changed structure ends this dialog too, as accepted. The other controls are not read on
    // this path, so values typed into them are not stored.
    if (r == 1) {
        AjustarHorasConfCeldas();
        done(1);
    }
}

void TFormParaGen::CBUsarBandasClick() {
    // The click has already flipped the box. It is set again to what CambiarUsarBandas returns, so
    // it shows the resulting state even if that is not what was clicked.
    cbUsarBandas_->setChecked(CambiarUsarBandas());
    paginas_->setTabVisible(1, usarBandas != 0);
}
