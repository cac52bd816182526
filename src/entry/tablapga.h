#pragma once
// The teacher-group-subject cross table of the data-entry window, without
// any widget: rows stand for the entities of one kind ('P' teachers, 'G'
// groups, 'A' subject names), columns for another, and a cell holds the
// line whose entities of those two kinds are the cell's; it shows that
// line's entity of the third kind. It works on the model's lines only: the
// window rewrites table Asig from them when the tab is confirmed. Rows and
// columns are counted from 1 (0 is the heading).

#include "model/modelo.h"
#include "platform/medidas.h"

#include <string>
#include <vector>

// One axis: the entities of one kind in the order of their table.
struct EjePGA {
    std::vector<int> indices;        // the entity index of each entry
    std::vector<std::string> textos; // its abbreviation, as the heading shows it
    std::vector<int> posiciones;     // entity index -> entry, -1 when not on the axis
    int Cuenta() const { return static_cast<int>(indices.size()); }
    // The entry of an entity index, -1 when it is none or not on the axis.
    int Posicion(int indice) const;
};

// The values of the edit panel, as texts (Latin-1).
struct PanelPGA {
    std::string asig, prof, grup, aula, activ;
    std::string nalum, edificio, nhoras, sesion, tipo, ncon, nconflex, nivelcon, sesicon;
    // The lookup text of kind 'P', 'G' or 'A'.
    std::string& DeTipo(char tipo) { return tipo == 'P' ? prof : tipo == 'G' ? grup : asig; }
};

// Colours of a cell (0x00BBGGRR).
struct ColoresPGA {
    ColorRGB fondo = 0x00F5FFFF;
    ColorRGB letra = 0;
};

// The largest row or column that can hold a line.
constexpr int MaxPosicionPGA = 999;

class NucleoPGA {
public:
    virtual ~NucleoPGA() = default;

    char TipoFilasPGA = 'P', TipoColumnasPGA = 'G';
    EjePGA EjeAsigPGA, EjeProfPGA, EjeGrupPGA;
    // Cell (r, c) is element (r - 1) x W + (c - 1), W the column count;
    // a line index or NINGUNO.
    std::vector<int> MatrizPGA;
    // The current cell, where the panel, the cell buttons and the drop act;
    // the cell where the last drag began.
    int FilaPGA = 1, ColumnaPGA = 1, FilaOrigenPGA = 0, ColumnaOrigenPGA = 0;
    // The third kind's entity chosen in the panel for an empty current cell.
    std::string AbrevNuevaPGA;
    // The next mouse press on the table is ignored (the panel's edit ends first).
    int IgnorarClicPGA = 0;
    // A line is being dragged from a cell.
    int ArrastrandoPGA = 0;
    RegAsignatura LineaArrastrePGA{};
    // The line of the last cut or copy on the table; empty while its ASIG is.
    RegAsignatura LineaDepositoPGA{};

    // The kind that is neither rows nor columns.
    char TercerTipoPGA() const;
    const EjePGA& EjeDeTipo(char tipo) const;
    int FilasPGA() const { return EjeDeTipo(TipoFilasPGA).Cuenta(); }
    int ColumnasPGA() const { return EjeDeTipo(TipoColumnasPGA).Cuenta(); }

    // The show of the tab: teachers in rows, groups in columns, the three
    // axes from their tables (subject names, teachers, groups), the matrix built.
    void MostrarPGA();
    void LlenarEjesPGA();
    // The matrix for the kinds chosen; AbrevNuevaPGA emptied.
    void ConstruirMatrizPGA();
    void LlenarMatrizPGA();
    // A kind for the rows or the columns ('P', 'G', 'A'); refused (false)
    // when the other axis shows it. The matrix is rebuilt either way.
    bool ElegirFilasPGA(char tipo);
    bool ElegirColumnasPGA(char tipo);

    int LineaCeldaPGA(int fila, int columna) const;
    void PonerLineaCeldaPGA(int linea, int fila, int columna);
    // The next line that belongs to the cell after the one it holds, or
    // NINGUNO: with one line the cell alternates between it and empty.
    void SiguienteLineaCeldaPGA(int fila, int columna);
    // Lines whose axis texts are those of the cell's entities.
    int CuentaLineasCeldaPGA(int fila, int columna) const;

    // What a cell and a heading show.
    std::string TextoCeldaPGA(int fila, int columna) const;
    std::string TituloFilaPGA(int fila) const;
    std::string TituloColumnaPGA(int columna) const;
    // Colours of a data cell; the current cell tells when it holds more
    // lines than it shows.
    ColoresPGA ColoresCeldaPGA(int fila, int columna) const;

    // The panel for a cell: its line's values, or only the row's and
    // column's entities for an empty cell. False for an empty cell.
    bool PanelDeCeldaPGA(int fila, int columna, PanelPGA& panel) const;
    // The panel written into the cell's line, a new line first when the
    // cell is empty and a third-kind entity was chosen (OvcTablePGADoneEdit).
    void EscribirPanelPGA(int fila, int columna, const PanelPGA& panel);
    // Leaving one of the lookup combos: the third kind's entity taken for
    // the cell (a new line, or the line's own text and room), then the panel written.
    void SalirComboPGA(const PanelPGA& panel, bool modificado);
    // "&Nueva Asig.": the cell emptied, its line kept in the model.
    void NuevaAsigPGA();

    // A mouse press on a cell (the current cell; a drag starts from a cell
    // with a line when `arrastrable`) and the release on a cell, which moves
    // the dragged line there. The release returns true when a line moved.
    void PulsarPGA(int fila, int columna, bool arrastrable);
    bool SoltarPGA(int fila, int columna);

    // The clipboard on the table's current cell.
    void CortarPGA();
    void CopiarPGA();
    void PegarPGA();
    void BorrarPGA();
    bool DepositoPGAVacio() const { return LineaDepositoPGA.ASIG[0] == 0; }

protected:
    // The panel shows the cell again (the active-cell handler).
    virtual void MostrarCeldaPGA(int fila, int columna) {}
    virtual void HabilitarEdicionPGA(const char* comando, bool activo) {}

private:
    EjePGA& EjeDeTipo(char tipo);
    // The abbreviation of the entity at an axis entry, from the model's list.
    std::string AbrevEntrada(char tipo, int entrada) const;
    // The line's text of kind 'P', 'G' or 'A'.
    static char* TextoDeTipo(RegAsignatura& a, char tipo);
    static const char* TextoDeTipo(const RegAsignatura& a, char tipo);
    static int IndiceDeTipo(const RegAsignatura& a, char tipo);
    // The cell's entities written into the line by column, then row kind.
    void PonerEntidadesCelda(RegAsignatura& a, int fila, int columna) const;
    int LineaLibre() const;
    bool CeldaValida(int fila, int columna) const;
};
