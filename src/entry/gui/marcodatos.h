#pragma once
// The data-entry window: twelve tabs over the working tables of the open
// document with the error list of the checks below them. What it does to the
// tables and the model is NucleoMarcoDatos (entry/marcodatos.h); this class
// adds the widgets: grids with their titles, editors and colours, the tab
// drawing, the error jump, the texts and options of the window.

#include "entry/marcodatos.h"
#include "platform/gui/imprimible.h"
#include "platform/ranuras.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class FichaEntidad;
struct ComponentesPGA;
class NavegadorEntidad;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolButton;
class RejillaEntrada;
class TFormBuscar;

// The reports of the window's tabs, laid out by the printing layer, which
// fills these in at start-up.
struct InformesDatos {
    // The list of a tab's table, or of the error list.
    std::function<void(TablaDatos&, QWidget* padre)> lista;
    std::function<void(const NucleoPGA&, QWidget* padre)> cuadroPGA;
    // The preference summary's grid as it shows: row 0 the column heads.
    std::function<void(const std::vector<std::vector<std::string>>& celdas, const std::vector<double>& anchos,
                       QWidget* padre)>
        recuentoPref;
    std::function<void(QWidget* padre)> conexiones;

    template <typename F> void Recorrer(F&& f) {
        f("lista", lista, Llenado::Arranque);
        f("cuadroPGA", cuadroPGA, Llenado::Arranque);
        f("recuentoPref", recuentoPref, Llenado::Arranque);
        f("conexiones", conexiones, Llenado::Arranque);
    }
};
InformesDatos& GanchosInformesDatos();

class TMarcoDatos : public QWidget, public NucleoMarcoDatos, public Imprimible {
    Q_OBJECT
public:
    // modo: 0 the model is authoritative, 1 after an import, 2 the document
    // reader's temporary window (nothing is opened).
    explicit TMarcoDatos(int modo, QWidget* padre = nullptr);
    ~TMarcoDatos() override;

    RejillaEntrada* RejillaActual = nullptr;
    int TextosAplicados = 0;

    // Texts that translation by component name cannot reach, and the
    // document's options applied to tabs and columns. Can be repeated.
    void AplicarTextosYOpciones();
    // The page shown, and showing a page as the user would choose it.
    int PaginaVisible() const;
    void ElegirPagina(int pagina);
    // The data-entry guide's view: a tab shown or hidden without changing
    // the page shown, and the tabs drawn by the window or by the platform.
    void VerPestana(int pagina, bool visible);
    void DibujoPropioPestanas(bool propio);
    // The report of the tab in front, or of the error list when the user
    // pressed on it last (imprimirdatos.cpp).
    bool HayInforme() const override;
    void ImprimirInforme(QWidget* padre) override;
    void Pulsado(QWidget* pulsado) override;
    // Double click on the current row of the error list.
    void gridErroresDblClick();
    // The error list shown and usable while there are errors (a run stopped
    // by its checks wrote them without this window).
    void MostrarErrores();
    // The sort by a column title of the current grid.
    void DBGridTitleButtonClick(RejillaEntrada* rejilla, const std::string& campo);
    void BConexUsadasClick();
    // The department tab's buttons and the grid menu's "send to a department".
    void BCrearAsignaturasDepartClick();
    void BReconstruirDepartClick();
    void MEnviaraDepartClick();
    // The add buttons of the teachers', groups' and rooms' tabs, and the
    // department exchange file (botonesanadir.cpp).
    void BAnadirProfesClick();
    void BAnadirAulasClick();
    void BAnadirGrupoClick();
    void BExportarDepartClick();
    void BImportarDepartClick();
    RejillaEntrada* RejillaDePagina(int pagina) const;
    // The teachers', groups' or rooms' own grid (the record list beside the edit fields).
    RejillaEntrada* RejillaEntidad(int pagina) const;

    // The record panels of teachers, groups and rooms: a navigator button
    // (its handler runs on the row current when pressed, then the move), the
    // ordering buttons by their Tag, and the fields' state on the current row.
    void NavegadorPulsado(int pagina, int accion);
    void wwDBNavigatorClick(int pagina);
    void BOrdenarClick(int pagina, int tag);
    // The keyboard focus entering the tabs, and the window: the main window
    // switches to data mode with the commands the document's state allows.
    void PageControlEnter();
    void FormActivate();
    // The tab's own side panel (the names' colours, the preference grids,
    // a connection's distribution) takes the information panel back, also
    // from a solution window's session panel.
    void MostrarPanelPestana();
    // The focus leaving the window for another panel of the main window:
    // the tab is confirmed (unless a floating solution window is open).
    void FormDeactivate();
    // The focus entering and leaving the lines grid of a teacher, group,
    // room or connection; entering the error list without errors.
    void DBGridAsigEstructEnter(RejillaEntrada* rejilla);
    void DBGridAsigEstructExit() override;
    void gridErroresEnter();
    void TabAsigProfEnter();
    void QuitarFiltros();
    // An editing command on or off, in the grid menu and the main window.
    void HabilitarEdicion(const char* comando, bool activo) override;
    // The line clipboard's commands by their menu item's name (MCortar,
    // MCopiar, MPegar, MBorrar, MSuprimirLinea, MRecuperarLinea,
    // MDuplicarLinea, MReplicarLineaProfes, MReplicarLineaGrupos).
    void EjecutarEdicion(const std::string& comando);
    // The cross table (paginapga.cpp), laid out for the kinds chosen over
    // the matrix the core built.
    void ConstruirTablaPGA();
    // A mouse press on a grid: Ctrl and Shift build the selection.
    void DBGridMouseDown(RejillaEntrada* r);
    // The preference summary tab shown, and one of its kind buttons (tag 1
    // subject lines, 2 groups, 3 teachers, 4 rooms) pressed.
    void TabResPrefShow();
    void BResPrefClick(int tag);
    // The grid font chosen in the main window, on the window's grids.
    void AplicarFuenteRejillas();
    // The least height that shows the tab in front whole: the titles and a
    // few rows of each of its grids, and the error list while it shows.
    int AltoMinimoPagina() const;
    // The lines tab's filter dialog (popup and main window's "Filtro").
    void MFiltroClick();
    void CambiarFiltro();
    // The find-and-replace window, created on the first find command (owned
    // by the main window, freed with this window), and its caption: "Buscar"
    // and the title of the current grid's active column.
    void MBuscarClick();
    void TituloBuscar();
    void OcultarFormBuscar();
    QPointer<TFormBuscar> FormBuscar;
    // Insert and delete on the current grid (the main window's commands).
    void MInsertarClick();
    void MSuprimirLineaClick();
    // 1 while a lines grid of a teacher, group, room or connection has the focus.
    int EnRejillaLineas = 0;

    // The side panels follow the current record.
    void ActualizarPanelPref() override;
    // The flexible label and the connection's lines again, after the
    // distribution panel changed the connection.
    void RefrescarConexion();
    void ConexionCambiada() override;
    // The solution window to the teacher, group or room of the current row
    // of this window's entity tab ("Sincro" just ticked).
    void SincronizarActual();

signals:
    // Another tab came to the front, or the grids took another font: the
    // least height (AltoMinimoPagina) may have changed.
    void AltoMinimoCambiado();

protected:
    void ColumnasCambiadas() override;
    void ErroresCambiados() override;
    void SincronizarSoluc(char tipo, const std::string& abrev) override;
    void AsigProfIndetCambiada() override;
    // The department tab's labels (paginadepart.cpp).
    void TotalesDepartCambiados() override;
    // The cross table's panel shows a cell (its active-cell handler).
    void MostrarCeldaPGA(int fila, int columna) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // Building the components (marcodatoscomponentes.cpp): the pages in tab
    // order, each from its builder.
    void CrearComponentes();
    void CrearPopup();
    void CrearErrores();
    QWidget* PaginaNomAsg(int pagina);
    QWidget* PaginaEntidad(int pagina);
    QWidget* PaginaDepart(int pagina);
    QWidget* PaginaPGA(int pagina);
    QWidget* PaginaAsig(int pagina);
    QWidget* PaginaAsigProf(int pagina);
    QWidget* PaginaConex(int pagina);
    QWidget* PaginaResPref(int pagina);
    QWidget* PaginaComent(int pagina);
    QWidget* PaginaConcierto(int pagina);
    void FocoCambiado(QWidget* antes, QWidget* ahora);
    // Column titles and the document's options (marcodatostextos.cpp).
    void TitularColumna(int pagina, const char* campo, const std::string& texto);
    void TitularNombres();
    void TitularLineas();
    void TitularDepartamentos();
    void AplicarOpciones();
    RejillaEntrada* NuevaRejilla(const char* nombre, TablaDatos* tabla, std::vector<std::string> orden);
    QWidget* PanelEntidad(int pagina, TablaDatos& entidad, RejillaEntrada* lineas, QWidget* extra);
    void AjustarFicha(int pagina);
    QPushButton* BotonAnadir(int pagina, QWidget* padre);
    void RotularFichas();
    void PageControlChange(int indice);
    // The keys that turn the tabs, and the tab `paso` tabs shown away.
    void AtajosPestanas();
    void PasarPestana(int paso);
    void DespuesDeMostrar();
    void Retitular();
    void AjustarErrores();
    // Ins: a new line before the cursor row; Down on the last row: a row at the end.
    void Insertar(RejillaEntrada* r);
    void Anadir(RejillaEntrada* r);
    void Suprimir(RejillaEntrada* r);
    void BorrarPulsado(RejillaEntrada* r);
    // Entering the department lines: their line commands on, and an empty
    // department's first line started; leaving them: the selection and the
    // clipboard's commands off.
    void DBGridAsigDepartEnter();
    void DBGridAsigDepartExit();
    void ActivarPagina(int pagina);
    void RejillaMovida(RejillaEntrada* r, bool reconstruida);
    void PanelesSiguenCursor(RejillaEntrada* r);
    void CeldaCambiada(RejillaEntrada* r);
    void HabilitarFiltro();
    // The error list kept in sight while there are errors, hidden without.
    void SplitErroresResize();
    void FormResize();

    QSplitter* splitErrores_ = nullptr;
    QTabWidget* pageControl_ = nullptr;
    RejillaEntrada* gridErrores_ = nullptr;
    bool erroresElegidos_ = false; // the last press was on the error list
    RejillaEntrada* rejillas_[NumPaginasDatos] = {};
    QWidget* paginas_[NumPaginasDatos] = {};
    QListWidget* lbAsigProf_ = nullptr;
    QPlainTextEdit* memoComent_ = nullptr;
    QWidget* panel6_ = nullptr;
    QToolButton* dbGridAsigIButton_ = nullptr;
    QComboBox* filtros_[5] = {};
    QLabel* lFlex_ = nullptr;
    QMenu* popup_ = nullptr;
    RejillaEntrada* rejillasEntidad_[3] = {};
    NavegadorEntidad* navegadores_[3] = {};
    FichaEntidad* fichas_[3] = {};
    std::vector<std::pair<QLabel*, std::string>> etiquetasFicha_[3];
    bool cambiando_ = false;
    // The panel follows the cursor (PanelesSiguenCursor): the delayed
    // cell-changed hook leaves it, as its refilling would forget which of
    // its grids the user works in.
    bool panelAlDia_ = false;
    // The cell-changed hook is running (CeldaCambiada).
    bool enGancho_ = false;
    QMetaObject::Connection foco_;
    // The lines grid the focus left for the side panel, which edits its
    // line, and the record (teacher, group, room, connection) it showed.
    QPointer<RejillaEntrada> lineasEnPanel_;
    std::string registroEnPanel_;
    std::string RegistroMaestro() const;
    QLabel* lDepart_[3] = {}; // department, teachers, hours
    ComponentesPGA* pga_ = nullptr;
    void HabilitarPopupPGA(const char* comando, bool activo);
};
