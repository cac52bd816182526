// The layout designers' surface without a window: the clamp and snap at the
// end of a move, adding and placing elements, and the cell record read and
// written at both zooms.

#include "printing/disenador.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(AjustarElemento, LimitesYRejillaPorLaUltimaTecla) {
    const struct {
        RectDisenio antes;
        int rejilla, tecla;
        Ajuste ajuste;
        RectDisenio despues;
    } casos[] = {
        // Step 1: neither clamped nor snapped, negative values kept.
        {{-5, -3, 20, 10}, 1, TeclaDerecha, Ajuste::Mover, {-5, -3, 20, 10}},
        // Clamped into the 150 x 25 surface.
        {{-4, -2, 20, 10}, 5, 0, Ajuste::Mover, {0, 0, 20, 10}},
        {{140, 20, 20, 10}, 5, 0, Ajuste::Mover, {130, 15, 20, 10}},
        // Moves snap to the line the arrow points at.
        {{7, 7, 20, 10}, 5, TeclaDerecha, Ajuste::Mover, {10, 7, 20, 10}},
        {{7, 7, 20, 10}, 5, TeclaIzquierda, Ajuste::Mover, {5, 7, 20, 10}},
        {{7, 7, 20, 10}, 5, TeclaArriba, Ajuste::Mover, {7, 5, 20, 10}},
        {{7, 7, 20, 10}, 5, TeclaAbajo, Ajuste::Mover, {7, 10, 20, 10}},
        // On a grid line, or another key: where it is.
        {{10, 7, 20, 10}, 5, TeclaDerecha, Ajuste::Mover, {10, 7, 20, 10}},
        {{7, 7, 20, 10}, 5, 65, Ajuste::Mover, {7, 7, 20, 10}},
        // Wider than the surface: aligned right, sticking out left, not snapped.
        {{10, 0, 200, 10}, 5, TeclaDerecha, Ajuste::Mover, {-50, 0, 200, 10}},
        // Resizing snaps the right or bottom edge.
        {{3, 2, 9, 10}, 5, TeclaDerecha, Ajuste::Redimensionar, {3, 2, 12, 10}},
        {{3, 2, 9, 10}, 5, TeclaIzquierda, Ajuste::Redimensionar, {3, 2, 7, 10}},
        {{3, 2, 9, 11}, 5, TeclaAbajo, Ajuste::Redimensionar, {3, 2, 9, 13}},
    };
    for (const auto& c : casos) {
        const RectDisenio r = AjustarElemento(c.antes, 150, 25, c.rejilla, c.tecla, c.ajuste);
        EXPECT_EQ(r, c.despues) << c.antes.x << "," << c.antes.y << " g " << c.rejilla << " tecla " << c.tecla;
    }
    // At 1000 grid steps or beyond nothing snaps.
    EXPECT_EQ(AjustarElemento({5003, 0, 10, 10}, 10000, 25, 5, TeclaDerecha, Ajuste::Mover).x, 5003);
    EXPECT_EQ(AjustarElemento({4993, 0, 10, 10}, 10000, 25, 5, TeclaDerecha, Ajuste::Mover).x, 4995);
}

TEST(SuperficieDisenio, AnadirColocarSeleccionarYBorrar) {
    SuperficieDisenio s(2, false);
    s.zoom = 2;
    EXPECT_EQ(s.Anadir(2, "ASIG", 30, 12), 0);
    EXPECT_EQ(s.tipoSuperficie, 0);
    // Another button before placing reuses the slot, sized to its text.
    EXPECT_EQ(s.Anadir(5, "PROF", 28, 12), 0);
    s.Pulsar(-1, 11, 7);
    const ElementoDisenio& e = s.elementos[0];
    EXPECT_TRUE(e.visible);
    EXPECT_EQ(e.tipo, 5);
    EXPECT_EQ(e.rect, (RectDisenio{11, 7, 56, 24}));
    EXPECT_EQ(s.pendiente, -1);
    EXPECT_EQ(s.tipoActual, 0);
    EXPECT_EQ(s.tipoSuperficie, TipoSuperficie);
    // Nothing selected: no removal.
    EXPECT_EQ(s.Borrar(), -1);
    EXPECT_EQ(s.Anadir(2, "ASIG", 30, 12), 1);
    s.Pulsar(-1, 0, 0);
    // Every slot in use: nothing added, the waiting cancelled.
    EXPECT_EQ(s.Anadir(13, "AULA", 30, 12), -1);
    EXPECT_EQ(s.pendiente, -1);
    s.Pulsar(0, 0, 0);
    EXPECT_EQ(s.seleccionado, 0);
    EXPECT_EQ(s.tipoActual, 5);
    // The last key stays: a mouse move ending between lines goes right.
    s.Tecla(TeclaDerecha);
    s.elementos[0].rect.x = 12;
    EXPECT_EQ(s.FinMovimiento(Ajuste::Mover), FinAjuste::Ajustado);
    EXPECT_EQ(s.elementos[0].rect.x, 15);
    EXPECT_EQ(s.Borrar(), 0);
    EXPECT_FALSE(s.elementos[0].visible);
    // A slot freed by a removal keeps its size when filled again.
    EXPECT_EQ(s.Anadir(2, "ASIG", 30, 12), 0);
    EXPECT_EQ(s.elementos[0].rect.ancho, 56);
}

TEST(SuperficieDisenio, LaCabeceraDevuelveSusElementosFijosYLaSuperficieNoSaleDelOrigen) {
    SuperficieDisenio s(20, true);
    s.elementos[0] = {1, true, {70, 0, 100, 18}, {}, "Zarviwin", false};
    s.Pulsar(0, 75, 5);
    EXPECT_EQ(s.FinMovimiento(Ajuste::Mover), FinAjuste::Restaurar);
    s.Pulsar(-1, 0, 0);
    EXPECT_EQ(s.tipoActual, TipoSuperficie);
    s.superficie.x = -8;
    EXPECT_EQ(s.FinMovimiento(Ajuste::Mover), FinAjuste::Ajustado);
    EXPECT_EQ(s.superficie.x, 0);
    s.rejilla = 1;
    s.superficie.x = -8;
    EXPECT_EQ(s.FinMovimiento(Ajuste::Mover), FinAjuste::Nada);
    EXPECT_EQ(s.superficie.x, -8);
}

struct Registro {
    RegConfCelda reg{};
    ~Registro() {
        for (int r = 0; r < NumRanurasFuente; ++r)
            LiberarFuenteCelda(reg, r);
    }
};

TEST(CeldaDisenio, ZoomDosSeEscribeALaMitadYUnCodigoDesconocidoVuelveComoPunto) {
    Registro r;
    RegConfCelda& reg = r.reg;
    reg.AnchoLinea = 5; // below 10: shown 150 wide
    reg.AltoLinea = 30;
    for (int i = 0; i < NumElementosCelda; ++i)
        BorrarCodigo(reg.CodigoCelda[i]);
    std::strcpy(reg.CodigoCelda[0], "As4");
    reg.RectCelda[0] = {4, 2, 40, 14};
    std::strcpy(reg.CodigoCelda[1], "Xyz");
    CrearFuenteCelda(reg, RanuraTextos, FuenteDe("Arial", 9));
    CrearFuenteCelda(reg, 0, FuenteDe("Arial", 12));

    SuperficieDisenio s(NumElementosCelda, false);
    s.zoom = 2;
    MostrarCelda(reg, s);
    EXPECT_EQ(s.superficie, (RectDisenio{2, 2, 300, 60}));
    EXPECT_EQ(s.elementos[0].rect, (RectDisenio{8, 4, 72, 24}));
    EXPECT_EQ(s.elementos[0].texto, "ASIG");
    EXPECT_EQ(s.elementos[0].fuente.Tamano, 12);
    EXPECT_FALSE(s.elementos[1].visible);
    EXPECT_EQ(s.elementos[1].fuente.Tamano, 9);

    s.elementos[0].rect.x = 11;
    s.elementos[0].rect.y = 7;
    s.superficie.ancho = 301;
    GuardarCelda(s, reg);
    EXPECT_EQ(reg.AnchoLinea, 150);
    EXPECT_EQ(reg.AltoLinea, 30);
    EXPECT_STREQ(reg.CodigoCelda[0], "As4");
    EXPECT_EQ(reg.RectCelda[0].Izq, 5);
    EXPECT_EQ(reg.RectCelda[0].Arriba, 3);
    EXPECT_EQ(reg.RectCelda[0].Der, (11 + 72) / 2);
    EXPECT_EQ(reg.RectCelda[0].Abajo, (7 + 24) / 2);
    EXPECT_STREQ(reg.CodigoCelda[1], ".");
    EXPECT_EQ(std::memcmp(reg.CodigoCelda[1], ".\0\0\0\0", 5), 0);
    ASSERT_TRUE(FuenteCelda(reg, 1));
    EXPECT_EQ(FuenteCelda(reg, 1)->Tamano, 9);
}

// The page header at scale 1: stored elements with the view's texts, an
// unknown code free, the product label back in its place after a drag.
TEST(CabeceraDisenio, MostrarGuardarYElementosFijos) {
    Registro r;
    RegConfCelda& reg = r.reg;
    reg.AnchoCabecera = 0; // below 10: 650 by 100
    reg.AltoCabecera = 0;
    for (int i = 0; i < NumElementosPagina; ++i)
        BorrarCodigo(reg.CodigoPagina[i]);
    std::strcpy(reg.CodigoPagina[0], "ZVR");
    reg.RectPagina[0] = {70, 0, 170, 18};
    std::strcpy(reg.CodigoPagina[1], "Num");
    reg.RectPagina[1] = {10, 30, 90, 48};
    std::strcpy(reg.CodigoPagina[2], "Qq");

    SuperficieDisenio s(NumElementosPagina, true);
    MostrarPagina(reg, s, 4);
    EXPECT_EQ(s.superficie, (RectDisenio{2, 2, 650, 100}));
    EXPECT_EQ(s.elementos[0].texto, "Zarviwin");
    // The all-teachers view has no number: shown empty, still there.
    EXPECT_TRUE(s.elementos[1].visible);
    EXPECT_EQ(s.elementos[1].texto, "");
    EXPECT_FALSE(s.elementos[2].visible);
    MostrarPagina(reg, s, 1);
    EXPECT_EQ(s.elementos[1].texto, "N\xC2\xBA: --");

    s.Pulsar(0, 80, 5);
    s.elementos[0].rect.x = 300;
    ASSERT_EQ(s.FinMovimiento(Ajuste::Mover), FinAjuste::Restaurar);
    RestaurarElementoPagina(reg, s, s.seleccionado);
    EXPECT_EQ(s.elementos[0].rect, (RectDisenio{70, 0, 100, 18}));

    EXPECT_EQ(s.Anadir(3, "T\xC3\xADtulo", 40, 14), 2);
    s.Pulsar(-1, 200, 40);
    GuardarPagina(s, reg);
    EXPECT_EQ(reg.AnchoCabecera, 650);
    EXPECT_EQ(reg.AltoCabecera, 100);
    EXPECT_STREQ(reg.CodigoPagina[2], "Tit");
    EXPECT_EQ(reg.RectPagina[2].Izq, 200);
    EXPECT_EQ(reg.RectPagina[2].Der, 240);
    EXPECT_STREQ(reg.CodigoPagina[3], ".");
}

} // namespace
