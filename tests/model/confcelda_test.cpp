/*
 * Checks the layout records kept for each view and model: their factory values, the separate reset
 * of cell and page halves, their fonts and their stored image. ConfCeldaDe gives access to shared
 * records, so a test's changes would reach the next one if the fixture did not refill them all
 * first. The image leaves out the entity kind and the font references, which a reader must
 * therefore keep as they are.
 */
#include "model/confcelda.h"
#include "model/modelo.h"
#include "platform/texto.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class ConfCeldaPrueba : public testing::Test {
protected:
    void SetUp() override {
        // Must come before the defaults are filled in, since they take their last hour from
        // nHoras.
        nHoras = 6;
        // Models count from 0 but views from 1. The final argument 0 resets both the cell half and
        // the page half.
        for (int m = 0; m < NumModelos; ++m)
            for (int v = 1; v <= NumVistas; ++v)
                PonerConfCeldaDefecto(v, m, 0);
    }
    // The defaults create fonts for the slots, so they are released after each test.
    void TearDown() override { LiberarFuentesConfCeldas(); }
};

// One expected cell element: indice selects the entry in both CodigoCelda and RectCelda. A code of
// "." marks an unused element, whose rectangle is all zeros.
struct Item {
    int indice;
    const char* codigo;
    RectElemento rect;
};

struct CasoModelo {
    int vista, modelo;
    // Lists just the elements worth checking; the others of the model are not compared.
    std::vector<Item> items;
    int ancho, alto, orientacion;
};

bool operator==(const RectElemento& a, const RectElemento& b) {
    return a.Izq == b.Izq && a.Arriba == b.Arriba && a.Der == b.Der && a.Abajo == b.Abajo;
}

// The factory contents of every view's models; the all-entities views share
// their one-timetable view's cells.
const std::vector<CasoModelo> kModelos = {
    {1, 0, {{0, "As4", {4, 4, 44, 20}}, {1, ".", {}}, {2, "Gr", {48, 4, 88, 20}}, {3, ".", {}}}, 92, 24, 0},
    {1, 1, {{2, "Gr", {48, 4, 88, 20}}, {3, "Au4", {92, 4, 132, 20}}}, 136, 24, 0},
    {4, 2, {{0, "As4", {4, 4, 44, 20}}, {3, "Pref", {92, 4, 112, 20}}}, 116, 24, 0},
    {1, 3, {{0, "As40", {4, 4, 164, 20}}, {2, "Gr", {4, 22, 44, 38}}, {3, "Au4", {48, 22, 88, 38}}}, 168, 40, 1},
    {4, 4, {{0, "As4", {4, 4, 84, 20}}, {2, "Gr", {88, 4, 168, 20}}}, 172, 24, 0},
    {2, 0, {{0, "As4", {4, 4, 44, 20}}, {1, "Pr4", {48, 4, 88, 20}}, {2, ".", {}}}, 92, 24, 0},
    {5, 3, {{0, "As40", {4, 4, 164, 20}}, {2, ".", {}}, {3, "Au4", {4, 22, 44, 38}}}, 168, 40, 1},
    {2, 4, {{0, "As40", {4, 4, 132, 20}}, {1, ".", {}}}, 136, 24, 1},
    {3, 1, {{1, "Pr4", {48, 4, 88, 20}}, {2, "Gr", {92, 4, 132, 20}}}, 136, 24, 0},
    {6, 3, {{3, "Pr40", {4, 22, 164, 38}}}, 168, 40, 1},
    {3, 4, {{0, "Pr40", {4, 4, 164, 20}}, {2, ".", {}}}, 168, 24, 1},
};

TEST_F(ConfCeldaPrueba, ModelosDeFabrica) {
    for (const auto& c : kModelos) {
        SCOPED_TRACE("vista " + std::to_string(c.vista) + " modelo " + std::to_string(c.modelo));
        const RegConfCelda& r = ConfCeldaDe(c.vista, c.modelo);
        for (const auto& it : c.items) {
            EXPECT_STREQ(r.CodigoCelda[it.indice], it.codigo);
            EXPECT_TRUE(r.RectCelda[it.indice] == it.rect) << "item " << it.indice;
        }
        // The line ends a little after its last element: in view 1, model 0, the group cell ends
        // at 88 and the width is 92, while the bottom at 20 gives a height of 24.
        EXPECT_EQ(r.AnchoLinea, c.ancho);
        EXPECT_EQ(r.AltoLinea, c.alto);
        EXPECT_EQ(r.Orientacion, c.orientacion);
        EXPECT_EQ(r.NumLineas, 2);
        EXPECT_EQ(r.HoraDesde, 1);
        EXPECT_EQ(r.HoraHasta, 6);
        EXPECT_EQ(r.CeldaSesion, -11);
        EXPECT_EQ(r.Color, 1);
        EXPECT_EQ(r.Papel, PapelA4);
        EXPECT_FLOAT_EQ(r.AltoPapel, 297.0f);
        EXPECT_FLOAT_EQ(r.MargenDer, 10.0f);
        // Views repeat their entity kind every three: view 5 gives (5 - 1) % 3 + 1 = 2, the same
        // as view 2.
        EXPECT_EQ(r.Entidades, (c.vista - 1) % 3 + 1);
    }
}

// Page elements: views 1 to 3 add theirs to the six common ones.
TEST_F(ConfCeldaPrueba, CabeceraPorVista) {
    struct Caso {
        int vista;
        const char* codigos[12];
        int alto;
    };
    const Caso casos[] = {
        {1, {"ZVR", "Cen", "Tit", "Pag", "Num", "Abr", "Nom", ".", "Dep", ".", "Log1", "Fech"}, 80},
        {2, {"ZVR", "Cen", "Tit", "Pag", "Num", "Abr", ".", "TNCG", ".", "Tut", "Log1", "Fech"}, 80},
        {3, {"ZVR", "Cen", "Tit", "Pag", "Num", "Abr", "Nom", ".", ".", ".", "Log1", "Fech"}, 60},
        {4, {"ZVR", "Cen", "Tit", "Pag", ".", ".", ".", ".", ".", ".", "Log1", "Fech"}, 40},
        {6, {"ZVR", "Cen", "Tit", "Pag", ".", ".", ".", ".", ".", ".", "Log1", "Fech"}, 40},
    };
    for (const auto& c : casos) {
        const RegConfCelda& r = ConfCeldaDe(c.vista, 2);
        for (int i = 0; i < 12; ++i)
            EXPECT_STREQ(r.CodigoPagina[i], c.codigos[i]) << "vista " << c.vista << " " << i;
        // The table stops at twelve elements, so the rest are checked to be unused.
        for (int i = 12; i < NumElementosPagina; ++i)
            EXPECT_STREQ(r.CodigoPagina[i], ".");
        EXPECT_EQ(r.AltoCabecera, c.alto);
        EXPECT_EQ(r.AnchoCabecera, 700);
    }
    // Element 9 is the "Tut" entry of view 2; its bottom at 78 stays inside the header height of
    // 80.
    EXPECT_TRUE(ConfCeldaDe(2, 0).RectPagina[9] == (RectElemento{70, 60, 270, 78}));
}

TEST_F(ConfCeldaPrueba, ReiniciarUnaMitadRespetaLaOtra) {
    // A reference, not a copy, so the resets below are seen through r.
    RegConfCelda& r = ConfCeldaDe(1, 3);
    // Both halves are altered first: the page code and paper must survive a cell reset, while the
    // line width must not.
    CopiarTexto(r.CodigoPagina[15], "Log2");
    r.Papel = 3;
    r.AnchoLinea = 500;
    nHoras = 9;
    PonerConfCeldaDefecto(1, 3, 1); // the cell designer's defaults
    EXPECT_STREQ(r.CodigoPagina[15], "Log2");
    EXPECT_EQ(r.Papel, 3);
    // The 500 set above is gone and the factory width of this model is back.
    EXPECT_EQ(r.AnchoLinea, 168);
    EXPECT_EQ(r.Orientacion, 1);
    EXPECT_EQ(r.HoraHasta, 9);

    CopiarTexto(r.CodigoCelda[5], "Hora");
    // The other half now: value 2 resets the page elements and paper and leaves the cell codes
    // alone.
    IniciarConfCelda(r, 2);
    EXPECT_STREQ(r.CodigoCelda[5], "Hora");
    EXPECT_STREQ(r.CodigoPagina[15], ".");
    EXPECT_EQ(r.Papel, PapelA4);
}

TEST_F(ConfCeldaPrueba, RanurasDeFuente) {
    const RegConfCelda& r = ConfCeldaDe(2, 1);
    for (int s = 0; s < NumRanurasFuente; ++s) {
        // Slots 10 and 31 hold no font and give a null pointer, so callers must check before using
        // the result. The assertion below ends the test before a missing font could be
        // dereferenced.
        bool usada = s != 10 && s != 31;
        ASSERT_EQ(FuenteCelda(r, s) != nullptr, usada) << "ranura " << s;
        if (usada) {
            EXPECT_STREQ(FuenteCelda(r, s)->Nombre, "Arial");
            EXPECT_EQ(FuenteCelda(r, s)->Tamano, 10);
        }
    }
    // Each slot owns its font: changing one leaves the others alone.
    FuenteCelda(r, 3)->Tamano = 14;
    EXPECT_EQ(FuenteCelda(r, 4)->Tamano, 10);
    // Ownership also holds between records: the same slot in another model keeps its size.
    EXPECT_EQ(FuenteCelda(ConfCeldaDe(2, 2), 3)->Tamano, 10);
}

TEST_F(ConfCeldaPrueba, ImagenIdaYVuelta) {
    // A copy, so the shared record keeps its defaults while the values below are set to cover
    // integer, float, flag and negative coordinates.
    RegConfCelda a = ConfCeldaDe(3, 3);
    a.CeldaEntidad = 7;
    a.MargenIzq = 12.5f;
    a.OcultarColumnaHoras = 1;
    a.RectPagina[19] = {1, -2, 3, -4};
    // Left uninitialised, so the zeros expected further down have to be written by
    // EscribirImagenConfCelda itself.
    unsigned char img[TamanoImagenConfCelda];
    EscribirImagenConfCelda(a, img);
    // Offsets of the stored image.
    int32_t v;
    // Copied out with memcpy because a byte buffer has no guaranteed alignment for an integer.
    std::memcpy(&v, img + 8, 4);
    EXPECT_EQ(v, 168);
    std::memcpy(&v, img + 796, 4);
    EXPECT_EQ(v, 7);
    EXPECT_EQ(img[669], 1);
    for (int i = 792; i < 796; ++i)
        EXPECT_EQ(img[i], 0);
    for (int i = 812; i < TamanoImagenConfCelda; ++i)
        EXPECT_EQ(img[i], 0);

    RegConfCelda b{};
    // These two values differ from those in the source record, so they show that reading the image
    // leaves both members untouched.
    b.Entidades = 2;
    b.Fuentes[5] = 77;
    LeerImagenConfCelda(b, img);
    EXPECT_EQ(b.Entidades, 2);
    EXPECT_EQ(b.Fuentes[5], 77u);
    // The members outside the image are made equal first; otherwise the comparison of the whole
    // record would fail on them.
    b.Entidades = a.Entidades;
    std::memcpy(b.Fuentes, a.Fuentes, sizeof b.Fuentes);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
}

} // namespace
