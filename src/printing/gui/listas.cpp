/*
 * Prints a list: it is built once, the user picks paper and orientation, and the pages are laid
 * out and previewed. ImprimirListado drives these steps and gives TFormConfImp a function that
 * tells the scale the list would need on a given paper. The dialog calls it whenever a choice
 * changes, warns when the list has to shrink and, if the letter gets too small, names a better
 * sheet. The built list and the text measurer are shared by the dialog and the final layout.
 */
#include "printing/gui/listas.h"

#include "model/idioma.h"
#include "model/modelo.h"
#include "platform/gui/controles.h"
#include "platform/gui/medidorqt.h"
#include "platform/gui/ventanaprincipal.h"
#include "platform/interfaz.h"
#include "printing/gui/pintarinforme.h"
#include "shell/configuracion.h"
#include "solution/textocelda.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// A small page picture: upright or lying.
QPixmap Hoja(bool apaisada) {
    // The pixmap is one pixel larger each way because a rectangle drawn with a one-pixel pen
    // covers its width and height plus one.
    const int ancho = apaisada ? 30 : 22, alto = apaisada ? 22 : 30;
    QPixmap p(ancho + 1, alto + 1);
    p.fill(Qt::transparent);
    QPainter q(&p);
    q.setBrush(Qt::white);
    q.setPen(Qt::black);
    q.drawRect(0, 0, ancho, alto);
    // The lines stop short of the lower edge: the upright sheet gets six, at 5 to 25, and the
    // lying one four, at 5 to 17.
    for (int y = 5; y < alto - 3; y += 4)
        q.drawLine(4, y, ancho - 4, y);
    return p;
}

QGroupBox* CajaGrupo(QWidget* padre, const char* nombre, const char* titulo) {
    auto* g = new QGroupBox(QString::fromUtf8(titulo), padre);
    g->setObjectName(nombre);
    QFont f("Arial");
    f.setBold(true);
    g->setFont(f);
    // Without automatic filling the box would not paint the Window colour set below. The radio
    // buttons placed inside inherit its bold font.
    g->setAutoFillBackground(true);
    QPalette pal = g->palette();
    pal.setColor(QPalette::Window, QColor(0xFC, 0xE0, 0xC9)); // 13230844 as 0x00BBGGRR
    g->setPalette(pal);
    return g;
}

} // namespace

TFormConfImp::TFormConfImp(QWidget* padre) : QDialog(padre) {
    setObjectName("FormConfImp");
    setWindowTitle(QStringLiteral("Imprimir en "));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* raiz = new QVBoxLayout(this);
    auto* panel = new QWidget(this);
    panel->setObjectName("Panel1");
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    panel->setPalette(pal);
    auto* cuerpo = new QVBoxLayout(panel);

    QGroupBox* papel = CajaGrupo(panel, "RGPapel", "Tamaño de hoja");
    auto* filaPapel = new QHBoxLayout(papel);
    const char* hojas[2] = {"A4", "A3"};
    // Radio buttons with the same parent exclude one another, so paper and orientation each need
    // their own group box to be chosen independently.
    for (int i = 0; i < 2; ++i) {
        papel_[i] = new QRadioButton(QString::fromLatin1(hojas[i]), papel);
        papel_[i]->setObjectName(QStringLiteral("RGPapel%1").arg(i));
        filaPapel->addWidget(papel_[i]);
    }
    QGroupBox* orienta = CajaGrupo(panel, "RGOrienta", "Orientación");
    auto* filaOrienta = new QHBoxLayout(orienta);
    for (int i = 0; i < 2; ++i) {
        orienta_[i] = new QRadioButton(orienta);
        orienta_[i]->setObjectName(QStringLiteral("RGOrienta%1").arg(i));
        auto* dibujo = new QLabel(orienta);
        dibujo->setObjectName(i == 0 ? "SBVertical" : "SBApaisado");
        dibujo->setPixmap(Hoja(i == 1));
        filaOrienta->addWidget(orienta_[i]);
        filaOrienta->addWidget(dibujo);
        filaOrienta->addStretch(1);
    }
    // A4 upright is the initial choice. It is marked before the signals are connected, so the
    // scale is not worked out yet.
    papel_[0]->setChecked(true);
    orienta_[0]->setChecked(true);
    cuerpo->addWidget(papel);
    cuerpo->addWidget(orienta);
    escala_ = new QLabel(panel);
    escala_->setObjectName("LEscala");
    escala_->setWordWrap(true);
    escala_->hide();
    cuerpo->addWidget(escala_);
    // Each change toggles two buttons, one off and one on. Acting only on the one being marked
    // updates the note once, when the new choice is complete.
    for (QRadioButton* b : {papel_[0], papel_[1], orienta_[0], orienta_[1]})
        connect(b, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado) MostrarEscala();
        });

    auto* botones = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), panel);
    ok->setObjectName("BOK");
    ok->setDefault(true);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), panel);
    cancelar->setObjectName("BCancelar");
    botones->addStretch(1);
    botones->addWidget(ok);
    botones->addWidget(cancelar);
    botones->addStretch(1);
    cuerpo->addLayout(botones);
    raiz->addWidget(panel);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Measured while the note is hidden, so no space is kept for it. The width stays fixed from
    // here on; MostrarEscala changes only the height.
    setFixedSize(sizeHint().expandedTo(QSize(260, 0)));
    // The note on the scale wraps within the dialog's width.
    escala_->setFixedWidth(width() - 2 * raiz->contentsMargins().left() - 2 * cuerpo->contentsMargins().left());
}

// The function is kept and called again on each change of paper, so whatever it captures must
// outlive the dialog. puntos is the letter size at full scale.
void TFormConfImp::FijarEscala(std::function<double(const OpcionesListado&)> escala, double puntos) {
    escalaDe_ = std::move(escala);
    puntos_ = puntos;
    MostrarEscala();
}

void TFormConfImp::MostrarEscala() {
    // With no function set the scale counts as 1 and the note stays hidden.
    const double escala = escalaDe_ ? escalaDe_(Opciones()) : 1;
    // From 0.995 up the percentage would round to 100, so there is nothing to tell; 0.994 already
    // shows as 99 %.
    if (escala >= 0.995) {
        escala_->hide();
    } else {
        // Sizes follow the user's locale with one decimal. A 10 point font at scale 0.72 is told
        // as 72 % and 7.2 points, or 7,2 where the comma is used.
        auto numero = [](double puntos) { return QLocale().toString(puntos, 'f', 1).toStdString(); };
        auto porcentaje = [](double e) { return static_cast<int>(std::lround(e * 100)); };
        std::string texto =
            FormatearTexto(TextoIdioma("SListaReducida", "La lista no cabe en la hoja: se imprime al %d %% de su "
                                                         "tama\xF1o, con letra de %s puntos."),
                           {porcentaje(escala), numero(puntos_ * escala)});
        // Judged by the resulting letter size, not by the percentage, so a larger font may shrink
        // further before the warning appears.
        const bool ilegible = puntos_ * escala < PuntosLegibles;
        if (ilegible) {
            // The paper with the largest letter, where another gives one.
            OpcionesListado mejor = Opciones();
            // A sheet replaces the best so far only if it gains more than half a percentage point.
            // Near ties keep the earlier one in the order tried: with the current scale at 0.50
            // and both A4 lying and A3 upright at 0.71, A4 lying is proposed. escalaDe_ is
            // certainly set here, because without it the scale would be 1.
            double mayor = escala;
            for (const OpcionesListado o : {OpcionesListado{false, false}, OpcionesListado{false, true},
                                            OpcionesListado{true, false}, OpcionesListado{true, true}})
                if (const double e = escalaDe_(o); e > mayor + 0.005) mayor = e, mejor = o;
            texto += " " + TextoIdioma("SListaIlegible", "Es demasiado peque\xF1"
                                                         "a para leerse bien.");
            // No proposal is added when the sheet already chosen is as good as the others.
            if (mayor > escala) {
                const std::string hoja =
                    std::string(mejor.a3 ? "A3 " : "A4 ") + (mejor.apaisado ? TextoIdioma("SHojaApaisada", "apaisada")
                                                                            : TextoIdioma("SHojaVertical", "vertical"));
                texto += " " + FormatearTexto(TextoIdioma("SListaMejorHoja", "En %s se imprime al %d %%, con letra "
                                                                             "de %s puntos."),
                                              {hoja, porcentaje(mayor), numero(puntos_ * mayor)});
            }
        }
        QPalette p = escala_->palette();
        // The ordinary colour is set explicitly so that the red of an earlier choice does not stay
        // on a readable one.
        p.setColor(QPalette::WindowText, ilegible ? QColor(192, 0, 0) : palette().color(QPalette::WindowText));
        escala_->setPalette(p);
        escala_->setText(L1(texto));
        escala_->show();
        // As high as the new text wraps to, the last one's height let go first.
        escala_->setMinimumHeight(0);
        escala_->setMaximumHeight(QWIDGETSIZE_MAX);
        escala_->setFixedHeight(escala_->heightForWidth(escala_->width()));
    }
    // The dialog keeps a fixed size, as high as the wrapped note needs; its
    // layouts are measured again at once, shown or not.
    QWidget* panel = escala_->parentWidget();
    // The inner layout is invalidated before the outer one, whose size hint is worked out from the
    // panel's. With stale cached sizes the dialog would keep the height of the previous note.
    panel->layout()->invalidate();
    panel->updateGeometry();
    layout()->invalidate();
    setFixedHeight(sizeHint().height());
}

int TFormConfImp::Papel() const {
    return papel_[1]->isChecked() ? 1 : 0;
}

int TFormConfImp::Orienta() const {
    return orienta_[1]->isChecked() ? 1 : 0;
}

// The order of the values matters: A3 first, then lying. MostrarEscala writes its four
// combinations in the same order.
OpcionesListado TFormConfImp::Opciones() const {
    return {Papel() == 1, Orienta() == 1};
}

// Returns false only when the user cancels the options dialog. An empty list is told in a message
// and still returns true. Without a parent, the main window is used.
bool ImprimirListado(const ConstructorListado& construir, QWidget* padre) {
    if (!padre) padre = Principal()->Ventana();
    // The same font measures the columns, gives the dialog its full letter size and prints the
    // list, so the announced scale matches the result.
    const FuenteTexto fuente = FuenteTextoDe(FuenteRejillas);
    MedidorQt medidor;
    // Built first, so that the options dialog can tell the size it prints at.
    Listado l;
    {
        const RelojEspera reloj;
        l = construir(AnchoO(medidor, fuente));
        // Set after the builder has run, because its result replaces the whole list, font
        // included.
        l.fuente = fuente;
    }
    OpcionesListado opciones;
    {
        TFormConfImp dialogo(padre);
        Principal()->TraducirForm(&dialogo);
        // The function refers to the list and the measurer, both declared outside this block, so
        // they are still alive for as long as the dialog can call it.
        dialogo.FijarEscala([&](const OpcionesListado& o) { return EscalaListado(l, o, medidor); }, fuente.puntos);
        if (dialogo.exec() != QDialog::Accepted) return false;
        // The choices are copied out before the block destroys the dialog, which is gone by the
        // time the preview opens.
        opciones = dialogo.Opciones();
    }
    DocumentoImpreso doc;
    {
        const RelojEspera reloj;
        doc = InformeListado(l, opciones, medidor);
    }
    if (doc.paginas.empty()) {
        Mensaje(TextoIdioma("SNoHayDatosImprimir", "No hay datos que imprimir."), TituloInformacion,
                MB_OK | MB_ICONINFORMATION);
        return true;
    }
    VistaPreviaInforme(doc, padre);
    return true;
}
