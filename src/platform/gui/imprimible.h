#pragma once
// A window that prints a report of what it shows, and the choice among such
// windows that the main window's print command follows: the printable
// window the user last pressed the mouse in (a tab header or a grid cell
// alike), moved into with the keyboard (Tab, Ctrl+Tab, arrows on a tab bar)
// or opened, never the one that merely holds the keyboard focus. When that
// window closes, the one chosen before it is the choice again.

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

class Imprimible {
public:
    // Whether what the window shows now has a report with something to print.
    virtual bool HayInforme() const = 0;
    // Prints it: the report's options, then the preview over `padre`.
    virtual void ImprimirInforme(QWidget* padre) = 0;
    // A mouse press on `pulsado`, inside the window, before it gets it; or
    // the keyboard moved into `pulsado`, after it got there.
    virtual void Pulsado(QWidget* pulsado) { (void)pulsado; }

protected:
    ~Imprimible() = default;
};

// The printable window that `w` is or lies in; null for none.
Imprimible* ImprimibleDe(QWidget* w);

// Follows the user's choice of printable window over the whole application.
// `cambio` runs once after each event that may change the choice or what
// the chosen window shows (a press, a key, a window shown or closed), when
// the window has handled it.
class EleccionImprimible : public QObject {
public:
    EleccionImprimible(QObject* duenyo, std::function<void()> cambio);
    // The printable window chosen last while it exists and shows; null otherwise.
    QWidget* Elegida() const;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Avisar();
    void Elegir(QWidget* ventana);
    // The window that `w` lies in chosen, as a press on `w` chooses it.
    void ElegirPorTeclado(QWidget* w);

    // The choices, the last one at the end; closed windows are skipped.
    QList<QPointer<QWidget>> elegidas_;
    const QEvent* ultimaPulsacion_ = nullptr;
    quint64 marcaPulsacion_ = 0;
    std::function<void()> cambio_;
    bool avisoPendiente_ = false;
    // A Tab or Shift+Tab key is being handled.
    bool tabulando_ = false;
};
