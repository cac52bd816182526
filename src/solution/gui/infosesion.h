#pragma once
// The session information panel, docked beside the solution windows: the
// current session with its reassignment boxes, the distribution of its
// line's or connection's sessions, the unplaced sessions of the entity shown,
// the stored session, and a tab that writes free texts into cells.

#include "model/modelo.h"

#include <QComboBox>
#include <QWidget>
#include <memory>
#include <string>

class QLabel;
class QPushButton;
class QTabWidget;
class RejillaDatos;
class TablaDatos;
class GridConexion;

// An editable box with a drop-down table of rows (the first column is the
// box's text); its list's caption names the table.
class ComboBusqueda : public QComboBox {
    Q_OBJECT
public:
    ComboBusqueda(QWidget* padre, const char* nombre, int columnas);
    void FijarTitulos(const QStringList& titulos);
    void FijarTituloLista(const QString& titulo);
    void AnadirFila(const QStringList& valores);
    void VaciarFilas();
    // The typed text (Latin-1).
    std::string Texto() const;
    void FijarTexto(const std::string& latin1);
    void showPopup() override;

signals:
    void Entrado();
    void Desplegado();
    void Salido();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    int columnas_;
};

class TFormInfoSesion : public QWidget {
    Q_OBJECT
public:
    explicit TFormInfoSesion(QWidget* duenyo = nullptr);
    ~TFormInfoSesion() override;

    // Written by the solution window.
    RegEntidad* Entidades = nullptr;
    int IndiceEntidad = 0;
    int DiaCelda = 0;
    int FranjaCelda = 0;
    int SesionMostrada = -1;

    void TraducirRejillas();
    void ActualizarPanel();
    void MostrarSesion();
    void MostrarTextoLibre();
    void GuardarTextosLibres();
    void FijarResumen(const QString& texto);
    void OcultarSinColocar();

    // Session tab.
    void AplicarReasignacion();
    void BLimpiarClick();
    void BCopiarClick();
    void BQuitarClick();
    void BPonerClick();
    void BBuscaSesionClick();
    void BDisgregarClick();
    void DisgregarSesion(int sesion);
    void AgregarSesion(int sesion);
    void DGConexSelectCell(int c, int r);
    void DBGridSinColocarRowChanged();
    void wwDBLookupComboDlgAulasLibEnter();
    // Free-text tab.
    void BCopiarTextoClick();
    void BLimpiarTextoClick();
    void BPonerTextoClick();
    void BQuitarTextoClick();
    void DBLookupComboDlgTextoExit(int k);
    void DBLookupComboDlgTextoDropDown();

private:
    QWidget* CrearTabSesion();
    QWidget* CrearTabTextoLibre();
    void LlenarSinColocar();
    // The unplaced list's column titles from the language file.
    void TitulosSinColocar();
    void LlenarListasTexto();
    void LlenarListasEntidades();
    bool VistaHorario() const;
    int MarcoDeCaja(QComboBox* c) const;

    QLabel* labHoras_ = nullptr;
    QTabWidget* pageControl_ = nullptr;
    QWidget* tabSesion_ = nullptr;
    QWidget* tabTexto_ = nullptr;
    QLabel* lSesEditada_ = nullptr;
    QLabel *labNomAsg_ = nullptr, *labProf_ = nullptr, *labGrup_ = nullptr, *labAula_ = nullptr;
    QLabel *labProfVar_ = nullptr, *labAulaVar_ = nullptr, *labConex_ = nullptr, *labConexFlex_ = nullptr;
    QLabel *labdh_ = nullptr, *labses_ = nullptr, *lMarco_ = nullptr, *lMarcoTexto_ = nullptr;
    QLabel *lSesSinColocar_ = nullptr, *lDistribucion_ = nullptr;
    QComboBox* marco_ = nullptr;
    QComboBox* marcoTexto_ = nullptr;
    ComboBusqueda *profLib_ = nullptr, *grupLib_ = nullptr, *aulasLib_ = nullptr;
    ComboBusqueda *profTexto_ = nullptr, *grupTexto_ = nullptr, *aulasTexto_ = nullptr;
    ComboBusqueda* textos_[5] = {};
    QPushButton *bLimpiar_ = nullptr, *bBuscar_ = nullptr, *bDisgregar_ = nullptr, *bCopiar_ = nullptr;
    QPushButton *bQuitar_ = nullptr, *bPoner_ = nullptr;
    QPushButton *bCopiarTexto_ = nullptr, *bLimpiarTexto_ = nullptr, *bPonerTexto_ = nullptr, *bQuitarTexto_ = nullptr;
    RejillaDatos* sinColocar_ = nullptr;
    std::unique_ptr<TablaDatos> tablaSinColocar_;
    GridConexion* dgConex_ = nullptr;
    bool usarBandasAlCrear_ = false;
};

// The panel while it exists.
extern TFormInfoSesion* FormInfoSesion;
