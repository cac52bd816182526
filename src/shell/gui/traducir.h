#pragma once
// Translation of a form by object name, and the grid font between the
// settings' stored form and Qt.

#include "printing/confcelda.h"

#include <QFont>
#include <QString>

class ArchivoIni;
class QWidget;

// The language section of a form: its name cut before the first "_", without
// a leading "Form" or "Marco"; "Soluc" becomes "Soluciones", "MainForm" "Menu".
QString SeccionDeForm(const QString& nombreForm);
// The form's caption (key: the form's name) and the captions of its labels,
// buttons, check boxes, radio buttons, group boxes, tab pages, menus and menu
// items (keys: their object names) from the form's section. A missing or
// empty value keeps the caption in place.
void TraducirFormDesde(QWidget* form, const ArchivoIni& idioma);

QFont QtDeFuente(const RegFuente& f);
RegFuente FuenteDeQt(const QFont& f, int32_t color);
