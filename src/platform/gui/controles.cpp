/*
 * Converts between the program's strings and Qt's, and makes the small widgets, wait cursor and
 * event hook that windows share.
 */
#include "platform/gui/controles.h"

#include "platform/gui/ganchos.h"
#include "platform/texto.h"

#include <QGuiApplication>
#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>

QString L1(const std::string& s) {
    // The length is passed, so a zero byte inside the text does not cut it short.
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

QString L1(const char* s) {
    return QString::fromLatin1(s);
}

std::string Latin1De(const QString& s) {
    return Latin1DeUtf16(
        std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<std::size_t>(s.size())));
}

QString QStringDeRuta(const std::string& ruta) {
    return QString::fromStdU16String(Utf16DeRuta(ruta));
}

std::string RutaDe(const QString& s) {
    // Gives UTF-8 whatever the locale.
    return s.toStdString();
}

QLabel* Etiqueta(QWidget* padre, const char* nombre, const QString& texto) {
    auto* l = new QLabel(texto, padre);
    l->setObjectName(nombre);
    return l;
}

QPushButton* Boton(QWidget* padre, const char* nombre, const QString& texto) {
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    b->setAutoDefault(false);
    return b;
}

void ConectarAyuda(QAbstractButton* boton) {
    // Decided once, here: the help hook has to be installed before the window wires its button.
    // The click looks the hook up again.
    boton->setEnabled(static_cast<bool>(GanchosDeVentanas().AyudaDeVentana));
    QObject::connect(boton, &QAbstractButton::clicked, boton, [boton] {
        if (GanchosDeVentanas().AyudaDeVentana) GanchosDeVentanas().AyudaDeVentana(boton);
    });
}

RelojEspera::RelojEspera() {
    // Qt stacks override cursors, so these objects may nest; each destructor takes off one level.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

RelojEspera::~RelojEspera() {
    QGuiApplication::restoreOverrideCursor();
}

AlEvento::AlEvento(QObject* padre, QEvent::Type tipo, std::function<void()> f)
    : QObject(padre), tipo_(tipo), f_(std::move(f)) {}

bool AlEvento::eventFilter(QObject* o, QEvent* e) {
    // f_ runs before the watched object handles the event, and must not count on its effects.
    if (e->type() == tipo_) f_();
    return QObject::eventFilter(o, e);
}
