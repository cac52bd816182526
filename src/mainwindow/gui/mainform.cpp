#include "mainwindow/gui/mainform.h"

#include "mainwindow/gui/comandosimpresion.h"

#include "entrydialogs/gui/panelesdatos.h"
#include "entrydialogs/gui/planti.h"

#include "engine/generacion.h"
#include "engine/gui/generar.h"
#include "entry/gui/marcodatos.h"
#include "mainwindow/gui/acercade.h"
#include "mainwindow/gui/ayuda.h"
#include "mainwindow/gui/comandosgeneracion.h"
#include "mainwindow/gui/menus.h"
#include "mainwindow/gui/traducir.h"
#include "model/cambioidioma.h"
#include "model/gui/cambioidioma.h"
#include "model/gui/cambioidioma2.h"
#include "model/gui/fuenteqt.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "model/servicios.h"
#include "platform/ajustes.h"
#include "platform/archivos.h"
#include "platform/gui/controles.h"
#include "platform/gui/ganchos.h"
#include "platform/interfaz.h"
#include "platform/texto.h"
#include "printing/gui/confcelda.h"
#include "shell/configuracion.h"
#include "shell/documento.h"
#include "shell/estados.h"
#include "solution/gui/marcosoluc.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFontComboBox>
#include <QFontDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QStyleFactory>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

TMainForm* MainForm = nullptr;

namespace {

// Room for what a window manager adds around a window (title bar and
// borders), which is not known before the window is on screen.
const QSize MarcoSupuesto(16, 48);

// The free area of the screen a window is on, or of the primary screen.
QRect AreaLibre(const QWidget* w) {
    const QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect();
}

QString Utf8(const char* t) {
    return QString::fromUtf8(t);
}

// Colours of the design, given as 0x00BBGGRR.
QColor ColorBGR(unsigned v) {
    return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF);
}

QWidget* Panel(QWidget* padre, const char* nombre, unsigned color) {
    auto* p = new QWidget(padre);
    p->setObjectName(nombre);
    p->setAutoFillBackground(true);
    QPalette pal = p->palette();
    pal.setColor(QPalette::Window, ColorBGR(color));
    p->setPalette(pal);
    return p;
}

// Commands of this window that work now; the rest belong to windows still to
// come and stay disabled until their owner connects them (FijarComando).
const char* const kComandosPropios[] = {
    "MSalir",
    "MSalir0",
    "MFuente",
    "MFuente0",
    "MReorganizarAutomat",
    "MContenidos",
    "MContenidos0",
    "MComoUsar",
    "MComoUsarAyuda0",
    "MAcercaDe",
    "MAcercaDe0",
    "MCambioIdioma",
    "MCambioIdioma0",
    "MCambioTextosImpHorarios",
    "MCambioTextosImpHorarios0",
    "MConfigurarplantillas0",
    "MConfigurarPlantillas",
};

// A flat picture for a toolbar button: a standard icon where the style has
// one, else a drawn glyph.
QIcon IconoBoton(QStyle* estilo, const QString& nombre) {
    static const std::pair<const char*, QStyle::StandardPixmap> estandar[] = {
        {"SpeedButton4", QStyle::SP_FileIcon},
        {"SpeedButton8", QStyle::SP_DialogOpenButton},
        {"SpeedButton3", QStyle::SP_DialogSaveButton},
        {"SpeedButton5", QStyle::SP_FileDialogNewFolder},
        {"SpeedButtonUndo", QStyle::SP_ArrowBack},
        {"SpeedButtonRedo", QStyle::SP_ArrowForward},
        {"SpeedButtonBusca", QStyle::SP_FileDialogContentsView},
    };
    for (const auto& [n, sp] : estandar)
        if (nombre == n) return estilo->standardIcon(sp);
    QPixmap px(32, 32);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    QColor tinta(40, 70, 120);
    if (nombre.startsWith("SBLayout")) {
        // Data above, solution below: the split each button gives.
        QRect marco(3, 4, 26, 24);
        p.setPen(QPen(tinta, 1.5));
        p.setBrush(QColor(240, 240, 240));
        p.drawRect(marco);
        int corte = nombre.endsWith('1') ? 16 : nombre.endsWith('2') ? 28 : 4;
        p.fillRect(QRect(4, corte, 25, 28 - corte), QColor(126, 148, 172));
        return QIcon(px);
    }
    static const std::pair<const char*, const char*> glifos[] = {
        {"SpeedButton9", "Imp"},          {"SpeedButtonCorta", "Cor"},
        {"SpeedButtonCopia", "Cop"},      {"SpeedButtonPega", "Peg"},
        {"SpeedButtonFiltro", "Fil"},     {"SpeedButtonCopiar", "Cop"},
        {"SpeedButtonQuitar", "Qui"},     {"SpeedButtonPoner", "Pon"},
        {"SpeedButtonConfCelda", "Cel"},  {"SpeedButtonFijar", "Fij"},
        {"SpeedButtonfijartodo", "FT"},   {"SpeedButtonFijarhorario", "FH"},
        {"SpeedButtonMarcar", "Mar"},     {"SpeedButtonMarcartodo", "MT"},
        {"SpeedButtonPermutar", "Per"},   {"SpeedButtonIntercambiar", "Int"},
        {"SpeedButtonCopiaClip", "Clip"},
    };
    QString texto = "?";
    for (const auto& [n, g] : glifos)
        if (nombre == n) texto = g;
    p.setPen(QPen(tinta, 1.5));
    p.setBrush(QColor(250, 250, 250));
    p.drawRoundedRect(QRectF(2, 4, 28, 24), 4, 4);
    QFont f = p.font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(2, 4, 28, 24), Qt::AlignCenter, texto);
    return QIcon(px);
}

} // namespace

TMainForm::TMainForm(QWidget* padre) : QMainWindow(padre) {
    MainForm = this;
    setObjectName("MainForm");
    // The designed caption, until the first activation writes the real one.
    setWindowTitle("Zarviwin Plus");
    // The designed size where the screen has room for it and its frame,
    // centred: the size the window manager gives back when the user leaves
    // the maximized window.
    if (const QRect libre = AreaLibre(this); libre.isValid()) {
        const QSize tamano = QSize(1100, 720).boundedTo(libre.size() - MarcoSupuesto);
        resize(tamano);
        const QSize resto = libre.size() - tamano - MarcoSupuesto;
        move(libre.topLeft() + QPoint(std::max(resto.width() / 2, 0), std::max(resto.height() / 2, 0)));
    } else {
        resize(1100, 720);
    }
    CrearMenus();
    CrearBarraHerramientas();
    CrearPaneles();
    CrearBarraEstado();
    ConectarComandos();
    inactivo_ = new QTimer(this);
    inactivo_->setInterval(1000);
    connect(inactivo_, &QTimer::timeout, this, &TMainForm::AplicacionInactiva);
    // F1 in any window of the program, dialogs included.
    qApp->installEventFilter(new FiltroAyuda(this));
    GanchosDeVentanas().AyudaDeVentana = [](const QWidget* w) { MostrarAyuda(PaginaAyudaDe(w)); };
}

TMainForm::~TMainForm() {
    FormDestroy();
    if (MainForm == this) MainForm = nullptr;
}

QStatusBar* TMainForm::BarraEstado() const {
    return statusBar();
}

QAction* TMainForm::Accion(const QString& nombre) const {
    return findChild<QAction*>(nombre);
}

QWidget* TMainForm::PanelSB(const QString& nombre) const {
    return speedBar_->findChild<QWidget*>(nombre);
}

// ---------------------------------------------------------------------------
// Building the window

void TMainForm::CrearMenus() {
    auto construir = [this](std::span<const ElementoMenu> elementos, QList<QMenu*>& superiores) {
        QMenu* pila[4] = {};
        for (std::size_t i = 0; i < elementos.size(); ++i) {
            const ElementoMenu& e = elementos[i];
            bool submenu = i + 1 < elementos.size() && elementos[i + 1].nivel > e.nivel;
            QAction* a = nullptr;
            if (e.nivel == 0 || submenu) {
                auto* m = new QMenu(Utf8(e.texto), this);
                m->setObjectName(e.nombre);
                m->menuAction()->setObjectName(QString(e.nombre) + "_accion");
                if (e.nivel == 0)
                    superiores << m;
                else
                    pila[e.nivel - 1]->addMenu(m);
                pila[e.nivel] = m;
                a = m->menuAction();
            } else if (std::strcmp(e.texto, "-") == 0) {
                a = pila[e.nivel - 1]->addSeparator();
                a->setObjectName(e.nombre);
            } else {
                a = new QAction(Utf8(e.texto), this);
                a->setObjectName(e.nombre);
                if (e.atajo) a->setShortcut(QKeySequence(QString::fromLatin1(e.atajo)));
                pila[e.nivel - 1]->addAction(a);
                a->setEnabled(false);
            }
            if (e.sugerencia) {
                QString s = Utf8(e.sugerencia);
                a->setToolTip(s.section('|', 0, 0));
                a->setStatusTip(s.contains('|') ? s.section('|', 1, 1) : s);
            }
            if (e.ayuda) a->setProperty("ContextoAyuda", e.ayuda);
        }
    };
    construir(ElementosMenuInicio(), menusInicio_);
    construir(ElementosMenuDatos(), menusDatos_);
    menuBar()->setObjectName("BarraMenu");
    for (const char* n : kComandosPropios)
        if (QAction* a = Accion(n)) a->setEnabled(true);
    if (QAction* a = Accion("MReorganizarAutomat")) a->setCheckable(true);
    // The recent files show their whole paths as tips; the captions fit the
    // screen the menu opens on.
    for (const char* n : {"MHistoria", "MHistoria0"})
        if (auto* m = findChild<QMenu*>(n)) {
            m->setToolTipsVisible(true);
            connect(m, &QMenu::aboutToShow, this, &TMainForm::RotularHistoria);
        }
    PonerMenu(MenuPrincipal::Datos);
}

void TMainForm::PonerMenu(MenuPrincipal menu) {
    menuActual_ = menu;
    menuBar()->clear();
    for (QMenu* m : menu == MenuPrincipal::Inicio ? menusInicio_ : menusDatos_)
        menuBar()->addMenu(m);
}

void TMainForm::MostrarComandosDocumento(bool visibles) {
    for (const char* n : ComandosDocumento()) {
        if (auto* m = findChild<QMenu*>(n))
            m->menuAction()->setVisible(visibles);
        else if (QAction* a = Accion(n))
            a->setVisible(visibles);
    }
}

void TMainForm::CrearBarraHerramientas() {
    speedBar_ = new QToolBar(this);
    speedBar_->setObjectName("SpeedBarInicio");
    speedBar_->setMovable(false);
    speedBar_->setFloatable(false);
    speedBar_->setAutoFillBackground(true);
    speedBar_->setStyleSheet("QToolBar#SpeedBarInicio { background: white; border: none; padding: 2px; }");
    addToolBar(Qt::TopToolBarArea, speedBar_);
    QHash<QString, QHBoxLayout*> filas;
    for (const char* n : {"PanelSBAbrir", "PanelSBGuardar", "PanelSBDatos", "PanelSBSoluc"}) {
        auto* panel = new QWidget(speedBar_);
        panel->setObjectName(n);
        auto* fila = new QHBoxLayout(panel);
        fila->setContentsMargins(2, 0, 6, 0);
        fila->setSpacing(1);
        filas[n] = fila;
        QAction* a = speedBar_->addWidget(panel);
        a->setObjectName(QString(n) + "_accion");
        a->setVisible(QString(n) == "PanelSBAbrir");
    }
    for (const BotonBarra& b : BotonesBarra()) {
        auto* boton = new QToolButton(speedBar_);
        boton->setObjectName(b.nombre);
        boton->setAutoRaise(true);
        boton->setFixedSize(48, 48);
        boton->setIconSize(QSize(32, 32));
        boton->setIcon(IconoBoton(style(), b.nombre));
        QString s = Utf8(b.sugerencia);
        boton->setToolTip(s.section('|', 0, 0));
        boton->setStatusTip(s.contains('|') ? s.section('|', 1, 1) : s);
        filas[b.panel]->addWidget(boton);
        boton->setEnabled(QString(b.nombre).startsWith("SBLayout"));
        if (b.accion) {
            QAction* a = Accion(b.accion);
            connect(boton, &QToolButton::clicked, a, &QAction::trigger);
            connect(a, &QAction::changed, boton, [boton, a] { boton->setEnabled(a->isEnabled()); });
            boton->setEnabled(a->isEnabled());
        }
        if (QString(b.nombre).startsWith("SBLayout"))
            connect(boton, &QToolButton::clicked, this, [this, n = QString(b.nombre)] { LayoutClick(n); });
    }
    auto* etiqueta = new QLabel(Utf8("Estilos"), speedBar_);
    etiqueta->setObjectName("LEstilos");
    cbEstilos_ = new QComboBox(speedBar_);
    cbEstilos_->setObjectName("CBEstilos");
    cbEstilos_->setMinimumWidth(150);
    filas["PanelSBAbrir"]->addSpacing(8);
    filas["PanelSBAbrir"]->addWidget(etiqueta);
    filas["PanelSBAbrir"]->addSpacing(4);
    filas["PanelSBAbrir"]->addWidget(cbEstilos_);

    cbSincro_ = new QCheckBox(Utf8("Sincro"), speedBar_);
    cbSincro_->setObjectName("CBSincro");
    QFont negrita("Arial");
    negrita.setBold(true);
    cbSincro_->setFont(negrita);
    fuentes_ = new QFontComboBox(speedBar_);
    fuentes_->setObjectName("OvcFontComboBox");
    fuentes_->setToolTip(Utf8("Fuentes"));
    fuentes_->setStatusTip(Utf8("Seleccionar fuente"));
    tamanos_ = new QComboBox(speedBar_);
    tamanos_->setObjectName("OvcComboSizeFontBox");
    tamanos_->setEditable(true);
    for (const char* t : {"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"})
        tamanos_->addItem(t);
    tamanos_->setToolTip(Utf8("Tamaño"));
    tamanos_->setStatusTip(Utf8("Seleccionar tamaño de fuente"));
    filas["PanelSBDatos"]->addWidget(cbSincro_);
    filas["PanelSBDatos"]->addWidget(fuentes_);
    filas["PanelSBDatos"]->addWidget(tamanos_);
}

void TMainForm::CrearPaneles() {
    splitVert_ = new QSplitter(Qt::Horizontal, this);
    splitVert_->setObjectName("SplitVert");
    splitVert_->setHandleWidth(6);
    auto* panel1 = Panel(splitVert_, "Panel1", 11310206);
    panelInfo_ = Panel(splitVert_, "PanelInfo", 15790320);
    panelInfo_->setMinimumWidth(0);
    splitVert_->addWidget(panel1);
    splitVert_->addWidget(panelInfo_);
    splitVert_->setStretchFactor(0, 1);
    splitVert_->setCollapsible(0, false);

    auto* disposicion = new QVBoxLayout(panel1);
    disposicion->setContentsMargins(0, 0, 0, 0);
    splitHor_ = new QSplitter(Qt::Vertical, panel1);
    splitHor_->setObjectName("SplitHor");
    splitHor_->setHandleWidth(6);
    disposicion->addWidget(splitHor_);
    panelDat_ = Panel(splitHor_, "PanelDat", 15790320);
    panelSol_ = Panel(splitHor_, "PanelSol", 15790320);
    splitHor_->addWidget(panelDat_);
    splitHor_->addWidget(panelSol_);
    // The data side gives way to the solution ("Ver solo Solución"): the
    // data-entry window is clipped rather than holding the splitter at its
    // own minimum height. Otherwise it keeps the tabs and a few rows of the
    // grids of the tab in front, whatever moves the divider: a drag, another
    // tab, a smaller window (AjustarMinimoDatos). The solution side keeps its
    // minimum while shown, so that a timetable always shows.
    panelDat_->setMinimumHeight(1);
    splitHor_->setStretchFactor(0, 1);
    splitHor_->setCollapsible(0, false);
    splitHor_->handle(1)->installEventFilter(this);
    for (QWidget* p : {panelDat_, panelSol_, panelInfo_}) {
        auto* l = new QVBoxLayout(p);
        l->setContentsMargins(0, 0, 0, 0);
    }
    // The watermark that shows while no window covers the data panel.
    auto* marca = new QLabel("ZarviWin Plus", panelDat_);
    marca->setObjectName("LMarcaPanelDat");
    marca->setAlignment(Qt::AlignCenter);
    QFont f("MS UI Gothic");
    f.setPixelSize(96);
    marca->setFont(f);
    QPalette pal = marca->palette();
    pal.setColor(QPalette::WindowText, QColor(192, 192, 192));
    marca->setPalette(pal);
    panelDat_->layout()->addWidget(marca);
    // A screen narrower or lower than what the panels need scrolls them
    // instead of asking the window to grow past it.
    auto* desplaza = new QScrollArea(this);
    desplaza->setObjectName("DesplazaPaneles");
    desplaza->setFrameShape(QFrame::NoFrame);
    desplaza->setWidgetResizable(true);
    // It only scrolls: the focus goes on to the windows inside it.
    desplaza->setFocusPolicy(Qt::NoFocus);
    desplaza->setWidget(splitVert_);
    setCentralWidget(desplaza);
    connect(splitHor_, &QSplitter::splitterMoved, this, &TMainForm::SplitHorMoved);
    connect(splitVert_, &QSplitter::splitterMoved, this, &TMainForm::SplitVertMoved);
}

void TMainForm::CrearBarraEstado() {
    QStatusBar* barra = statusBar();
    barra->setObjectName("StatusLine");
    barra->setFixedHeight(22);
    panel0_ = new QLabel(barra);
    panel0_->setObjectName("Panel0");
    panel0_->setMinimumWidth(250);
    // The hints include paths (the recent files), shown as written.
    panel0_->setTextFormat(Qt::PlainText);
    auto* panel1 = new QWidget(barra);
    panel1->setObjectName("Panel1");
    panel1->setFixedWidth(100);
    auto* l = new QHBoxLayout(panel1);
    l->setContentsMargins(2, 0, 2, 0);
    medidor_ = new QProgressBar(panel1);
    medidor_->setObjectName("OvcMeter1");
    medidor_->setRange(0, 100);
    medidor_->setValue(0);
    medidor_->setFixedSize(96, 16);
    medidor_->setTextVisible(false);
    medidor_->setStyleSheet("QProgressBar { background: palette(window); border: 1px solid gray; }"
                            "QProgressBar::chunk { background: navy; }");
    l->addWidget(medidor_);
    panel2_ = new QLabel(barra);
    panel2_->setObjectName("Panel2");
    panel2_->setMinimumWidth(50);
    QPalette pal = panel2_->palette();
    pal.setColor(QPalette::WindowText, Qt::red);
    panel2_->setPalette(pal);
    QFont f = panel2_->font();
    f.setBold(true);
    panel2_->setFont(f);
    barra->addWidget(panel0_);
    barra->addWidget(panel1);
    barra->addWidget(panel2_, 1);
}

void TMainForm::ConectarComandos() {
    for (const char* n : {"MSalir", "MSalir0"})
        connect(Accion(n), &QAction::triggered, this, &QWidget::close);
    for (const char* n : {"MFuente", "MFuente0"})
        connect(Accion(n), &QAction::triggered, this, &TMainForm::MFuenteClick);
    for (const char* n : {"MContenidos", "MContenidos0"})
        connect(Accion(n), &QAction::triggered, this, &TMainForm::HelpContents);
    for (const char* n : {"MComoUsar", "MComoUsarAyuda0"})
        connect(Accion(n), &QAction::triggered, this, &TMainForm::HelpHowToUse);
    for (const char* n : {"MAcercaDe", "MAcercaDe0"})
        connect(Accion(n), &QAction::triggered, this, &TMainForm::HelpAbout);
    for (const char* n : {"MCambioIdioma", "MCambioIdioma0"})
        connect(Accion(n), &QAction::triggered, this, &TMainForm::MCambioIdiomaClick);
    for (const char* n : {"MCambioTextosImpHorarios", "MCambioTextosImpHorarios0"})
        connect(Accion(n), &QAction::triggered, this, &TMainForm::MCambioTextosImpHorariosClick);
    for (const char* n : {"MConfigurarplantillas0", "MConfigurarPlantillas"})
        connect(Accion(n), &QAction::triggered, this, [this] { EjecutarMarcoPlanti(this); });
    connect(Accion("MReorganizarAutomat"), &QAction::triggered, this, &TMainForm::MReorganizarAutomatClick);
    // Enabled with the first solution window; each use opens one more, floating.
    connect(Accion("MMarcoSoluciones"), &QAction::triggered, this, [this] { CrearMarcoSoluc(); });
    connect(cbSincro_, &QCheckBox::clicked, this, &TMainForm::CBSincroClick);
    // Before the solution window's own entry, connected later, reads the error state.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* antes, QWidget* ahora) {
        if (ahora && panelSol_->isAncestorOf(ahora) && !(antes && panelSol_->isAncestorOf(antes))) PanelSolEnter();
    });
    connect(fuentes_, &QFontComboBox::currentFontChanged, this, &TMainForm::OvcFontComboBoxChange);
    connect(tamanos_, &QComboBox::currentTextChanged, this, &TMainForm::OvcComboSizeFontBoxChange);
    connect(cbEstilos_, &QComboBox::activated, this, &TMainForm::CBEstilosChange);
    // What has a command behind it (the menu walk's test reads it).
    for (const char* n : kComandosPropios)
        Accion(n)->setProperty("ConOrden", true);
    Accion("MMarcoSoluciones")->setProperty("ConOrden", true);
}

void TMainForm::FijarComando(const QString& nombre, std::function<void()> orden) {
    QAction* a = Accion(nombre);
    if (!a) return;
    disconnect(a, &QAction::triggered, nullptr, nullptr);
    // A command from a menu or a toolbar button acts on what is typed in a
    // cell's editor, which the command does not close by taking the focus.
    a->setProperty("ConOrden", true);
    connect(a, &QAction::triggered, this, [this, orden] {
        // What the previous command said it did stays in the status bar until now.
        EmpezarComandoEstado();
        if (CerrarEditorAbierto())
            QMetaObject::invokeMethod(
                this, [orden] { orden(); }, Qt::QueuedConnection);
        else
            orden();
    });
    a->setEnabled(true);
}

bool TMainForm::CerrarEditorAbierto() {
    for (int i = 0; i < 10; ++i)
        if (auto* m = qobject_cast<TMarcoSoluc*>(MarcoSoluc(i))) m->GuardarComentariosAbiertos();
    QWidget* f = QApplication::focusWidget();
    if (!f) return false;
    QAbstractItemView* vista = nullptr;
    for (QWidget* w = f->parentWidget(); w && !vista; w = w->parentWidget())
        vista = qobject_cast<QAbstractItemView*>(w);
    // A cell editor (a widget inside a view's viewport): its delegate commits
    // and closes it when it loses the focus; the text is written by a queued call.
    if (vista && vista->viewport()->isAncestorOf(f)) {
        f->clearFocus();
        vista->setFocus();
        return true;
    }
    // A record field writes its text when its editing ends, which the focus
    // leaving it does; it keeps the focus.
    if (!vista && qobject_cast<QLineEdit*>(f)) {
        f->clearFocus();
        f->setFocus();
    }
    return false;
}

// ---------------------------------------------------------------------------
// Start-up and shutdown

bool TMainForm::FormCreate(const std::string& carpetaPrograma) {
    if (!ReservarDatos()) return false;
    modeloReservado_ = true;
    // The program folder is fixed once: the per-user working folder.
    CarpetaPrograma = carpetaPrograma;
    FuenteRejillas = FuenteNueva();
    LiberarFuentesConfCeldas();
    LeerConfiguracion(ConfigPrograma);
    AplicarConfiguracion();
    // The user's settings always replace the language and the style.
    if (const std::string motivo = AjustesIlegibles(); !motivo.empty())
        AvisarArchivoIlegible(RutaAjustesUsuario(), motivo);
    // Without a stored language the one of the settings file (or "Castellano") stays.
    if (!IdiomaActual[0]) CopiarTexto(IdiomaActual, "Castellano");
    CopiarTexto(IdiomaActual, std::string_view(LeerAjuste("Idioma", IdiomaActual)).substr(0, 40));
    LeerNombreCentro();
    EstiloActual = static_cast<int>(LeerAjusteEntero("Estilo", 14));
    AbrirArchivoIdioma(RutaIdioma(CarpetaPrograma, IdiomaActual));
    // The day names drawn and printed come from the language at once, not
    // at the first activation, which may come late or, without a window
    // manager, not at all.
    CargarTitulosYDias();
    ActualizarHistoria();
    FijarAltoPanelSol(5);
    splitVert_->setSizes({std::max(width() - 5, 1), 5});
    Accion("MReorganizarAutomat")->setChecked(ReorganizarAutomat != 0);
    MostrarFuenteEnCombos();
    ReiniciarBasesTrabajo();
    inactivo_->start();
    CargarEstilos();

    MostrarComandosDocumento(false);
    SolucionModificada = 0;
    DatosModificados = 0;
    ComprobacionActiva = 1;
    ClavesPendientes = 1;
    SesionActual = -1;
    return true;
}

void TMainForm::AplicarConfiguracion() {
    AjustarTamanosPaneles(width(), height());
    cbSincro_->setChecked(SincroActivo != 0);
    MostrarFuenteEnCombos();
}

void TMainForm::FormDestroy() {
    if (destruido_ || !modeloReservado_) return;
    destruido_ = true;
    inactivo_->stop();
    SincroActivo = cbSincro_->isChecked() ? 1 : 0;
    EscribirConfiguracion(ConfigPrograma);
    LiberarFuentesConfCeldas();
    LiberarDatos();
    CerrarArchivoIdioma();
}

void TMainForm::closeEvent(QCloseEvent* e) {
    // A run holds the model: the run window has to be left first.
    if (FormGenerar || GeneracionEnCurso()) {
        e->ignore();
        return;
    }
    // Text still in a cell's editor is part of what may be saved: the
    // question comes once it is in its table.
    if (CerrarEditorAbierto()) {
        e->ignore();
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    // Only a change asks: a question after a save or with nothing changed
    // would teach users to answer "No".
    if (NombreDocumento[0] == '\0' || !DatosCargados || (!DatosModificados && !SolucionModificada)) {
        e->accept();
        return;
    }
    // A save that failed or that the user cancelled leaves the window open: closing now would lose the changes.
    if (!PreguntarSalvarDocumento(true, [this] { return !salvarDocumento_ || salvarDocumento_(); })) {
        e->ignore();
        return;
    }
    e->accept();
}

void TMainForm::AplicacionInactiva() {
    // A modal dialog or a run holds the user: a backup due now is skipped,
    // not saved from under them.
    if (comprobarRespaldo_) comprobarRespaldo_(QApplication::activeModalWidget() || FormGenerar);
    // A change of the data, which no solution window shows, ends a word that the document was saved.
    RevisarEstadoSalvado();
}

// ---------------------------------------------------------------------------
// Activation, caption, texts

void TMainForm::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TMainForm::FormActivate() {
    TraducirForm(this);
    CargarTitulosYDias();
    ActualizarTitulo();
}

bool TMainForm::event(QEvent* e) {
    // Hints go to panel 0, never as a temporary message over the three panels.
    if (e->type() == QEvent::StatusTip) {
        panel0_->setText(static_cast<QStatusTipEvent*>(e)->tip());
        return true;
    }
    return QMainWindow::event(e);
}

void TMainForm::ActualizarTitulo() {
    // The path as the file system spells it: lowered, "pruebaN" would read as another file's name.
    const std::string ruta = RutaSinExtension(RutaDocumento);
    setWindowTitle("ZarviWin Plus  " + QStringDeRuta(ruta));
}

void TMainForm::ActualizarHistoria() {
    AnotarHistoria();
    QAction* items[2][5];
    for (int i = 0; i < 5; ++i) {
        items[0][i] = Accion(QString("MHist0%1").arg(i + 1));
        items[1][i] = Accion(QString("MHist%1").arg(i + 1));
        for (auto& fila : items)
            fila[i]->setVisible(false);
    }
    int siguiente = 0;
    for (int e = 4; e >= 0; --e) {
        if (ListaHistoria[e].empty()) continue;
        // The command takes the path from the item's data, whole; the tips
        // show it whole (one that looks like markup, as written).
        const QByteArray bytes = QByteArray::fromStdString(ListaHistoria[e]);
        const QString visible = QStringDeRuta(ListaHistoria[e]);
        const QString tip =
            Qt::mightBeRichText(visible) ? Qt::convertFromPlainText(visible, Qt::WhiteSpaceNormal) : visible;
        for (auto& fila : items) {
            fila[siguiente]->setData(bytes);
            fila[siguiente]->setStatusTip(visible);
            fila[siguiente]->setToolTip(tip);
            fila[siguiente]->setVisible(true);
        }
        ++siguiente;
    }
    RotularHistoria();
}

void TMainForm::RotularHistoria() {
    // A path wider than half the screen is shortened in the middle, so that
    // the menu fits the screen beside the one it opens from.
    const QScreen* pantalla = screen();
    const int ancho = std::max(pantalla ? pantalla->availableGeometry().width() / 2 : 400, 200);
    for (const char* nombre : {"MHistoria", "MHistoria0"}) {
        auto* menu = findChild<QMenu*>(nombre);
        if (!menu) continue;
        const QFontMetrics medida(menu->font());
        for (QAction* a : menu->actions()) {
            const QString ruta = QStringDeRuta(a->data().toByteArray().toStdString());
            // A "&" in a caption is a mnemonic mark: the caption doubles it.
            if (!ruta.isEmpty()) a->setText(medida.elidedText(ruta, Qt::ElideMiddle, ancho).replace('&', "&&"));
        }
    }
}

void TMainForm::TraducirForm(QWidget* form) {
    TraducirFormQt(form);
}

void TMainForm::TextoPanel2(const QString& texto) {
    panel2_->setText(texto);
}

// ---------------------------------------------------------------------------
// Panels

bool TMainForm::AcoplarPanelInfo(QWidget* panel) {
    if (!panel) return false;
    if (!panelInfo_->layout()) {
        auto* l = new QVBoxLayout(panelInfo_);
        l->setContentsMargins(0, 0, 0, 0);
    }
    if (panel->parentWidget() != panelInfo_) {
        panel->setParent(panelInfo_);
        panelInfo_->layout()->addWidget(panel);
    }
    panel->show();
    // A collapsed panel opens to its remembered width.
    if (panelInfo_->width() < 50) {
        const int total = splitVert_->width() > 0 ? splitVert_->width() : width();
        const int ancho =
            AnchoPanelInfo >= 50 && AnchoPanelInfo < total - 100 ? AnchoPanelInfo : std::min(500, total / 2);
        splitVert_->setSizes({std::max(total - ancho, 1), ancho});
    }
    return true;
}

void TMainForm::FijarAltoPanelSol(int alto) {
    int total = splitHor_->height() > 0 ? splitHor_->height() : height();
    alto = std::clamp(alto, 0, std::max(total - 1, 0));
    splitHor_->setSizes({std::max(total - alto, 1), alto});
}

void TMainForm::LayoutClick(const QString& nombre) {
    int alto = -1;
    int barra = PanelSB("PanelSBAbrir")->height();
    if (nombre == "SBLayout1")
        alto = static_cast<int>((height() - barra) * 0.5);
    else if (nombre == "SBLayout2")
        alto = 0;
    else if (nombre == "SBLayout3" && !HayErrores)
        alto = height() - barra - 80;
    if (alto >= 0) {
        soloSolucion_ = nombre == "SBLayout3";
        AjustarMinimoDatos();
        AltoPanelSol = AltoPanelSolNormal = alto;
        FijarAltoPanelSol(alto);
    }
}

void TMainForm::AjustarPanelSol() {
    if (!marcoDatos_) return;
    // The error list may have come or gone under the tabs.
    AjustarMinimoDatos();
    // A floating solution window shows the solution; the docked panel stays as it is.
    for (int i = 1; i < 10; ++i)
        if (RanurasSoluc[i]) return;
    // Shut for the data errors, the solution side asks for no room: its
    // minimum would make the panels higher than the window, which would then
    // scroll the tabs out of sight.
    panelSol_->setMinimumHeight(HayErrores ? 1 : 0);
    if (HayErrores) {
        AltoPanelSol = 0;
        FijarAltoPanelSol(0);
    } else {
        AltoPanelSol = AltoPanelSolNormal;
        FijarAltoPanelSol(AltoPanelSol);
    }
}

void TMainForm::AjustarMinimoDatos() {
    auto* datos = qobject_cast<TMarcoDatos*>(marcoDatos_.data());
    const int minimo = datos && !datos->isHidden() && !soloSolucion_ ? std::max(datos->AltoMinimoPagina(), 1) : 1;
    // The splitter moves the divider down to it on its next layout.
    if (panelDat_->minimumHeight() != minimo) panelDat_->setMinimumHeight(minimo);
}

bool TMainForm::eventFilter(QObject* objeto, QEvent* e) {
    // A drag of the divider ends "Ver solo Solución": the data side keeps its rows again.
    if (splitHor_ && objeto == splitHor_->handle(1) && e->type() == QEvent::MouseButtonPress) {
        soloSolucion_ = false;
        AjustarMinimoDatos();
        // Dragged open, the solution side keeps its minimum again.
        panelSol_->setMinimumHeight(0);
    }
    return QMainWindow::eventFilter(objeto, e);
}

void TMainForm::SplitHorMoved() {
    AltoPanelSol = panelSol_->height();
    if (!HayErrores) AltoPanelSolNormal = AltoPanelSol;
}

void TMainForm::SplitVertMoved() {
    AnchoPanelInfo = panelInfo_->width();
}

// ---------------------------------------------------------------------------
// Styles, fonts and the small commands of the window

void TMainForm::CargarEstilos() {
    // Entry 0 is the desktop's own style; the stored index picks an entry.
    estilos_ = QStringList{Utf8("Sistema")} + QStyleFactory::keys();
    cbEstilos_->clear();
    cbEstilos_->addItems(estilos_);
    // An index outside the list leaves the desktop's style, and the combo says so.
    cbEstilos_->setCurrentIndex(EstiloActual > 0 && EstiloActual < estilos_.size() ? EstiloActual : 0);
    if (EstiloActual > 0 && EstiloActual < estilos_.size()) AplicarEstilo(EstiloActual);
}

void TMainForm::AplicarEstilo(int indice) {
    if (indice <= 0 || indice >= estilos_.size()) return;
    if (QStyle* s = QStyleFactory::create(estilos_[indice])) QApplication::setStyle(s);
}

void TMainForm::CBEstilosChange(int indice) {
    if (indice < 0 || indice >= estilos_.size()) return;
    AplicarEstilo(indice);
    EstiloActual = indice;
    if (!EscribirAjusteEntero("Estilo", indice))
        Mensaje("No se puede guardar el estilo en " + TextoDeRuta(RutaAjustesUsuario()), TituloAtencion,
                MB_OK | MB_ICONSTOP);
}

void TMainForm::MostrarFuenteEnCombos() {
    mostrandoFuente_ = true;
    fuentes_->setCurrentFont(QFont(QString::fromLatin1(FuenteRejillas.Nombre)));
    tamanos_->setCurrentText(QString::number(FuenteRejillas.Tamano));
    mostrandoFuente_ = false;
}

void TMainForm::OvcFontComboBoxChange() {
    if (mostrandoFuente_) return;
    AnsiDeWide(FuenteRejillas.Nombre, fuentes_->currentFont().family().toStdU16String());
    AplicarFuenteRejillas();
}

void TMainForm::OvcComboSizeFontBoxChange() {
    if (mostrandoFuente_) return;
    // Leading digits only; anything else leaves the size as it was.
    QString t = tamanos_->currentText().trimmed();
    int n = 0, i = 0;
    while (i < t.size() && t[i].isDigit() && n < 10000)
        n = n * 10 + t[i++].digitValue();
    if (n > 0) FuenteRejillas.Tamano = std::min(n, 400);
    AplicarFuenteRejillas();
}

void TMainForm::MFuenteClick() {
    QFont inicial = QtDeFuente(FuenteRejillas);
    bool aceptada = false;
    QFont elegida = QFontDialog::getFont(&aceptada, inicial, this);
    FuenteRejillas = FuenteDeQt(aceptada ? elegida : inicial, FuenteRejillas.Color);
    MostrarFuenteEnCombos();
    AplicarFuenteRejillas();
}

void TMainForm::AplicarFuenteRejillas() {
    // The data-entry window takes the grid font when it exists; of the
    // solution windows only the current one's report grids.
    emit FuenteRejillasCambiada();
    if (auto* m = qobject_cast<TMarcoSoluc*>(marcoSoluc_.data())) m->AplicarFuenteRejillas();
}

void TMainForm::CBSincroClick() {
    SincroActivo = cbSincro_->isChecked() ? 1 : 0;
    SincronizarSoluc();
}

void TMainForm::SincronizarSoluc() {
    if (!cbSincro_->isChecked() || HayErrores || !marcoSoluc_) return;
    if (auto* datos = qobject_cast<TMarcoDatos*>(marcoDatos_.data())) datos->SincronizarActual();
}

void TMainForm::ConfigurarceldaClick() {
    auto* m = qobject_cast<TMarcoSoluc*>(marcoSoluc_.data());
    if (!m) return;
    ::ConfigurarCelda(*m);
    AplicarFuenteRejillas();
    EscribirConfiguracion(ConfigDocumento);
}

void TMainForm::MReorganizarAutomatClick() {
    ReorganizarAutomat = Accion("MReorganizarAutomat")->isChecked() ? 1 : 0;
}

void TMainForm::HelpContents() {
    MostrarAyuda("index.html");
}

void TMainForm::HelpHowToUse() {
    MostrarAyuda("como_usar.html");
}

void TMainForm::MCambioIdiomaClick() {
    TFormCambioIdioma2 dialogo(this);
    TraducirForm(&dialogo);
    dialogo.exec();
}

void TMainForm::MCambioTextosImpHorariosClick() {
    TFormCambioIdioma dialogo(this);
    TraducirForm(&dialogo);
    dialogo.exec();
    AplicarFuenteRejillas();
}

void TMainForm::RetraducirVentanas() {
    TraducirForm(this);
    ActualizarTitulo();
    if (marcoDatos_) TraducirForm(marcoDatos_);
    if (!HaySolucion) return;
    for (int r = 0; r < 10; ++r)
        if (auto* m = qobject_cast<TMarcoSoluc*>(MarcoSoluc(r))) {
            TraducirForm(m);
            m->ConfigurarRejillasInformes();
        }
}

void TMainForm::GuardarConfiguracionIdioma() {
    EscribirConfiguracion(ConfigPrograma);
    if (DatosCargados) EscribirConfiguracion(ConfigDocumento);
    if (auto* m = qobject_cast<TMarcoDatos*>(marcoDatos_.data())) m->AplicarTextosYOpciones();
}

void TMainForm::HelpAbout() {
    TFormAcercade acerca(this);
    TraducirForm(&acerca);
    acerca.exec();
}

// ---------------------------------------------------------------------------
// Document windows

QWidget* TMainForm::MarcoSoluc(int ranura) const {
    return ranura >= 0 && ranura < 10 ? listaMarcoSoluc_[ranura].data() : nullptr;
}

void TMainForm::MostrarMarcoDatos(int modo) {
    if (marcoDatos_) {
        marcoDatos_->showNormal();
        AjustarPanelSol();
        marcoDatos_->raise();
        return;
    }
    findChild<QAction*>("PanelSBGuardar_accion")->setVisible(true);
    MostrarComandosDocumento(true);
    // Until the data-entry window exists, a document offers its commands alone.
    if (!crearMarcoDatos_) return;
    int errores = HayErrores;
    ModoApertura = modo;
    QWidget* w = crearMarcoDatos_(modo);
    if (!w) return;
    marcoDatos_ = w;
    TraducirForm(w);
    w->setParent(panelDat_);
    w->setWindowFlags(Qt::Widget);
    panelDat_->findChild<QLabel*>("LMarcaPanelDat")->hide();
    panelDat_->layout()->addWidget(w);
    HayErrores = errores;
    // A document opens with its rows in sight, whatever the layout was.
    soloSolucion_ = false;
    if (auto* datos = qobject_cast<TMarcoDatos*>(w))
        connect(datos, &TMarcoDatos::AltoMinimoCambiado, this, &TMainForm::AjustarMinimoDatos);
    AjustarPanelSol();
    w->show();
    AjustarMinimoDatos();
    w->setFocus();
}

void TMainForm::CrearMarcoSoluc() {
    if (!marcoDatos_) MostrarMarcoDatos(0);
    // Until solution windows exist their commands would do nothing: they stay disabled.
    if (!crearMarcoSoluc_) return;
    for (const char* n : {"MSoluciones", "MMarcoSoluciones"})
        if (QAction* a = Accion(n)) a->setEnabled(true);
    // The export is offered once a command stands behind it.
    if (QAction* a = Accion("MExportar")) a->setEnabled(a->property("Conectado").toBool());
    int ranura = 0;
    while (ranura < 10 && RanurasSoluc[ranura])
        ++ranura;
    if (ranura == 10) return;
    QWidget* w = crearMarcoSoluc_();
    if (!w) return;
    if (ranura == 0) {
        w->setParent(panelSol_);
        w->setWindowFlags(Qt::Widget);
        panelSol_->layout()->addWidget(w);
    } else {
        // Floating windows stay above the main window.
        w->setParent(this, Qt::Tool);
        ColocarFlotante(w, ranura);
    }
    TraducirForm(w);
    w->setProperty("Ranura", ranura);
    RanurasSoluc[ranura] = 1;
    listaMarcoSoluc_[ranura] = w;
    marcoSoluc_ = w;
    w->show();
    RefrescarSolucion();
}

void TMainForm::ColocarFlotante(QWidget* w, int ranura) {
    // Inside the panels' area, each window a step below the one before:
    // over the menus or the toolbar it would keep them from being clicked.
    QWidget* zona = centralWidget();
    const QRect area(zona->mapToGlobal(QPoint(0, 0)), zona->size());
    const int paso = 24 * ((ranura - 1) % 5);
    // The frame a floating window gets is about the main window's own.
    const QSize marco =
        isVisible() && frameGeometry().size() != size() ? frameGeometry().size() - size() : MarcoSupuesto;
    const QSize tamano =
        (area.size() * 2 / 3).expandedTo(w->minimumSizeHint()).boundedTo(area.size() - marco - QSize(paso, paso));
    w->resize(tamano);
    w->move(area.topLeft() + QPoint(paso, paso));
}

void TMainForm::AbrirSolucionSiNoHay() {
    for (int r : RanurasSoluc)
        if (r) return;
    CrearMarcoSoluc();
}

void TMainForm::RefrescarSolucion() {
    TMarcoSoluc::RefrescarSolucion();
}

void TMainForm::ConfigurarCelda(QWidget* marco) {
    if (auto* m = qobject_cast<TMarcoSoluc*>(marco)) ::ConfigurarCelda(*m);
}

void TMainForm::AsistenteGenerar(int tag) {
    AbrirAsistenteGenerar(*this, tag);
}

void TMainForm::OcultarBuscar() {
    if (auto* datos = qobject_cast<TMarcoDatos*>(marcoDatos_.data())) datos->OcultarFormBuscar();
}

void TMainForm::PanelSolEnter() {
    auto* datos = qobject_cast<TMarcoDatos*>(marcoDatos_.data());
    if (!datos || entrandoPanelSol_ || !DatosCargados || FormGenerar || GeneracionEnCurso()) return;
    // The checks' error rows collapse the panel again (through AjustarPanelSol).
    entrandoPanelSol_ = true;
    datos->ComprobarTodo();
    entrandoPanelSol_ = false;
}

void TMainForm::MarcoSolucActivado(QWidget* marco, bool tablaVisible, bool imprimir) {
    // The find window searches the data-entry grids, not the solution.
    OcultarBuscar();
    for (int i = 0; i < 10; ++i)
        if (RanurasSoluc[i] && listaMarcoSoluc_[i] == marco) marcoSoluc_ = marco;
    if (QAction* a = findChild<QAction*>("PanelSBGuardar_accion")) a->setVisible(true);
    if (QAction* a = findChild<QAction*>("PanelSBDatos_accion")) a->setVisible(false);
    if (QAction* a = findChild<QAction*>("PanelSBSoluc_accion")) a->setVisible(tablaVisible);
    (void)imprimir; // the print command follows what prints, whichever window is in use
    ActualizarComandoImprimir(*this);
    ActualizarTitulo();
}

bool TMainForm::HaySalvarEstado() {
    return DatosCargados != 0;
}

void TMainForm::SalvarEstadoActual() {
    ::SalvarEstadoActual();
}

void TMainForm::Imprimir() {
    FilePrint(*this);
}

void TMainForm::ModoDatos() {
    if (QAction* a = findChild<QAction*>("PanelSBGuardar_accion")) a->setVisible(true);
    if (QAction* a = findChild<QAction*>("PanelSBDatos_accion")) a->setVisible(true);
    if (QAction* a = findChild<QAction*>("PanelSBSoluc_accion")) a->setVisible(false);
    if (menuBar()->isVisible() && menuActual_ != MenuPrincipal::Datos) PonerMenu(MenuPrincipal::Datos);
    if (auto* m = findChild<QMenu*>("MEditar")) m->menuAction()->setVisible(true);
}

void TMainForm::HabilitarComando(const char* nombre, bool activo) {
    if (auto* m = findChild<QMenu*>(nombre))
        m->menuAction()->setEnabled(activo);
    else if (QAction* a = Accion(nombre))
        a->setEnabled(activo);
}

void TMainForm::MostrarErroresDatos() {
    if (!marcoDatos_) return;
    MostrarMarcoDatos(ModoApertura);
    if (auto* datos = qobject_cast<TMarcoDatos*>(marcoDatos_.data())) datos->MostrarErrores();
}

void TMainForm::LiberarRanuraSoluc(int ranura) {
    if (ranura < 0 || ranura >= 10) return;
    RanurasSoluc[ranura] = 0;
    if (marcoSoluc_ == listaMarcoSoluc_[ranura]) marcoSoluc_ = nullptr;
    listaMarcoSoluc_[ranura] = nullptr;
}

void TMainForm::OcultarPanelesDatos() {
    OcultarPanelesEntrada();
}

void TMainForm::CerrarPanelesInfo() {
    for (QWidget* w : panelInfo_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        w->close();
        delete w;
    }
}

void TMainForm::CerrarVentanasDocumento() {
    // Side panels docked in the information panel, then the data-entry
    // window, then the solution windows from slot 0 on.
    CerrarPanelesInfo();
    if (marcoDatos_) {
        marcoDatos_->close();
        delete marcoDatos_.data();
        panelDat_->findChild<QLabel*>("LMarcaPanelDat")->show();
        AjustarMinimoDatos();
    }
    for (int i = 0; i < 10; ++i) {
        if (RanurasSoluc[i] && listaMarcoSoluc_[i]) {
            listaMarcoSoluc_[i]->close();
            delete listaMarcoSoluc_[i].data();
        }
        RanurasSoluc[i] = 0;
        listaMarcoSoluc_[i] = nullptr;
    }
    marcoSoluc_ = nullptr;
    // A closing window may have docked its session panel again on the way:
    // nothing of the closed document stays on screen.
    CerrarPanelesInfo();
}
