/*
 * Gives a grid a row of buttons that move through its table, add a row or delete one, and sets
 * which columns the grids show. A click carries its action to Pulsado, which looks up the table
 * through the grid at that moment and not when the buttons are built. For the columns,
 * OcultarColumnas has to come before the MostrarColumna calls, or it would hide them again. The
 * sessions editor replaces characters as the user types.
 */
#include "entrydialogs/gui/navegadortabla.h"

#include "entry/gui/fichaentidad.h"
#include "model/modelo.h"
#include "platform/gui/rejilladatos.h"
#include "platform/interfaz.h"
#include "platform/tabladatos.h"

#include <QHBoxLayout>
#include <QLineEdit>

#include <algorithm>
#include <QToolButton>

NavegadorTabla::NavegadorTabla(const char* nombre, RejillaDatos* rejilla, const std::vector<Accion>& acciones,
                               QWidget* padre)
    : QWidget(padre), rejilla_(rejilla) {
    setObjectName(QString::fromLatin1(nombre));
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(1);
    // This table and the two below are indexed by the value of Accion, so they must keep its
    // order. With only Insertar and Borrar asked for, the first button takes entry 4, "+".
    static const char* const glifos[] = {"|\xE2\x97\x80", "\xE2\x97\x80", "\xE2\x96\xB6", "\xE2\x96\xB6|", "+",
                                         "\xE2\x88\x92"};
    static const char* const nombres[] = {"Primero", "Anterior", "Siguiente", "Ultimo", "Insertar", "Borrar"};
    static const char* const hints[] = {"Ir a primer registro",    "Ir al registro anterior",
                                        "Ir a siguiente registro", "Ir a \xC3\xBAltimo registro",
                                        "Insertar registro nuevo", "Borrar registro actual"};
    for (std::size_t k = 0; k < acciones.size(); ++k) {
        const Accion a = acciones[k];
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(nombre) + QString::fromLatin1(nombres[a]));
        b->setText(QString::fromUtf8(glifos[a]));
        b->setToolTip(QString::fromUtf8(hints[a]));
        b->setMinimumWidth(26);
        fila->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, a] { Pulsado(a); });
    }
    fila->addStretch(1);
}

void NavegadorTabla::Pulsado(Accion a) {
    ModeloTablaDatos* m = rejilla_ ? rejilla_->Modelo() : nullptr;
    if (!m) return;
    TablaDatos& t = m->Tabla();
    switch (a) {
    case Primero:
        t.Primero();
        break;
    case Anterior:
        t.Anterior();
        break;
    case Siguiente:
        t.Siguiente();
        break;
    case Ultimo:
        t.Ultimo();
        break;
    case Insertar:
        // The focus moves to the grid only if a row was really added, ready for typing into it.
        if (t.Anadir()) rejilla_->setFocus();
        break;
    case Borrar:
        if (t.Vacia() ||
            Mensaje(wwIntl1.Navigator.ConfirmDeleteMessage, TituloAtencion, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        // A row still being inserted is not stored yet, so it is cancelled and borrado is not
        // emitted.
        if (t.Estado() == EstadoTabla::Insercion) {
            t.Cancelar();
        } else if (t.Borrar()) {
            emit borrado();
        }
        break;
    }
}

void OcultarColumnas(TablaDatos& t) {
    for (int i = 0; i < t.NumCampos(); ++i)
        t.Campo(i).FijarVisible(false);
}

void MostrarColumna(TablaDatos& t, const char* campo, const std::string& titulo, int ancho) {
    CampoDatos* f = t.BuscarCampo(campo);
    // A field the table does not have is skipped without an error.
    if (!f) return;
    std::string s = titulo;
    std::replace(s.begin(), s.end(), '~', '\n');
    f->FijarEtiqueta(s);
    f->FijarAncho(ancho);
    f->FijarVisible(true);
}

QWidget* DelegadoSesiones::createEditor(QWidget* padre, const QStyleOptionViewItem& o, const QModelIndex& i) const {
    QWidget* w = QStyledItemDelegate::createEditor(padre, o, i);
    // Editors of other kinds are left as they are. textEdited comes from typing only, so the
    // setText below does not call this again.
    if (auto* e = qobject_cast<QLineEdit*>(w))
        QObject::connect(e, &QLineEdit::textEdited, e, [e](QString texto) {
            if (!texto.contains(QLatin1Char('"'))) return;
            // setText sends the cursor to the end, so its position is kept and put back. One
            // character replaces another, so the position still fits: 1" with the cursor at 2
            // becomes 1½ with the cursor at 2.
            const int p = e->cursorPosition();
            e->setText(texto.replace(QLatin1Char('"'), QChar(0xBD)));
            e->setCursorPosition(p);
        });
    return w;
}
