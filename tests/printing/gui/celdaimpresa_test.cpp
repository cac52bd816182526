// Abbreviations longer than the default cell items leave room for, on a
// printed group timetable: whole and inside their items on paper too.

#include "constructor/constructor_documento.h"
#include "fixtures/impresion_prueba.h"
#include "model/confcelda.h"
#include "model/modelo.h"
#include "platform/gui/medidorqt.h"
#include "printing/gui/pintarinforme.h"
#include "printing/horario.h"
#include "printing/impresion.h"
#include "support/tinta_prueba.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <string>

namespace {

// Prints a group timetable holding one session and checks the teacher's abbreviation in its cell
// pixel by pixel. The test builds the document, loads it into the global model and fills the grids
// before InformeHorarios lays it out with real Qt metrics. It then takes the drawn text out of the
// page and has Pintar paint it alone on an image. That image shows whether the ink stays inside
// the item's rectangle and whether the last letter is there.
class CeldaImpresa : public testing::Test {
protected:
    void SetUp() override {
        RestablecerModelo();
        for (int v = 1; v <= NumVistas; ++v)
            PonerConfCeldaDefecto(v, 0, 0);
        // ModeloCelda is indexed from 0, while PonerConfCeldaDefecto takes views counted from 1.
        for (int v = 0; v < NumVistas; ++v)
            ModeloCelda[v] = 0;
    }
    void TearDown() override {
        LiberarFuentesConfCeldas();
        RestablecerModelo();
    }

    // One printed text alone, moved near the corner of a small page, at 288 dpi.
    static QImage Pintar(ElementoDibujo texto, const FuenteTexto& fuente) {
        constexpr double escala = 4;
        texto.rect = {5, 5, 5 + texto.rect.Ancho(), 5 + texto.rect.Alto()};
        // Without the background fill, the only marks on the white image are those of the text.
        texto.conRelleno = false;
        PaginaImpresa pagina;
        pagina.ancho = 150;
        pagina.alto = 40;
        // An element refers to its font through the list that holds it, so the font has to be
        // registered in the new page's list before the element is added there.
        texto.fuente = pagina.lista.Fuente(fuente);
        pagina.lista.elementos.push_back(texto);
        QImage imagen(static_cast<int>(pagina.ancho * escala), static_cast<int>(pagina.alto * escala),
                      QImage::Format_RGB32);
        // Qt wants dots per metre: 72 * 4 = 288 dots per inch, divided by 0.0254 metres per inch.
        imagen.setDotsPerMeterX(static_cast<int>(72 * escala / 0.0254));
        imagen.setDotsPerMeterY(static_cast<int>(72 * escala / 0.0254));
        imagen.fill(Qt::white);
        QPainter p(&imagen);
        PintarPagina(p, pagina, escala);
        return imagen;
    }
};

TEST_F(CeldaImpresa, AbreviaturaDeCincoLetrasSeImprimeEntera) {
    for (const char* prof : {"MARIA", "WWWW1", "MMMM1"}) {
        SCOPED_TRACE(prof);
        RestablecerModelo();
        ConstructorDocumento d;
        d.NombreAsig("EF");
        d.Grupo("1A");
        d.Profesor(prof);
        const int l = d.Linea("EF", "1A", prof, "", "1", "1");
        d.ConstruirSesiones();
        d.Colocar(d.SesionesDeLinea(l)[0], d.Franja(0, 0));
        d.CargarEnModelo();
        RellenarRejillas();
        const DocumentoImpreso doc = InformeHorarios(2, EleccionImpresion{}, EstadoVistaImpresion{}, MedidorQt{});
        // The cell's item comes before the subject list under the grid.
        const ElementoDibujo* item = nullptr;
        const ListaDibujo* lista = nullptr;
        for (const PaginaImpresa& p : doc.paginas)
            for (const ElementoDibujo& q : p.lista.elementos)
                if (!item && q.tipo == TipoElemento::Texto && q.texto == prof) {
                    item = &q;
                    lista = &p.lista;
                }
        ASSERT_NE(item, nullptr);
        const FuenteTexto& fuente = lista->FuenteDe(*item);
        const QImage imagen = Pintar(*item, fuente);
        // Pintar puts the text 5 points from the corner, which at scale 4 is pixel 20, so this is
        // the item's own rectangle in the image.
        const QRect caja = PixelesDe(QRectF(20, 20, item->rect.Ancho() * 4, item->rect.Alto() * 4));
        EXPECT_TRUE(caja.contains(Tinta(imagen)));
        const std::string texto = prof;
        // Text cut at the edge would still lie inside the box. Changing the final 1 to 7 must
        // therefore change the image, which it could not do if that character were cut off.
        if (texto.back() == '1') {
            ElementoDibujo otro = *item;
            otro.texto.back() = '7';
            EXPECT_TRUE(Pintar(otro, fuente) != imagen) << "the last character is not printed";
        }
    }
}

} // namespace
