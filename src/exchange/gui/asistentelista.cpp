/*
 * Lays out a list wizard's dialog from top to bottom and hands back the widgets its caller has to
 * show, hide or connect. It connects only the help button; paging and closing are left to the
 * caller. The widgets are children of the dialog or of the group box in it, so the returned
 * pointers live as long as the dialog and must not be deleted by the caller.
 */
#include "exchange/gui/asistentelista.h"

#include "platform/gui/controles.h"

#include <QButtonGroup>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

PiezasAsistenteLista ConstruirAsistenteLista(QDialog& dialogo, const char* nombre, const QString& tituloVentana,
                                             const QString& titulo, const QString& texto, int numEntradas,
                                             const char* (*textoEntrada)(int), const QString& textoCerrar) {
    PiezasAsistenteLista p{};
    dialogo.setObjectName(nombre);
    dialogo.setWindowTitle(tituloVentana);
    dialogo.setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // The rule names the dialog by its object name, so the border and background do not spread to
    // the child widgets.
    dialogo.setStyleSheet(QString("QDialog#%1 { border: 2px solid #40607f; background: #f0f0f0; }").arg(nombre));
    auto* raiz = new QVBoxLayout(&dialogo);
    raiz->setContentsMargins(14, 12, 14, 12);
    auto* etiqueta = new QLabel(titulo, &dialogo);
    etiqueta->setObjectName("LTitulo");
    QFont f = etiqueta->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    etiqueta->setFont(f);
    raiz->addWidget(etiqueta);
    p.texto = new QLabel(texto, &dialogo);
    p.texto->setObjectName("LTexto11");
    p.texto->setWordWrap(true);
    raiz->addWidget(p.texto);
    p.grupo = new QGroupBox("Seleccione su programa de gesti\u00f3n de centros", &dialogo);
    p.grupo->setObjectName("RadioGroup1");
    auto* rejilla = new QGridLayout(p.grupo);
    p.opciones = new QButtonGroup(&dialogo);
    // Rounded up, so that the first column takes the odd entry: 7 entries give 4 rows, with entry
    // 3 at row 3, column 0 and entry 4 at row 0, column 1.
    const int filas = (numEntradas + 1) / 2;
    for (int i = 0; i < numEntradas; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(textoEntrada(i)), p.grupo);
        // The id is the entry's index, which the caller can read back with checkedId.
        p.opciones->addButton(b, i);
        rejilla->addWidget(b, i % filas, i / filas);
    }
    raiz->addWidget(p.grupo, 1);
    // Keeps the title at the top on page 2, where the list is hidden.
    raiz->addStretch(0);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    p.anterior = new QPushButton("&Anterior", &dialogo);
    p.anterior->setObjectName("BAnterior");
    p.siguiente = new QPushButton("&Siguiente", &dialogo);
    p.siguiente->setObjectName("BSiguiente");
    // Opens the wizard's help page, found by the dialog's name.
    auto* ayuda = new QPushButton("A&yuda", &dialogo);
    ayuda->setObjectName("BAyuda");
    ConectarAyuda(ayuda);
    p.cerrar = new QPushButton(textoCerrar, &dialogo);
    p.cerrar->setObjectName("BCerrar");
    for (QPushButton* b : {p.anterior, p.siguiente, ayuda, p.cerrar})
        botones->addWidget(b);
    raiz->addLayout(botones);
    return p;
}
