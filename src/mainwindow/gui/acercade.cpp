/*
 * Builds the about box: a column of texts with an OK button, and beside it a picture that starts
 * hidden. The constructor makes the dialog the event filter for itself and for the button. The
 * filter hands the character of a key press to Tecla, which collects the codes in a buffer and
 * reveals the picture once they spell a fixed word.
 */
#include "mainwindow/gui/acercade.h"

#include "model/modelo.h"
#include "platform/gui/controles.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

namespace {

QLabel* EtiquetaFuente(QWidget* padre, const char* nombre, const QString& texto, int puntos, bool negrita) {
    QLabel* l = Etiqueta(padre, nombre, texto);
    QFont f = l->font();
    f.setPointSize(puntos);
    f.setBold(negrita);
    l->setFont(f);
    return l;
}

// Paints the picture in code, so no image file is needed. Its size has to stay equal to the fixed
// size the constructor gives the label, or the label would crop it or leave a margin.
QPixmap Dibujo() {
    QPixmap px(202, 253);
    QPainter p(&px);
    QLinearGradient g(0, 0, 0, 253);
    g.setColorAt(0, QColor(126, 148, 172));
    g.setColorAt(1, QColor(240, 240, 240));
    p.fillRect(px.rect(), g);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(28);
    f.setBold(true);
    p.setFont(f);
    p.drawText(px.rect(), Qt::AlignCenter, "ZarviWin");
    return px;
}

} // namespace

TFormAcercade::TFormAcercade(QWidget* padre) : QDialog(padre) {
    setObjectName("FormAcercade");
    setWindowTitle("Acerca de ZarviWin Plus V1");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto* fila = new QHBoxLayout(this);
    auto* textos = new QVBoxLayout;
    textos->addWidget(EtiquetaFuente(this, "LGenerador", QString::fromUtf8("Generador de horarios"), 12, false));
    textos->addWidget(EtiquetaFuente(this, "OvcLabel1", "ZarviWin Plus", 22, true));
    textos->addWidget(EtiquetaFuente(this, "OvcLabel3", QString::fromUtf8("Versión: 2.03"), 10, false));
    textos->addWidget(EtiquetaFuente(this, "OvcLabelNombre", QString::fromLatin1(NombreCentro), 10, false));
    textos->addStretch();
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("OK");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    textos->addWidget(ok, 0, Qt::AlignLeft);
    fila->addLayout(textos);
    imagen_ = new QLabel(this);
    imagen_->setObjectName("Image1");
    imagen_->setPixmap(Dibujo());
    imagen_->setFixedSize(202, 253);
    imagen_->setVisible(false);
    fila->addWidget(imagen_);
    installEventFilter(this);
    ok->installEventFilter(this);
}

bool TFormAcercade::ImagenVisible() const {
    // Asks isHidden and not isVisible, because isVisible is also false for a shown picture while
    // the box itself is not on screen.
    return !imagen_->isHidden();
}

bool TFormAcercade::eventFilter(QObject* objeto, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        // Keys without text, such as Shift, are not counted. For characters up to U+00FF the low
        // byte is the Latin-1 code, so é (U+00E9) arrives as 0xE9, the way Tecla spells it.
        QString t = static_cast<QKeyEvent*>(e)->text();
        if (!t.isEmpty()) Tecla(static_cast<unsigned char>(t[0].unicode() & 0xFF));
    }
    return QDialog::eventFilter(objeto, e);
}

void TFormAcercade::Tecla(unsigned char c) {
    // Only the first 19 keys are kept, so the buffer always ends in a zero.
    if (cuenta_ < 19) buffer_[cuenta_] = c;
    ++cuenta_;
    // The comparison starts at place 0, so one wrong key at the start rules the word out for as
    // long as this box lives.
    if (std::strcmp(reinterpret_cast<const char*>(buffer_), "tum\xE9n") == 0) {
        imagen_->setVisible(true);
        // The count is not set back: after the five letters the next key goes to place 5 and place
        // 0 stays zero, so the word cannot match twice.
        std::memset(buffer_, 0, sizeof buffer_);
    }
}
