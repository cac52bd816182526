#pragma once
// Help: HTML pages shipped in the "ayuda" folder, opened in the desktop's
// browser; F1 opens the page of the window in focus.

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

// Test seam, not a door: opens a local file in the browser; false when none
// could take it. Tests replace it with a stand-in that records the page.
extern std::function<bool(const QString& ruta)> AbrirEnNavegador;
// The desktop's browser again, as at program start.
void RestablecerAyuda();

// The page (a file name in "ayuda") of the innermost window holding `w` that
// has one, else the main window's.
QString PaginaAyudaDe(const QWidget* w);
// Opens one page, or says that no help is installed.
void MostrarAyuda(const QString& pagina);

// Catches F1 anywhere in the program, modal dialogs included.
class FiltroAyuda : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;
};
