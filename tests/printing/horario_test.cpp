// The single-timetable report on small documents, measured with fixed metrics.

#include "fixtures/constructor/constructor_documento.h"
#include "fixtures/impresion_prueba.h"
#include "model/modelo.h"
#include "platform/texto.h"
#include "model/confcelda.h"
#include "printing/horario.h"
#include "printing/impresion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

class Horario : public testing::Test {
protected:
    void SetUp() override {
        RestablecerModelo();
        for (int m = 0; m < NumModelos; ++m)
            for (int v = 1; v <= NumVistas; ++v)
                PonerConfCeldaDefecto(v, m, 0);
        ReiniciarFiltrosImpresion();
        ImprimirEnColor = false;
    }
    void TearDown() override {
        LiberarFuentesConfCeldas();
        RestablecerModelo();
    }

    // Loads the document with its sessions in the grids.
    static void Cargar(ConstructorDocumento& d) {
        d.CargarEnModelo();
        RellenarRejillas();
    }

    DocumentoImpreso Informe(int tipo) {
        nHorasCapturado_ = nHoras;
        return InformeHorarios(tipo, EstadoVistaImpresion{}, medidor_);
    }

    // Every text of the report, page by page.
    static std::vector<std::vector<std::string>> Textos(const DocumentoImpreso& doc) {
        std::vector<std::vector<std::string>> r;
        for (const PaginaImpresa& p : doc.paginas) {
            r.emplace_back();
            for (const Pieza& q : p.piezas)
                if (q.tipo == TipoPieza::Texto && !q.texto.empty()) r.back().push_back(q.texto);
        }
        return r;
    }
    // The abbreviations printed after "Nº n", in order.
    static std::vector<std::string> Impresos(const DocumentoImpreso& doc) {
        std::vector<std::string> r;
        for (const PaginaImpresa& p : doc.paginas)
            for (std::size_t i = 0; i + 1 < p.piezas.size(); ++i)
                if (p.piezas[i].texto.rfind("N\xba ", 0) == 0) r.push_back(p.piezas[i + 1].texto);
        return r;
    }

    MedidorFijo medidor_;
    int nHorasCapturado_ = 0;
};

ConstructorDocumento Profesores() {
    ConstructorDocumento d;
    d.NombreAsig("MAT");
    d.Grupo("1A");
    for (const char* p : {"P1", "P10", "P2", "P3", "*"}) {
        d.Profesor(p, std::string("Prof ") + p);
        if (std::string(p) != "*") d.Linea("MAT", "1A", p, "", "1", "1");
    }
    return d;
}

TEST_F(Horario, FiltrosDeFilas) {
    struct Caso {
        const char* nombre;
        const char* lista;
        int desde, hasta;
        bool soloActual;
        std::vector<std::string> esperado;
    };
    const std::vector<Caso> casos = {
        {"todos", "", 0, 0, false, {"P1", "P10", "P2", "P3"}},
        {"lista", "P1,P3", 0, 0, false, {"P1", "P3"}},
        {"rango", "", 2, 3, false, {"P1", "P10"}}, // row 1 is "*", which counts but never prints
        {"rango incompleto", "", 2, 0, false, {"P1", "P10", "P2", "P3"}},
        {"solo actual", "P1", 0, 0, true, {"P2"}},
    };
    ConstructorDocumento d = Profesores();
    Cargar(d);
    for (const Caso& c : casos) {
        ReiniciarFiltrosImpresion();
        PonerListaAbrev(c.lista);
        HorarioDesde = c.desde;
        HorarioHasta = c.hasta;
        ImprimirSoloActual = c.soloActual;
        CopiarTexto(AbrevActual, "P2");
        EXPECT_EQ(Impresos(Informe(1)), c.esperado) << c.nombre;
    }
}

TEST_F(Horario, DepartamentoSoloParaProfesores) {
    ConstructorDocumento d;
    d.NombreAsig("MAT");
    d.Grupo("1A");
    d.Profesor("P1", "Uno", "Ciencias");
    d.Profesor("P2", "Dos", "Letras");
    Cargar(d);
    CopiarTexto(DepartamentoImprimir, "ciencias");
    EXPECT_EQ(Impresos(Informe(1)), std::vector<std::string>{"P1"});
    EXPECT_EQ(Impresos(Informe(2)), std::vector<std::string>{"1A"});
}

TEST_F(Horario, UnSoloHorarioPorHoja) {
    ConstructorDocumento d = Profesores();
    Cargar(d);
    EXPECT_EQ(Informe(1).paginas.size(), 2u); // two timetables fit an A4 page
    ConfCeldaDe(1, 0).UnSoloHorario = 1;
    const DocumentoImpreso doc = Informe(1);
    ASSERT_EQ(doc.paginas.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const auto textos = Textos(doc)[i];
        EXPECT_NE(std::find(textos.begin(), textos.end(), "P.: " + std::to_string(i + 1)), textos.end());
    }
}

// Row geometry: a nominal period is one cell high (52 pixels at the default
// layout), breaks keep their minutes below a whole hour, a period shorter
// than a line is a line high and pushes the day down.
TEST_F(Horario, FilasEnProporcionAlTiempo) {
    struct Caso {
        const char* nombre;
        std::vector<std::pair<const char*, const char*>> horas; // start, minutes of each period
        std::vector<int> pos, alto;
    };
    const std::vector<Caso> casos = {
        {"recreo de 30", {{"08:00", "60"}, {"09:00", "60"}, {"10:30", "60"}}, {0, 52, 130}, {52, 52, 52}},
        {"comida de 90", {{"08:00", "60"}, {"09:00", "60"}, {"11:30", "60"}}, {0, 52, 130}, {52, 52, 52}},
        {"periodo corto", {{"08:00", "10"}, {"08:10", "60"}, {"09:10", "60"}}, {0, 24, 76}, {24, 52, 52}},
    };
    for (const Caso& c : casos) {
        ConstructorDocumento d;
        d.Marco(5, 3);
        for (std::size_t r = 0; r < c.horas.size(); ++r)
            d.Hora(0, 2 * static_cast<int>(r), c.horas[r].first, c.horas[r].second);
        d.Profesor("P1");
        Cargar(d);
        TFormHorario f(medidor_);
        f.Tipo = 1;
        f.ConstruirPagina(ConfCeldaDe(1, 0), EstadoVistaImpresion{});
        for (std::size_t r = 0; r < c.pos.size(); ++r) {
            EXPECT_EQ(f.PosFila[0][2 * r] - f.PosFila[0][0], c.pos[r]) << c.nombre << " fila " << r;
            EXPECT_EQ(f.AltoFila[0][2 * r], c.alto[r]) << c.nombre << " fila " << r;
        }
    }
}

} // namespace
