/*
 * Builds and drives the modal window shown during a generation. The constructor lays out the
 * widgets, Mostrar copies an engine view into the labels, and AplicarBotones derives the visible
 * buttons from engine globals and the view last kept in vista_. Showing the window starts the
 * timer, and the first show also queues ActivarEjecucion; from then on each tick runs the engine's
 * step and refreshes the buttons. The click handlers hold no logic of their own and pass straight
 * to the engine. Closing goes through Cerrar, because reject is redirected to the exit button.
 */
#include "engine/gui/generar.h"

#include "engine/conductores.h"
#include "engine/estadogeneracion.h"
#include "engine/generacion.h"
#include "platform/gui/controles.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

TFormGenerar* FormGenerar = nullptr;

namespace {

// A value beside its caption: bold, dark blue, room for a few digits.
QLabel* Valor(QWidget* padre, const char* nombre, const QString& texto = {}) {
    QLabel* l = Etiqueta(padre, nombre, texto);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet("color: #00007f;");
    // Measured after the bold font is set, since bold digits can be wider. Reserving a full time
    // text keeps the column from changing width while short counters grow.
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance("00:00:00,000") + 4);
    return l;
}

QPushButton* BotonGenerar(QWidget* padre, const char* nombre, const QString& texto) {
    QPushButton* b = Boton(padre, nombre, texto);
    b->setMinimumHeight(28);
    return b;
}

QFrame* MarcoConNombre(QWidget* padre, const char* nombre) {
    auto* m = new QFrame(padre);
    m->setObjectName(nombre);
    m->setFrameShape(QFrame::StyledPanel);
    m->setFrameShadow(QFrame::Sunken);
    return m;
}

} // namespace

TFormGenerar::TFormGenerar(QWidget* padre) : QDialog(padre) {
    setObjectName("FormGenerar");
    setWindowTitle("Generar");
    // No border of its own: the frame drawn here stands for it.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setModal(true);
    // The selector carries the object name, so the border is drawn on this dialog and not on child
    // widgets. It must match the name given to setObjectName above.
    setStyleSheet("QDialog#FormGenerar { border: 2px solid #40607f; background: #f0f0f0; }");
    FormGenerar = this;

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(12, 10, 12, 12);
    auto* titulo = Etiqueta(this, "fcLabel2", "ZarviWin Plus V2");
    QFont ft = titulo->font();
    ft.setPixelSize(22);
    ft.setBold(true);
    ft.setItalic(true);
    titulo->setFont(ft);
    titulo->setStyleSheet("color: #1f3f7f;");
    titulo->setAlignment(Qt::AlignCenter);
    raiz->addWidget(titulo);

    auto* fila = new QHBoxLayout;
    raiz->addLayout(fila);

    // The conditions in force, with the current level of the first five beside them.
    QFrame* panelGenAv = MarcoConNombre(this, "PanelGenAv");
    auto* condiciones = new QHBoxLayout(panelGenAv);
    labCondGenAv_ = Etiqueta(panelGenAv, "LabCondGenAv");
    labCondGenAv_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    labCondGenAv_->setMinimumWidth(230);
    condiciones->addWidget(labCondGenAv_, 1);
    auto* letras = new QVBoxLayout;
    letras->setSpacing(0);
    const char* nombresLetras[5] = {"labProhib", "labPrefer", "labContig", "labAlter", "labPond"};
    // Height of one text line in the conditions label. With zero spacing between them, the letters
    // step down in time with the text: letter 2 starts two line heights below letter 0, beside the
    // third line.
    const int alto = labCondGenAv_->fontMetrics().lineSpacing();
    for (int i = 0; i < 5; ++i) {
        letras_[i] = Etiqueta(panelGenAv, nombresLetras[i]);
        letras_[i]->setFixedHeight(alto);
        letras_[i]->setMinimumWidth(14);
        QFont f = letras_[i]->font();
        f.setBold(true);
        letras_[i]->setFont(f);
        letras_[i]->setStyleSheet("color: #7f0000;");
        letras->addWidget(letras_[i]);
    }
    // Takes up the spare height, so the letters stay at the top, level with the text, when the
    // panel grows.
    letras->addStretch();
    condiciones->addLayout(letras);
    fila->addWidget(panelGenAv, 1);

    // The counters.
    QFrame* panel2 = MarcoConNombre(this, "Panel2");
    auto* g = new QGridLayout(panel2);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(3);
    // Current grid row. The post-increment sits in the last widget added to a row, so a widget
    // added to an existing row must go before the one that carries r++.
    int r = 0;
    auto negrita = [](QLabel* l) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    g->addWidget(negrita(Etiqueta(panel2, "LSesiones", "SESIONES:")), r++, 0, 1, 3);
    g->addWidget(Etiqueta(panel2, "LTotal", "Total:"), r, 0);
    g->addWidget(labTotSes_ = Valor(panel2, "labTotSes"), r++, 1, 1, 2);
    g->addWidget(Etiqueta(panel2, "LActual", "Actual:"), r, 0);
    g->addWidget(labActSes_ = Valor(panel2, "labActSes"), r++, 1, 1, 2);
    g->addWidget(Etiqueta(panel2, "LSinColocar", "Sin colocar:"), r, 0);
    g->addWidget(labSinColSes_ = Valor(panel2, "labSinColSes"), r++, 1, 1, 2);
    g->addWidget(negrita(Etiqueta(panel2, "LPotencia", "Potencia:")), r, 0);
    // Column 1 holds the limit and column 2 the value reached; the rows for combinations and
    // cycles below keep the same order.
    g->addWidget(labPotMax_ = Valor(panel2, "LabPotMax"), r, 1);
    g->addWidget(labPot_ = Valor(panel2, "labPot"), r++, 2);
    g->addWidget(Etiqueta(panel2, "LTiempoTotalTit", "Tiempo total"), r, 0);
    // This zero time stays on screen until a view brings a time that is not empty.
    g->addWidget(tiempoTotal_ = Valor(panel2, "LTiempoTotal", "00:00:00,000"), r++, 1, 1, 2);
    g->addWidget(Etiqueta(panel2, "LTiempoSesionTit", QString::fromUtf8("Tiempo sesión actual")), r, 0);
    g->addWidget(tiempoSesion_ = Valor(panel2, "LTiempoSesion", "00:00:00,000"), r++, 1, 1, 2);
    g->addWidget(Etiqueta(panel2, "LTiempoMaxTit", QString::fromUtf8("Tiempo máximo")), r, 0);
    g->addWidget(labTiempoMax_ = Valor(panel2, "LabTiempoMax"), r++, 1, 1, 2);
    g->addWidget(lCombEncontradas_ = Etiqueta(panel2, "LCombEncontradas", "Combinaciones encontradas:"), r, 0);
    g->addWidget(labCombMax_ = Valor(panel2, "LabCombMax"), r, 1);
    g->addWidget(labCombEncontradas_ = Valor(panel2, "labCombEncontradas"), r++, 2);
    g->addWidget(lCiclos_ = Etiqueta(panel2, "LCiclos", "Ciclos:"), r, 0);
    g->addWidget(lNumCiclos_ = Valor(panel2, "LNumCiclos"), r, 1);
    g->addWidget(lCicloActual_ = Valor(panel2, "LCicloActual"), r++, 2);
    // Here r is one past the last row used, so the empty row takes the extra height and the
    // counters stay packed at the top.
    g->setRowStretch(r, 1);
    fila->addWidget(panel2);

    labTextoGen_ = Etiqueta(this, "labTextoGen");
    labTextoGen_->setAlignment(Qt::AlignCenter);
    labTextoGen_->setWordWrap(true);
    QFont fg = labTextoGen_->font();
    fg.setPixelSize(16);
    labTextoGen_->setFont(fg);
    labTextoGen_->setFrameShape(QFrame::StyledPanel);
    // Room for six lines in the larger font, so a state text that changes length within that does
    // not shift the rest of the window.
    labTextoGen_->setMinimumHeight(6 * QFontMetrics(fg).lineSpacing());
    labTextoGen_->setStyleSheet("QLabel#labTextoGen { background: white; color: #00007f; }");
    raiz->addWidget(labTextoGen_);

    auto* botones = new QHBoxLayout;
    bGenerar_ = BotonGenerar(this, "BGenerar", "&Generar");
    bParar_ = BotonGenerar(this, "BParar", "&Parar");
    bSigSes_ = BotonGenerar(this, "BSigSes", QString::fromUtf8("S&altar Sesión"));
    bSalir_ = BotonGenerar(this, "BSalir", "&Salir");
    bCondiGen_ = BotonGenerar(this, "BCondiGen", QString::fromUtf8("Condiciones de generación"));
    for (QPushButton* b : {bGenerar_, bParar_, bSigSes_, bSalir_})
        botones->addWidget(b);
    botones->addStretch();
    botones->addWidget(bCondiGen_);
    raiz->addLayout(botones);
    connect(bGenerar_, &QPushButton::clicked, this, &TFormGenerar::BGenerarClick);
    connect(bParar_, &QPushButton::clicked, this, &TFormGenerar::BPararClick);
    connect(bSigSes_, &QPushButton::clicked, this, &TFormGenerar::BSigSesClick);
    connect(bSalir_, &QPushButton::clicked, this, &TFormGenerar::BSalirClick);
    connect(bCondiGen_, &QPushButton::clicked, this, &TFormGenerar::BCondiGenClick);

    // The engine's tick guards itself with its own timer flag; the buttons
    // are refreshed on every tick, so the window notices the worker's return.
    timer1_ = new QTimer(this);
    timer1_->setObjectName("Timer1");
    timer1_->setInterval(100);
    connect(timer1_, &QTimer::timeout, this, &TFormGenerar::Timer1Timer);

    // Must come after every label and button has been created, as Mostrar writes to them and ends
    // in AplicarBotones. It gives the window its contents before the first tick.
    Mostrar(VistaActual());
    setMinimumWidth(640);
}

TFormGenerar::~TFormGenerar() {
    // A window created later may have taken the global pointer over; in that case it is left
    // alone.
    if (FormGenerar == this) FormGenerar = nullptr;
}

void TFormGenerar::Mostrar(const VistaGeneracion& v) {
    // Kept as a copy because AplicarBotones also runs on ticks and clicks, where no view is
    // passed, and still needs verGenerar and verSalir.
    vista_ = v;
    labTotSes_->setText(L1(v.total));
    labActSes_->setText(L1(v.actual));
    labSinColSes_->setText(L1(v.sinColocar));
    const std::string* letras[5] = {&v.prohib, &v.prefer, &v.contig, &v.alter, &v.pond};
    for (int i = 0; i < 5; ++i)
        letras_[i]->setText(L1(*letras[i]));
    labPot_->setText(L1(v.profundidad));
    labPotMax_->setText(L1(v.potenciaMax));
    labTiempoMax_->setText(L1(v.tiempoMax));
    // An empty time leaves the last one standing, whereas an empty string in the other fields
    // blanks its label.
    if (!v.tiempoTotal.empty()) tiempoTotal_->setText(L1(v.tiempoTotal));
    if (!v.tiempoSesion.empty()) tiempoSesion_->setText(L1(v.tiempoSesion));
    // Caption, limit and value are shown or hidden together, so no half row remains. The texts are
    // still set while hidden and are current when the row appears.
    for (QLabel* l : {lCombEncontradas_, labCombMax_, labCombEncontradas_})
        l->setVisible(v.verCombinaciones);
    labCombMax_->setText(L1(v.combinacionesMax));
    labCombEncontradas_->setText(L1(v.combinaciones));
    for (QLabel* l : {lCiclos_, lNumCiclos_, lCicloActual_})
        l->setVisible(v.verCiclos);
    lNumCiclos_->setText(L1(v.numCiclos));
    lCicloActual_->setText(L1(v.cicloActual));
    labTextoGen_->setText(L1(v.texto));
    labCondGenAv_->setText(L1(v.condiciones));
    AplicarBotones();
}

// Stop and skip follow their engine flags alone. Generate and exit also need the worker to have
// returned and either a state other than EN_CURSO or a view that asks for them. For example, with
// VerBSalir at 1, no worker, the state EN_CURSO and verSalir false, exit stays hidden; it appears
// once the state changes.
void TFormGenerar::AplicarBotones() {
    const bool hilo = GeneracionEnCurso();
    const bool parada = EstadoGeneracion != EN_CURSO;
    bParar_->setVisible(VerBParar != 0);
    bSigSes_->setVisible(VerBSigSes != 0);
    bGenerar_->setVisible(VerBGenerar != 0 && !hilo && (parada || vista_.verGenerar));
    bSalir_->setVisible(VerBSalir != 0 && !hilo && (parada || vista_.verSalir));
    bCondiGen_->setVisible(VerBCondiGen != 0 && !hilo);
}

void TFormGenerar::Cerrar() {
    timer1_->stop();
    // Calls done directly, since the overridden reject would only press the exit button and not
    // close the window.
    done(QDialog::Rejected);
}

void TFormGenerar::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    timer1_->start();
    // Each show restarts the timer, but the run is activated once per window, even if it is hidden
    // and shown again.
    if (activada_) return;
    activada_ = true;
    // Once the window is on screen: the operations that do not wait for
    // "&Generar" start now.
    QTimer::singleShot(0, this, [this] {
        // Runs from the event loop, after the show event has been handled. As this is the context
        // object, Qt drops the call if the window is destroyed first.
        ActivarEjecucion();
        AplicarBotones();
    });
}

void TFormGenerar::reject() {
    // The close key and the close box do what a visible "&Salir" does.
    if (bSalir_->isVisible()) BSalirClick();
}

void TFormGenerar::BGenerarClick() {
    PulsarGenerar();
    AplicarBotones();
}

void TFormGenerar::BPararClick() {
    PulsarParar();
    AplicarBotones();
}

void TFormGenerar::BSigSesClick() {
    PulsarSaltarSesion();
    AplicarBotones();
}

void TFormGenerar::BSalirClick() {
    PulsarSalir();
}

void TFormGenerar::BCondiGenClick() {
    PulsarCondiciones();
    AplicarBotones();
}

void TFormGenerar::Timer1Timer() {
    // The engine steps first, so the buttons reflect the state this tick leaves behind.
    TicGeneracion();
    AplicarBotones();
}
