#pragma once
// Compact timetable sheets: one row per teacher, group or room, one column
// per printed period (or half period) of every day, columns placed by clock
// time with ten minutes between days; a week wider than the page is cut into
// sections, each starting a new page and printing every row again.

#include "model/confcelda.h"
#include "model/modelo.h"
#include "platform/medidas.h"
#include "printing/impresion.h"
#include "printing/pagina.h"

#include <vector>

class TFormHorarios {
public:
    explicit TFormHorarios(const MedidorTexto& medidor);

    RegEntidad* Entidades = nullptr;
    int Vista = VistaProfes; // 4 teachers, 5 groups, 6 rooms
    RegConfCelda* ConfCelda = nullptr;
    int NumHoras = 0;
    EleccionImpresion Eleccion;

    // Measures, column geometry and sections, once per report.
    void ConstruirPagina(RegConfCelda& reg, const EstadoVistaImpresion& vista);
    // The sheet of these entities (indices into Entidades), in this order.
    DocumentoImpreso Imprimir(const std::vector<int>& filas);

    // Report pixels; -1 for columns that do not exist.
    int PosColumna[2][280] = {};
    int AnchoColumnaImpresa[2][280] = {};
    float PixelesPorMinuto = 0;
    float AnchoNombres = 0, AltoCelda = 0, AnchoColumna = 0, AltoFila0 = 0, AltoColumna0 = 0;
    int NumSecciones = 1;
    // First column of each section, per time frame.
    std::vector<int> InicioSeccion[2];

    int Paso() const { return usarMediasHoras ? 1 : 2; }
    int Primera() const { return 2 * (ConfCelda->HoraDesde - 1); }
    int Columna(int dia, int fila) const { return dia * 2 * NumHoras + fila - Primera(); }
    bool Participa(int f) const;

private:
    void Cabecera(Banda& b, int pagina);
    void Fila(Banda& b, int entidad);
    int Tipo() const { return Vista - 3; }
    // The column where the current section's page starts, and its position.
    int OrigenColumna(int& posicion) const;
    int SesionDeCapa(int capa, int dia, int fila) const { return sesiones_[capa][dia][fila]; }

    const MedidorTexto& medidor_;
    EstadoVistaImpresion vista_;
    double anchoUtil_ = 0;
    double altoCabecera_ = 0;
    int seccion_ = 0;
    FuenteTexto fuenteTextos_, fuenteFila0_, fuenteColumna0_;
    int sesiones_[10][7][40] = {};
    std::string fecha_;
};

// The sheet of the all-teachers, all-groups or all-rooms view (4 to 6) under
// the user's print choices, rows in the solution window's grid order (the
// data-entry order when the window has none).
DocumentoImpreso InformeCuadro(int vista, const EleccionImpresion& eleccion, const EstadoVistaImpresion& estado,
                               const MedidorTexto& medidor);
