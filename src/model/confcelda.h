#pragma once
// Cell-and-page layouts of the solution views: the 956-byte record, its font
// slots, the thirty layouts of ConfCeldas and their factory defaults.

#include <cstddef>
#include <cstdint>

// A font as the settings files store it (64 bytes), also the in-memory font
// of the layouts and of the grids.
struct RegFuente {
    int32_t Color;   // 0x00BBGGRR, or a system colour (high byte 0xFF)
    char Nombre[52]; // face name, Latin-1
    int32_t Tamano;  // points
    uint8_t Estilo;  // FUENTE_* bits
    uint8_t Reservado[3];
};
static_assert(sizeof(RegFuente) == 64);

constexpr uint8_t FUENTE_NEGRITA = 1;
constexpr uint8_t FUENTE_CURSIVA = 2;
constexpr uint8_t FUENTE_SUBRAYADA = 4;
constexpr uint8_t FUENTE_TACHADA = 8;
// The window-text system colour, which a newly created font carries.
constexpr int32_t ColorTextoVentana = static_cast<int32_t>(0xFF000008u);

// A font as newly created: window-text colour, "MS Sans Serif" 8, no style.
RegFuente FuenteNueva();
// A font of that face and size, otherwise as newly created.
RegFuente FuenteDe(const char* nombre, int tamano);
bool operator==(const RegFuente& a, const RegFuente& b);

struct RectElemento {
    int32_t Izq, Arriba, Der, Abajo;
};
static_assert(sizeof(RectElemento) == 16);

constexpr int NumElementosCelda = 10;
constexpr int NumElementosPagina = 20;
constexpr int NumRanurasFuente = 36;
// Font slots: 0-9 cell items, 11-30 page elements, 32 other texts, 33 row 0,
// 34 column 0, 35 lists; 10 and 31 unused.
constexpr int RanuraPagina0 = 11;
constexpr int RanuraTextos = 32;
constexpr int RanuraFila0 = 33;
constexpr int RanuraColumna0 = 34;
constexpr int RanuraListados = 35;

// Entity list a layout belongs to (held where the record keeps its list reference).
constexpr int32_t EntidadesProfesores = 1;
constexpr int32_t EntidadesGrupos = 2;
constexpr int32_t EntidadesAulas = 3;

// One layout, laid out exactly as its stored 956-byte image.
struct RegConfCelda {
    int32_t NumLineas;    // lines per cell, 1 to 10
    int32_t AltoLinea;    // height of one cell line, pixels
    int32_t AnchoLinea;   // cell width less 4, pixels
    int32_t AltoCabecera; // page-header design area
    int32_t AnchoCabecera;
    char CodigoCelda[NumElementosCelda][5]; // "." for an unused item
    char CodigoPagina[NumElementosPagina][5];
    uint8_t Reservado1[2];
    RectElemento RectCelda[NumElementosCelda];
    RectElemento RectPagina[NumElementosPagina];
    int32_t HoraDesde; // 1-based
    int32_t HoraHasta;
    uint8_t DibujarLineas;
    uint8_t Borrador;
    uint8_t Color; // bit 0 colour on screen, bit 1 print in colour
    uint8_t AnadirLista;
    uint8_t AnadirComentarios;
    uint8_t UnSoloHorario;
    uint8_t AjustarCeldas;
    uint8_t AcumularGrupos;
    uint8_t RepetirEnCadaCelda;
    uint8_t OcultarColumnaHoras;
    uint8_t Reservado2[2];
    int32_t CeldaMarco;  // selected cell: time frame
    int32_t Papel;       // index into the paper table
    int32_t Orientacion; // 0 portrait, 1 landscape
    float AnchoPapel;    // mm
    float AltoPapel;
    int32_t Columnas;
    float MargenSup, MargenIzq, MargenInf, MargenDer; // mm
    uint8_t Reservado3[80];
    int32_t Entidades;    // Entidades* constant; never taken from a file
    int32_t CeldaEntidad; // selected cell
    int32_t CeldaDia;
    int32_t CeldaFranja;
    int32_t CeldaSesion; // negative for none
    // Handles of the font slots (0: empty); never taken from a file.
    uint32_t Fuentes[NumRanurasFuente];
};
static_assert(sizeof(RegConfCelda) == 956);
static_assert(offsetof(RegConfCelda, CodigoPagina) == 70);
static_assert(offsetof(RegConfCelda, RectCelda) == 172);
static_assert(offsetof(RegConfCelda, RectPagina) == 332);
static_assert(offsetof(RegConfCelda, HoraDesde) == 652);
static_assert(offsetof(RegConfCelda, DibujarLineas) == 660);
static_assert(offsetof(RegConfCelda, CeldaMarco) == 672);
static_assert(offsetof(RegConfCelda, MargenDer) == 708);
static_assert(offsetof(RegConfCelda, Entidades) == 792);
static_assert(offsetof(RegConfCelda, CeldaSesion) == 808);
static_assert(offsetof(RegConfCelda, Fuentes) == 812);

constexpr int TamanoImagenConfCelda = 956;

// Font slots. A slot holds its own font (created, replaced and freed here);
// copying a record shares its fonts, as the slots are references.
RegFuente* FuenteCelda(const RegConfCelda& reg, int ranura); // null when empty
void CrearFuenteCelda(RegConfCelda& reg, int ranura, const RegFuente& fuente);
void LiberarFuenteCelda(RegConfCelda& reg, int ranura);
// The 34 stored slots in file order: 32, 33, 34, 35, 0 to 9, 11 to 30.
int RanuraGuardada(int i);
constexpr int NumFuentesGuardadas = 34;

// The stored image: every field at its offset, the list reference and the
// font slots written as zero.
void EscribirImagenConfCelda(const RegConfCelda& reg, unsigned char* imagen);
// Reads an image over the record, keeping its list reference and font slots.
// Reads an image and bounds every value as AcotarConfCelda does.
void LeerImagenConfCelda(RegConfCelda& reg, const unsigned char* imagen);

// The largest sizes the designers give, in pixels: a cell line's height and
// width, the page header's, and any coordinate of an item.
constexpr int LimiteAltoLinea = 500;
constexpr int LimiteAnchoLinea = 3000;
constexpr int LimiteCabecera = 5000;
constexpr int LimiteCoordenada = 5000;
// Every layout value within what the designers and the print dialog allow,
// so that no size from a settings file can overflow a page's arithmetic.
void AcotarConfCelda(RegConfCelda& reg);

// Views of the solution window: 1 teacher, 2 group, 3 room, 4 teachers,
// 5 groups, 6 rooms; five models each.
constexpr int NumVistas = 6;
constexpr int NumModelos = 5;
// ConfCeldas[vista - 1][modelo].
extern RegConfCelda ConfCeldas[NumVistas][NumModelos];
// Current model of each view, ModeloCelda[vista - 1].
extern int32_t ModeloCelda[NumVistas];
RegConfCelda& ConfCeldaDe(int vista, int modelo);

// Paper of every default layout: A4.
constexpr int PapelA4 = 7;

// Defaults of one record: parte 0 both halves, 1 the cell half, 2 the page
// half. The last hour shown is the current nHoras.
void IniciarConfCelda(RegConfCelda& reg, int parte);
// IniciarConfCelda on one view's model, then that model's cell contents.
void PonerConfCeldaDefecto(int vista, int modelo, int parte);
// Frees the fonts of every layout (at shutdown).
void LiberarFuentesConfCeldas();
