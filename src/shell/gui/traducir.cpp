/*
 * Replaces the captions of a form with those of the language file, using object names as keys, and
 * converts grid fonts between the stored record and QFont. Captions and font names from the
 * records are read as Latin-1. The translation walks all the descendants of the form, so nested
 * widgets and menu actions are reached as well.
 */
#include "shell/gui/traducir.h"

#include "model/idioma.h"
#include "platform/texto.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QWidget>

namespace {

// The translated caption, or an empty text when the file gives none.
QString Valor(const TraduccionFormulario& t, const QString& clave) {
    return QString::fromLatin1(t.Titulo(clave.toLatin1().toStdString(), "").c_str());
}

} // namespace

void TraducirFormQt(QWidget* form) {
    // The object name picks the section of the language file, so a form without one cannot be
    // translated.
    if (!form || form->objectName().isEmpty()) return;
    TraduccionFormulario idioma(form->objectName().toLatin1().toStdString());
    if (idioma.Seccion().empty()) return;
    QString t = Valor(idioma, form->objectName());
    if (!t.isEmpty()) form->setWindowTitle(t);
    const QList<QObject*> hijos = form->findChildren<QObject*>();
    for (auto it = hijos.rbegin(); it != hijos.rend(); ++it) {
        QObject* o = *it;
        if (o->objectName().isEmpty()) continue;
        bool traducible = qobject_cast<QLabel*>(o) || qobject_cast<QAbstractButton*>(o) ||
                          qobject_cast<QGroupBox*>(o) || qobject_cast<QMenu*>(o) || qobject_cast<QAction*>(o);
        auto* pagina = qobject_cast<QWidget*>(o);
        // QTabWidget keeps its pages inside an internal stacked widget, so the tab widget is the
        // page's grandparent, not its parent. The indexOf test then tells a real page from another
        // widget at the same depth.
        QTabWidget* pestanas = nullptr;
        if (pagina && pagina->parentWidget())
            pestanas = qobject_cast<QTabWidget*>(pagina->parentWidget()->parentWidget());
        if (!traducible && !(pestanas && pestanas->indexOf(pagina) >= 0)) continue;
        QString v = Valor(idioma, o->objectName());
        if (v.isEmpty()) continue;
        // The first matching type wins. The tab title comes last, so a page that is itself a group
        // box, for instance, gets its own title changed and not the tab's.
        if (auto* l = qobject_cast<QLabel*>(o))
            l->setText(v);
        else if (auto* b = qobject_cast<QAbstractButton*>(o))
            b->setText(v);
        else if (auto* g = qobject_cast<QGroupBox*>(o))
            g->setTitle(v);
        else if (auto* m = qobject_cast<QMenu*>(o))
            m->setTitle(v);
        else if (auto* a = qobject_cast<QAction*>(o)) {
            if (!a->isSeparator()) a->setText(v);
        } else if (pestanas)
            pestanas->setTabText(pestanas->indexOf(pagina), v);
    }
}

QFont QtDeFuente(const RegFuente& f) {
    QFont q(QString::fromLatin1(f.Nombre));
    // QFont accepts only point sizes above zero, so a stored 0 or negative size becomes 1.
    q.setPointSize(std::max<int>(f.Tamano, 1));
    q.setBold(f.Estilo & FUENTE_NEGRITA);
    q.setItalic(f.Estilo & FUENTE_CURSIVA);
    q.setUnderline(f.Estilo & FUENTE_SUBRAYADA);
    q.setStrikeOut(f.Estilo & FUENTE_TACHADA);
    return q;
}

// Starts from FuenteNueva, so whatever is not set below keeps its default. The colour comes as a
// separate argument because a QFont holds none.
RegFuente FuenteDeQt(const QFont& q, int32_t color) {
    RegFuente f = FuenteNueva();
    f.Color = color;
    AnsiDeWide(f.Nombre, q.family().toStdU16String());
    // pointSize() is -1 for a font whose size was given in pixels; the default size is then kept.
    f.Tamano = q.pointSize() > 0 ? q.pointSize() : f.Tamano;
    f.Estilo = (q.bold() ? FUENTE_NEGRITA : 0) | (q.italic() ? FUENTE_CURSIVA : 0) |
               (q.underline() ? FUENTE_SUBRAYADA : 0) | (q.strikeOut() ? FUENTE_TACHADA : 0);
    return f;
}
