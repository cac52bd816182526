#pragma once
// Translation of a form by object name, and the grid font between the
// settings' stored form and Qt.

#include "model/confcelda.h"

#include <QFont>
#include <QString>

class QWidget;

// The form's caption (key: the form's name) and the captions of its labels,
// buttons, check boxes, radio buttons, group boxes, tab pages, menus and menu
// items (keys: their object names) from the form's section of the language
// file. A missing or empty value keeps the caption in place.
void TraducirFormQt(QWidget* form);

QFont QtDeFuente(const RegFuente& f);
RegFuente FuenteDeQt(const QFont& f, int32_t color);
