#pragma once
// The criteria of a session search: subject name, teacher, group, room,
// duration and type. It searches nothing itself: its callers read the boxes
// after OK and run their own search.

#include <QDialog>

#include <string>

class CajaBusqueda;
class QComboBox;
class QLineEdit;

class TFormBuscarSesion : public QDialog {
    Q_OBJECT
public:
    explicit TFormBuscarSesion(QWidget* duenyo);
    ~TFormBuscarSesion() override;

    // The titles of a lookup's columns, set when the box is entered.
    void wwDBLookupComboDlgNomAsgEnter();
    void wwDBLookupComboDlgProfesEnter();
    void wwDBLookupComboDlgGruposEnter();
    void wwDBLookupComboDlgAulasEnter();

    // What the callers read after OK: the four names (at most 10 characters,
    // Latin-1, trimmed) and the duration (at most 4 characters, trimmed).
    std::string Asig() const;
    std::string Prof() const;
    std::string Grup() const;
    std::string Aula() const;
    std::string Sesion() const;

    CajaBusqueda* wwDBLookupComboDlgNomAsg;
    CajaBusqueda* wwDBLookupComboDlgProfes;
    CajaBusqueda* wwDBLookupComboDlgGrupos;
    CajaBusqueda* wwDBLookupComboDlgAulas;
    QLineEdit* EdSesion;
    QComboBox* wwDBComboBoxTipo;

protected:
    bool eventFilter(QObject* objeto, QEvent* e) override;
};
// The dialog while it is open, else null.
extern TFormBuscarSesion* FormBuscarSesion;
