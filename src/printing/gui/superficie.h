#pragma once
// The layout designers' surface on screen: the dot grid, one framed label
// per element slot, and the mouse and arrow keys that place, select, move
// and resize the labels and the surface itself, over a SuperficieDisenio.

#include "printing/disenador.h"

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;

class PanelDisenio : public QWidget {
    Q_OBJECT
public:
    PanelDisenio(SuperficieDisenio& modelo, QWidget* padre = nullptr);

    // Lays the labels and the surface out from the model.
    void Sincronizar();
    QLabel* Etiqueta(int slot) const { return etiquetas_[static_cast<std::size_t>(slot)]; }
    // Grid step shown (the dots); the model's step follows it unless snapping is off.
    void FijarRejilla(int paso, bool ajustar);
    // Logo kinds of the page header: opaque grey labels.
    std::function<bool(int tipo)> EsLogo;

    // A press that placed a waiting element, a press on an element (the
    // font controls show its font), and the end of a move or resize.
    std::function<void(int slot)> AlColocar;
    std::function<void(int slot)> AlPulsarElemento;
    std::function<void(FinAjuste)> AlTerminarAjuste;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    // The slot of the visible label under a point of the surface, -1 for none.
    int ElementoEn(const QPoint& p) const;
    void Terminar(Ajuste ajuste);

    SuperficieDisenio& modelo_;
    std::vector<QLabel*> etiquetas_;
    int paso_ = 5;
    bool ajustar_ = true;
    // The drag in progress: which element (-1 the surface), resize or move.
    bool arrastrando_ = false, redimensionando_ = false;
    int arrastrado_ = -1;
    QPoint origen_;
    RectDisenio inicial_;
};

// A kind button of a designer: the kind, its component name and caption (UTF-8).
struct BotonTipo {
    int tipo;
    const char *nombre, *titulo;
};

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QPushButton;
class QScrollArea;
class QSpinBox;

// The designer's working area shared by both designers: the surface in its
// scroll box, the grid controls, the font controls of the selected element,
// the removal button and the kind buttons (three columns).
class EditorDisenio : public QWidget {
    Q_OBJECT
public:
    EditorDisenio(SuperficieDisenio& modelo, const std::vector<BotonTipo>& botones, QWidget* padre = nullptr);

    PanelDisenio* Panel() const { return panel_; }
    QPushButton* Boton(int tipo) const;
    // Shows the model again: labels, surface, scroll area, grid.
    void Mostrar();
    // The grid step shown: the spin box's value times `escala` (the zoom).
    void PintarRejilla();
    void TerminarColocacion();
    double escala = 1;

    // The placeholder a kind button adds.
    std::function<std::string(int tipo)> TextoTipo;
    // An element removed (its slot), and a font changed by the font controls.
    std::function<void(int slot)> AlBorrar;
    std::function<void()> AlCambiarFuente;

private:
    void Anadir(int tipo);
    void MostrarFuenteElemento(int slot);
    void CambiarFuente(const QString& familia, int tamano);
    void BFuenteClick();
    void BBorrarClick();

    SuperficieDisenio& modelo_;
    PanelDisenio* panel_;
    QScrollArea* scroll_;
    QButtonGroup* botones_;
    QCheckBox* cbAjustar_;
    QSpinBox* edTam_;
    QFontComboBox* fontCombo_;
    QComboBox* fontSizeCombo_;
    bool mostrando_ = false;
};

// The font of a layout slot on screen, and back.
QFont FuenteDeRegistro(const RegFuente& f);
RegFuente RegFuenteDe(const QFont& f, int color);
