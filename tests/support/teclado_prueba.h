#pragma once
// Typing into a widget as a user would: key by key, each key carrying its
// character, accents included.

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

inline void Teclear(QWidget* w, const QString& texto) {
    for (QChar c : texto) {
        QKeyEvent pulsada(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &pulsada);
        QKeyEvent soltada(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &soltada);
    }
}
