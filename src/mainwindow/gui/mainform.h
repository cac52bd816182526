#pragma once
// The main window: two main menus, the toolbar panels, the data, solution and
// information panels, and the three-panel status bar.

#include "platform/gui/ventanaprincipal.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <string>

class QAction;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QMenu;
class QProgressBar;
class QSplitter;
class QStatusBar;
class QTimer;
class QToolBar;
class QWidget;

// Which of the two main menus the window shows.
enum class MenuPrincipal { Inicio, Datos };

class TMainForm : public QMainWindow, public VentanaPrincipal {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* padre = nullptr);
    ~TMainForm() override;

    // The start-up of the window, in its fixed order: the model, the program
    // folder, the program settings, the user's language and style, the
    // language file, the recent files, the working databases, the idle check
    // and the styles. False when the model cannot be allocated.
    bool FormCreate(const std::string& carpetaPrograma);
    // Connects a menu item (and the toolbar button sharing it) to its command and enables it.
    void FijarComando(const QString& nombre, std::function<void()> orden);
    // Shows the settings just read: "Sincro", the panel sizes, the grid font.
    void AplicarConfiguracion();

    QStatusBar* BarraEstado() const;
    QProgressBar* Medidor() const { return medidor_; }
    QLabel* PanelTexto() const { return panel0_; }

    // The menu item or toolbar action with that component name, or null.
    QAction* Accion(const QString& nombre) const;

    // Shows one main menu (the other's items stay alive for later).
    void PonerMenu(MenuPrincipal menu);
    MenuPrincipal MenuActual() const { return menuActual_; }
    // The document commands of the data menu, hidden until a document window exists.
    void MostrarComandosDocumento(bool visibles);

    // Caption: "ZarviWin Plus  " and the document path without its extension, in its own case.
    void ActualizarTitulo();
    // The two "Historia" submenus from the recent-files list.
    void ActualizarHistoria();
    // Translates a form's caption and its components by object name from the
    // language file; the main window uses section "Menu".
    void TraducirForm(QWidget* form) override;

    // What the windows of the lower folders ask of the main window.
    QWidget* Ventana() override { return this; }
    void MostrarErroresDatos() override;
    void RefrescarSolucion() override;
    void AsistenteGenerar(int tag) override;
    void MarcoSolucActivado(QWidget* marco, bool tablaVisible, bool imprimir) override;
    void ModoDatos() override;
    void HabilitarComando(const char* nombre, bool activo) override;
    bool AcoplarPanelInfo(QWidget* panel) override;
    void RetraducirVentanas() override;
    void GuardarConfiguracionIdioma() override;
    void Imprimir() override;
    void ConfigurarCelda(QWidget* marco) override;
    bool HaySalvarEstado() override;
    void SalvarEstadoActual() override;
    // Reloads the three message captions and the day names from the language file.
    void RecargarTextosComunes();
    // A solution window when none is open (after a generation run).
    void AbrirSolucionSiNoHay();

    // Red bold text of status panel 2.
    void TextoPanel2(const QString& texto);

    // The split between the data and the solution panels by the sender's name
    // ("SBLayout1" both, "SBLayout2" data only, "SBLayout3" solution only).
    void LayoutClick(const QString& nombre);
    // Collapses or restores the solution panel after the error state changed.
    void AjustarPanelSol();
    void AplicarFuenteRejillas();
    // Hides the data-entry window's find window; the solution windows ask it
    // as they are activated, entered or change page.
    void OcultarBuscar();
    // The focus entered the solution panel: every data check runs.
    void PanelSolEnter();
    // With "Sincro" ticked, the current solution window shows the teacher,
    // group or room of the data-entry window's current row.
    void SincronizarSoluc();
    // The toolbar's "Configurar celda": the cell designer on the current
    // solution window, then the grid font and the document's settings file.
    void ConfigurarceldaClick();

    // The idle check of the automatic backup, called once a second; `ocupado`
    // while a modal dialog or a generation run holds the user.
    void FijarComprobacionRespaldo(std::function<void(bool ocupado)> f) { comprobarRespaldo_ = std::move(f); }
    // Called by the close question's "Yes" to save the open document; false
    // keeps the window open.
    void FijarSalvarDocumento(std::function<bool()> f) { salvarDocumento_ = std::move(f); }

    // The idle hook: runs the backup check.
    void AplicacionInactiva();

    // Document windows. Their creators are registered by the units that build
    // them; until then the commands that need them do nothing.
    void FijarCreadorMarcoDatos(std::function<QWidget*(int modo)> crear) { crearMarcoDatos_ = std::move(crear); }
    void FijarCreadorMarcoSoluc(std::function<QWidget*()> crear) { crearMarcoSoluc_ = std::move(crear); }
    // Brings the data-entry window to the front, or creates it (modo 0 or 1,
    // kept in the window's ModoApertura) docked in the data panel.
    void MostrarMarcoDatos(int modo);
    // One more solution window in the first free of ten slots: slot 0 docked
    // in the solution panel, the others floating above the main window.
    void CrearMarcoSoluc();
    // Frees a slot; a solution window calls it when it closes.
    void LiberarRanuraSoluc(int ranura) override;
    void OcultarPanelesDatos() override;
    // Closes the side panels, the data-entry window and every solution window.
    void CerrarVentanasDocumento();
    QWidget* MarcoDatos() const { return marcoDatos_; }
    QWidget* MarcoSoluc(int ranura) const;
    QWidget* MarcoSolucActual() const { return marcoSoluc_; }
    int RanurasSoluc[10] = {};
    int ModoApertura = 0;

    QWidget* PanelDat() const { return panelDat_; }
    QWidget* PanelSol() const { return panelSol_; }
    QWidget* PanelInfo() const { return panelInfo_; }
    QWidget* PanelSB(const QString& nombre) const;

signals:
    // The grid font changed: the data-entry and solution windows apply it.
    void FuenteRejillasCambiada();

protected:
    bool event(QEvent* e) override;
    // The press on the divider above the solution panel.
    bool eventFilter(QObject* objeto, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    // Closes a grid cell's open editor so that its text reaches the table;
    // true when one was open (what needs the text comes back a turn later).
    // The comments of an open solution comments tab reach the model at once.
    bool CerrarEditorAbierto();
    void changeEvent(QEvent* e) override;

private:
    // Closes and deletes the panels docked in the information panel.
    void CerrarPanelesInfo();
    void CrearMenus();
    void CrearBarraHerramientas();
    void CrearPaneles();
    void CrearBarraEstado();
    void ConectarComandos();
    void FormActivate();
    void FormDestroy();
    void CargarEstilos();
    void AplicarEstilo(int indice);
    void CBEstilosChange(int indice);
    void MostrarFuenteEnCombos();
    void OvcFontComboBoxChange();
    void OvcComboSizeFontBoxChange();
    void MFuenteClick();
    void CBSincroClick();
    void MReorganizarAutomatClick();
    void HelpContents();
    void HelpHowToUse();
    void HelpAbout();
    // The language editor, and the editor of the printed words (after which
    // the grids take their font again).
    void MCambioIdiomaClick();
    void MCambioTextosImpHorariosClick();
    void SplitHorMoved();
    void SplitVertMoved();
    // Places and sizes a new floating solution window (slot 1 to 9).
    void ColocarFlotante(QWidget* w, int ranura);
    void FijarAltoPanelSol(int alto);
    // The captions of the "Historia" items from the paths they open.
    void RotularHistoria();
    // The least height of the data panel: what the data-entry tab in front
    // needs while both panels show, none under "Ver solo Solución".
    void AjustarMinimoDatos();

    MenuPrincipal menuActual_ = MenuPrincipal::Datos;
    QList<QMenu*> menusInicio_;
    QList<QMenu*> menusDatos_;
    QToolBar* speedBar_ = nullptr;
    QWidget* panelDat_ = nullptr;
    QWidget* panelSol_ = nullptr;
    QWidget* panelInfo_ = nullptr;
    QSplitter* splitHor_ = nullptr;
    QSplitter* splitVert_ = nullptr;
    QLabel* panel0_ = nullptr;
    QLabel* panel2_ = nullptr;
    QProgressBar* medidor_ = nullptr;
    QComboBox* cbEstilos_ = nullptr;
    QCheckBox* cbSincro_ = nullptr;
    QFontComboBox* fuentes_ = nullptr;
    QComboBox* tamanos_ = nullptr;
    QTimer* inactivo_ = nullptr;
    QStringList estilos_;
    bool destruido_ = false;
    bool modeloReservado_ = false;
    bool mostrandoFuente_ = false;
    bool entrandoPanelSol_ = false;
    // "Ver solo Solución" chosen last: the data panel may be squeezed.
    bool soloSolucion_ = false;
    QPointer<QWidget> marcoDatos_;
    QPointer<QWidget> listaMarcoSoluc_[10];
    QPointer<QWidget> marcoSoluc_;
    std::function<QWidget*(int)> crearMarcoDatos_;
    std::function<QWidget*()> crearMarcoSoluc_;
    std::function<void(bool)> comprobarRespaldo_;
    std::function<bool()> salvarDocumento_;
};

// The main window while it exists.
extern TMainForm* MainForm;
