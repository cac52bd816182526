#pragma once
// The single-timetable report: the timetables of teachers, groups or rooms
// one after another, each a band holding its header elements, the row of day
// names and the grid, rows placed in proportion to the real times of the day;
// below it, when asked, the entity's comment and its list of subjects.

#include "model/modelo.h"
#include "platform/medidas.h"
#include "model/confcelda.h"
#include "printing/impresion.h"
#include "printing/pagina.h"

#include <string>
#include <vector>

// One row of table PROF, GRUP or AULA as the report prints it.
struct FilaHorario {
    std::string abrev;
    std::string nombre; // NOMBRE (DESCRIP for groups)
    std::string depart; // teachers
    std::string tncg;   // groups: TURNO - NIVEL - CURSO - GRUPO
    std::string tutor;  // groups: TUTOR's abbreviation
    int numero = 0;     // N, the record's number in the data-entry window; 0 none
};

// The rows of the kind's table (1 teachers, 2 groups, 3 rooms) in the order
// of the data module's table of that kind; from the model, by abbreviation,
// when the working copy is not open.
std::vector<FilaHorario> FilasHorario(int tipo);

class TFormHorario {
public:
    explicit TFormHorario(const MedidorTexto& medidor);

    RegEntidad* Entidades = nullptr;
    int Tipo = 1; // 1 teachers, 2 groups, 3 rooms
    RegConfCelda* ConfCelda = nullptr;
    int Entidad = -1;
    int NumHoras = 0;
    bool MarcoVisible[2] = {};
    EleccionImpresion Eleccion;

    // Lays out the header, the grid geometry and the hour column once, for
    // `reg` (clamping its range of periods in place).
    void ConstruirPagina(RegConfCelda& reg, const EstadoVistaImpresion& vista);
    // The report of these rows, through Eleccion.
    DocumentoImpreso Imprimir(const std::vector<FilaHorario>& filas);

    // Geometry, report pixels.
    int PosFila[2][280] = {};
    int AltoFila[2][280] = {};
    float EscalaMinuto = 0;
    float AltoCelda = 0, AnchoColumna = 0, AltoFilaDias = 0, AnchoColumnaHoras = 0;
    float AltoListados = 0, AnchoListados = 0, AltoFila0 = 0, AnchoFila0 = 0, AltoColumna0 = 0;
    float AltoRejilla = 0;
    bool DesbordaPagina = false;
    // Top of row r of frame f on the band.
    double TopeFila(int f, int r) const;
    int Primera() const { return 2 * (ConfCelda->HoraDesde - 1); }
    int Paso() const { return usarMediasHoras ? 1 : 2; }

private:
    bool PasaFiltros(const FilaHorario& fila);
    void RellenarBanda(Banda& b, const FilaHorario& fila);
    void Cabecera(Banda& b, const FilaHorario& fila);
    void RellenarDia(Banda& b, int dia);
    void AjustarAlturas();
    // One line of a cell through the shared cell text; its result.
    int EscribirLinea(Banda& b, double izq, double arriba, double abajo, int linea, int sesion, int fila, int dia);
    int ConstruirListaAsignaturas();
    int SesionEn(int f, int r) const;
    bool EnUso(int f) const;
    bool Impreso(int f) const;

    const MedidorTexto& medidor_;
    double anchoUtil_ = 0;
    double altoBanda_ = 0;
    double anchoMarco_[2] = {};
    FuenteTexto fuenteTextos_, fuenteFila0_, fuenteColumna0_, fuenteListados_;
    int sesionesDia_[10][40] = {};
    int sesionesMarco0_[40] = {};
    char marcas_[LargoCuadro] = {};
    int posBase_[2][280] = {}; // geometry before rows are fitted to their contents
    int altoBase_[2][280] = {};
    std::vector<std::string> listaAbrevAsig_, listaNombreAsig_, listaGrupoAsig_, listaProfAsig_;
    std::string fecha_;
    int contador_ = 0; // rows offered so far, the number the range counts
};

// The timetables of one kind (1 teachers, 2 groups, 3 rooms) under the
// user's print choices, laid out with the layout of the kind's single view
// at its current model.
DocumentoImpreso InformeHorarios(int tipo, const EleccionImpresion& eleccion, const EstadoVistaImpresion& vista,
                                 const MedidorTexto& medidor);
