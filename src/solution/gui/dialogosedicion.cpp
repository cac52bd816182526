#include "solution/gui/dialogosedicion.h"

#include "engine/ganchos.h"
#include "engine/gui/vercambios.h"
#include "model/idioma.h"
#include "platform/gui/controles.h"
#include "platform/gui/ventanaprincipal.h"
#include "platform/texto.h"
#include "solution/permutar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstring>

TFormPermutar* FormPermutar = nullptr;
TFormIntercambiar* FormIntercambiar = nullptr;

namespace {

// A lookup of abbreviations: the list offers every entity in use, the text may be typed (patterns too).
QComboBox* Busqueda(QWidget* padre, const char* nombre, const RegEntidad* lista, int cuenta) {
    auto* c = new QComboBox(padre);
    c->setObjectName(nombre);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumWidth(90);
    for (int i = 0; lista && i < cuenta; ++i)
        if (lista[i].id != NINGUNO) c->addItem(L1(lista[i].ABREV), L1(lista[i].NOMBRE));
    return c;
}

QComboBox* BusquedaAsig(QWidget* padre, const char* nombre) {
    auto* c = new QComboBox(padre);
    c->setObjectName(nombre);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumWidth(90);
    for (int i = 0; ListaNombresAsig && i < NumNombresAsig; ++i)
        if (ListaNombresAsig[i].id != NINGUNO) c->addItem(L1(ListaNombresAsig[i].ABREV));
    return c;
}

QSpinBox* CampoGiroEdicion(QWidget* padre, const char* nombre, int maximo) {
    auto* s = new QSpinBox(padre);
    s->setObjectName(nombre);
    s->setRange(0, maximo);
    return s;
}

void CopiarDeLista(char (&destino)[11], const QComboBox* c) {
    std::memset(destino, 0, sizeof destino);
    AnsiDeWide(destino, c->currentText().trimmed().left(10).toStdU16String());
}

} // namespace

TFormPermutar::TFormPermutar(QWidget* padre) : QDialog(padre) {
    setObjectName("FormPermutar");
    setWindowTitle("Permutar");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    FormPermutar = this;
    auto* fila = new QHBoxLayout(this);
    struct {
        const char *nombre, *titulo;
        int resultado;
    } const botones[] = {{"BMarcar", "&Marcar", 6},
                         {"BPermutar", "&Permutar", 1},
                         {"BLimpiar", "&Limpiar", 7},
                         {"BCerrar", "&Cerrar", 2}};
    for (const auto& b : botones) {
        QPushButton* p = Boton(this, b.nombre, QString::fromUtf8(b.titulo));
        const int r = b.resultado;
        connect(p, &QPushButton::clicked, this, [this, r] { done(r); });
        fila->addWidget(p);
    }
}

TFormPermutar::~TFormPermutar() {
    if (FormPermutar == this) FormPermutar = nullptr;
}

TFormIntercambiar::TFormIntercambiar(QWidget* padre) : QDialog(padre) {
    setObjectName("FormIntercambiar");
    setWindowTitle("Intercambiar");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    FormIntercambiar = this;
    auto* raiz = new QVBoxLayout(this);
    auto* paginas = new QTabWidget(this);
    paginas->setObjectName("PageControl1");
    raiz->addWidget(paginas);

    auto* dh = new QWidget(paginas);
    dh->setObjectName("TabDiasHoras");
    auto* g = new QGridLayout(dh);
    dia1_ = CampoGiroEdicion(dh, "EdDia1", 7);
    hora1_ = CampoGiroEdicion(dh, "EdHora1", 20);
    dia2_ = CampoGiroEdicion(dh, "EdDia2", 7);
    hora2_ = CampoGiroEdicion(dh, "EdHora2", 20);
    g->addWidget(Etiqueta(dh, "LDia1", "Día:"), 0, 0);
    g->addWidget(dia1_, 0, 1);
    g->addWidget(Etiqueta(dh, "LHora1", "Hora:"), 0, 2);
    g->addWidget(hora1_, 0, 3);
    g->addWidget(Etiqueta(dh, "Lcon", "con"), 0, 4);
    g->addWidget(Etiqueta(dh, "LDia2", "Día:"), 0, 5);
    g->addWidget(dia2_, 0, 6);
    g->addWidget(Etiqueta(dh, "LHora2", "Hora:"), 0, 7);
    g->addWidget(hora2_, 0, 8);
    g->addWidget(Etiqueta(dh, "LPara", "para:"), 1, 0);
    prof_ = Busqueda(dh, "wwDBLookupComboDlgProfes", ListaProfesores, NumProfesores);
    grup_ = Busqueda(dh, "wwDBLookupComboDlgGrupos", ListaGrupos, NumGrupos);
    aula_ = Busqueda(dh, "wwDBLookupComboDlgAulas", ListaAulas, NumAulas);
    g->addWidget(Etiqueta(dh, "LProf1", "Prof:"), 2, 0);
    g->addWidget(prof_, 2, 1, 1, 2);
    g->addWidget(Etiqueta(dh, "LGrupo1", "Grupo:"), 2, 3);
    g->addWidget(grup_, 2, 4, 1, 2);
    g->addWidget(Etiqueta(dh, "LAula1", "Aula:"), 2, 6);
    g->addWidget(aula_, 2, 7, 1, 2);
    auto* texto = Etiqueta(dh, "LTexto", "Poner 0 en días o en horas para que el cambio afecte a toda la banda");
    texto->setWordWrap(true);
    g->addWidget(texto, 3, 0, 1, 9);
    auto* okdh = Boton(dh, "BOKdh", "&OK");
    auto* cancdh = Boton(dh, "BCancelardh", "&Cancelar");
    g->addWidget(okdh, 4, 6, 1, 1);
    g->addWidget(cancdh, 4, 7, 1, 2);
    paginas->addTab(dh, QString::fromUtf8("Días y horas"));

    auto* tp = new QWidget(paginas);
    tp->setObjectName("TabTextoLibre");
    auto* t = new QGridLayout(tp);
    asig1_ = BusquedaAsig(tp, "wwDBLookupComboDlgNomAsg1");
    grup1_ = Busqueda(tp, "wwDBLookupComboDlgGrupos1", ListaGrupos, NumGrupos);
    prof1_ = Busqueda(tp, "wwDBLookupComboDlgProfes1", ListaProfesores, NumProfesores);
    asig2_ = BusquedaAsig(tp, "wwDBLookupComboDlgNomAsg2");
    grup2_ = Busqueda(tp, "wwDBLookupComboDlgGrupos2", ListaGrupos, NumGrupos);
    prof2_ = Busqueda(tp, "wwDBLookupComboDlgProfes2", ListaProfesores, NumProfesores);
    for (QComboBox* c : {asig1_, grup1_, prof1_, asig2_, grup2_, prof2_})
        c->setCurrentIndex(-1);
    t->addWidget(Etiqueta(tp, "LAsignatura1", "Asignatura:"), 0, 0);
    t->addWidget(asig1_, 0, 1);
    t->addWidget(Etiqueta(tp, "LGrupo", "Grupo:"), 0, 2);
    t->addWidget(grup1_, 0, 3);
    t->addWidget(Etiqueta(tp, "LdeProfesor1", "de profesor:"), 0, 4);
    t->addWidget(prof1_, 0, 5);
    t->addWidget(Etiqueta(tp, "Lcon2", "con"), 1, 0);
    t->addWidget(Etiqueta(tp, "LAsignatura2", "Asignatura:"), 2, 0);
    t->addWidget(asig2_, 2, 1);
    t->addWidget(Etiqueta(tp, "LGrupo2", "Grupo:"), 2, 2);
    t->addWidget(grup2_, 2, 3);
    t->addWidget(Etiqueta(tp, "LdeProfesor2", "de profesor:"), 2, 4);
    t->addWidget(prof2_, 2, 5);
    auto* okp = Boton(tp, "BOKProfes", "&OK");
    auto* cancp = Boton(tp, "BCancelarProfes", "&Cancelar");
    t->addWidget(okp, 3, 4);
    t->addWidget(cancp, 3, 5);
    paginas->addTab(tp, "Profesores");

    connect(okdh, &QPushButton::clicked, this, [this] { done(1); });
    connect(okp, &QPushButton::clicked, this, [this] { done(6); });
    connect(cancdh, &QPushButton::clicked, this, [this] { done(2); });
    connect(cancp, &QPushButton::clicked, this, [this] { done(2); });
    connect(paginas, &QTabWidget::currentChanged, this, [this, okdh, okp](int i) {
        TraducirListas();
        (i == 0 ? okdh : okp)->setDefault(true);
    });
    okdh->setDefault(true);
}

TFormIntercambiar::~TFormIntercambiar() {
    if (FormIntercambiar == this) FormIntercambiar = nullptr;
}

void TFormIntercambiar::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormActivate();
}

void TFormIntercambiar::FormActivate() {
    dia1_->setMaximum(nDias);
    dia2_->setMaximum(nDias);
    prof_->setEditText("*");
    grup_->setEditText("*");
    aula_->setEditText("*");
    if (IndiceEntidad >= 0 && IndiceEntidad < 1000) {
        if (Entidades == ListaProfesores) prof_->setEditText(L1(ListaProfesores[IndiceEntidad].ABREV));
        if (Entidades == ListaGrupos) grup_->setEditText(L1(ListaGrupos[IndiceEntidad].ABREV));
        if (Entidades == ListaAulas) aula_->setEditText(L1(ListaAulas[IndiceEntidad].ABREV));
    }
    TraducirListas();
}

void TFormIntercambiar::TraducirListas() {
    const QString asig = L1(TextoIdioma("SListaNomAsig", "Lista de nombres de asignaturas").c_str());
    const QString grup = L1(TextoIdioma("SListaGrup", "Lista de grupos").c_str());
    const QString prof = L1(TextoIdioma("SListaProf", "Lista de profesores").c_str());
    for (QComboBox* c : {asig1_, asig2_})
        c->setToolTip(asig);
    for (QComboBox* c : {grup_, grup1_, grup2_})
        c->setToolTip(grup);
    for (QComboBox* c : {prof_, prof1_, prof2_})
        c->setToolTip(prof);
}

void TFormIntercambiar::Leer(RegIntercambio& r) const {
    r.Dia1 = dia1_->value() - 1;
    r.Hora1 = hora1_->value() - 1;
    r.Dia2 = dia2_->value() - 1;
    r.Hora2 = hora2_->value() - 1;
    CopiarDeLista(r.ProfFiltro, prof_);
    CopiarDeLista(r.GrupFiltro, grup_);
    CopiarDeLista(r.AulaFiltro, aula_);
    CopiarDeLista(r.Asig1, asig1_);
    CopiarDeLista(r.Grup1, grup1_);
    CopiarDeLista(r.Prof1, prof1_);
    CopiarDeLista(r.Asig2, asig2_);
    CopiarDeLista(r.Grup2, grup2_);
    CopiarDeLista(r.Prof2, prof2_);
}

TFormSelecAula::TFormSelecAula(QWidget* padre) : QDialog(padre) {
    setObjectName("FormSelecAula");
    setWindowTitle("Seleccionar aula");
    auto* raiz = new QVBoxLayout(this);
    labAulaActual = Etiqueta(this, "labAulaActual", "");
    labAulasDisp = Etiqueta(this, "labAulasDisp", "");
    labAulasDisp->setWordWrap(true);
    raiz->addWidget(labAulaActual);
    raiz->addWidget(labAulasDisp);
    auto* fila = new QHBoxLayout;
    CBCualquiera = new QCheckBox(this);
    CBCualquiera->setObjectName("CBCualquiera");
    fila->addWidget(CBCualquiera);
    fila->addWidget(Etiqueta(this, "LCualquiera", "Cualquiera de las disponibles."), 1);
    raiz->addLayout(fila);
    LEscriba = Etiqueta(this, "LEscriba", "Seleccione un aula de la lista anterior");
    raiz->addWidget(LEscriba);
    auto* aula = new QHBoxLayout;
    LAula = Etiqueta(this, "LAula", "Aula:");
    CBAula = new QComboBox(this);
    CBAula->setObjectName("CBAula");
    aula->addWidget(LAula);
    aula->addWidget(CBAula, 1);
    raiz->addLayout(aula);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    BOK = Boton(this, "BOK", "OK");
    BOK->setDefault(true);
    auto* cancelar = Boton(this, "BCancelar", "Cancelar");
    botones->addWidget(BOK);
    botones->addWidget(cancelar);
    raiz->addLayout(botones);
    connect(BOK, &QPushButton::clicked, this, [this] { done(1); });
    connect(cancelar, &QPushButton::clicked, this, [this] { done(2); });
    connect(CBCualquiera, &QCheckBox::clicked, this, [this] { CBCualquieraClick(); });
    CBCualquiera->setChecked(AulaCualquiera != 0);
    CBCualquieraClick();
}

void TFormSelecAula::CBCualquieraClick() {
    const bool lista = !CBCualquiera->isChecked();
    LEscriba->setVisible(lista);
    LAula->setVisible(lista);
    CBAula->setVisible(lista);
}

bool ElegirAulaConDialogo(PeticionAula& p) {
    TFormSelecAula dialogo(Principal()->Ventana());
    Principal()->TraducirForm(&dialogo);
    dialogo.CBAula->clear();
    for (const std::string& a : p.aulas)
        dialogo.CBAula->addItem(L1(a.c_str()));
    dialogo.labAulaActual->setText(L1(p.razon.c_str()));
    dialogo.labAulasDisp->setText(L1(p.disponibles.c_str()));
    dialogo.CBCualquiera->setChecked(p.cualquiera);
    dialogo.CBCualquieraClick();
    if (p.aulas.empty()) {
        // Nothing to choose: only cancelling is offered.
        for (QWidget* w : {static_cast<QWidget*>(dialogo.LEscriba), static_cast<QWidget*>(dialogo.LAula),
                           static_cast<QWidget*>(dialogo.CBAula), static_cast<QWidget*>(dialogo.BOK)})
            w->hide();
        dialogo.CBCualquiera->setEnabled(false);
    } else
        dialogo.CBAula->setCurrentIndex(0);
    if (dialogo.exec() != 1) return false;
    char elegida[64] = {};
    AnsiDeWide(elegida, dialogo.CBAula->currentText().toStdU16String());
    p.elegida = elegida;
    p.cualquiera = dialogo.CBCualquiera->isChecked();
    return true;
}

void InstalarDialogosEdicion() {
    GanchosDeMotor().DialogoSelecAula = ElegirAulaConDialogo;
    GanchosDeMotor().DialogoVerCambios = EjecutarVerCambios;
}

void QuitarDialogosEdicion() {
    GanchosDeMotor().DialogoSelecAula = nullptr;
    GanchosDeMotor().DialogoVerCambios = nullptr;
}
