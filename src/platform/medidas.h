#pragma once
// Fonts and text measuring shared by the screen's display lists and the
// printed pages. The core lays text out through MedidorTexto; the GUI gives
// real font metrics, tests give fixed ones. Lengths are in points (1/72 inch).

#include <cstdint>
#include <string>
#include <string_view>

// Colours as documents and layouts store them: 0x00BBGGRR.
using ColorRGB = uint32_t;

constexpr ColorRGB RGBColor(int r, int g, int b) {
    return static_cast<ColorRGB>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int RojoDe(ColorRGB c) {
    return c & 0xFF;
}
constexpr int VerdeDe(ColorRGB c) {
    return (c >> 8) & 0xFF;
}
constexpr int AzulDe(ColorRGB c) {
    return (c >> 16) & 0xFF;
}

struct FuenteTexto {
    std::string nombre = "Arial"; // the layout's own name; fontconfig maps it
    double puntos = 8.0;
    bool negrita = false;
    bool cursiva = false;
    bool subrayada = false;
    ColorRGB color = 0;

    bool operator==(const FuenteTexto&) const = default;
};

class MedidorTexto {
public:
    virtual ~MedidorTexto() = default;
    // Width of a Latin-1 text in the given font.
    virtual double AnchoTexto(const FuenteTexto& fuente, std::string_view texto) const = 0;
    // Height of one line (ascent + descent + leading).
    virtual double AltoLinea(const FuenteTexto& fuente) const = 0;
};

// Fixed metrics: every character is `ancho` of the font's size wide and a line
// is `alto` of it high, so layouts can be checked by hand.
class MedidorFijo : public MedidorTexto {
public:
    explicit MedidorFijo(double ancho = 0.5, double alto = 1.2) : ancho_(ancho), alto_(alto) {}
    double AnchoTexto(const FuenteTexto& fuente, std::string_view texto) const override {
        return static_cast<double>(texto.size()) * fuente.puntos * ancho_;
    }
    double AltoLinea(const FuenteTexto& fuente) const override { return fuente.puntos * alto_; }

private:
    double ancho_, alto_;
};
