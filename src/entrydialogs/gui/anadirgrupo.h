#pragma once
// The dialog that adds a group from a template: a template and a course,
// the group's shift, letter and abbreviation, the course's optional subjects
// on the left and the group's lines in the middle, the document's groups on
// the right. "3 - Crear grupo" writes the group and its lines.

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class RejillaDatos;
class TablaDatos;

class TFormAnadirGrupo : public QDialog {
    Q_OBJECT
public:
    explicit TFormAnadirGrupo(QWidget* padre = nullptr);
    ~TFormAnadirGrupo() override;

    void cbPlantillasChange(const QString& texto);
    void wwDBLookupComboNivCurChange(const QString& texto);
    void EdGrupoChange();
    void EdAbrevChange();
    void SBDerClick();
    void SBDerTodoClick();
    void SBIzqClick();
    void SIzqTodoClick();
    void wwDBGridGruposRowChanged();
    void BCrearGrupoClick();

private:
    // The optional list and the group's lines as the core holds them.
    void MostrarListas();
    void TraducirTitulos();
    std::string Nivel() const;
    std::string Curso() const;

    QComboBox* cbPlantillas_ = nullptr;
    QComboBox* nivCur_ = nullptr;
    QLabel* lnivelcur_ = nullptr;
    QLineEdit *edTurno_ = nullptr, *edGrupo_ = nullptr, *edAbrev_ = nullptr;
    QTableWidget* optativas_ = nullptr;
    RejillaDatos* lineas_ = nullptr;
    RejillaDatos* grupos_ = nullptr;
    std::unique_ptr<TablaDatos> tablaGrup2_;
    bool cargando_ = false;
};

// Creates the dialog with `duenio` as owner, translates it, shows it modally and frees it.
void EjecutarAnadirGrupo(QWidget* duenio);
