// The one painter of display lists: outlines in whole pixels inside a grid's
// boxes on screen, frames on their edge on paper, and pictures from files.

#include "platform/archivos.h"
#include "platform/gui/pintarlista.h"
#include "support/interfaz_prueba.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <string>

namespace {

constexpr ColorRGB Blanco = 0xFFFFFF;
constexpr ColorRGB Rojo = 0x0000FF;
constexpr ColorRGB Azul = 0xFF0000;

// The list painted on a white image of w x h pixels at `dpi`.
QImage Pintar(const ListaDibujo& l, int w, int h, double dpi = 96) {
    QImage imagen(w, h, QImage::Format_RGB32);
    imagen.fill(Qt::white);
    QPainter p(&imagen);
    PintorLista(dpi).Pintar(p, l);
    return imagen;
}

QRgb Rgb(ColorRGB c) {
    return qRgb(RojoDe(c), VerdeDe(c), AzulDe(c));
}

TEST(PintorLista, EnPantallaElContornoQuedaDentroDeLaCaja) {
    // A box of 30 x 20 pixels at (10, 10), with a 2-pixel outline.
    const double p = PuntosPorPixel;
    for (double dpi : {96.0, 144.0}) {
        SCOPED_TRACE(dpi);
        const double k = dpi / 96;
        ListaDibujo l;
        l.Caja({10 * p / k, 10 * p / k, 40 * p / k, 30 * p / k}, Azul, Rojo, 2 * p / k);
        const QImage i = Pintar(l, 60, 50, dpi);
        EXPECT_EQ(i.pixel(9, 20), qRgb(255, 255, 255)) << "nothing outside the box";
        EXPECT_EQ(i.pixel(10, 20), Rgb(Rojo));
        EXPECT_EQ(i.pixel(11, 20), Rgb(Rojo));
        EXPECT_EQ(i.pixel(12, 20), Rgb(Azul)) << "the outline is two pixels wide";
        EXPECT_EQ(i.pixel(39, 29), Rgb(Rojo));
        EXPECT_EQ(i.pixel(40, 29), qRgb(255, 255, 255));
    }
}

TEST(PintorLista, MarcoSobreSuBordeEImagenDeArchivo) {
    // A report's frame of 0.6 points at 288 dpi: 2.4 pixels centred on the edge.
    ListaDibujo l;
    l.Marco({10, 10, 30, 30}, &Blanco, Trazo::Solido, Rojo, 0.6);
    const QImage i = Pintar(l, 160, 160, 288);
    EXPECT_EQ(i.pixel(39, 80), Rgb(Rojo)) << "outside the edge at 40";
    EXPECT_EQ(i.pixel(40, 80), Rgb(Rojo));
    EXPECT_EQ(i.pixel(44, 80), qRgb(255, 255, 255));

    const std::string ruta = UnirRuta(NuevaCarpetaPrueba("pintor"), "logo.png");
    QImage logo(4, 4, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    ASSERT_TRUE(logo.save(QString::fromStdString(ruta)));
    ListaDibujo conImagen;
    conImagen.Imagen({3, 3, 9, 9}, ruta);
    conImagen.Imagen({20, 20, 26, 26}, "no-existe.png");
    const QImage j = Pintar(conImagen, 40, 40, 72);
    EXPECT_EQ(j.pixel(5, 5), qRgb(0, 0, 255));
    EXPECT_EQ(j.pixel(2, 2), qRgb(255, 255, 255));
    EXPECT_EQ(j.pixel(22, 22), qRgb(255, 255, 255)) << "a missing picture paints nothing";
}

} // namespace
