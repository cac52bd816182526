#pragma once
// The preference grid panel: the grids of a subject line and of its
// teacher, group and room (or of one of them alone), docked beside the
// data-entry window. Typing a mark into a cell, or into every cell of a
// rectangle dragged with the mouse, writes it into the model at once; the
// macro edits hold the readable text of each condition code.

#include "entrydialogs/prefer.h"

#include <QPointer>
#include <QWidget>

#include <functional>

#include <string>
#include <tuple>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class TFormPref;

// One Orpheus-like grid: heading row, row numbers, 14 half-period columns.
class RejillaPref : public QWidget {
    Q_OBJECT
public:
    RejillaPref(TFormPref& panel, char tipo, QWidget* padre);

    char Tipo() const { return tipo_; }
    // Visible columns and size for the time frame (only at creation, as the panel).
    void Ajustar();
    int FilaActiva() const { return fila_; }
    int ColumnaActiva() const { return columna_; }
    int FilaAncla() const { return filaAncla_; }
    int ColumnaAncla() const { return columnaAncla_; }
    void FijarCeldaActiva(int fila, int columna);
    // The rectangle painted with the mouse, from the active cell to fila, columna.
    void ExtenderSeleccion(int fila, int columna);
    // The data cell under a point, or false.
    bool CeldaEn(const QPoint& p, int& fila, int& columna) const;
    QRect RectCelda(int fila, int columna) const;
    bool ColumnaVisible(int c) const;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void Mover(int df, int dc);
    int XColumna(int c) const;

    TFormPref& panel_;
    char tipo_;
    int fila_ = 1, columna_ = 1;
    int filaAncla_ = 1, columnaAncla_ = 1;
};

class TFormPref : public QWidget, public NucleoPref {
    Q_OBJECT
public:
    explicit TFormPref(QWidget* padre = nullptr);
    ~TFormPref() override;

    // Rebuilds every grid and text from the members and recounts.
    void CargarPreferencias();
    // The window's own steps of the handlers (focus, keys, buttons).
    void gridPrefEnter(RejillaPref* rejilla);
    void gridPrefExit();
    void Teclear(RejillaPref* rejilla, char tecla);
    void EditPrefEnter(QPlainTextEdit* edit);
    void EditPrefExit();
    void BCortarClick();
    void BCopiarClick();
    void BPegarClick();
    void BPegarEnClick();
    void BAsistenteClick();

    RejillaPref* Rejilla(char tipo) const;
    QPlainTextEdit* EditMacro(char tipo) const;
    // Latin-1 text of a macro edit.
    std::string TextoEdit(char tipo) const;
    // "Pegar en" asks for the rows through this; tests answer it (null: the lookup dialog).
    std::function<bool(char tipo, std::vector<std::string>& elegidas)> ElegirVarios;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void AjustarRejillas();
    void MostrarTextos();
    void ConfirmarEditActivo();
    void LabelsNegro();

    // The form's translated caption, taken when it was created.
    std::string TituloPref;
    QWidget* paneles_[4] = {};
    QLabel* titulos_[4] = {};
    QLabel* recuentos_[4] = {};
    QPlainTextEdit* macros_[4] = {};
    RejillaPref* rejillas_[4] = {};
    QWidget* imagen_ = nullptr;
    QPushButton *bCortar_ = nullptr, *bCopiar_ = nullptr, *bPegar_ = nullptr, *bPegarEn_ = nullptr,
                *bAsistente_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    bool saliendo_ = false;
    std::tuple<int, int, int> marcoAjustado_{-1, -1, -1}; // nDias, nHoras, usarMediasHoras
};

// The panel while it exists (created by the data-entry window's side panels).
extern QPointer<TFormPref> FormPref;

// A lookup of the rows of Prof, Grup or Aula (tipo 'p', 'g', 'a') with
// multiple selection: the chosen abbreviations in selection order, false on Cancel.
bool ElegirFilasLookup(QWidget* padre, char tipo, std::vector<std::string>& elegidas);
