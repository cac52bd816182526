#pragma once
// The session editor: the edited session with its subject, teacher, group,
// room, duration and place, the lines of its connection and the distribution
// of the connection's sessions; reassigning an unplaced block, stepping to
// another session, disaggregating; and the free text of the cell.

#include "model/modelo.h"
#include "solution/editorsesion.h"

#include <QDialog>

#include <string>

class CajaBusqueda;
class QLabel;
class QPushButton;
class QTabWidget;
class RejillaDatos;
class TablaDatos;

// The drawn grid of the distribution of a connection's sessions.
class RejillaDistribucion : public QWidget {
    Q_OBJECT
public:
    explicit RejillaDistribucion(QWidget* padre);
    void Fijar(const Distribucion& d);
    const Distribucion& Actual() const { return d_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Distribucion d_;
};

class TFormEditarSesion1 : public QDialog {
    Q_OBJECT
public:
    explicit TFormEditarSesion1(QWidget* duenyo);
    ~TFormEditarSesion1() override;

    int SesionDialogo = -1;
    int SesionEncontrada = -1;
    RegEntidad* Entidades = nullptr;
    int IndiceEntidad = -1;
    int DiaCelda = 0, FranjaCelda = 0;

    void FormActivate();
    void Mostrar();
    void MostrarSesion();
    void MostrarTextoLibre();
    void TraducirRejillas();
    void BCerrarClick();
    void BOtraSesionClick();
    void BOtraAsigClick();
    void BLimpiarClick();
    void BDisgregarClick();
    void BOKTextosClick();
    void DataSourceAsigEditSesDataChange();
    void wwDBLookupComboDlgTextoExit(CajaBusqueda* caja);

    QTabWidget* PageControl;
    QLabel *labNomAsg, *labProf, *labGrup, *labAula, *labSesion, *labTipo, *labdh, *labses, *labProfVar, *labAulaVar;
    CajaBusqueda *wwDBLookupComboDlgProfesLib, *wwDBLookupComboDlgGruposLib, *wwDBLookupComboDlgAulasLib;
    RejillaDatos* DBGridAsig;
    RejillaDistribucion* DGConex;
    QPushButton *BBuscaSesion, *BOtraSesion, *BLimpiar, *BDisgregar, *BCerrar, *BAyuda;
    CajaBusqueda *wwDBLookupComboDlgProfesTexto, *wwDBLookupComboDlgGruposTexto, *wwDBLookupComboDlgAulasTexto;
    CajaBusqueda* wwDBLookupComboDlgTexto[5];
    QPushButton *BOKTextos, *BCancelarTextos;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* e) override;

private:
    PeticionReasignacion Peticion() const;
    void LlenarLineasReutilizables();
    TablaDatos* tabla_ = nullptr;
    std::string nhoras_; // the hours text of the shown session's line
    int observador_ = 0;
    bool mostrado_ = false;
};
// The editor while it is open, else null.
extern TFormEditarSesion1* FormEditarSesion1;
