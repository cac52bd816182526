#pragma once
// The template window: the templates of the program folder, a new one, and
// the tables of the one chosen: its subject names with their colours, and
// its courses with the subjects of each.

#include <QDialog>

#include <functional>
#include <string>

class QComboBox;
class QLineEdit;
class QSplitter;
class QTabWidget;
class RejillaDatos;
class TablaDatos;
class TFormColorNomAsg;

class TMarcoPlanti : public QDialog {
    Q_OBJECT
public:
    explicit TMarcoPlanti(QWidget* padre = nullptr);
    ~TMarcoPlanti() override;

    void cbPlantillasChange(const QString& texto);
    void BCrearPlantillaClick();
    void TabNomAsgEnter();
    void TabCursosEnter();
    void DatSourceNivCurPlDataChange();
    void MInsertarClick();
    void MSuprimirLineaClick();
    // N rewritten 1, 2, 3 ... in the order shown; then the table ordered by N.
    void Renumerar();

    // The table the line commands, the colour button and the renumbering act on.
    TablaDatos* TablaActualPl = nullptr;
    // Test seam, not a door: the name of a new template (tests answer it;
    // null: an input box).
    static std::function<QString(QWidget*)> PedirNombre;

private:
    // False, the grids left empty, when the template is refused.
    bool AbrirTablas(const std::string& nombre);
    // The combo shows the template open, or nothing.
    void MostrarAbierta();
    void FiltrarCurso();
    void MostrarCurso();
    void GrabarCurso();
    void TraducirTitulos();

    QComboBox* cbPlantillas_ = nullptr;
    QTabWidget* pageControl_ = nullptr;
    QSplitter *splitNomAsg_ = nullptr, *splitCursos_ = nullptr;
    RejillaDatos *nombres_ = nullptr, *cursos_ = nullptr, *asigCurso_ = nullptr;
    QLineEdit *editNivel_ = nullptr, *editCurso_ = nullptr;
    TFormColorNomAsg* color_ = nullptr;
    int observador_ = 0, observadorNombres_ = 0;
    bool moviendo_ = false;
    std::string abierta_; // the template shown; empty when none opened
};

// Creates the window with `duenio` as owner, translates it, shows it modally and frees it.
void EjecutarMarcoPlanti(QWidget* duenio);
