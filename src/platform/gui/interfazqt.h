#pragma once
// The Qt implementation of the core's user-interface door. Calls from a
// worker thread cross to the GUI thread and wait for the answer.

#include "platform/interfaz.h"

#include <QObject>
#include <functional>

class QStatusBar;
class QProgressBar;
class QWidget;
class QLabel;

// One step of a wait of the GUI thread for a program run apart: the windows
// are painted (what the window system and the program have asked for), with
// the timers left for later, and every key, click, shortcut or close the
// user makes meanwhile is dropped (a close request is noted for
// InterfazQt::CierrePedidoEnEspera). Nothing on another thread.
void AtenderVentanasEnEspera();

class InterfazQt : public QObject, public InterfazUsuario {
    Q_OBJECT
public:
    explicit InterfazQt(QObject* padre = nullptr);

    // Where status texts and progress go; either may be null.
    void FijarBarraEstado(QStatusBar* barra, QProgressBar* medidor);
    // Where status texts go instead of the bar's temporary message; may be null.
    void FijarPanelTexto(QLabel* panel) { panelTexto_ = panel; }
    // The parent of message boxes and file dialogs when no window of the
    // program is active; otherwise they open above the window that asks.
    void FijarVentana(QWidget* ventana) { ventana_ = ventana; }

    int Mensaje(const std::string& texto, const std::string& titulo, int flags) override;
    void TextoEstado(const std::string& texto) override;
    void Progreso(int porcentaje) override;
    void RelojArena(bool activo) override;
    std::string ElegirArchivo(const EleccionArchivo& eleccion) override;
    void AtenderEspera() override { AtenderVentanasEnEspera(); }
    bool CierrePedidoEnEspera() override;
    void EnHiloInterfaz(const std::function<void()>& f) override { EnHiloGui(f); }

    // Where the undo and redo buttons' state goes; null: nowhere.
    void FijarEstadoDeshacer(std::function<void(bool, bool)> f) { estadoDeshacer_ = std::move(f); }
    void EstadoDeshacer(bool deshacer, bool rehacer) override;

private:
    // Runs f on the GUI thread, blocking the caller until it has run.
    void EnHiloGui(const std::function<void()>& f);

    QStatusBar* barra_ = nullptr;
    QProgressBar* medidor_ = nullptr;
    QWidget* ventana_ = nullptr;
    QLabel* panelTexto_ = nullptr;
    std::function<void(bool, bool)> estadoDeshacer_;
};
