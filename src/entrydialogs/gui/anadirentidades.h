#pragma once
// The twin dialogs that add rooms or teachers: a grid over the scratch table
// and, on the left, the scheme of a numbered block. "&OK" writes the scratch
// rows into the main table; "&Cancelar" writes nothing.

#include "entrydialogs/anadirentidades.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QSpinBox;
class RejillaDatos;

class TFormAnadirEntidades : public QDialog {
    Q_OBJECT
public:
    TFormAnadirEntidades(TipoAnadir tipo, QWidget* padre);
    ~TFormAnadirEntidades() override;

    void BAnadirBloqueClick();
    void BOKClick();
    void wwDBLookupDepartProfChange(const QString& texto);
    TipoAnadir Tipo() const { return tipo_; }

private:
    void TraducirTitulos();
    TipoAnadir tipo_;
    RejillaDatos* rejilla_ = nullptr;
    QSpinBox* edNum_ = nullptr;
    QSpinBox* edMaxAlum_ = nullptr;
    QLineEdit* edAbrev_ = nullptr;
    QLineEdit* edNombre_ = nullptr;
    QLineEdit* edEdificio_ = nullptr;
    QComboBox* depart_ = nullptr;
};

class TFormAnadirAulas : public TFormAnadirEntidades {
    Q_OBJECT
public:
    explicit TFormAnadirAulas(QWidget* padre = nullptr) : TFormAnadirEntidades(TipoAnadir::Aulas, padre) {}
};

class TFormAnadirProfes : public TFormAnadirEntidades {
    Q_OBJECT
public:
    explicit TFormAnadirProfes(QWidget* padre = nullptr) : TFormAnadirEntidades(TipoAnadir::Profesores, padre) {}
};

// Creates the dialog with `duenio` as owner, translates it, shows it modally and frees it.
void EjecutarAnadirEntidades(TipoAnadir tipo, QWidget* duenio);
