/*
 * Runs the step-by-step data-entry guide over the main window's data-entry tabs. Paso holds the
 * current step, and the buttons change it and call MostrarPaso, which hides the guide's tabs, then
 * shows and selects the one tab of that step with its instruction. Opening the guide also hides
 * the start bar and the menu bar, and BCerrarClick brings them back through RestaurarPestanas. The
 * event filter lets the user drag the frameless window by its labels.
 */
#include "mainwindow/gui/asistentedatos.h"

#include "entry/asistentedatos.h"
#include "entry/gui/marcodatos.h"
#include "mainwindow/gui/mainform.h"
#include "model/idioma.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/gui/controles.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

// Becomes null by itself when the guide is destroyed. Closing only hides the guide, so this goes
// on pointing to a closed one.
QPointer<TFormAsistenteEntrarDatos> FormAsistenteEntrarDatos;

namespace {

// The tabs the guide hides and shows again: the optional ones only while
// their option is on.
bool PestanaDelAsistente(int pagina) {
    // The same test is used for hiding and for restoring, so a tab whose option is off is neither
    // touched by OcultarPestanas nor brought up by RestaurarPestanas.
    switch (pagina) {
    case TabPGA:
        return usarPrGrAs != 0;
    case TabAsigProf:
        return usarProfIndet != 0;
    case TabConcierto:
        return usarConcierto != 0;
    default:
        return true;
    }
}

// Gives the whole screen the window is on, else the primary one; with no screen at all, a 1024 x
// 768 rectangle keeps the position sums usable.
QRect Pantalla(const QWidget* w) {
    const QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect(0, 0, 1024, 768);
}

// While the guide changes the tabs, the row rules stay quiet.
void CargaMasiva(int valor) {
    // The value is set, not counted, so pairs of 1 and 0 must not be nested: the inner 0 would
    // wake the row rules too early.
    if (DataMod) DataMod->CargaMasiva = valor;
}

} // namespace

TFormAsistenteEntrarDatos::TFormAsistenteEntrarDatos(TMainForm* principal)
    : QWidget(principal, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), principal_(principal) {
    setObjectName(QStringLiteral("FormAsistenteEntrarDatos"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    // Without a window frame, the panel's own edge sets the guide apart.
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    panel->setAutoFillBackground(true);
    capa->addWidget(panel);
    auto* capaPanel = new QVBoxLayout(panel);
    capaPanel->setContentsMargins(8, 3, 8, 4);
    capaPanel->setSpacing(2);
    auto* arriba = new QHBoxLayout;
    auto* lTitulo = new QLabel(QStringLiteral("Asistente para entrada de datos"), panel);
    lTitulo->setObjectName(QStringLiteral("LTitulo"));
    arriba->addWidget(lTitulo, 1);
    // Each call appends its button to the top row, so the order of the calls below is the order on
    // screen.
    auto boton = [&](const char* nombre, const char* texto) {
        auto* b = new QPushButton(QString::fromUtf8(texto), panel);
        b->setObjectName(QString::fromLatin1(nombre));
        // Otherwise a focused button could also be pressed with Enter as a dialog's default
        // button.
        b->setAutoDefault(false);
        arriba->addWidget(b);
        return b;
    };
    connect(boton("BAnterior", "&Anterior"), &QPushButton::clicked, this, &TFormAsistenteEntrarDatos::BAnteriorClick);
    connect(boton("BSiguiente", "&Siguiente"), &QPushButton::clicked, this,
            &TFormAsistenteEntrarDatos::BSiguienteClick);
    ConectarAyuda(boton("BAyuda", "A&yuda"));
    connect(boton("BCerrar", "&Cerrar"), &QPushButton::clicked, this, &TFormAsistenteEntrarDatos::BCerrarClick);
    capaPanel->addLayout(arriba);
    lTexto_ = new QLabel(panel);
    lTexto_->setObjectName(QStringLiteral("LTexto"));
    lTexto_->setWordWrap(true);
    QFont negrita = lTexto_->font();
    negrita.setBold(true);
    lTexto_->setFont(negrita);
    lTexto_->setMinimumHeight(33);
    capaPanel->addWidget(lTexto_);
    // The borderless form is dragged by its labels.
    for (QLabel* l : {lTexto_, lTitulo})
        l->installEventFilter(this);
    // 518 x 69 is the least size; a longer text or a larger font makes the size hint win.
    resize(std::max(518, sizeHint().width()), std::max(69, sizeHint().height()));
    const QRect pantalla = Pantalla(this);
    // Near the bottom right corner: on a 1920 x 1080 screen, a guide 518 wide goes to x = 1920 -
    // 518 - 10 = 1392 and y = 1080 - 150 = 930.
    move(pantalla.width() - width() - 10, pantalla.height() - 150);
    OcultarPestanas();
    MostrarPaso();
    if (principal_)
        if (QWidget* info = principal_->PanelInfo())
            if (auto* division = qobject_cast<QSplitter*>(info->parentWidget())) {
                // Gives the information panel up to 500 pixels at the cost of the splitter's
                // previous pane, keeping their sum. Sizes 900 and 200 become 600 and 500; with a
                // sum of only 400 the panel takes it all. The test i > 0 is needed because a first
                // pane has no previous one to take from.
                QList<int> tamanos = division->sizes();
                const int i = division->indexOf(info);
                if (i > 0 && tamanos.size() > i) {
                    const int total = tamanos[i - 1] + tamanos[i];
                    tamanos[i] = std::min(500, total);
                    tamanos[i - 1] = total - tamanos[i];
                    division->setSizes(tamanos);
                }
                info->update();
            }
}

// Null when the main window is gone or has no data-entry window. A caller that gets a frame back
// may therefore use principal_ without testing it.
TMarcoDatos* TFormAsistenteEntrarDatos::Marco() const {
    return principal_ ? qobject_cast<TMarcoDatos*>(principal_->MarcoDatos()) : nullptr;
}

int TFormAsistenteEntrarDatos::ContextoAyuda() const {
    return PasoDeAsistente(Paso).ayuda;
}

// Also runs at each step through MostrarPaso, so it must stay harmless when the tabs and bars are
// already hidden.
void TFormAsistenteEntrarDatos::OcultarPestanas() {
    TMarcoDatos* marco = Marco();
    if (!marco) return;
    CargaMasiva(1);
    marco->DibujoPropioPestanas(false);
    for (int p = 0; p < NumPaginasDatos; ++p)
        if (PestanaDelAsistente(p)) marco->VerPestana(p, false);
    CargaMasiva(0);
    principal_->LayoutClick(QStringLiteral("SBLayout2"));
    marco->Renumerar();
    if (auto* barra = principal_->findChild<QToolBar*>(QStringLiteral("SpeedBarInicio"))) barra->hide();
    principal_->menuBar()->hide();
}

// The counterpart of OcultarPestanas: what is hidden or switched there has to be undone here,
// except the tabs' own drawing, which BCerrarClick turns back on before it calls this.
void TFormAsistenteEntrarDatos::RestaurarPestanas() {
    TMarcoDatos* marco = Marco();
    if (!marco) return;
    CargaMasiva(1);
    for (int p = 0; p < NumPaginasDatos; ++p)
        if (PestanaDelAsistente(p)) marco->VerPestana(p, true);
    CargaMasiva(0);
    marco->VerPestana(TabNomAsg, true);
    marco->ElegirPagina(TabNomAsg);
    principal_->LayoutClick(QStringLiteral("SBLayout1"));
    marco->Renumerar();
    if (auto* barra = principal_->findChild<QToolBar*>(QStringLiteral("SpeedBarInicio"))) barra->show();
    principal_->PonerMenu(MenuPrincipal::Datos);
    principal_->menuBar()->show();
}

void TFormAsistenteEntrarDatos::MostrarPaso() {
    // Hiding first is what leaves a single tab of the guide in view: the one of the previous step
    // goes before the new one is shown.
    OcultarPestanas();
    const PasoAsistente& p = PasoDeAsistente(Paso);
    lTexto_->setText(L1(InstruccionAsistente(Paso)));
    setProperty("ContextoAyuda", p.ayuda);
    // A document closed while the guide is open leaves no tabs to show.
    if (TMarcoDatos* marco = Marco()) {
        marco->VerPestana(p.pagina, true);
        marco->ElegirPagina(p.pagina);
    }
}

void TFormAsistenteEntrarDatos::BAnteriorClick() {
    // Steps run from 1 to NumPasosAsistente; at either end the button does nothing.
    if (Paso <= 1) return;
    --Paso;
    MostrarPaso();
}

void TFormAsistenteEntrarDatos::BSiguienteClick() {
    if (Paso >= NumPasosAsistente) return;
    ++Paso;
    MostrarPaso();
}

void TFormAsistenteEntrarDatos::BCerrarClick() {
    if (TMarcoDatos* marco = Marco()) marco->DibujoPropioPestanas(true);
    if (principal_) principal_->ActualizarTitulo();
    RestaurarPestanas();
    // Only hidden, not deleted: the main window is its parent and destroys it. The next opening
    // builds a new guide that starts at step 1.
    hide();
}

bool TFormAsistenteEntrarDatos::eventFilter(QObject* objeto, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress) {
        // The position is relative to the label. The window stays still until the release, so both
        // points share one origin and their difference is the drag.
        const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
        XRaton = p.x();
        YRaton = p.y();
    } else if (e->type() == QEvent::MouseButtonRelease) {
        const QPoint p = static_cast<QMouseEvent*>(e)->position().toPoint();
        const QRect pantalla = Pantalla(this);
        // Pressed at (10, 5) and released at (60, 25), the guide is asked to move 50 right and 20
        // down; its size and the screen's go along to bound the new place.
        const PuntoPantalla nueva = MoverDentroDePantalla({x(), y()}, p.x() - XRaton, p.y() - YRaton, width(), height(),
                                                          pantalla.width(), pantalla.height());
        move(nueva.x, nueva.y);
    }
    return QWidget::eventFilter(objeto, e);
}

// The constructor already hides the tabs and shows step 1, so a document's data-entry window
// should exist before this is called.
void MostrarAsistenteDatos(TMainForm& principal) {
    auto* guia = new TFormAsistenteEntrarDatos(&principal);
    FormAsistenteEntrarDatos = guia;
    principal.TraducirForm(guia);
    // The instruction is the step's, whatever the translation of the label says.
    guia->MostrarPaso();
    guia->show();
}
