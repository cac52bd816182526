#pragma once
// The data-entry guide: a small borderless window on top of the main window
// that leads through ten steps, each showing the one tab of the data-entry
// window it is about with a one-line instruction. While it is open the main
// window shows only the data area, without menu bar or start bar.

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class TMainForm;
class TMarcoDatos;

class TFormAsistenteEntrarDatos : public QWidget {
    Q_OBJECT
public:
    explicit TFormAsistenteEntrarDatos(TMainForm* principal);

    // The current step, 1 to 10.
    int Paso = 1;
    // Where a mouse button was pressed over the labels.
    int XRaton = 0, YRaton = 0;
    // The current step's help context.
    int ContextoAyuda() const;

    void BAnteriorClick();
    void BSiguienteClick();
    void BCerrarClick();
    void OcultarPestanas();
    void RestaurarPestanas();
    void MostrarPaso();

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    TMarcoDatos* Marco() const;

    QPointer<TMainForm> principal_;
    QLabel* lTexto_ = nullptr;
};

// The newest guide opened, null when none.
extern QPointer<TFormAsistenteEntrarDatos> FormAsistenteEntrarDatos;
// Opens a new guide (the main window's menu items "Entrada de datos").
void MostrarAsistenteDatos(TMainForm& principal);
