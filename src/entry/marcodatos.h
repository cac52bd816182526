#pragma once
// What the data-entry window does to the tables and the model, without any
// widget: which table each tab edits and which lines it shows, the row rules
// of the working tables, the copy of edited rows into the model (renames
// carried into the lines), the confirmation of a tab, the whole check, the
// renumbering, the sort by a column and where an error row leads. The window
// (entry/gui) derives from NucleoMarcoDatos and adds what only widgets do
// through its virtual hooks; tests drive the core directly.

#include "entry/tablapga.h"
#include "model/modelo.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class TablaDatos;

// The twelve tabs, in page order.
enum PaginaDatos : int {
    TabNomAsg = 0,
    TabProfes,
    TabGrupos,
    TabAulas,
    TabDepart,
    TabPGA,
    TabAsig,
    TabAsigProf,
    TabConex,
    TabResPref,
    TabComent,
    TabConcierto,
    NumPaginasDatos
};

// The sort field of each tab's table: [0] subject names, [1] teacher
// subjects, [2] lines tab, [3] lines of a teacher, [4] of a group, [5] of a
// room, [6] of a connection, [7] department lines.
extern std::string CamposOrden[8];
// Rows the sessions are built from were added, deleted or changed.
extern int LineasModificadas;
// A teacher, group or room row changed here: the solution window refreshes its list.
extern int ProfesModificados, GruposModificados, AulasModificadas;
// (The flag "changed since the last check that passed" is CambiosSinConfirmar, checks/comprobar.h.)

// The filter of the lines of one teacher ('P'), group ('G') or room ('A')
// with abbreviation `abrev`; `vacia` when the entity table has no rows.
class FiltroDatos;
FiltroDatos FiltroLineasEntidad(char tipo, const std::string& abrev, bool vacia);
// The filter of the filter dialog's criteria: every field's own (AND); a
// field's text matches at the start of the value, case aside, "%" standing
// for any run of characters; " or " and " and " join alternatives and terms
// of one field, and "null" matches an empty value.
FiltroDatos FiltroDeCriterios(const std::map<std::string, std::string>& criterios);

// The connection numbers used by any line, each followed by a blank.
std::string ListarConexionesUsadas();

// Whether `texto` is a connection number, 1 to MaxConexion, put into `n`.
bool LeerNumeroConexion(const std::string& texto, int& n);

// The sort field of tab `pagina` in CamposOrden, -1 when it has none.
int EntradaOrden(int pagina);

// Whether abbreviation `abrev` of record `id` repeats another live record's
// of the same list (tipo 'N' subject names, 'P', 'G', 'A'); `otro` receives
// the other record.
bool AbreviaturaRepetida(char tipo, const char* abrev, int id, int* otro = nullptr);

class NucleoMarcoDatos : public NucleoPGA {
public:
    // Opens the working tables and, by ModoApertura, rewrites them from the
    // model (0), reads them into the model after an import (1) or does
    // nothing (2, the reader's temporary window). Then the row rules and
    // data-change handlers are bound to the data module's tables.
    explicit NucleoMarcoDatos(int modo);
    virtual ~NucleoMarcoDatos();
    NucleoMarcoDatos(const NucleoMarcoDatos&) = delete;
    NucleoMarcoDatos& operator=(const NucleoMarcoDatos&) = delete;

    int ModoApertura = 0;
    int Pagina = TabNomAsg;
    TablaDatos* TablaActual = nullptr;
    TablaDatos* TablaMaestra = nullptr;
    RegEntidad* EntidadesActuales = nullptr;
    // Texts of the five filter combos of the lines tab: subject, teacher, group, room, connection.
    std::string Filtros[5];
    // The label that reads "Flexible" while the current connection is flexible.
    std::string TextoFlex;
    // The comment memo's text (Latin-1), and its copy into the document's
    // comment (at most 1190 characters).
    std::string Comentario;
    void GuardarComentario();
    // Criteria of the lines tab's filter dialog, by field name (Latin-1);
    // while any is set they filter the lines instead of the filter combos.
    std::map<std::string, std::string> CriteriosFiltro;
    bool HayCriteriosFiltro() const;

    // The Show handler of a tab: current table, master table, lines shown.
    void MostrarPagina(int pagina);
    // A tab change made by the user: the error list emptied, the tab left
    // confirmed, the new one shown (the teacher subjects need names and
    // teachers first) and the names resolved.
    void CambiarPagina(int pagina);
    // The lines tab's filter from the five filter combos.
    void AplicarFiltroAsig();
    // A filter combo of the lines tab changed: the tab confirmed, the filter
    // applied, the lines it shows sorted by the tab's order and numbered.
    void CambiarFiltroAsig();
    // Confirmation of the current tab: order, renumbering, names, checks.
    void ConfirmarPestana();
    // Every check of every table; returns HayErrores. What leaving the tabs
    // records (PageControlExit) is recorded first, so that a check called
    // from elsewhere sees the edits of the tab still open.
    int ComprobarTodo();
    // Leaving the tabs: sessions to rebuild after changes, names to resolve again.
    void PageControlExit();
    // N := 1..n in the current order of TablaActual / of `tabla` (under its filter).
    void Renumerar();
    void RenumerarTabla(TablaDatos& tabla);
    // The sort by a column title of the current tab. False when nothing is
    // sorted (no table, column N or a column-group header).
    bool OrdenarPorTitulo(const std::string& campo);
    // The title of PROF, GRUP or AULA0 of a lines grid for the sort field of the tab.
    std::string TituloLineas(const std::string& campo) const;
    // Whether a column title shows as the current sort field.
    bool EsCampoOrden(const std::string& campo) const;
    // The error jump: the tab of the row's table, its table moved to the row
    // `linea`; `columna` receives the field to make active ("" none). False
    // for a table code that leads nowhere ("MARCOSHORARIOS" included).
    bool IrAError(const std::string& tabla, int linea, int item, std::string& columna);
    // Hides the optional line fields whose option is off (never shows one).
    void OcultarColumnasOpcionales();
    // The indeterminate-teacher subjects of the current teacher, one text each.
    std::vector<std::string> ListaAsigProfIndet() const;
    // MARCA := 0 on every row of TablaActual that its filter lets through.
    void DesactivarMarcas();
    // The lines shown again in the tab's order and numbered, after their
    // table was rewritten under the window: the lines of the current
    // teacher, group, room or connection, or the lines tab's.
    void MostrarLineas();
    // The IDs of the lines the tab shows while it shows only some (the lines
    // of one teacher, group, room or connection, or the filtered lines tab),
    // in their order; none otherwise.
    std::vector<std::int64_t> LineasMostradas() const;

    // The department tab. The department shown is the current row of Depart;
    // its lines and teachers are filtered to it and its totals computed.
    std::string DepartamentoActual() const;
    void FiltrarDepartamento();
    // Teachers of the department and its hours (NGRUPOS x NHORAS of each
    // line shown, halves kept, written into THORAS): the texts of the tab's labels.
    void CalcularTotalesDepart();
    std::string TextoProfDepart = "0", TextoHorasDepart = "0";
    // "Crear Asignaturas desde aqu\xED": the department lines read again,
    // subject lines made from the shown department's active ones (the error
    // list says why not), tables Asig and AsigProf rewritten. Returns the
    // lines made, -1 when faults cancelled it.
    int BCrearAsignaturasClick();
    // "Activar todas" (1) / "Desactivar todas" (0) on the lines shown.
    void MarcarLineasDepart(int marca);
    // Subject lines gathered into department lines (empty `departamento`:
    // the lines of the shown department's teachers; else the lines `seleccion`
    // sent to that department); table AsigDepart rewritten.
    void ReconstruirLineasDepart(const std::string& departamento, const std::vector<int>& seleccion = {});
    // The departments of table Depart, in its order.
    std::vector<std::string> Departamentos() const;

    // The sessions proposed for a line of `horas` hours (Latin-1, the half
    // sign 0xBD counting one half period): one character per session, "1"s
    // up to 14 hours, "2"s from 14 1/2 to 28 hours, a remainder of a half,
    // one or one and a half hours last; empty from 28 1/2 hours on.
    static std::string SesionesPorDefecto(const std::string& horas);
    // The current cell of a grid moved (the subject lines, the lines of an
    // entity or connection, the teacher subjects, the department lines, the
    // subject names): a lone "." typed as the subject becomes "-", a line
    // with hours and no sessions gets SESI := SesionesPorDefecto (NHORAS),
    // the preference panel follows the row and the row's N is kept for the
    // next new row. Nothing during bulk writes.
    void DBGridAsigCellChanged();
    void DBGridAsigEstructCellChanged();
    void DBGridAsigDeProfCellChanged();
    void DBGridAsigDepartCellChanged();
    void DBGridNomAsgCellChanged();

    // The line clipboard (deposito.cpp). Rows move through the deposit
    // table, whose columns are rebuilt to those of the table edited.
    // Seleccion: bookmarks of TablaActual's rows chosen in its grid, in the
    // order chosen; the lines grids of one teacher, group, room or
    // connection have none.
    std::vector<std::int64_t> Seleccion;
    bool DepositoDistinto();
    void PrepararDeposito();
    // Cut, copy and delete act on the selection (on the cross table, on its
    // current cell); paste and recovery insert before the cursor row with its N; a pasted or recovered row takes a
    // free model slot of its table and is read into the model.
    void Cortar();
    void Copiar();
    void Pegar();
    void Borrar();
    // The cursor row into the deposit and out of the table; conPregunta asks
    // before deleting a subject name in use.
    void SuprimirLinea(int conPregunta);
    void RecuperarLinea();
    // A new row before the cursor row, taking its N; the rows from the cursor
    // on take the numbers after it, so that the new row keeps its place.
    void InsertarLinea();
    // A copy of the cursor line (lines and teacher subjects).
    void DuplicarLinea();
    // The cursor line of the lines tab copied to every other teacher (1) or group (2).
    void ReplicarLinea(int modo);
    // A click on a row of the current grid: Ctrl toggles it, Shift extends
    // the selection by N to it, a plain click empties the selection.
    void SeleccionarConRaton(bool ctrl, bool shift);
    // A key released on a lines grid: cut, copy, delete and "send to a
    // department" follow the selection.
    void DBGridKeyUp();
    bool Seleccionado(std::int64_t marcador) const;
    // Every editing command off; then the commands the current tab offers on.
    void DesactivarEdicion();
    void HabilitarEdicionPagina();
    // An editing command switched on or off (window's menu, main window's).
    virtual void HabilitarEdicion(const char* comando, bool activo) {}
    void HabilitarEdicionPGA(const char* comando, bool activo) override { HabilitarEdicion(comando, activo); }

    // Window effects; the core works without them.
    virtual void ActualizarPanelPref() {}
    // The current connection changed, or a line of the flexible connection
    // shown was edited: the distribution panel shows it again.
    virtual void ConexionCambiada() {}
    // Leaving a lines grid; also when the current teacher, group, room or
    // connection changes.
    virtual void DBGridAsigEstructExit() {}

protected:
    virtual void ColumnasCambiadas() {}
    virtual void ErroresCambiados() {}
    // The solution window's list follows the selected teacher, group or room.
    virtual void SincronizarSoluc(char tipo, const std::string& abrev) {}
    // The list of the teacher's indeterminate subjects changed.
    virtual void AsigProfIndetCambiada() {}
    // The department tab's totals or shown department changed.
    virtual void TotalesDepartCambiados() {}
    // The lines grid shows the lines of the current teacher, group, room or connection.
    void FiltrarLineas();

private:
    bool InsertarDesdeDeposito(const std::string& n);
    void DespuesDeInsertar();
    // N := primero, primero + 1... on the rows shown from position `desde` on.
    void NumerarFilas(TablaDatos& tabla, int desde, std::int64_t primero);
    void RenumerarFilaAFila(TablaDatos& tabla, int desde, std::int64_t primero);
    void Conectar();
    void Desconectar();
    void CambioNomAsg(TablaDatos& t);
    void CambioConcierto(TablaDatos& t);
    void CambioEntidad(char tipo, TablaDatos& t);
    void CambioLineas(TablaDatos& t);
    void CambioAsigProf(TablaDatos& t);
    void CambioConex(TablaDatos& t);
    void CambioAsigDepart(TablaDatos& t);
    void CambioDepart(TablaDatos& t);
    bool ActivaCon(TablaDatos& t) const;
    // The lines tab shows its lines under a filter.
    bool LineasFiltradas() const;
    bool CompletarLinea(TablaDatos& t);
    void GuardarFilaNueva();
    std::vector<std::pair<TablaDatos*, int>> observadores_;
    int ultimaFila_[3] = {-1, -1, -1};
    std::string departMostrado_;
};

// The window currently open (the core of it), null when none.
extern NucleoMarcoDatos* MarcoDatosActual;
