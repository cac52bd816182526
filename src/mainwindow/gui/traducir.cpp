/*
 * Collects a form's captions as key, current text and setter, then replaces those for which the
 * language file has a text. TraducirFormQt opens the section named after the form and applies the
 * list built by TitulosTraducibles. The setters hold plain pointers to the form's objects, so the
 * list must be used while those objects exist.
 */
#include "mainwindow/gui/traducir.h"

#include "model/idioma.h"
#include "platform/texto.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QWidget>

namespace {

void (*registroTraducciones)(QWidget*) = nullptr;

// A form's components are its own: a form docked inside it (the data-entry
// and solution windows in the main window) or a dialog it owns takes its
// texts from its own section when it is translated.
bool DeOtroFormulario(QObject* o, const QWidget* form) {
    // The climb starts at the object itself, so a docked form is left out together with its
    // contents: a label inside a "Marco..." widget stops there with true. The form being
    // translated is not tested, so one named "Form..." still keeps its own components.
    for (; o && o != form; o = o->parent()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w) continue;
        const QString n = w->objectName();
        if (qobject_cast<QDialog*>(w) || n.startsWith("Form") || n.startsWith("Marco")) return true;
    }
    return false;
}

} // namespace

std::vector<TituloTraducible> TitulosTraducibles(QWidget* form) {
    std::vector<TituloTraducible> titulos;
    if (!form || form->objectName().isEmpty()) return titulos;
    titulos.push_back({form->objectName(), form->windowTitle(), [form](const QString& v) { form->setWindowTitle(v); }});
    const QList<QObject*> hijos = form->findChildren<QObject*>();
    for (auto it = hijos.rbegin(); it != hijos.rend(); ++it) {
        QObject* o = *it;
        if (o->objectName().isEmpty() || DeOtroFormulario(o, form)) continue;
        const QString clave = o->objectName();
        // The plain QWidget test comes last because labels, buttons, group boxes and menus are
        // widgets too and would be taken for possible tab pages.
        if (auto* l = qobject_cast<QLabel*>(o))
            titulos.push_back({clave, l->text(), [l](const QString& v) { l->setText(v); }});
        else if (auto* b = qobject_cast<QAbstractButton*>(o))
            titulos.push_back({clave, b->text(), [b](const QString& v) { b->setText(v); }});
        else if (auto* g = qobject_cast<QGroupBox*>(o))
            titulos.push_back({clave, g->title(), [g](const QString& v) { g->setTitle(v); }});
        else if (auto* m = qobject_cast<QMenu*>(o))
            titulos.push_back({clave, m->title(), [m](const QString& v) { m->setTitle(v); }});
        else if (auto* a = qobject_cast<QAction*>(o)) {
            if (!a->isSeparator()) titulos.push_back({clave, a->text(), [a](const QString& v) { a->setText(v); }});
        } else if (auto* pagina = qobject_cast<QWidget*>(o); pagina && pagina->parentWidget()) {
            // QTabWidget keeps its pages in an inner stack, so the tab widget is the page's
            // grandparent. For other widgets the index stays -1 and nothing is added.
            auto* pestanas = qobject_cast<QTabWidget*>(pagina->parentWidget()->parentWidget());
            const int i = pestanas ? pestanas->indexOf(pagina) : -1;
            if (i >= 0)
                titulos.push_back({clave, pestanas->tabText(i), [pestanas, pagina](const QString& v) {
                                       // The index is looked up again when the text is set, since
                                       // tabs may have moved since the list was built.
                                       pestanas->setTabText(pestanas->indexOf(pagina), v);
                                   }});
        }
    }
    return titulos;
}

void FijarRegistroTraducciones(void (*registro)(QWidget* form)) {
    registroTraducciones = registro;
}

void TraducirFormQt(QWidget* form) {
    if (!form || form->objectName().isEmpty()) return;
    // The hook runs before the section is opened, so it also receives forms that have no section.
    if (registroTraducciones) registroTraducciones(form);
    TraduccionFormulario idioma(form->objectName().toLatin1().toStdString());
    if (idioma.Seccion().empty()) return;
    for (const TituloTraducible& t : TitulosTraducibles(form)) {
        // A missing or empty value keeps the caption in place.
        const QString v = QString::fromLatin1(idioma.Titulo(t.clave.toLatin1().toStdString(), "").c_str());
        if (!v.isEmpty()) t.fijar(v);
    }
}
