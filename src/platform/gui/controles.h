#pragma once
// Small helpers the windows share: model text (Latin-1) as a QString, and a
// label or push button named as the language file knows it.

#include <QEvent>
#include <QObject>
#include <QString>

#include <functional>
#include <string>

class QAbstractButton;
class QLabel;
class QPushButton;
class QWidget;

QString L1(const std::string& s);
QString L1(const char* s);
// Text typed by the user as model text: what Latin-1 cannot hold becomes "?".
std::string Latin1De(const QString& s);
// A path (the file system's bytes) shown in a window, read as Utf16DeRuta
// reads it (platform/texto.h); and a file name typed in a window as the file
// system spells it.
QString QStringDeRuta(const std::string& ruta);
std::string RutaDe(const QString& s);

// The hourglass while it lives.
class RelojEspera {
public:
    RelojEspera();
    ~RelojEspera();
    RelojEspera(const RelojEspera&) = delete;
    RelojEspera& operator=(const RelojEspera&) = delete;
};

// An event filter, owned by padre, that runs f whenever the watched object
// gets an event of type tipo; the event goes on as usual.
class AlEvento : public QObject {
public:
    AlEvento(QObject* padre, QEvent::Type tipo, std::function<void()> f);
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QEvent::Type tipo_;
    std::function<void()> f_;
};

// A label on padre with object name nombre.
QLabel* Etiqueta(QWidget* padre, const char* nombre, const QString& texto = {});
// A push button on padre with object name nombre; never a dialog's default
// button, so that Enter in a field does not press it.
QPushButton* Boton(QWidget* padre, const char* nombre, const QString& texto);

// Wires a window's "Ayuda" button to GanchosDeVentanas().AyudaDeVentana (platform/gui/ganchos.h); disabled while none
// is installed, so the button never stands enabled with nothing behind it.
void ConectarAyuda(QAbstractButton* boton);
