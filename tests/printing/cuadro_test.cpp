// Compact timetable sheets on small documents, measured with fixed metrics.

#include "constructor/constructor_documento.h"
#include "fixtures/impresion_prueba.h"
#include "model/modelo.h"
#include "printing/cuadro.h"
#include "printing/impresion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds small timetables in memory, loads them into the global model and checks the compact sheet
// laid out from them. Each test describes a document with ConstructorDocumento and copies it to
// the globals with CargarEnModelo. It then either lays out a page through TFormHorarios or prints
// with InformeCuadro and searches the drawn elements. Because the model and the cell records are
// global, SetUp puts defaults into every view and model, and TearDown frees the cell fonts again.
// Measuring goes through medidor_, so the expected pixel values are exact.
class Cuadro : public testing::Test {
protected:
    void SetUp() override {
        RestablecerModelo();
        for (int m = 0; m < NumModelos; ++m)
            for (int v = 1; v <= NumVistas; ++v)
                PonerConfCeldaDefecto(v, m, 0);
        eleccion_ = {};
        NumFilasCuadro = 0;
    }
    void TearDown() override {
        LiberarFuentesConfCeldas();
        RestablecerModelo();
    }
    MedidorFijo medidor_;
    EleccionImpresion eleccion_;
};

// The names of the rows printed, page by page (the name column's texts).
std::vector<std::vector<std::string>> Filas(const DocumentoImpreso& doc, const std::vector<std::string>& nombres) {
    std::vector<std::vector<std::string>> r;
    for (const PaginaImpresa& p : doc.paginas) {
        // A page without a matching name still gets its own empty list, so the result has as many
        // entries as the document has pages.
        r.emplace_back();
        for (const ElementoDibujo& q : p.lista.elementos)
            for (const std::string& n : nombres)
                if (q.tipo == TipoElemento::Texto && q.texto == n) r.back().push_back(n);
    }
    return r;
}

ConstructorDocumento Semana(int dias, int horas) {
    ConstructorDocumento d;
    d.Marco(dias, horas);
    for (int h = 0; h < horas; ++h) {
        char hora[16];
        std::snprintf(hora, sizeof hora, "%02d:00", 8 + h);
        // Hours take the even slots, two slots to an hour: hour 3 goes to slot 6 and is labelled
        // 11:00, with 60 as its length.
        d.Hora(0, 2 * h, hora, "60");
    }
    d.NombreAsig("MAT");
    d.Grupo("1A");
    for (const char* p : {"P1", "P10", "P3"})
        d.Profesor(p, p);
    return d;
}

TEST_F(Cuadro, ColumnasPorHoraConDiezMinutosEntreDias) {
    ConstructorDocumento d = Semana(5, 6);
    d.CargarEnModelo();
    TFormHorarios f(medidor_);
    f.Vista = VistaProfes;
    f.ConstruirPagina(ConfCeldaDe(VistaProfes, 0), EstadoVistaImpresion{});
    EXPECT_FLOAT_EQ(f.AnchoColumna, 96);
    EXPECT_FLOAT_EQ(f.PixelesPorMinuto, 1.6f);
    for (int h = 0; h < 6; ++h) {
        EXPECT_EQ(f.PosColumna[0][f.Columna(0, 2 * h)], 96 * h);
        EXPECT_EQ(f.AnchoColumnaImpresa[0][f.Columna(0, 2 * h)], 96);
    }
    // The second day starts after six columns of 96 and a gap of ten minutes: 576 + 10 * 1.6 =
    // 592.
    EXPECT_EQ(f.PosColumna[0][f.Columna(1, 0)], 592);
}

TEST_F(Cuadro, FiltrosYSecciones) {
    ConstructorDocumento d = Semana(5, 6);
    d.CargarEnModelo();
    const std::vector<std::string> nombres = {"P1", "P10", "P3"};
    // A day of 592 pixels fills an A4 portrait page: every day is a section
    // of its own, starting a page and printing the rows again.
    struct Caso {
        const char* lista;
        int desde, hasta;
        std::vector<std::string> filas;
    };
    // Zero limits with an empty list print every teacher. The list case shows that P1 does not
    // bring in P10, and the range 2 to 3 counts from 1 in loading order, both ends included.
    for (const Caso& c : {Caso{"", 0, 0, nombres}, Caso{"P1,P3", 0, 0, {"P1", "P3"}}, Caso{"", 2, 3, {"P10", "P3"}}}) {
        eleccion_ = {};
        eleccion_.listaAbrev = ListaAbrev(c.lista);
        eleccion_.desde = c.desde;
        eleccion_.hasta = c.hasta;
        const auto paginas = Filas(InformeCuadro(VistaProfes, eleccion_, EstadoVistaImpresion{}, medidor_), nombres);
        EXPECT_EQ(paginas.size(), 5u) << c.lista;
        for (const auto& pagina : paginas)
            EXPECT_EQ(pagina, c.filas) << c.lista;
    }
}

TEST_F(Cuadro, BloqueDobleEnUnaCeldaAncha) {
    ConstructorDocumento d = Semana(2, 3);
    const int l = d.Linea("MAT", "1A", "P1", "", "2", "2");
    d.ConstruirSesiones();
    // The sessions exist only after ConstruirSesiones, and must be placed before CargarEnModelo
    // copies the document to the globals.
    d.Colocar(d.SesionesDeLinea(l)[0], d.Franja(0, 0));
    d.CargarEnModelo();
    RellenarRejillas();
    eleccion_.listaAbrev = ListaAbrev("1A");
    for (int repetir : {0, 1}) {
        ConfCeldaDe(VistaGrupos, 0).RepetirEnCadaCelda = static_cast<uint8_t>(repetir);
        const DocumentoImpreso doc = InformeCuadro(VistaGrupos, eleccion_, EstadoVistaImpresion{}, medidor_);
        int veces = 0;
        double ancho = 0;
        for (const PaginaImpresa& p : doc.paginas)
            for (const ElementoDibujo& q : p.lista.elementos) {
                veces += q.tipo == TipoElemento::Texto && q.texto == "MAT";
                // Only boxes with a border count. Their width goes from points back to pixels, and
                // the widest one is kept.
                if (q.tipo == TipoElemento::Caja && q.grosor > 0)
                    ancho = std::max(ancho, q.rect.Ancho() / PuntosPorPixel);
            }
        EXPECT_EQ(veces, repetir ? 2 : 1);
        // Columns are 96 pixels wide and the box is one less: 2 * 96 - 1 = 191 for the joined
        // cell, 96 - 1 = 95 when the subject is repeated in each.
        EXPECT_NEAR(ancho, repetir ? 95 : 191, 0.01);
    }
}

} // namespace
