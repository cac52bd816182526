// The display list shared by the screen and paper: boxes framed inside or on
// their edge, and one list laid into another, moved and scaled.

#include "platform/dibujo.h"

#include <gtest/gtest.h>

namespace {

TEST(ListaDibujo, CajasConElTrazoDentroOSobreElBorde) {
    const RectPuntos r{10, 20, 110, 70};
    ListaDibujo l;
    l.Caja(r, 0xFFFFFF, 0, 3);
    l.Contorno(r, 0xFF, 1.5);
    l.Marco(r, nullptr, Trazo::Punteado, 0, 0.6);
    l.Marco(r, nullptr, Trazo::Ninguno, 0, 0.6);
    l.Caja(r, 0xFFFFFF, 0, 0);
    ASSERT_EQ(l.elementos.size(), 5u);
    // The grids' boxes keep their outline inside: what they cover is r.
    EXPECT_EQ(l.elementos[0].Exterior(), r);
    EXPECT_DOUBLE_EQ(l.elementos[0].rect.izq, 11.5);
    EXPECT_EQ(l.elementos[1].Exterior(), r);
    EXPECT_FALSE(l.elementos[1].conRelleno);
    // The reports' frames lie on r's edge.
    EXPECT_EQ(l.elementos[2].rect, r);
    EXPECT_EQ(l.elementos[2].estilo, Trazo::Punteado);
    EXPECT_DOUBLE_EQ(l.elementos[2].Exterior().izq, 9.7);
    // No stroke: no outline at all, and the box covers r.
    EXPECT_EQ(l.elementos[3].grosor, 0);
    EXPECT_EQ(l.elementos[3].Exterior(), r);
    EXPECT_EQ(l.elementos[4].rect, r);
}

TEST(ListaDibujo, AnadirMueveYEscalaConSusFuentes) {
    FuenteTexto arial;
    arial.puntos = 10;
    FuenteTexto negrita = arial;
    negrita.negrita = true;
    ListaDibujo banda;
    banda.Texto({0, 0, 40, 12}, "A", banda.Fuente(negrita), 0);
    banda.Texto({0, 20, 40, 32}, "B", banda.Fuente(arial), 0);
    banda.Linea(50, 10, 5, 30, 0, 0.6);
    banda.Imagen({1, 2, 3, 4}, "logo.png");

    ListaDibujo pagina;
    const int16_t propia = pagina.Fuente(FuenteTexto{"Arial", 5});
    pagina.Anadir(banda, 100, 200, 0.5);
    ASSERT_EQ(pagina.elementos.size(), 4u);
    const ElementoDibujo& a = pagina.elementos[0];
    const ElementoDibujo& b = pagina.elementos[1];
    EXPECT_EQ(a.rect, (RectPuntos{100, 200, 120, 206}));
    EXPECT_EQ(b.rect, (RectPuntos{100, 210, 120, 216}));
    // Fonts at half their size, as fonts of the page: Arial 5 is the page's own.
    EXPECT_EQ(pagina.FuenteDe(b).puntos, 5);
    EXPECT_EQ(b.fuente, propia);
    EXPECT_TRUE(pagina.FuenteDe(a).negrita);
    EXPECT_EQ(pagina.FuenteDe(a).puntos, 5);
    EXPECT_EQ(pagina.fuentes.size(), 2u);
    // Strokes keep their width; a line keeps its direction; pictures their file.
    EXPECT_EQ(pagina.elementos[2].rect, (RectPuntos{125, 205, 102.5, 215}));
    EXPECT_DOUBLE_EQ(pagina.elementos[2].grosor, 0.6);
    EXPECT_EQ(pagina.elementos[3].texto, "logo.png");
    EXPECT_DOUBLE_EQ(pagina.Derecha(), 125);
    EXPECT_DOUBLE_EQ(banda.Derecha(), 50);
}

} // namespace
