// Abbreviations longer than the default cell items leave room for, drawn in
// a group's timetable with the real fonts: whole and inside their items.

#include "constructor/constructor_documento.h"
#include "fixtures/impresion_prueba.h"
#include "model/confcelda.h"
#include "model/modelo.h"
#include "platform/gui/medidorqt.h"
#include "platform/gui/pintarlista.h"
#include "solution/rejilla.h"
#include "support/tinta_prueba.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <string>

namespace {

class TextoAjustado : public testing::Test {
protected:
    void SetUp() override { RestablecerModelo(); }
    void TearDown() override {
        LiberarFuentesConfCeldas();
        RestablecerModelo();
    }

    // Group 1A's timetable at the default layout, one lesson on Monday's first period.
    static ListaDibujo HorarioDelGrupo(const std::string& asig, const std::string& prof) {
        ConstructorDocumento d;
        d.NombreAsig(asig);
        d.Grupo("1A");
        d.Profesor(prof);
        const int l = d.Linea(asig, "1A", prof, "", "1", "1");
        d.ConstruirSesiones();
        d.Colocar(d.SesionesDeLinea(l)[0], d.Franja(0, 0));
        d.CargarEnModelo();
        RellenarRejillas();
        MarcoEnUso[0] = 1;
        PonerConfCeldaDefecto(VISTA_GRUPO, 0, 0); // shows the document's periods
        RegConfCelda& conf = ConfCeldaDe(VISTA_GRUPO, 0);
        GeometriaRejilla g;
        DisponerRejilla(g, VISTA_GRUPO, conf, 0, MedidorQt{});
        ParametrosDibujo p;
        p.conf = &conf;
        p.entidad = 0;
        p.anchoVisible = 800;
        p.altoVisible = 500;
        ListaDibujo lista;
        DibujarHorario(lista, g, p);
        return lista;
    }

    // The text element alone, without its background, painted as the grid paints it.
    static QImage Pintar(const ListaDibujo& horario, ElementoDibujo e) {
        ListaDibujo solo;
        solo.fuentes = horario.fuentes;
        e.conRelleno = false;
        solo.elementos.push_back(e);
        QImage imagen(800, 500, QImage::Format_RGB32);
        imagen.fill(Qt::white);
        QPainter p(&imagen);
        PintorLista(imagen.logicalDpiY()).Pintar(p, solo);
        return imagen;
    }
    static QRect Pixeles(const ElementoDibujo& e, double dpi) {
        const double k = dpi / 72.0;
        return PixelesDe(QRectF(e.rect.izq * k, e.rect.arriba * k, e.rect.Ancho() * k, e.rect.Alto() * k));
    }
};

// Subject and teacher of five characters in the 40-pixel items of the default
// cell. Texts ending in a digit (all digits are equally wide) are painted again
// with another final digit: a cut-off last character would look the same.
TEST_F(TextoAjustado, AbreviaturasDeCincoLetrasSeVenEnterasEnLaCeldaPorDefecto) {
    struct Caso {
        const char* asig;
        const char* prof;
    };
    const Caso casos[] = {
        {"EF", "MARIA"}, {"MUSIC", "PABLO"}, {"EF", "WWWW1"}, {"MMMM1", "ANA"}, {"MATE1", "OSCA1"},
    };
    for (const Caso& c : casos) {
        const ListaDibujo horario = HorarioDelGrupo(c.asig, c.prof);
        for (const std::string texto : {c.asig, c.prof}) {
            SCOPED_TRACE(texto);
            const ElementoDibujo* e = nullptr;
            for (const ElementoDibujo& x : horario.elementos)
                if (x.tipo == TipoElemento::Texto && x.texto == texto) e = &x;
            ASSERT_NE(e, nullptr);
            const QImage imagen = Pintar(horario, *e);
            const QRect item = Pixeles(*e, imagen.logicalDpiY());
            const QRect tinta = Tinta(imagen);
            ASSERT_FALSE(tinta.isEmpty());
            EXPECT_TRUE(item.contains(tinta)) << "item " << item.left() << ".." << item.right() << ", tinta "
                                              << tinta.left() << ".." << tinta.right();
            // Still readable: not squeezed into a fraction of the item.
            if (texto.size() == 5) {
                EXPECT_GT(tinta.width(), item.width() * 3 / 4);
            }
            if (texto.back() >= '0' && texto.back() <= '9') {
                ElementoDibujo otro = *e;
                otro.texto.back() = texto.back() == '7' ? '1' : '7';
                EXPECT_TRUE(Pintar(horario, otro) != imagen) << "the last character is not drawn";
            }
        }
    }
}

// An abbreviation of the full ten characters cannot be narrowed enough to stay
// readable in a default item: it is cut at the item, never spilled past it.
TEST_F(TextoAjustado, AbreviaturaDemasiadoLargaNoSaleDeSuElemento) {
    const ListaDibujo horario = HorarioDelGrupo("MATEMATICA", "WWWWWWWWWW");
    int vistos = 0;
    for (const ElementoDibujo& e : horario.elementos) {
        if (e.tipo != TipoElemento::Texto || (e.texto != "MATEMATICA" && e.texto != "WWWWWWWWWW")) continue;
        ++vistos;
        const QImage imagen = Pintar(horario, e);
        EXPECT_TRUE(Pixeles(e, imagen.logicalDpiY()).contains(Tinta(imagen))) << e.texto;
    }
    EXPECT_EQ(vistos, 2);
}

} // namespace
