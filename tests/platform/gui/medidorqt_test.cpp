#include "platform/gui/medidorqt.h"

#include <gtest/gtest.h>

TEST(MedidorQt, MideEnPuntosConLaFuenteDada) {
    MedidorQt m;
    FuenteTexto arial;
    arial.puntos = 10;
    // A line of a 10-point font is a little over 10 points high, whatever the screen's dpi.
    EXPECT_GT(m.AltoLinea(arial), 10.0);
    EXPECT_LT(m.AltoLinea(arial), 16.0);
    EXPECT_GT(m.AnchoTexto(arial, "MMMM"), m.AnchoTexto(arial, "iiii"));
    FuenteTexto grande = arial;
    grande.puntos = 20;
    EXPECT_NEAR(m.AnchoTexto(grande, "Lunes"), 2 * m.AnchoTexto(arial, "Lunes"), 0.2 * m.AnchoTexto(grande, "Lunes"));
    // Latin-1 bytes are letters, not broken UTF-8.
    EXPECT_GT(m.AnchoTexto(arial, "\xD1"), 0.0);
    EXPECT_EQ(ColorQt(RGBColor(255, 0, 0)), QColor(Qt::red));
}
