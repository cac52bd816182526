#pragma once
// The connection distribution panel without its widgets: which connection is
// shown, the placed-session marks of its cell table, applying a fresh
// distribution, other combinations, fixing a flexible one, dragging sessions
// within a row and the per-level search of exchanges, and the display list of
// the cell grid. The panel (entrydialogs/gui) derives from it and adds the
// widgets through the virtual hooks.

#include "model/modelo.h"
#include "platform/dibujo.h"

#include <cstdint>
#include <string>
#include <vector>

class MedidorTexto;

// Whether the panel shows connection n (1 to 999); it draws nothing otherwise.
inline bool EsConexionMostrable(int n) {
    return n >= 1 && n <= MaxConexion;
}

// Columns exchanged in one step of the per-level search.
constexpr int MaxPosicionesPorCambio = 2;
// Rows of a flexible connection's table: its highest level (at most 20) plus one.
constexpr int MaxFilasBusqueda = 21;
// Arrangements of a row remembered by the per-level search.
constexpr int EntradasHistorial = 1000;

// Where the cells of the grid lie, in pixels of a 96-dpi screen: every
// column (the row header too) has one width, row 1 is the thin block strip,
// grid lines are two pixels wide.
struct GeometriaConex {
    double anchoColumna = 14;
    double altoFila = 14;
    double altoBloque = 3;
    double linea = 2;

    double X(int columna) const { return columna * (anchoColumna + linea); }
    double Y(int fila) const;
    double Alto(int fila) const { return fila == 1 ? altoBloque : altoFila; }
    // The grid column or row under a point, -1 left of or above the grid.
    int ColumnaEn(double x) const;
    int FilaEn(double y) const;
    double AnchoTotal(int columnas) const { return X(columnas); }
    double AltoTotal(int filas) const { return Y(filas); }
};

class NucleoDistriConex {
public:
    NucleoDistriConex();
    virtual ~NucleoDistriConex();
    NucleoDistriConex(const NucleoDistriConex&) = delete;
    NucleoDistriConex& operator=(const NucleoDistriConex&) = delete;

    // The connection shown (1 to 999); NINGUNO until the first MostrarConexion.
    int ConexionActual = NINGUNO;
    // The selected row of the cell table.
    int FilaActual = 0;
    // One more than the largest column holding a line (1 when none).
    int NumColumnas = 1;
    int NumFilas = 0;
    // 1 after MostrarConexion ran to its end, 0 after any other change of the distribution.
    int DistribucionVigente = 0;
    // The connection has no cell table: the buttons and the grid are hidden.
    bool SinTabla = false;
    // The state of "Fijar" as MostrarConexion leaves it.
    bool Fijada = false;
    // The connection shown is flexible: only such a one offers other
    // combinations and "Fijar".
    bool Flexible = false;

    // Columns exchanged in one step of the per-level search (K).
    int PosicionesPorCambio = 2;
    // The drag: first column and width of the dragged block in row FilaActual; -1 when none.
    int ColumnaArrastre = -1;
    int AnchoArrastre = 0;

    // Per row of the table, the per-level search.
    struct BusquedaFila {
        unsigned char PosicionesElegidas[MaxPosicionesPorCambio] = {};
        unsigned char PermutacionActual[MaxPosicionesPorCambio] = {};
        std::uint32_t ContadorPermutacion = 0;
        std::uint32_t IndiceCombinacion = 0;
        std::uint32_t NumPermutaciones = 0;
        std::uint32_t NumCombinaciones = 0;
    };
    BusquedaFila Busqueda[MaxFilasBusqueda];
    int NumHistorial = 0;

    // Shows connection n: counts its columns, sets up the search of a
    // flexible one, marks the placed sessions in its cells.
    void MostrarConexion(int n);
    // The text of LDiaHora for table cell (fila, columna); empty when none.
    std::string TextoDiaHora(int fila, int columna) const;
    // "Actualizar/Primera/Quitar": asks before lifting the connection's placed
    // sessions, lays the connection out afresh when the data changed,
    // rebuilds the sessions and checks everything.
    void BActDistribSesClick();
    // "Otra combinación".
    void BOtraClick();
    // "Fijar" checked or cleared.
    void CBFijarConexClick(bool marcada);
    // The colours of the Conex table's current row into the shown connection.
    void CopiarColoresConex();
    // A key moved the grid's current row.
    void SeleccionarFila(int filaRejilla);

    // Mouse down on grid row filaRejilla over table column `columna` (-1 none).
    void IniciarArrastre(int filaRejilla, int columna);
    // Mouse up over table column `columna` (-1 none). True when cells moved.
    bool Soltar(int columna);
    // "Otra combinación por nivel" with grid row filaRejilla current.
    void BOtra2Click(int filaRejilla);
    // One step of the per-level search on row FilaActual; true when an arrangement was accepted.
    bool AplicarSiguienteCambio();
    // Whether line `linea` may go into column `columna`: no placed session
    // there, and no other row with its teacher or room there.
    bool CabeEnColumna(int linea, int columna) const;
    // Whether the chosen columns of row FilaActual may be exchanged.
    bool ParValido() const;
    // Whether row FilaActual's arrangement was shown before.
    bool FilaYaVista() const;

    // The grid's size: columns (the row header included) and rows.
    int ColumnasRejilla() const;
    int FilasRejilla() const;
    // Column widths fit two characters of the widest abbreviation.
    GeometriaConex Geometria(const MedidorTexto& medidor) const;
    // The whole grid in points; the current cell (grid row and column) is
    // drawn inverted in a flexible connection.
    ListaDibujo Dibujar(const GeometriaConex& g, int filaRejilla, int columnaRejilla) const;
    static FuenteTexto FuenteRejilla();

protected:
    // Window effects; the core works without them.
    virtual void Repintar() {}
    // MostrarConexion showed a connection: "Fijar", the day and hour, the grid's size.
    virtual void ConexionMostrada() {}
    virtual void AjustarPanelSol() {}
    virtual void RefrescarSolucion() {}
    virtual void DesactivarFiltro() {}
    // The data-entry window shows its flexible label and connection grid again.
    virtual void RefrescarMarcoDatos() {}

private:
    RegConexion* Conexion() const;
    CeldaConexion* Celda(int fila, int columna) const;
    int ContarColumnas() const;
    void MarcarSesiones();
    void PrepararBusqueda();
    void ReiniciarHistorial();
    void RegistrarFila();
    bool AvanzarEleccion(BusquedaFila& b);
    bool RachaEntera(int fila, int columna, int ancho) const;
    bool ReglaBloque(int fila, int linea, int columnaOrigen, int destino) const;
    bool DosInicioEnBloque(int fila) const;
    void TrasSoltar();

    std::vector<std::int16_t> HistorialFilas_; // EntradasHistorial x FranjasPorMarco
};
