#pragma once
// The solution window: six timetable views (one teacher, group or room; all
// of them one row each), the report tabs and the comments, each window with
// its own cursors over the teacher, group and room tables.

#include "platform/gui/imprimible.h"
#include "platform/ranuras.h"
#include "platform/tabladatos.h"
#include "solution/gui/menusol.h"
#include "solution/portapapeles.h"
#include "solution/rejilla.h"
#include "solution/vistaimpresion.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class RejillaDatos;
class RejillaSolucion;

// The reports of the window's pages, laid out by the printing layer, which
// fills these in at start-up.
struct InformesSoluc {
    std::function<void(const EstadoVistaImpresion&, QWidget*padre)> horarios, cuadroHorarios;
    // A session list or a teacher report, by its name, from its table.
    std::function<void(TablaDatos&, const std::string&informe, QWidget*padre)> sesiones, profesores;

    template <typename F> void Recorrer(F&& f) {
        f("horarios", horarios, Llenado::Arranque);
        f("cuadroHorarios", cuadroHorarios, Llenado::Arranque);
        f("sesiones", sesiones, Llenado::Arranque);
        f("profesores", profesores, Llenado::Arranque);
    }
};
InformesSoluc& GanchosInformesSoluc();

class TMarcoSoluc : public QWidget, public PuertaEdicionSol, public Imprimible {
    Q_OBJECT
public:
    explicit TMarcoSoluc(QWidget* duenyo = nullptr);
    ~TMarcoSoluc() override;

    // Brings the visible solution window up to date (the active floating one,
    // else the docked one): grid, summary, report of the current tab.
    static void RefrescarSolucion();

    int Vista = VISTA_PROF;
    RegEntidad* Entidades = nullptr;
    int IndiceEntidad = 0;
    int NumHorasVista() const { return Geometria().numHorasVista; }
    RegConfCelda* ConfCelda = nullptr;
    RejillaSolucion* RejillaActual = nullptr;
    std::string NombreInforme;
    int SeleccionEnRejilla = 0;

    // The window's own cursors over Prof, Grup and Aula (null without a data module).
    TablaDatos* TablaProf() const { return tablas_[0].get(); }
    TablaDatos* TablaGrup() const { return tablas_[1].get(); }
    TablaDatos* TablaAula() const { return tablas_[2].get(); }
    TablaDatos* TablaDeTipo(int tipo) const { return tipo >= 1 && tipo <= 3 ? tablas_[tipo - 1].get() : nullptr; }

    // Geometry of the current view's grid, and of any view's.
    const GeometriaRejilla& Geometria() const { return geometrias_[Vista - 1]; }
    const GeometriaRejilla& GeometriaDe(int vista) const { return geometrias_[vista - 1]; }
    RejillaSolucion* Rejilla(int vista) const { return rejillas_[vista - 1]; }
    // The summary of the current entity, as the session panel shows it.
    const std::string& Resumen() const { return resumen_; }

    void DisponerRejilla(RejillaSolucion* rejilla, RegConfCelda& conf);
    void PageControlChange();
    // "Conf. celda": the main window opens the cell designer on this window.
    void MConfCeldaClick();
    void CBVerMarcosClick();
    void ConfigurarRejillasInformes();
    void TabComentShow();
    void TabComentExit();
    // The comments typed on the comments tab, while it is open, into the
    // model (a save or a close from that tab leaves no tab to trigger it).
    void GuardarComentariosAbiertos();
    // Makes this the current window and brings its view up to date.
    void FormActivate();
    void PageControlEnter();
    // Enters the window now if the focus has not yet: a press on an inactive
    // window comes before the activation that moves the focus in.
    void EntrarAntesDeLaPulsacion();
    // The context menus of the timetable grids, of "Sin colocar" and of the
    // other reports; their items are actions named as the components.
    QMenu* PopupMenuSol = nullptr;
    QMenu* PopupMenuSinColocar = nullptr;
    QMenu* PopupMenuOtrosInformes = nullptr;
    // Enables the items of a context menu before it shows.
    void PopupMenuSolPopup();
    void PopupMenuSinColocarPopup();
    void PopupMenuOtrosInformesPopup();
    // What the editing commands of the grid menu ask of the window.
    bool CeldaSeleccionada(int& dia, int& franja, int& entidad) override;
    RegEntidad* ListaEntidades() override { return Entidades; }
    int VistaActiva() override;
    int MarcoCelda() override { return MarcoActual; }
    void Refrescar() override { RefrescarSolucion(); }
    QWidget* Ventana() override { return this; }

    // Frame boxes of the teacher (tipo 1) or room (3) view.
    bool VerMarco(int tipo, int marco) const;
    // The window as its printed reports see it.
    EstadoVistaImpresion EstadoImpresion() const;
    // The report of the page in front: a timetable view's, the session list
    // in view, a teacher report (imprimirsoluc.cpp).
    bool HayInforme() const override;
    void ImprimirInforme(QWidget* padre) override;

    // Report tabs: k is 0 "Sin colocar", 1 "Colocadas", 2 to 10 the tabs of
    // "Otros informes" in their order. Each fill rebuilds the report's table.
    void LlenarInforme(int k);
    // The report of the active tab (-1 a timetable or the comments).
    int InformeActivo() const;
    // POSICION of the current row of report k; -1 when it has no rows or they
    // were listed before the sessions were last built again.
    int SesionDeFila(int k) const;
    // Whether report k was filled before the sessions were last built again.
    bool InformeCaducado(int k) const;
    // The session editor on the selected cell of a timetable (a double click on it).
    void MEditarClick();
    // "&Copiar", "&Poner (Generar)" and "&Mover (Generar)" of the report menus.
    void MCopiar1Click();
    void MPonerGenerarClick();
    void MMoverGenerarClick();
    // Whether those two have a session to act on: a row of "Sin colocar";
    // a row of a placed-session report, or a timetable cell holding a session.
    bool HaySesionParaPoner() const;
    bool HaySesionParaMover();
    // The grid font on the first `cuantas` report grids (cells and titles).
    void AplicarFuenteRejillas(int cuantas = 11);
    // A click on a report's column title sorts it by that column.
    void DBGridSinColocarTitleButtonClick(int k, const std::string& campo);
    // Whether the title of campo in report k is the sorted one (drawn red).
    bool DBGridSinColocarCalcTitleAttributes(int k, const std::string& campo) const;
    // "Copiar al &portapapeles": views 1 to 3 and 4 to 6, through the options dialog.
    void CopiarHorariosPortapapeles();
    void CopiarCuadroPortapapeles();
    // The clipboard text with the given options, without the dialog.
    std::string TextoPortapapeles(const OpcionesPortapapeles& o);
    RejillaDatos* RejillaInforme(int k) const { return k >= 0 && k < 11 ? informes_[k] : nullptr; }

    // Shows the session panel for the current tab with that session and free
    // text (-1 none), or hides it on the tabs without one.
    void MostrarInfoSesion(int sesion, int texto);
    // The current row of the active session report goes to the panel.
    void MostrarSesionDeInforme();
    // A press or key selected cell (dia, franja) holding sesion and texto.
    void SesionDeCeldaAlPanel(int dia, int franja, int sesion, int texto);

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void CrearPestanas();
    void CrearMenus();
    QWidget* CrearCabecera(int tipo);
    void CrearNavegador(QWidget* padre, int tipo);
    void Navegar(int tipo, int accion);
    void Buscar(int tipo);
    void FilaCambiada(int tipo);
    void ConstruirFilas(int tipo);
    void RefrescarVentana();
    int TipoActual() const { return TipoDeVista(Vista); }

    // The session list and the teacher report in view; empty for none.
    std::string ListaSesionesEnVista() const;
    std::string InformeProfesoresEnVista() const;

    QTabWidget* pageControl_ = nullptr;
    QTabWidget* pageControlOtros_ = nullptr;
    RejillaSolucion* rejillas_[6] = {};
    GeometriaRejilla geometrias_[6];
    std::unique_ptr<TablaDatos> tablas_[3];
    QCheckBox* cbVerMarco_[2][2] = {}; // [teacher, room][frame]
    QLabel* lVerMarcos_[2] = {};
    QLabel* etiquetas_[3][5] = {};
    RejillaDatos* informes_[11] = {};
    QLabel* pieInfoProf_ = nullptr;
    QPlainTextEdit* memoComent_ = nullptr;
    QPlainTextEdit* memoComentIndiv_ = nullptr;
    QLineEdit* edAplicar_ = nullptr;
    // What the comments tab showed: the two comments and the pattern, left
    // as they were, store nothing.
    QString comentariosMostrados_[3];
    int marcador_[3] = {-1, -1, -1};
    int direccion_ = 1;
    bool moviendo_ = false;
    // The focus is inside this window (it was entered).
    bool enfocado_ = false;
    QMetaObject::Connection foco_;
    int pestanaAnterior_ = 0;
    std::string resumen_;
    int permutar_[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int observadores_[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    bool PanelVisible() const;
    void ActualizarPanelInfo();
};

// The current solution window, or null.
extern TMarcoSoluc* MarcoSoluc;
// The window of slot i (0 docked, 1 to 9 floating), or null.
TMarcoSoluc* MarcoSolucDeRanura(int ranura);
