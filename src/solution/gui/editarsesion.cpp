#include "solution/gui/editarsesion.h"

#include "model/idioma.h"
#include "model/modulo.h"
#include "model/textos.h"
#include "platform/gui/controles.h"
#include "platform/gui/medidorqt.h"
#include "platform/gui/rejilladatos.h"
#include "platform/gui/ventanaprincipal.h"
#include "platform/interfaz.h"
#include "platform/texto.h"
#include "solution/edicion.h"
#include "solution/gui/buscarsesion.h"
#include "solution/gui/cajabusqueda.h"
#include "solution/gui/marcosoluc.h"
#include "solution/gui/rejillasolucion.h"
#include "solution/textocelda.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstdlib>
#include <cstring>

TFormEditarSesion1* FormEditarSesion1 = nullptr;

namespace {

// A value label: blue and bold, as the solution window's headings.
QLabel* EtiquetaValor(QWidget* padre, const char* nombre) {
    QLabel* l = Etiqueta(padre, nombre);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 160));
    l->setPalette(p);
    l->setMinimumWidth(70);
    return l;
}

QPushButton* BotonEdicion(QWidget* padre, const char* nombre, const QString& texto) {
    QPushButton* b = Boton(padre, nombre, texto);
    b->setMinimumHeight(38);
    return b;
}

void CopiarAbrevEditada(char (&destino)[11], const std::string& texto) {
    std::memset(destino, 0, sizeof destino);
    std::memcpy(destino, texto.data(), std::min<std::size_t>(texto.size(), 10));
}

// The columns of the grid of lines: field, width in characters, title.
struct ColumnaAsig {
    const char* campo;
    int ancho;
};
const ColumnaAsig ColumnasAsig[] = {{"ASIG", 12},    {"GRUP", 12},    {"PROF", 12},   {"AULA0", 12}, {"EDIFICIO", 3},
                                    {"NALUM", 4},    {"NHORAS", 4},   {"SESI", 11},   {"TIPO", 4},   {"NCON", 5},
                                    {"SESICON", 11}, {"NCONFLEX", 6}, {"NIVELCON", 6}};

std::string TituloColumna(const std::string& campo) {
    if (campo == "ASIG") return TextoIdioma("SAsig", "Asig.");
    if (campo == "GRUP") return TextoIdioma("SGrupo", "Grupo");
    if (campo == "PROF") return TextoIdioma("SProf", "Prof.");
    if (campo == "AULA0") return TextoIdioma("SAula", "Aula");
    if (campo == "EDIFICIO") return TextoIdioma("SEdif", "Edif");
    if (campo == "NALUM")
        return TextoIdioma("SNalum", "N\xBA~"
                                     "Alum");
    if (campo == "NHORAS") return TextoIdioma("SNHor", "N\xBA~Hor");
    if (campo == "SESI") return TextoIdioma("SSesiones", "Sesiones");
    if (campo == "TIPO") return TextoIdioma("STipo", "Tipo");
    if (campo == "NCON") return TextoIdioma("SConex", "Conex");
    if (campo == "SESICON") return TextoIdioma("SSesiones", "Sesiones") + "~" + TextoIdioma("SConexion", "Conexi\xF3n");
    if (campo == "NCONFLEX")
        return usarConexFlex ? TextoIdioma("SConex", "Conex") + "~" + TextoIdioma("SFlex", "Flex") : std::string();
    if (campo == "NIVELCON")
        return usarConexFlex
                   ? TextoIdioma("SNivel", "Nivel") + "~" + TextoIdioma("SCon", "Con") + TextoIdioma("SFlex", "Flex")
                   : std::string();
    return campo;
}

} // namespace

// ---------------------------------------------------------------------------

RejillaDistribucion::RejillaDistribucion(QWidget* padre) : QWidget(padre) {
    setObjectName("DGConex");
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void RejillaDistribucion::Fijar(const Distribucion& d) {
    d_ = d;
    updateGeometry();
    setFixedSize(sizeHint());
    update();
}

QSize RejillaDistribucion::sizeHint() const {
    // Cells of 9 x 9 pixels between grid lines of 2.
    return {2 + d_.columnas * 11, 2 + d_.alto0 + 2 + (d_.filas - 1) * 11};
}

void RejillaDistribucion::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ColorQt(15466238));
    for (int f = 0; f < d_.filas; ++f) {
        const int y = f == 0 ? 2 : 2 + d_.alto0 + 2 + (f - 1) * 11;
        const int alto = f == 0 ? d_.alto0 : 9;
        for (int c = 0; c < d_.columnas; ++c) {
            const CeldaDistribucion& e = d_.Celda(c, f);
            // A part that goes on covers the grid line, so that the parts of one session look joined.
            p.fillRect(QRect(2 + c * 11, y, e.ensanchar ? 11 : 9, alto), ColorQt(e.color));
        }
    }
}

// ---------------------------------------------------------------------------

TFormEditarSesion1::TFormEditarSesion1(QWidget* duenyo) : QDialog(duenyo) {
    setObjectName("FormEditarSesion1");
    setWindowTitle("Editar");
    FormEditarSesion1 = this;
    resize(925, 384);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName("PageControl");
    raiz->addWidget(PageControl);

    // Tab "Sesión".
    auto* tabSesion = new QWidget;
    tabSesion->setObjectName("TabSesion");
    auto* ls = new QHBoxLayout(tabSesion);
    auto* izquierda = new QVBoxLayout;
    ls->addLayout(izquierda, 1);
    auto* arriba = new QHBoxLayout;
    izquierda->addLayout(arriba);
    auto* datos = new QGridLayout;
    datos->setHorizontalSpacing(8);
    arriba->addLayout(datos);
    labNomAsg = EtiquetaValor(tabSesion, "labNomAsg");
    labProf = EtiquetaValor(tabSesion, "labProf");
    labGrup = EtiquetaValor(tabSesion, "labGrup");
    labAula = EtiquetaValor(tabSesion, "labAula");
    labSesion = EtiquetaValor(tabSesion, "labSesion");
    labTipo = EtiquetaValor(tabSesion, "labTipo");
    labProfVar = EtiquetaValor(tabSesion, "labProfVar");
    labAulaVar = EtiquetaValor(tabSesion, "labAulaVar");
    wwDBLookupComboDlgProfesLib = new CajaBusqueda(tabSesion, "wwDBLookupComboDlgProfesLib");
    wwDBLookupComboDlgGruposLib = new CajaBusqueda(tabSesion, "wwDBLookupComboDlgGruposLib");
    wwDBLookupComboDlgAulasLib = new CajaBusqueda(tabSesion, "wwDBLookupComboDlgAulasLib");
    datos->addWidget(Etiqueta(tabSesion, "LAsig", "Asig:"), 0, 0);
    datos->addWidget(labNomAsg, 0, 1);
    datos->addWidget(Etiqueta(tabSesion, "LReasignar", "Reasignar a:"), 0, 3);
    datos->addWidget(Etiqueta(tabSesion, "LProf", "Prof:"), 1, 0);
    datos->addWidget(labProf, 1, 1);
    datos->addWidget(labProfVar, 1, 2);
    datos->addWidget(wwDBLookupComboDlgProfesLib, 1, 3);
    datos->addWidget(Etiqueta(tabSesion, "LGrupo", "Grupo:"), 2, 0);
    datos->addWidget(labGrup, 2, 1);
    datos->addWidget(wwDBLookupComboDlgGruposLib, 2, 3);
    datos->addWidget(Etiqueta(tabSesion, "LAula", "Aula:"), 3, 0);
    datos->addWidget(labAula, 3, 1);
    datos->addWidget(labAulaVar, 3, 2);
    datos->addWidget(wwDBLookupComboDlgAulasLib, 3, 3);
    datos->addWidget(Etiqueta(tabSesion, "LSesion", L1("Sesi\xF3n:")), 4, 0);
    datos->addWidget(labSesion, 4, 1);
    auto* tipo = new QHBoxLayout;
    tipo->addWidget(Etiqueta(tabSesion, "LTipo", "Tipo:"));
    tipo->addWidget(labTipo, 1);
    datos->addLayout(tipo, 4, 2, 1, 2);
    labdh = EtiquetaValor(tabSesion, "labdh");
    labses = Etiqueta(tabSesion, "labses");
    datos->addWidget(labdh, 5, 0, 1, 4);
    datos->addWidget(labses, 6, 0, 1, 4);
    arriba->addSpacing(16);
    auto* distribucion = new QVBoxLayout;
    distribucion->addWidget(Etiqueta(tabSesion, "LDistribucion", L1("Distribuci\xF3n de las sesiones")));
    DGConex = new RejillaDistribucion(tabSesion);
    distribucion->addWidget(DGConex, 0, Qt::AlignLeft | Qt::AlignTop);
    distribucion->addStretch(1);
    arriba->addLayout(distribucion);
    arriba->addStretch(1);
    DBGridAsig = new RejillaDatos(tabSesion);
    DBGridAsig->setObjectName("DBGridAsig");
    DBGridAsig->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridAsig->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridAsig->setStyleSheet("QTableView { background-color: #F0F0F0; }");
    DBGridAsig->horizontalHeader()->setMinimumHeight(2 * DBGridAsig->fontMetrics().height() + 8);
    izquierda->addWidget(DBGridAsig, 1);
    auto* botones = new QVBoxLayout;
    ls->addLayout(botones);
    BBuscaSesion = BotonEdicion(tabSesion, "BBuscaSesion", L1("&Buscar\nSesi\xF3n"));
    BOtraSesion = BotonEdicion(tabSesion, "BOtraSesion", L1("&Otra\nSesi\xF3n"));
    BLimpiar = BotonEdicion(tabSesion, "BLimpiar", L1("&Limpiar\nSesi\xF3n"));
    BDisgregar = BotonEdicion(tabSesion, "BDisgregar", L1("&Disgregar\nSesi\xF3nes"));
    BCerrar = BotonEdicion(tabSesion, "BCerrar", "&Cerrar");
    BAyuda = BotonEdicion(tabSesion, "BAyuda", "A&yuda");
    ConectarAyuda(BAyuda);
    for (QPushButton* b : {BBuscaSesion, BOtraSesion, BLimpiar, BDisgregar})
        botones->addWidget(b);
    botones->addStretch(1);
    botones->addWidget(BCerrar);
    botones->addWidget(BAyuda);
    PageControl->addTab(tabSesion, QString::fromLatin1("Sesi\xF3n"));

    // Tab "Texto libre".
    auto* tabTexto = new QWidget;
    tabTexto->setObjectName("TabTextoLibre");
    auto* lt = new QHBoxLayout(tabTexto);
    auto* lineas = new QGridLayout;
    lt->addLayout(lineas, 1);
    for (int k = 0; k < 5; ++k) {
        const std::string nombre = "wwDBLookupComboDlgTexto" + std::to_string(k + 1);
        wwDBLookupComboDlgTexto[k] = new CajaBusqueda(tabTexto, nombre.c_str());
        // A stored line holds 25 characters.
        wwDBLookupComboDlgTexto[k]->lineEdit()->setMaxLength(25);
        wwDBLookupComboDlgTexto[k]->setMinimumWidth(300);
        wwDBLookupComboDlgTexto[k]->installEventFilter(this);
        const std::string etiqueta = "LTexto" + std::to_string(k + 1);
        lineas->addWidget(Etiqueta(tabTexto, etiqueta.c_str(), L1(std::to_string(k + 1).c_str())), k, 0);
        lineas->addWidget(wwDBLookupComboDlgTexto[k], k, 1);
    }
    lineas->setRowStretch(5, 1);
    lineas->setColumnStretch(2, 1);
    auto* destino = new QGridLayout;
    lt->addLayout(destino);
    wwDBLookupComboDlgProfesTexto = new CajaBusqueda(tabTexto, "wwDBLookupComboDlgProfesTexto");
    wwDBLookupComboDlgGruposTexto = new CajaBusqueda(tabTexto, "wwDBLookupComboDlgGruposTexto");
    wwDBLookupComboDlgAulasTexto = new CajaBusqueda(tabTexto, "wwDBLookupComboDlgAulasTexto");
    destino->addWidget(Etiqueta(tabTexto, "LPonerestos", "Poner estos textos en:"), 0, 0, 1, 2);
    destino->addWidget(Etiqueta(tabTexto, "LProfesor", "Profesor:"), 1, 0);
    destino->addWidget(wwDBLookupComboDlgProfesTexto, 1, 1);
    destino->addWidget(Etiqueta(tabTexto, "LGrupo2", "Grupo:"), 2, 0);
    destino->addWidget(wwDBLookupComboDlgGruposTexto, 2, 1);
    destino->addWidget(Etiqueta(tabTexto, "LAula2", "Aula:"), 3, 0);
    destino->addWidget(wwDBLookupComboDlgAulasTexto, 3, 1);
    destino->setRowStretch(4, 1);
    auto* bt = new QHBoxLayout;
    bt->addStretch(1);
    BOKTextos = BotonEdicion(tabTexto, "BOKTextos", "&OK");
    BCancelarTextos = BotonEdicion(tabTexto, "BCancelarTextos", "&Cancelar");
    for (QPushButton* b : {BOKTextos, BCancelarTextos}) {
        b->setMinimumHeight(0);
        bt->addWidget(b);
    }
    destino->addLayout(bt, 5, 0, 1, 2);
    PageControl->addTab(tabTexto, "Texto libre");

    LlenarProfesores(wwDBLookupComboDlgProfesLib);
    LlenarGrupos(wwDBLookupComboDlgGruposLib);
    LlenarAulas(wwDBLookupComboDlgAulasLib);
    LlenarProfesores(wwDBLookupComboDlgProfesTexto);
    LlenarGrupos(wwDBLookupComboDlgGruposTexto);
    LlenarAulas(wwDBLookupComboDlgAulasTexto);
    LlenarLineasReutilizables();

    connect(BCerrar, &QPushButton::clicked, this, &TFormEditarSesion1::BCerrarClick);
    connect(BOtraSesion, &QPushButton::clicked, this, &TFormEditarSesion1::BOtraSesionClick);
    connect(BBuscaSesion, &QPushButton::clicked, this, &TFormEditarSesion1::BOtraAsigClick);
    connect(BLimpiar, &QPushButton::clicked, this, &TFormEditarSesion1::BLimpiarClick);
    connect(BDisgregar, &QPushButton::clicked, this, &TFormEditarSesion1::BDisgregarClick);
    connect(BOKTextos, &QPushButton::clicked, this, &TFormEditarSesion1::BOKTextosClick);
    connect(BCancelarTextos, &QPushButton::clicked, this, &QDialog::reject);

    // The lines of table Asig, without their id.
    if (DataMod) {
        tabla_ = &DataMod->TablaAsigEditSes;
        if (tabla_->Abierta() || tabla_->Abrir()) {
            tabla_->DesactivarControles();
            for (int i = 0; i < tabla_->NumCampos(); ++i)
                tabla_->Campo(i).FijarVisible(false);
            for (const ColumnaAsig& c : ColumnasAsig)
                if (CampoDatos* f = tabla_->BuscarCampo(c.campo)) {
                    f->FijarVisible(true);
                    f->FijarAncho(c.ancho);
                    f->FijarEtiqueta(TituloColumna(c.campo));
                }
            tabla_->ActivarControles();
            DBGridAsig->FijarTabla(tabla_);
            DBGridAsig->FijarColores([](const std::string& campo, const std::string& texto, int& fondo, int& letra) {
                letra = 0;
                fondo = 0xFFFFFF;
                if (campo == "ASIG") {
                    const int n = BuscaAbrevAsig(texto.c_str(), -1);
                    if (n < 0 || n >= MaxNombresAsig || !ListaNombresAsig) return false;
                    fondo = static_cast<int>(ColorDocumento(ListaNombresAsig[n].COLORFONDO));
                    letra = static_cast<int>(ColorDocumento(ListaNombresAsig[n].COLORFUENT));
                    return true;
                }
                if (campo == "NCON" || campo == "NCONFLEX") {
                    const int n = std::atoi(texto.c_str());
                    if (n < 1 || n > 999 || !ListaConexiones) return false;
                    fondo = static_cast<int>(ColorDocumento(ListaConexiones[n].COLORFONDO));
                    letra = static_cast<int>(ColorDocumento(ListaConexiones[n].COLORFUENT));
                    return true;
                }
                return false;
            });
            // The columns in their order.
            QHeaderView* h = DBGridAsig->horizontalHeader();
            int destino = 0;
            for (const ColumnaAsig& c : ColumnasAsig) {
                const int logica = DBGridAsig->Modelo()->ColumnaDeCampo(c.campo);
                if (logica < 0) continue;
                h->moveSection(h->visualIndex(logica), destino++);
            }
            observador_ = tabla_->ObservarCambios([this](const CampoDatos* campo) {
                if (!campo) DataSourceAsigEditSesDataChange();
            });
        }
    }
    TraducirRejillas();
}

TFormEditarSesion1::~TFormEditarSesion1() {
    if (FormEditarSesion1 == this) FormEditarSesion1 = nullptr;
    if (tabla_) {
        tabla_->DejarDeObservar(observador_);
        DBGridAsig->FijarTabla(nullptr);
        tabla_->FijarFiltrado(false);
        tabla_->Cerrar();
    }
}

void TFormEditarSesion1::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!mostrado_) {
        mostrado_ = true;
        FormActivate();
    }
}

bool TFormEditarSesion1::eventFilter(QObject* objeto, QEvent* e) {
    if (e->type() == QEvent::FocusOut)
        for (CajaBusqueda* c : wwDBLookupComboDlgTexto)
            if (objeto == c) wwDBLookupComboDlgTextoExit(c);
    return QDialog::eventFilter(objeto, e);
}

void TFormEditarSesion1::FormActivate() {
    Mostrar();
    TraducirRejillas();
}

void TFormEditarSesion1::LlenarLineasReutilizables() {
    std::vector<std::vector<std::string>> filas;
    if (DataMod) {
        TablaDatos t(DataMod->FDConnectionTemp, "TextoCelda", "TEXTO");
        if (t.Abrir())
            for (bool hay = t.Primero() || !t.Vacia(); hay && !t.Fin(); hay = t.Siguiente())
                if (!t.Campo("TEXTO").Texto().empty()) filas.push_back({t.Campo("TEXTO").Texto()});
    }
    for (CajaBusqueda* c : wwDBLookupComboDlgTexto)
        c->FijarFilas({"TEXTO"}, filas);
}

void TFormEditarSesion1::TraducirRejillas() {
    const std::string grupos = TextoIdioma("SListaGrup", "Lista de grupos");
    const std::string profes = TextoIdioma("SListaProf", "Lista de profesores");
    const std::string aulas = TextoIdioma("SListaAulas", "Lista de aulas");
    for (CajaBusqueda* c : {wwDBLookupComboDlgGruposLib, wwDBLookupComboDlgGruposTexto})
        c->FijarTituloLista(grupos);
    for (CajaBusqueda* c : {wwDBLookupComboDlgProfesLib, wwDBLookupComboDlgProfesTexto})
        c->FijarTituloLista(profes);
    for (CajaBusqueda* c : {wwDBLookupComboDlgAulasLib, wwDBLookupComboDlgAulasTexto})
        c->FijarTituloLista(aulas);
    for (CajaBusqueda* c : wwDBLookupComboDlgTexto) {
        c->FijarTituloLista(TextoIdioma("STexto", "Texto"));
        c->FijarTitulo("TEXTO", TextoIdioma("STexto", "Texto"));
    }
    if (tabla_ && tabla_->Abierta()) {
        for (const ColumnaAsig& c : ColumnasAsig)
            if (CampoDatos* f = tabla_->BuscarCampo(c.campo)) f->FijarEtiqueta(TituloColumna(c.campo));
        if (DBGridAsig->Modelo()) {
            emit DBGridAsig->Modelo()->headerDataChanged(Qt::Horizontal, 0, DBGridAsig->Modelo()->columnCount() - 1);
            DBGridAsig->AjustarAnchos();
        }
    }
}

void TFormEditarSesion1::Mostrar() {
    RellenandoRejillaAsig = 1;
    struct Fin {
        ~Fin() { RellenandoRejillaAsig = 0; }
    } fin;
    if (tabla_ && tabla_->Abierta() && !usarConexFlex) {
        tabla_->DesactivarControles();
        for (const char* c : {"NCONFLEX", "NIVELCON"})
            if (CampoDatos* f = tabla_->BuscarCampo(c)) f->FijarVisible(false);
        tabla_->ActivarControles();
    }
    SesionDialogo = SesionEditada;
    if (TextoLibreActual >= 0 || TextoLibreEditado >= 0) MostrarTextoLibre();
    if (SesionDialogo >= 0) {
        for (char* t : {EdicionSesion.Asig, EdicionSesion.Grup, EdicionSesion.Prof, EdicionSesion.Aula,
                        EdicionSesion.Duracion, EdicionSesion.Tipo})
            t[0] = 0;
        EdicionSesion.DiaHora[0] = 0;
        MostrarSesion();
    }
    if (SesionDialogo < 0) {
        if (tabla_ && tabla_->Abierta()) {
            tabla_->FijarIndice("ID");
            tabla_->FijarFiltro(FiltroDatos::Igual("ID", "-1"));
            tabla_->FijarFiltrado(true);
        }
        DGConex->Fijar(CalcularDistribucion(-1, NINGUNO, ""));
        PageControl->setCurrentIndex(1);
        MostrarTextoLibre();
        wwDBLookupComboDlgTexto[0]->setFocus();
        return;
    }
    PageControl->setCurrentIndex(0);
    const int s = SesionDialogo;
    ActualizarCeldasConexFlex(s);
    DBGridAsig->show();
    DGConex->show();
    if (!tabla_ || !tabla_->Abierta()) return;
    tabla_->FijarFiltrado(false);
    tabla_->FijarIndice("ID");
    if (!tabla_->Localizar("ID", std::to_string(ListaSesiones[s].linea))) return;
    const std::string ncon = tabla_->Campo("NCON").Texto();
    const std::string nconflex = tabla_->Campo("NCONFLEX").Texto();
    const std::string nhoras = nhoras_ = tabla_->Campo("NHORAS").Texto();
    ConexionMostrada = NINGUNO;
    // Every line of the flexible connection, else of the connection, else the line alone.
    auto rango = [&](const char* campo, const std::string& valor) {
        tabla_->FijarIndice(campo);
        tabla_->FijarFiltro(FiltroDatos::Igual(campo, valor));
        tabla_->FijarFiltrado(true);
    };
    if (!nconflex.empty()) {
        rango("NCONFLEX", nconflex);
        ConexionMostrada = std::atoi(nconflex.c_str());
    } else if (!ncon.empty()) {
        rango("NCON", ncon);
        ConexionMostrada = std::atoi(ncon.c_str());
    } else {
        rango("ID", tabla_->Campo("ID").Texto());
    }
    DGConex->Fijar(CalcularDistribucion(s, ConexionMostrada, nhoras));
    // The row of the shown session: subject, group, teacher and room as described.
    tabla_->DesactivarControles();
    for (bool hay = tabla_->Primero() || !tabla_->Vacia(); hay && !tabla_->Fin(); hay = tabla_->Siguiente()) {
        const std::string prof = tabla_->Campo("PROF").Texto(), aula = tabla_->Campo("AULA0").Texto();
        if (tabla_->Campo("ASIG").Texto() == EdicionSesion.Asig &&
            tabla_->Campo("GRUP").Texto() == EdicionSesion.Grup && (prof == "*" || prof == EdicionSesion.Prof) &&
            (aula == "*" || aula == EdicionSesion.Aula))
            break;
    }
    if (tabla_->Fin()) tabla_->Ultimo();
    tabla_->ActivarControles();
    DGConex->update();
}

void TFormEditarSesion1::MostrarSesion() {
    if (SesionEditada >= 0)
        EstablecerSesionEditada(SesionEditada);
    else if (TextoLibreEditado >= 0)
        EstablecerTextoEditado(TextoLibreEditado);
    const RegSesion* s = SesionDialogo >= 0 && SesionDialogo <= UltimaSesion ? PtrSesion(SesionDialogo) : nullptr;
    labNomAsg->setText(L1(EdicionSesion.Asig));
    labProf->setText(L1(EdicionSesion.Prof));
    labGrup->setText(L1(EdicionSesion.Grup));
    labAula->setText(L1(EdicionSesion.Aula));
    auto reasignada = [](const RegEntidad* lista, int i) {
        return i >= 0 && i < VARIOS && lista ? std::string(lista[i].ABREV, strnlen(lista[i].ABREV, 10)) : std::string();
    };
    wwDBLookupComboDlgProfesLib->PonerTexto(s ? reasignada(ListaProfesores, s->profesorReasignado) : "");
    wwDBLookupComboDlgGruposLib->PonerTexto(s ? reasignada(ListaGrupos, s->grupoReasignado) : "");
    wwDBLookupComboDlgAulasLib->PonerTexto(s ? reasignada(ListaAulas, s->aulaReasignada) : "");
    const bool libre = s && s->posicion < 0;
    for (CajaBusqueda* c : {wwDBLookupComboDlgProfesLib, wwDBLookupComboDlgGruposLib, wwDBLookupComboDlgAulasLib})
        c->setEnabled(libre);
    labSesion->setText(L1(EdicionSesion.Duracion));
    labTipo->setText(L1(EdicionSesion.Tipo));
    labdh->setText(L1(EdicionSesion.DiaHora));
    if (s) {
        labses->setText(L1(TextoDuracionSesion(SesionDialogo)));
    } else {
        labses->clear();
        labdh->clear();
    }
    labProfVar->setText(L1(EdicionSesion.ProfVarios));
    labAulaVar->setText(L1(EdicionSesion.AulasVarias));
    BDisgregar->setEnabled(PuedeDisgregarEditor(SesionDialogo));
}

PeticionReasignacion TFormEditarSesion1::Peticion() const {
    auto texto = [](const QLabel* l) {
        char d[16] = {};
        AnsiDeWideN(d, l->text().toStdU16String(), 10);
        return std::string(d);
    };
    PeticionReasignacion p;
    p.prof = wwDBLookupComboDlgProfesLib->Texto(10);
    p.grup = wwDBLookupComboDlgGruposLib->Texto(10);
    p.aula = wwDBLookupComboDlgAulasLib->Texto(10);
    p.labProf = texto(labProf);
    p.labGrup = texto(labGrup);
    p.labAula = texto(labAula);
    p.labTipo = texto(labTipo);
    return p;
}

void TFormEditarSesion1::BCerrarClick() {
    AplicarReasignacion(SesionDialogo, Peticion());
    SesionEncontrada = CerrarEdicionSesion(SesionDialogo);
    SesionDialogo = SesionEncontrada;
    reject();
}

void TFormEditarSesion1::BOtraSesionClick() {
    AplicarReasignacion(SesionDialogo, Peticion());
    const int antes = SesionDialogo;
    SesionDialogo = OtraSesionEdicion(SesionDialogo);
    if (SesionDialogo == antes && SesionDialogo < 0) return;
    MostrarSesion();
}

void TFormEditarSesion1::BOtraAsigClick() {
    std::string asig, prof, grup, aula, sesion;
    {
        TFormBuscarSesion buscar(this);
        if (buscar.exec() != QDialog::Accepted) return;
        asig = buscar.Asig();
        prof = buscar.Prof();
        grup = buscar.Grup();
        aula = buscar.Aula();
        sesion = buscar.Sesion();
    }
    CopiarAbrevEditada(EdicionSesion.Asig, asig);
    CopiarAbrevEditada(EdicionSesion.Prof, prof);
    CopiarAbrevEditada(EdicionSesion.Grup, grup);
    CopiarAbrevEditada(EdicionSesion.Aula, aula);
    CopiarAbrevEditada(EdicionSesion.Duracion, sesion);
    AplicarReasignacion(SesionDialogo, Peticion());
    if (asig.empty() && prof.empty() && grup.empty() && aula.empty()) return;
    SesionDialogo = BuscarSesionCriterios(SesionDialogo);
    MostrarSesion();
    SesionEditada = SesionDialogo;
    Mostrar();
}

void TFormEditarSesion1::BLimpiarClick() {
    EdicionSesion.Sesion = -1;
    SesionDialogo = -1;
    for (char* t : {EdicionSesion.Aula, EdicionSesion.Prof, EdicionSesion.Grup, EdicionSesion.Asig,
                    EdicionSesion.ProfVarios, EdicionSesion.AulasVarias})
        t[0] = 0;
    MostrarSesion();
    DBGridAsig->hide();
    DGConex->hide();
}

void TFormEditarSesion1::BDisgregarClick() {
    if (SesionDialogo < 0) return;
    DisgregarSesionEditor(SesionDialogo);
    MostrarSesion();
    // The parts no longer go on into each other.
    DGConex->Fijar(CalcularDistribucion(SesionDialogo, ConexionMostrada, nhoras_));
}

void TFormEditarSesion1::DataSourceAsigEditSesDataChange() {
    if (RellenandoRejillaAsig || !tabla_ || !tabla_->Abierta() || tabla_->Vacia()) return;
    auto campo = [&](const char* n) {
        const std::string t = tabla_->Campo(n).Texto();
        return t.substr(0, 10);
    };
    SesionDialogo = -1;
    const int k =
        SesionDeFilaAsig(campo("ASIG"), campo("PROF"), campo("GRUP"), campo("AULA0"), campo("SESI"), campo("TIPO"));
    if (k >= 0) SesionDialogo = k;
    MostrarSesion();
}

void TFormEditarSesion1::MostrarTextoLibre() {
    const int t = TextoLibreEditor();
    if (t < 0) return;
    const TextoLibreDialogo d = LeerTextoLibreEditor(t, Entidades, IndiceEntidad);
    for (int k = 0; k < 5; ++k)
        wwDBLookupComboDlgTexto[k]->PonerTexto(d.lineas[k]);
    wwDBLookupComboDlgProfesTexto->PonerTexto(d.prof);
    wwDBLookupComboDlgGruposTexto->PonerTexto(d.grup);
    wwDBLookupComboDlgAulasTexto->PonerTexto(d.aula);
}

void TFormEditarSesion1::BOKTextosClick() {
    TextoLibreDialogo d;
    for (int k = 0; k < 5; ++k)
        d.lineas[k] = wwDBLookupComboDlgTexto[k]->Texto(25, false);
    d.prof = wwDBLookupComboDlgProfesTexto->Texto(10);
    d.grup = wwDBLookupComboDlgGruposTexto->Texto(10);
    d.aula = wwDBLookupComboDlgAulasTexto->Texto(10);
    // A refused text keeps the dialog open with what was typed.
    if (!GuardarTextoLibreEditor(d, DiaCelda, FranjaCelda)) return;
    MostrarTextoLibre();
    accept();
}

void TFormEditarSesion1::wwDBLookupComboDlgTextoExit(CajaBusqueda* caja) {
    const std::string linea = caja->Texto(25);
    if (linea.empty()) return;
    AnadirLineaReutilizable(linea);
}

// ---------------------------------------------------------------------------

void TMarcoSoluc::MEditarClick() {
    // The editor changes the solution: offered as the other editing commands are.
    if (!HaySolucion || HayErrores) return;
    RejillaSolucion* rejilla = RejillaActual;
    int dia = 0, franja = 0, entidad = 0;
    if (!CeldaSeleccionada(dia, franja, entidad)) return;
    EdicionEnCurso = ContextoEdicion{Entidades, entidad, MarcoActual, VistaActiva()};
    if (rejilla) rejilla->setEnabled(false);
    int s = SesionDeCelda(Entidades, entidad, dia, franja);
    if (s < 0 && SesionEditada >= 0 && SesionEditada <= UltimaSesion && ListaSesiones[SesionEditada].posicion < 0)
        s = SesionEditada;
    const int t = BuscarTextoEnCelda(dia, franja, Entidades, entidad);
    {
        TFormEditarSesion1 editor(this);
        Principal()->TraducirForm(&editor);
        SesionEditada = s;
        TextoLibreEditado = t;
        editor.Entidades = Entidades;
        editor.IndiceEntidad = entidad;
        editor.DiaCelda = dia;
        editor.FranjaCelda = franja;
        editor.exec();
    }
    if (rejilla) {
        rejilla->setEnabled(true);
        rejilla->setFocus();
    }
    RefrescarSolucion();
}
