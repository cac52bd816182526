/*
 * Keeps the layouts of a timetable cell and its printed page, one record per view and model, fills
 * them with factory values and converts them to and from a stored byte image. The fonts live in
 * one shared store, and a record carries only their handles. A reset runs from
 * PonerConfCeldaDefecto through IniciarConfCelda, which fills the cell half, the page half or both
 * and renews their fonts, and then lays the items of the model on top. Reading an image copies
 * field by field and ends by bounding the values. Handles are released explicitly, not when a
 * record goes away.
 */
#include "model/confcelda.h"

#include "model/modelo.h"
#include "platform/texto.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

// Both arrays start zeroed, so the font handles are 0, an empty slot, until defaults are set.
// VistaDe recognises a record by its address in this array, so a copy of a record does not get the
// page defaults of its view.
RegConfCelda ConfCeldas[NumVistas][NumModelos];
int32_t ModeloCelda[NumVistas];

namespace {

// The fonts of the layouts. A slot keeps the handle (index + 1) of its font
// here, so the record stays the plain 956-byte image.
struct AlmacenFuentes {
    // Entries are never erased, only marked in usadas, so a handle in use keeps its index. fuentes
    // and usadas grow together and have the same size.
    std::vector<RegFuente> fuentes;
    std::vector<bool> usadas;
    // Handles given back, with usadas false; Crear takes the last one first.
    std::vector<uint32_t> libres;

    // Reuses the handle freed last, or appends when none is free. After push_back the size is
    // already index + 1, so the first font gets handle 1 and 0 is left to mean an empty slot.
    // Growth can move the vector, so a pointer from Buscar must not be kept across this call.
    uint32_t Crear(const RegFuente& f) {
        if (!libres.empty()) {
            uint32_t h = libres.back();
            libres.pop_back();
            fuentes[h - 1] = f;
            usadas[h - 1] = true;
            return h;
        }
        fuentes.push_back(f);
        usadas.push_back(true);
        return static_cast<uint32_t>(fuentes.size());
    }
    RegFuente* Buscar(uint32_t h) {
        // Handle 0, a handle past the end and a freed one give null. The first two tests must come
        // first, because they guard the index h - 1.
        if (h == 0 || h > fuentes.size() || !usadas[h - 1]) return nullptr;
        return &fuentes[h - 1];
    }
    void Liberar(uint32_t h) {
        // Makes a second release of the same handle do nothing. Otherwise the handle would enter
        // libres twice, and two slots would later be given the same font.
        if (!Buscar(h)) return;
        usadas[h - 1] = false;
        libres.push_back(h);
    }
};

AlmacenFuentes& Almacen() {
    // Built at the first call, so it is ready even if used while other static objects are being
    // set up.
    static AlmacenFuentes almacen;
    return almacen;
}

bool RanuraValida(int ranura) {
    return ranura >= 0 && ranura < NumRanurasFuente;
}

// The array reference fixes the field at five bytes: four characters and the NUL.
void PonerElemento(char (&codigo)[5], RectElemento& rect, const char* texto, RectElemento r) {
    CopiarTexto(codigo, texto);
    rect = r;
}

// The view (1 to 6) of a record of ConfCeldas, 0 for any other record.
int VistaDe(const RegConfCelda& reg) {
    // Compares addresses, not contents: ConfCeldas[1][3] gives 2, while a copy of that record
    // gives 0.
    for (int v = 0; v < NumVistas; ++v)
        for (int m = 0; m < NumModelos; ++m)
            if (&ConfCeldas[v][m] == &reg) return v + 1;
    return 0;
}

// Each slot gets its own copy of f, so a later change to one slot leaves the others as they were.
void RenovarFuentes(RegConfCelda& reg, std::initializer_list<int> ranuras, const RegFuente& f) {
    for (int r : ranuras)
        CrearFuenteCelda(reg, r, f);
}

// Sets the cell half: line sizes, items, hours, options and selected cell, then the fonts of slots
// 32 and 0 to 9. HoraHasta takes nHoras as it is now and does not follow later changes, so nHoras
// must be set before.
void IniciarParteCelda(RegConfCelda& reg, const RegFuente& arial) {
    reg.NumLineas = 2;
    reg.AltoLinea = 24;
    reg.AnchoLinea = 92;
    // Clearing the ten items first removes those of an earlier model. The three codes that follow
    // go in with an empty rectangle, which PonerConfCeldaDefecto replaces from its table.
    for (int i = 0; i < NumElementosCelda; ++i)
        PonerElemento(reg.CodigoCelda[i], reg.RectCelda[i], ".", {});
    CopiarTexto(reg.CodigoCelda[0], "As4");
    CopiarTexto(reg.CodigoCelda[1], "Pr4");
    CopiarTexto(reg.CodigoCelda[2], "Gr");
    reg.HoraDesde = 1;
    reg.HoraHasta = nHoras;
    reg.DibujarLineas = 1;
    reg.Borrador = 0;
    reg.Color = 1;
    reg.AnadirLista = reg.AnadirComentarios = reg.UnSoloHorario = reg.AjustarCeldas = 0;
    reg.AcumularGrupos = reg.RepetirEnCadaCelda = reg.OcultarColumnaHoras = 0;
    reg.CeldaMarco = 0;
    reg.CeldaDia = 0;
    reg.CeldaFranja = 0;
    reg.CeldaSesion = -11;
    RenovarFuentes(reg, {RanuraTextos, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, arial);
}

// Sets the page half: first the elements common to the views, then those of the record's own view.
// A record outside ConfCeldas gets only the common ones and a header of 40. With the fonts of
// slots 33 to 35 and 11 to 30, the two halves together fill the 34 stored slots.
void IniciarPartePagina(RegConfCelda& reg, const RegFuente& arial) {
    for (int i = 0; i < NumElementosPagina; ++i)
        PonerElemento(reg.CodigoPagina[i], reg.RectPagina[i], ".", {});
    PonerElemento(reg.CodigoPagina[0], reg.RectPagina[0], "ZVR", {70, 0, 170, 18});
    PonerElemento(reg.CodigoPagina[1], reg.RectPagina[1], "Cen", {190, 0, 490, 18});
    PonerElemento(reg.CodigoPagina[2], reg.RectPagina[2], "Tit", {70, 20, 220, 38});
    PonerElemento(reg.CodigoPagina[3], reg.RectPagina[3], "Pag", {270, 20, 350, 38});
    PonerElemento(reg.CodigoPagina[10], reg.RectPagina[10], "Log1", {0, 0, 65, 75});
    PonerElemento(reg.CodigoPagina[11], reg.RectPagina[11], "Fech", {360, 20, 500, 38});
    reg.AltoCabecera = 40;
    int vista = VistaDe(reg);
    if (vista >= 1 && vista <= 3) {
        PonerElemento(reg.CodigoPagina[4], reg.RectPagina[4], "Num", {70, 40, 120, 58});
        PonerElemento(reg.CodigoPagina[5], reg.RectPagina[5], "Abr", {130, 40, 190, 58});
        if (vista == 1 || vista == 3) PonerElemento(reg.CodigoPagina[6], reg.RectPagina[6], "Nom", {270, 40, 570, 58});
        if (vista == 2) {
            PonerElemento(reg.CodigoPagina[7], reg.RectPagina[7], "TNCG", {270, 40, 440, 58});
            PonerElemento(reg.CodigoPagina[9], reg.RectPagina[9], "Tut", {70, 60, 270, 78});
        }
        if (vista == 1) PonerElemento(reg.CodigoPagina[8], reg.RectPagina[8], "Dep", {70, 60, 270, 78});
        // The header reaches just below its last row of text. View 3 ends with the row from 40 to
        // 58 and takes 60; views 1 and 2 have one more, from 60 to 78, and take 80.
        reg.AltoCabecera = vista == 3 ? 60 : 80;
    }
    reg.AnchoCabecera = 700;
    reg.Papel = PapelA4;
    reg.AnchoPapel = 210.0f;
    reg.AltoPapel = 297.0f;
    reg.Columnas = 1;
    reg.MargenSup = reg.MargenIzq = reg.MargenInf = reg.MargenDer = 10.0f;
    RenovarFuentes(reg, {RanuraFila0,
                         RanuraColumna0,
                         RanuraListados,
                         11,
                         12,
                         13,
                         14,
                         15,
                         16,
                         17,
                         18,
                         19,
                         20,
                         21,
                         22,
                         23,
                         24,
                         25,
                         26,
                         27,
                         28,
                         29,
                         30},
                   arial);
}

// One item of a model's cell contents: index, code, rectangle.
struct ItemDefecto {
    // Position in CodigoCelda and RectCelda, independent of the order in the table.
    int indice;
    const char* codigo;
    RectElemento rect;
};

// What a model changes over the common cell defaults.
struct ModeloDefecto {
    ItemDefecto items[4];
    // Entries in use. With 3, the fourth entry has a null codigo and must not be read.
    int numItems;
    // Rightmost edge of the items plus 4: the first teacher model ends at 88 and has 92, the
    // second ends at 132 and has 136.
    int ancho;
    int alto; // 0 for the usual 24
    bool apaisado;
};

constexpr RectElemento R0{0, 0, 0, 0};

// [kind: teacher, group, room][model]
const ModeloDefecto kModelos[3][NumModelos] = {
    {
        {{{0, "As4", {4, 4, 44, 20}}, {1, ".", R0}, {2, "Gr", {48, 4, 88, 20}}}, 3, 92, 0, false},
        {{{0, "As4", {4, 4, 44, 20}}, {1, ".", R0}, {2, "Gr", {48, 4, 88, 20}}, {3, "Au4", {92, 4, 132, 20}}},
         4,
         136,
         0,
         false},
        {{{0, "As4", {4, 4, 44, 20}}, {1, ".", R0}, {2, "Gr", {48, 4, 88, 20}}, {3, "Pref", {92, 4, 112, 20}}},
         4,
         116,
         0,
         false},
        {{{0, "As40", {4, 4, 164, 20}}, {1, ".", R0}, {2, "Gr", {4, 22, 44, 38}}, {3, "Au4", {48, 22, 88, 38}}},
         4,
         168,
         40,
         true},
        {{{0, "As4", {4, 4, 84, 20}}, {1, ".", R0}, {2, "Gr", {88, 4, 168, 20}}}, 3, 172, 0, false},
    },
    {
        {{{0, "As4", {4, 4, 44, 20}}, {1, "Pr4", {48, 4, 88, 20}}, {2, ".", R0}}, 3, 92, 0, false},
        {{{0, "As4", {4, 4, 44, 20}}, {1, "Pr4", {48, 4, 88, 20}}, {2, ".", R0}, {3, "Au4", {92, 4, 132, 20}}},
         4,
         136,
         0,
         false},
        {{{0, "As4", {4, 4, 44, 20}}, {1, "Pr4", {48, 4, 88, 20}}, {2, ".", R0}, {3, "Pref", {92, 4, 112, 20}}},
         4,
         116,
         0,
         false},
        {{{0, "As40", {4, 4, 164, 20}}, {1, ".", R0}, {2, ".", R0}, {3, "Au4", {4, 22, 44, 38}}}, 4, 168, 40, true},
        {{{0, "As40", {4, 4, 132, 20}}, {1, ".", R0}, {2, ".", R0}}, 3, 136, 0, true},
    },
    {
        {{{0, "As4", {4, 4, 44, 20}}, {1, "Pr4", {48, 4, 88, 20}}, {2, ".", R0}}, 3, 92, 0, false},
        {{{0, "As4", {4, 4, 44, 20}}, {1, "Pr4", {48, 4, 88, 20}}, {2, "Gr", {92, 4, 132, 20}}}, 3, 136, 0, false},
        {{{0, "As4", {4, 4, 44, 20}}, {1, "Pr4", {48, 4, 88, 20}}, {2, ".", R0}, {3, "Pref", {92, 4, 112, 20}}},
         4,
         116,
         0,
         false},
        {{{0, "As40", {4, 4, 164, 20}}, {1, ".", R0}, {2, ".", R0}, {3, "Pr40", {4, 22, 164, 38}}}, 4, 168, 40, true},
        {{{0, "Pr40", {4, 4, 164, 20}}, {1, ".", R0}, {2, ".", R0}}, 3, 168, 0, true},
    },
};

// Little-endian field access on an image.
void Poner32(unsigned char* p, uint32_t v) {
    // Shifting stores the lowest byte first whatever the byte order of the machine: 956, which is
    // 0x3BC, becomes BC 03 00 00.
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}
uint32_t Tomar32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void PonerEntero(unsigned char* img, int off, int32_t v) {
    Poner32(img + off, static_cast<uint32_t>(v));
}
int32_t TomarEntero(const unsigned char* img, int off) {
    return static_cast<int32_t>(Tomar32(img + off));
}
void PonerReal(unsigned char* img, int off, float v) {
    uint32_t b;
    // Copies the bits, not the value, so TomarReal gives back the identical number. 10.0 is
    // 0x41200000 and is stored as 00 00 20 41.
    std::memcpy(&b, &v, 4);
    Poner32(img + off, b);
}
float TomarReal(const unsigned char* img, int off) {
    uint32_t b = Tomar32(img + off);
    float v;
    std::memcpy(&v, &b, 4);
    return v;
}
void PonerRect(unsigned char* img, int off, const RectElemento& r) {
    PonerEntero(img, off, r.Izq);
    PonerEntero(img, off + 4, r.Arriba);
    PonerEntero(img, off + 8, r.Der);
    PonerEntero(img, off + 12, r.Abajo);
}
RectElemento TomarRect(const unsigned char* img, int off) {
    return {TomarEntero(img, off), TomarEntero(img, off + 4), TomarEntero(img, off + 8), TomarEntero(img, off + 12)};
}

// The byte options at 660, in record order.
uint8_t RegConfCelda::*const kOpciones[] = {
    &RegConfCelda::DibujarLineas,       &RegConfCelda::Borrador,          &RegConfCelda::Color,
    &RegConfCelda::AnadirLista,         &RegConfCelda::AnadirComentarios, &RegConfCelda::UnSoloHorario,
    &RegConfCelda::AjustarCeldas,       &RegConfCelda::AcumularGrupos,    &RegConfCelda::RepetirEnCadaCelda,
    &RegConfCelda::OcultarColumnaHoras,
};

} // namespace

RegFuente FuenteNueva() {
    return FuenteDe("MS Sans Serif", 8);
}

RegFuente FuenteDe(const char* nombre, int tamano) {
    // Zeroes the whole font, so Estilo has no bits set and Reservado holds no stray values.
    RegFuente f{};
    f.Color = ColorTextoVentana;
    CopiarTexto(f.Nombre, nombre);
    f.Tamano = tamano;
    return f;
}

bool operator==(const RegFuente& a, const RegFuente& b) {
    // Reservado and the bytes after the NUL of Nombre do not count. The length limit keeps the
    // comparison inside the field even when a name fills it without a NUL.
    return a.Color == b.Color && std::strncmp(a.Nombre, b.Nombre, sizeof a.Nombre) == 0 && a.Tamano == b.Tamano &&
           a.Estilo == b.Estilo;
}

RegFuente* FuenteCelda(const RegConfCelda& reg, int ranura) {
    // The pointer leads into the store, so a change made through it shows in any record with the
    // same handle. It is good until the font is freed or a later Crear makes the vector grow.
    return RanuraValida(ranura) ? Almacen().Buscar(reg.Fuentes[ranura]) : nullptr;
}

void CrearFuenteCelda(RegConfCelda& reg, int ranura, const RegFuente& fuente) {
    if (!RanuraValida(ranura)) return;
    // Freeing first puts the old handle at the end of the free list, where Crear takes it back: a
    // slot that held 5 holds 5 again, with the new font. Handle 0 of an empty slot is ignored.
    Almacen().Liberar(reg.Fuentes[ranura]);
    reg.Fuentes[ranura] = Almacen().Crear(fuente);
}

void LiberarFuenteCelda(RegConfCelda& reg, int ranura) {
    if (!RanuraValida(ranura)) return;
    Almacen().Liberar(reg.Fuentes[ranura]);
    // Without this the slot would keep a number that Crear can give to another font, and would
    // then show that one.
    reg.Fuentes[ranura] = 0;
}

// Positions 0 to 3 give slots 32 to 35, 4 to 13 give 0 to 9, and 14 to 33 give 11 to 30; position
// 20 is slot 17. The caller must keep i between 0 and NumFuentesGuardadas - 1.
int RanuraGuardada(int i) {
    if (i < 4) return RanuraTextos + i;
    if (i < 14) return i - 4;
    return RanuraPagina0 + (i - 14);
}

void EscribirImagenConfCelda(const RegConfCelda& reg, unsigned char* img) {
    // Fills whatever is not written below: the reserved bytes, the list reference at 792 and the
    // handles from 812, which have meaning only inside the running program. The buffer must hold
    // TamanoImagenConfCelda bytes.
    std::memset(img, 0, TamanoImagenConfCelda);
    PonerEntero(img, 0, reg.NumLineas);
    PonerEntero(img, 4, reg.AltoLinea);
    PonerEntero(img, 8, reg.AnchoLinea);
    PonerEntero(img, 12, reg.AltoCabecera);
    PonerEntero(img, 16, reg.AnchoCabecera);
    std::memcpy(img + 20, reg.CodigoCelda, sizeof reg.CodigoCelda);
    std::memcpy(img + 70, reg.CodigoPagina, sizeof reg.CodigoPagina);
    // A rectangle takes 16 bytes, so the ten of the cell run from 172 to 332, where the twenty of
    // the page begin.
    for (int i = 0; i < NumElementosCelda; ++i)
        PonerRect(img, 172 + 16 * i, reg.RectCelda[i]);
    for (int i = 0; i < NumElementosPagina; ++i)
        PonerRect(img, 332 + 16 * i, reg.RectPagina[i]);
    PonerEntero(img, 652, reg.HoraDesde);
    PonerEntero(img, 656, reg.HoraHasta);
    // kOpciones ties option i to byte 660 + i, here and when reading. Changing its order would
    // change the meaning of images already stored.
    for (int i = 0; i < 10; ++i)
        img[660 + i] = reg.*kOpciones[i];
    PonerEntero(img, 672, reg.CeldaMarco);
    PonerEntero(img, 676, reg.Papel);
    PonerEntero(img, 680, reg.Orientacion);
    PonerReal(img, 684, reg.AnchoPapel);
    PonerReal(img, 688, reg.AltoPapel);
    PonerEntero(img, 692, reg.Columnas);
    PonerReal(img, 696, reg.MargenSup);
    PonerReal(img, 700, reg.MargenIzq);
    PonerReal(img, 704, reg.MargenInf);
    PonerReal(img, 708, reg.MargenDer);
    PonerEntero(img, 796, reg.CeldaEntidad);
    PonerEntero(img, 800, reg.CeldaDia);
    PonerEntero(img, 804, reg.CeldaFranja);
    PonerEntero(img, 808, reg.CeldaSesion);
}

// Uses the same offsets as EscribirImagenConfCelda, so the two must change together.
void LeerImagenConfCelda(RegConfCelda& reg, const unsigned char* img) {
    reg.NumLineas = TomarEntero(img, 0);
    reg.AltoLinea = TomarEntero(img, 4);
    reg.AnchoLinea = TomarEntero(img, 8);
    reg.AltoCabecera = TomarEntero(img, 12);
    reg.AnchoCabecera = TomarEntero(img, 16);
    std::memcpy(reg.CodigoCelda, img + 20, sizeof reg.CodigoCelda);
    std::memcpy(reg.CodigoPagina, img + 70, sizeof reg.CodigoPagina);
    // A code from a file may lack its NUL; the field keeps one.
    for (auto& c : reg.CodigoCelda)
        c[4] = '\0';
    for (auto& c : reg.CodigoPagina)
        c[4] = '\0';
    for (int i = 0; i < NumElementosCelda; ++i)
        reg.RectCelda[i] = TomarRect(img, 172 + 16 * i);
    for (int i = 0; i < NumElementosPagina; ++i)
        reg.RectPagina[i] = TomarRect(img, 332 + 16 * i);
    reg.HoraDesde = TomarEntero(img, 652);
    reg.HoraHasta = TomarEntero(img, 656);
    for (int i = 0; i < 10; ++i)
        reg.*kOpciones[i] = img[660 + i];
    reg.CeldaMarco = TomarEntero(img, 672);
    reg.Papel = TomarEntero(img, 676);
    reg.Orientacion = TomarEntero(img, 680);
    reg.AnchoPapel = TomarReal(img, 684);
    reg.AltoPapel = TomarReal(img, 688);
    reg.Columnas = TomarEntero(img, 692);
    reg.MargenSup = TomarReal(img, 696);
    reg.MargenIzq = TomarReal(img, 700);
    reg.MargenInf = TomarReal(img, 704);
    reg.MargenDer = TomarReal(img, 708);
    reg.CeldaEntidad = TomarEntero(img, 796);
    reg.CeldaDia = TomarEntero(img, 800);
    reg.CeldaFranja = TomarEntero(img, 804);
    reg.CeldaSesion = TomarEntero(img, 808);
    // Comes last because the fields above are taken as they stand in the image and may hold any
    // number.
    AcotarConfCelda(reg);
}

// Moves a value to the nearest limit instead of rejecting the record, so a layout with one bad
// number keeps the rest.
void AcotarConfCelda(RegConfCelda& reg) {
    reg.NumLineas = std::clamp(reg.NumLineas, 1, 10);
    reg.AltoLinea = std::clamp(reg.AltoLinea, 0, LimiteAltoLinea);
    reg.AnchoLinea = std::clamp(reg.AnchoLinea, 0, LimiteAnchoLinea);
    reg.AltoCabecera = std::clamp(reg.AltoCabecera, 0, LimiteCabecera);
    reg.AnchoCabecera = std::clamp(reg.AnchoCabecera, 0, LimiteCabecera);
    for (RectElemento* rects : {reg.RectCelda, reg.RectPagina}) {
        // As plain pointers the two arrays no longer carry their length, 10 or 20, so it is chosen
        // by address.
        const int n = rects == reg.RectCelda ? NumElementosCelda : NumElementosPagina;
        for (int i = 0; i < n; ++i)
            for (int32_t* v : {&rects[i].Izq, &rects[i].Arriba, &rects[i].Der, &rects[i].Abajo})
                *v = std::clamp(*v, -LimiteCoordenada, LimiteCoordenada);
    }
    reg.HoraDesde = std::clamp(reg.HoraDesde, 0, MaxHoras);
    reg.HoraHasta = std::clamp(reg.HoraHasta, 0, MaxHoras);
    reg.CeldaMarco = std::clamp(reg.CeldaMarco, 0, NumMarcos - 1);
    reg.Papel = std::clamp(reg.Papel, 0, 43);
    reg.Orientacion = std::clamp(reg.Orientacion, 0, 1);
    // Millimetres: a page of at most 5 m, margins of at most 1 m; no NaN.
    auto medida = [](float& v, float maximo) { v = std::isfinite(v) ? std::clamp(v, 0.0f, maximo) : 0.0f; };
    // clamp alone would let a NaN through, as comparisons with it are false. NaN and the
    // infinities become 0, 6000 becomes 5000 and -3 becomes 0.
    medida(reg.AnchoPapel, 5000);
    medida(reg.AltoPapel, 5000);
    for (float* m : {&reg.MargenSup, &reg.MargenIzq, &reg.MargenInf, &reg.MargenDer})
        medida(*m, 1000);
    reg.Columnas = std::clamp(reg.Columnas, 0, 100);
    // The range goes below zero because a negative CeldaSesion means that no session is selected.
    for (int32_t* c : {&reg.CeldaEntidad, &reg.CeldaDia, &reg.CeldaFranja, &reg.CeldaSesion})
        *c = std::clamp(*c, -MaxSesiones, MaxSesiones);
}

RegConfCelda& ConfCeldaDe(int vista, int modelo) {
    // Each index falls back on its own: view 9 with model 2 gives ConfCeldas[0][2]. The caller
    // gets a valid record but no sign that its index was wrong.
    if (vista < 1 || vista > NumVistas) vista = 1;
    if (modelo < 0 || modelo >= NumModelos) modelo = 0;
    return ConfCeldas[vista - 1][modelo];
}

void IniciarConfCelda(RegConfCelda& reg, int parte) {
    RegFuente arial = FuenteDe("Arial", 10);
    // A parte other than 0, 1 or 2 changes nothing.
    if (parte == 0 || parte == 1) IniciarParteCelda(reg, arial);
    if (parte == 0 || parte == 2) IniciarPartePagina(reg, arial);
}

void PonerConfCeldaDefecto(int vista, int modelo, int parte) {
    // Wrong indexes are ignored here, not replaced as in ConfCeldaDe; otherwise a bad call would
    // reset a layout of the first view.
    if (vista < 1 || vista > NumVistas || modelo < 0 || modelo >= NumModelos) return;
    RegConfCelda& reg = ConfCeldas[vista - 1][modelo];
    // Must run before the items of the model are placed, since the cell half sets every item to
    // "." and would wipe them out.
    IniciarConfCelda(reg, parte);
    // Views 4 to 6 share the table rows of 1 to 3: view 5 gives 4 % 3 = 1, the group row, and
    // Entidades becomes 2.
    int tipo = (vista - 1) % 3; // teacher, group, room
    reg.Entidades = tipo + 1;
    const ModeloDefecto& d = kModelos[tipo][modelo];
    // Runs for any parte, so even with 2 the items and sizes of the cell go back to those of the
    // model, while its other options are kept.
    for (int i = 0; i < d.numItems; ++i) {
        const ItemDefecto& it = d.items[i];
        PonerElemento(reg.CodigoCelda[it.indice], reg.RectCelda[it.indice], it.codigo, it.rect);
    }
    reg.AnchoLinea = d.ancho;
    reg.AltoLinea = d.alto ? d.alto : 24;
    if (d.apaisado) reg.Orientacion = 1;
}

// LiberarFuenteCelda leaves 0 in each slot, so a second call finds them empty and does nothing.
void LiberarFuentesConfCeldas() {
    for (auto& vista : ConfCeldas)
        for (auto& reg : vista)
            for (int r = 0; r < NumRanurasFuente; ++r)
                LiberarFuenteCelda(reg, r);
}
