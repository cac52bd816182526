#pragma once
// The record panels of the teachers, groups and rooms tabs: edit fields bound
// to the current row of the entity table (through its grid's model, so that
// every edit is posted with the table's rules), the navigator that moves
// through the rows, and the search dialog the navigator opens. The texts of
// the search dialog and the navigator's delete question are those of
// wwIntl1, which the data-entry window sets from the language file.

#include "entry/gui/rejillaentrada.h"

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <string>
#include <utility>
#include <vector>

class QComboBox;
class QLineEdit;
class QListWidget;
class QToolButton;

// Texts of the search and filter dialogs and of the navigators (Latin-1).
struct TextosIntl {
    struct {
        std::string SearchByLabel = "Buscar &por";
        std::string SearchCharLabel = "&Buscar caracteres";
    } SearchDialog;
    struct {
        std::string FieldsLabel = "&Buscar caracteres";
        std::string AllFieldsLabel = "&Todos";
        std::string SearchedFieldsLabel = "&Buscados";
        std::string FieldOrderLabel = "Orden de los campos";
        std::string AlphabeticLabel = "&Alfab\xE9tico";
        std::string LogicalLabel = "&L\xF3gico";
        std::string FieldValueLabel = "&Valor del campo";
        std::string SummarySearchLabel = "Tipo de B\xFAsqueda";
        std::string SearchTypeLabel = "Tipo de B\xFAsqueda";
        std::string MatchExactLabel = "coincidencia &Exacta";
        std::string MatchStartLabel = "&Parcial al comienzo";
        std::string MatchAnyLabel = "Parcial &cualquier lugar";
        std::string CaseSensitiveLabel = "Sensible may\xFAsculas";
        std::string ByValueLabel = "por &Valor";
        std::string ByRangeLabel = "por &Rango";
        std::string StartingRangeLabel = "&Comienzo del intervalo";
        std::string EndingRangeLabel = "&Final del intervalo";
        std::string BtnViewSummary = "Ver resumen";
        std::string BtnViewSummaryHint = "Ver resumen";
        std::string BtnNewSearch = "Otra b\xFAsqueda";
        std::string BtnNewSearchHint = "Otra b\xFAsqueda";
        std::string BtnClearFilterValue = "Limpiar";
        std::string BtnClearFilterValueHint = "Limpiar";
        std::string BtnClearMax = "Vaciar";
        std::string BtnClearMin = "Vaciar";
    } FilterDialog;
    struct {
        std::string ConfirmDeleteMessage = "\xBF"
                                           "Borrar registro actual?";
    } Navigator;
    struct {
        std::string FilterDlgNoCriteria = "No ha seleccionado ning\xFAn criterio de b\xFAsqueda";
        std::string LocateNoMatches = "No se han encontrado coincidencias";
        std::string LocateNoMoreMatches = "No se han encontrado m\xE1s coincidencias";
    } UserMessages;
};
extern TextosIntl wwIntl1;

// Edit fields (QLineEdit, or an editable QComboBox) showing the fields of the
// model's current row. A field is written when its editing ends and differs
// from the stored value; a refused write shows the stored value again.
class FichaEntidad : public QObject {
    Q_OBJECT
public:
    FichaEntidad(ModeloEntrada* modelo, QObject* padre);
    void Enlazar(QWidget* editor, const std::string& campo);
    // Shows the current row again.
    void Leer();
    // Writes every field whose text differs from the stored one.
    void EscribirPendientes();
    ModeloEntrada* Modelo() const { return modelo_; }

private:
    void Escribir(QWidget* editor, const std::string& campo);
    QPointer<ModeloEntrada> modelo_;
    std::vector<std::pair<QPointer<QWidget>, std::string>> campos_;
    bool leyendo_ = false;
    bool escribiendo_ = false;
};

// A row of navigator buttons. Each click is reported before the move, with
// the button's action, so that its handler sees the row current when pressed.
class NavegadorEntidad : public QWidget {
    Q_OBJECT
public:
    enum Accion { Primero, PaginaAtras, Anterior, Siguiente, PaginaAdelante, Ultimo, Buscar, Insertar, Borrar };
    // nombres: the buttons' component names in Accion order.
    NavegadorEntidad(const char* nombre, const std::vector<const char*>& nombres, const std::vector<QString>& hints,
                     QWidget* padre);
    QToolButton* Boton(int accion) const { return botones_[accion]; }

signals:
    void pulsado(int accion);

private:
    std::vector<QToolButton*> botones_;
};

// The search dialog of an entity table: a field to search by, the
// characters typed, and the rows; the first row whose field begins with the
// characters (without regard to case) becomes current.
class DialogoBusqueda : public QDialog {
    Q_OBJECT
public:
    // campos: (field, title) pairs of the columns offered.
    DialogoBusqueda(const char* nombre, const QString& titulo, ModeloEntrada* modelo,
                    std::vector<std::pair<std::string, QString>> campos, QWidget* padre);
    // The model row chosen, -1 when none.
    int FilaElegida() const;

private:
    void Buscar();
    void Llenar();
    ModeloEntrada* modelo_;
    std::vector<std::pair<std::string, QString>> campos_;
    QComboBox* por_ = nullptr;
    QLineEdit* texto_ = nullptr;
    QListWidget* lista_ = nullptr;
};
