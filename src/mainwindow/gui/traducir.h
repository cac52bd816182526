#pragma once
// Translation of a form by object name.

#include <QString>

#include <functional>
#include <vector>

class QWidget;

// One caption the translation of a form looks up: its key in the form's
// section, the caption in place (the default) and how to set it.
struct TituloTraducible {
    QString clave;
    QString actual;
    std::function<void(const QString&)> fijar;
};
// The form's own caption (key: the form's name), then its labels, buttons,
// check boxes, radio buttons, group boxes, tab pages, menus and menu items
// from the last to the first, skipping those without a name and those of
// another form inside it (a docked window, a dialog). The language file's
// generator walks forms with this same list.
std::vector<TituloTraducible> TitulosTraducibles(QWidget* form);

// The captions of TitulosTraducibles from the form's section of the language
// file. A missing or empty value keeps the caption in place.
void TraducirFormQt(QWidget* form);
// For the language file's generator only: called with every form about to be
// translated. Null (nothing called) in the program.
void FijarRegistroTraducciones(void (*registro)(QWidget* form));
