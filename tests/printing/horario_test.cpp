// The single-timetable report on small documents, measured with fixed metrics.

#include "constructor/constructor_documento.h"
#include "fixtures/impresion_prueba.h"
#include "model/confcelda.h"
#include "model/modelo.h"
#include "platform/texto.h"
#include "printing/cuadro.h"
#include "printing/horario.h"
#include "printing/impresion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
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
        eleccion_ = {};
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

    DocumentoImpreso Informe(int tipo) { return InformeHorarios(tipo, eleccion_, EstadoVistaImpresion{}, medidor_); }

    // Every text of the report, page by page.
    static std::vector<std::vector<std::string>> Textos(const DocumentoImpreso& doc) {
        std::vector<std::vector<std::string>> r;
        for (const PaginaImpresa& p : doc.paginas) {
            r.emplace_back();
            for (const ElementoDibujo& q : p.lista.elementos)
                if (q.tipo == TipoElemento::Texto && !q.texto.empty()) r.back().push_back(q.texto);
        }
        return r;
    }
    // The abbreviations printed after "NÂº n", in order.
    static std::vector<std::string> Impresos(const DocumentoImpreso& doc) {
        std::vector<std::string> r;
        for (const PaginaImpresa& p : doc.paginas)
            for (std::size_t i = 0; i + 1 < p.lista.elementos.size(); ++i)
                if (p.lista.elementos[i].texto.rfind("N\xba ", 0) == 0) r.push_back(p.lista.elementos[i + 1].texto);
        return r;
    }

    MedidorFijo medidor_;
    EleccionImpresion eleccion_;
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
        eleccion_ = {};
        eleccion_.listaAbrev = ListaAbrev(c.lista);
        eleccion_.desde = c.desde;
        eleccion_.hasta = c.hasta;
        eleccion_.soloActual = c.soloActual;
        eleccion_.abrevActual = "P2";
        EXPECT_EQ(Impresos(Informe(1)), c.esperado) << c.nombre;
    }
}

// "Nº" is the record's own number, the one the data-entry window shows, not
// its place among the rows printed.
TEST_F(Horario, ElNumeroEsElDelRegistro) {
    ConstructorDocumento d = Profesores();
    Cargar(d);
    for (int i = 0; i < NumProfesores; ++i)
        ListaProfesores[i].N = 40 - i;
    eleccion_.soloActual = true;
    eleccion_.abrevActual = "P2";
    int p2 = 0;
    while (p2 < NumProfesores && std::string(ListaProfesores[p2].ABREV) != "P2")
        ++p2;
    ASSERT_LT(p2, NumProfesores);
    const auto textos = Textos(Informe(1));
    ASSERT_FALSE(textos.empty());
    EXPECT_NE(std::find(textos[0].begin(), textos[0].end(), "N\xba " + std::to_string(40 - p2)), textos[0].end());
}

TEST_F(Horario, DepartamentoSoloParaProfesores) {
    ConstructorDocumento d;
    d.NombreAsig("MAT");
    d.Grupo("1A");
    d.Profesor("P1", "Uno", "Ciencias");
    d.Profesor("P2", "Dos", "Letras");
    Cargar(d);
    eleccion_.departamento = "ciencias";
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

// Page labels take their text's width, not their element's rectangle (the
// product label was cut), but stay inside the page's column.
TEST_F(Horario, EtiquetasDePaginaConElAnchoDeSuTexto) {
    ConstructorDocumento d = Profesores();
    Cargar(d);
    struct Caso {
        std::string nombre;
        bool cabe;
    };
    for (const Caso& c : {Caso{std::string(70, 'N'), true}, Caso{std::string(250, 'L'), false}}) {
        CopiarTexto(NombreCentro, c.nombre.c_str());
        const DocumentoImpreso doc = Informe(1);
        ASSERT_FALSE(doc.paginas.empty());
        const PaginaImpresa& p = doc.paginas[0];
        const std::vector<ElementoDibujo>& elementos = p.lista.elementos;
        const auto it = std::find_if(elementos.begin(), elementos.end(),
                                     [&](const ElementoDibujo& q) { return q.texto == c.nombre; });
        ASSERT_NE(it, elementos.end());
        const double natural = medidor_.AnchoTexto(p.lista.FuenteDe(*it), c.nombre);
        if (c.cabe)
            EXPECT_GE(it->rect.Ancho(), natural) << "the school's name is not cut to its element";
        else
            EXPECT_LE(it->rect.der, p.ancho) << "a name longer than the page stops at its column";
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

namespace {

// How many texts of the report read `texto`.
int Veces(const DocumentoImpreso& doc, const std::string& texto) {
    int n = 0;
    for (const PaginaImpresa& p : doc.paginas)
        for (const ElementoDibujo& q : p.lista.elementos)
            n += q.tipo == TipoElemento::Texto && q.texto == texto;
    return n;
}

// The tallest cell box of the report (layout pixels).
double CeldaMasAlta(const DocumentoImpreso& doc) {
    double alto = 0;
    for (const PaginaImpresa& p : doc.paginas)
        for (const ElementoDibujo& q : p.lista.elementos)
            if (q.tipo == TipoElemento::Caja && q.grosor > 0) alto = std::max(alto, q.rect.Alto());
    return alto / PuntosPorPixel;
}

// Timetables wider than their column (two columns on landscape A4, wide
// cells) are printed smaller to the column's width: nothing is printed over
// the neighbouring column or past the right margin, and no day is lost.
TEST_F(Horario, HorarioMasAnchoQueSuColumnaSeReduceASuAncho) {
    ConstructorDocumento d = Profesores();
    Cargar(d);
    RegConfCelda& reg = ConfCeldaDe(1, 0);
    reg.AnchoPapel = 297;
    reg.AltoPapel = 210;
    reg.Columnas = 2;
    reg.AnchoLinea = 150;
    CopiarTexto(NombresDias[4], "Viernes");
    const DocumentoImpreso doc = Informe(1);
    ASSERT_FALSE(doc.paginas.empty());
    const double mm = PuntosPorMilimetro;
    const double columna = (297 - 20 - 5) / 2.0 * mm;
    const double inicio[2] = {10 * mm, 10 * mm + columna + 5 * mm};
    int viernes[2] = {0, 0};
    const ListaDibujo& lista = doc.paginas[0].lista;
    for (const ElementoDibujo& q : lista.elementos) {
        const int c = q.rect.izq >= inicio[1] - 0.01 ? 1 : 0;
        EXPECT_LE(q.rect.der, inicio[c] + columna + 0.01) << q.texto << " at " << q.rect.izq;
        if (q.texto == " Viernes") {
            ++viernes[c];
            EXPECT_LT(lista.FuenteDe(q).puntos, FuenteDeRanura(reg, RanuraFila0).puntos);
        }
    }
    // Four timetables, two to a column: every one keeps its Friday.
    EXPECT_EQ(viernes[0], 2);
    EXPECT_EQ(viernes[1], 2);
}

// The hour labels are as wide and as high as their own font (column 0's)
// needs, whatever the font of row 0, and the day columns start right of them.
TEST_F(Horario, ColumnaDeHorasALaMedidaDeSuFuente) {
    ConstructorDocumento d;
    d.Marco(5, 2);
    d.Hora(0, 0, "08:00", "60", "Tras el recreo");
    d.Hora(0, 2, "09:00", "60");
    d.Profesor("P1");
    Cargar(d);
    for (int puntos : {8, 12, 20}) {
        RegFuente f = FuenteNueva();
        f.Tamano = puntos;
        CrearFuenteCelda(ConfCeldaDe(1, 0), RanuraColumna0, f);
        const DocumentoImpreso doc = Informe(1);
        ASSERT_FALSE(doc.paginas.empty());
        const ListaDibujo& lista = doc.paginas[0].lista;
        const auto hora = std::find_if(lista.elementos.begin(), lista.elementos.end(),
                                       [](const ElementoDibujo& q) { return q.texto == "Tras el recreo"; });
        ASSERT_NE(hora, lista.elementos.end()) << puntos;
        const FuenteTexto& fuente = lista.FuenteDe(*hora);
        EXPECT_EQ(fuente.puntos, puntos);
        EXPECT_GE(hora->rect.Ancho(), medidor_.AnchoTexto(fuente, hora->texto)) << puntos;
        EXPECT_GE(hora->rect.Alto(), medidor_.AltoLinea(fuente)) << puntos;
        for (const ElementoDibujo& q : lista.elementos)
            if (q.tipo == TipoElemento::Caja && q.grosor > 0) {
                EXPECT_GE(q.rect.izq, hora->rect.der) << puntos;
            }
    }
}

TEST_F(Horario, BloqueDobleEnUnaCeldaSalvoQueSeRepita) {
    ConstructorDocumento d;
    d.NombreAsig("MAT");
    d.Grupo("1A");
    d.Profesor("P1");
    const int l = d.Linea("MAT", "1A", "P1", "", "2", "2");
    d.ConstruirSesiones();
    d.Colocar(d.SesionesDeLinea(l)[0], d.Franja(0, 0));
    Cargar(d);
    DocumentoImpreso doc = Informe(1);
    EXPECT_EQ(Veces(doc, "MAT"), 1);
    EXPECT_NEAR(CeldaMasAlta(doc), 2 * 52 - 1, 0.01); // two 60-minute rows of 52 pixels
    ConfCeldaDe(1, 0).RepetirEnCadaCelda = 1;
    doc = Informe(1);
    EXPECT_EQ(Veces(doc, "MAT"), 2);
    EXPECT_NEAR(CeldaMasAlta(doc), 52 - 1, 0.01);
}

// Lines of one cell: a group split between two teachers at once, a room
// holding three lessons; what does not fit NumLineas is left out.
TEST_F(Horario, LineasDeUnaCelda) {
    ConstructorDocumento d;
    for (const char* a : {"ING", "FRA", "MUS"})
        d.NombreAsig(a);
    for (const char* g : {"1A", "1B", "1C"})
        d.Grupo(g);
    for (const char* p : {"P1", "P2", "P3"})
        d.Profesor(p);
    const int aula = d.Aula("A1");
    for (int f = 0; f < 6; ++f)
        d.AulaEn(aula).CUAD[f] = '3';
    const int ing = d.Linea("ING", "1A", "P1", "", "1", "1");
    const int fra = d.Linea("FRA", "1A", "P2", "", "1", "1");
    d.Conexion(1, {ing, fra}, "1");
    const int mus[] = {d.Linea("MUS", "1A", "P3", "A1", "1", "1"), d.Linea("MUS", "1B", "P1", "A1", "1", "1"),
                       d.Linea("MUS", "1C", "P2", "A1", "1", "1")};
    d.ConstruirSesiones();
    d.Colocar(d.SesionesDeConexion(1)[0], d.Franja(0, 0));
    for (int l : mus)
        d.Colocar(d.SesionesDeLinea(l)[0], d.Franja(1, 0));
    Cargar(d);
    struct Caso {
        int vista, lineas;
        std::vector<std::string> textos;
        int veces;
    };
    const std::vector<Caso> casos = {
        {2, 2, {"ING"}, 1}, {2, 2, {"FRA"}, 1}, {2, 1, {"ING", "FRA"}, 1}, {3, 3, {"MUS"}, 3}, {3, 2, {"MUS"}, 2}};
    for (const Caso& c : casos) {
        ConfCeldaDe(c.vista, 0).NumLineas = c.lineas;
        eleccion_ = {};
        eleccion_.listaAbrev = ListaAbrev(c.vista == 2 ? "1A" : "A1");
        const DocumentoImpreso doc = Informe(c.vista);
        int veces = 0;
        for (const std::string& t : c.textos)
            veces += Veces(doc, t);
        EXPECT_EQ(veces, c.veces) << c.vista << " " << c.lineas << " " << c.textos[0];
    }
}

// One teacher with three groups at once in a two-line cell: the single
// timetable and the compact sheet print the ring's first two groups, as the
// screen does, and "+1" for the one left out; with three lines, all and no mark.
TEST_F(Horario, CeldaConMasGruposQueLineasLoDice) {
    ConstructorDocumento d;
    d.NombreAsig("REL");
    d.Profesor("RAM");
    std::vector<int> lineas;
    for (const char* g : {"1A", "1B", "1C"}) {
        d.Grupo(g);
        lineas.push_back(d.Linea("REL", g, "RAM", "", "1", "1"));
    }
    d.Conexion(1, lineas, "1");
    d.ConstruirSesiones();
    d.Colocar(d.SesionesDeConexion(1)[0], d.Franja(4, 1));
    Cargar(d);
    struct Caso {
        int lineas;
        std::vector<std::string> grupos;
        int marcas;
    };
    for (const Caso& c : {Caso{2, {"1A", "1B"}, 1}, Caso{3, {"1A", "1B", "1C"}, 0}})
        for (const bool cuadro : {false, true}) {
            SCOPED_TRACE(std::to_string(c.lineas) + (cuadro ? " cuadro" : " horario"));
            ConfCeldaDe(cuadro ? VistaProfes : VistaProf, 0).NumLineas = c.lineas;
            eleccion_ = {};
            eleccion_.listaAbrev = ListaAbrev("RAM");
            const DocumentoImpreso doc =
                cuadro ? InformeCuadro(VistaProfes, eleccion_, EstadoVistaImpresion{}, medidor_) : Informe(VistaProf);
            std::vector<std::string> grupos;
            int marcas = 0;
            for (const std::vector<std::string>& pagina : Textos(doc))
                for (const std::string& t : pagina) {
                    if (t == "1A" || t == "1B" || t == "1C") grupos.push_back(t);
                    marcas += t == "+1";
                }
            // The single timetable lists its groups again under the grid.
            if (!cuadro) grupos.resize(std::min(grupos.size(), c.grupos.size()));
            EXPECT_EQ(grupos, c.grupos);
            EXPECT_EQ(marcas, c.marcas);
        }
}

// Two time frames: a teacher's timetable prints the lessons and hours of both.
TEST_F(Horario, DosMarcosHorarios) {
    ConstructorDocumento d;
    d.Parametro("usarBandas", 1);
    d.Hora(1, 0, "15:00", "60", "Tarde 1");
    d.Hora(1, 2, "16:00", "60", "Tarde 2");
    d.NombreAsig("MAT");
    d.NombreAsig("LEN");
    d.Grupo("1A");
    const int g = d.Grupo("1B");
    d.GrupoEn(g).marco = 1;
    d.Profesor("P1");
    const int m = d.Linea("MAT", "1A", "P1", "", "1", "1");
    const int l = d.Linea("LEN", "1B", "P1", "", "1", "1");
    d.ConstruirSesiones();
    d.Colocar(d.SesionesDeLinea(m)[0], d.Franja(0, 0));
    const int s = d.SesionesDeLinea(l)[0];
    d.SesionEn(s).marco = 1;
    d.Colocar(s, d.Franja(0, 1));
    Cargar(d);
    MarcoEnUso[0] = MarcoEnUso[1] = 1;
    eleccion_.listaAbrev = ListaAbrev("P1");
    const DocumentoImpreso doc = Informe(1);
    EXPECT_EQ(Veces(doc, "MAT"), 1);
    EXPECT_EQ(Veces(doc, "LEN"), 1);
    EXPECT_EQ(Veces(doc, "Tarde 2"), 1);
    EXPECT_EQ(Veces(doc, "08:00-09:00"), 1);
}

// A settings file may hold any number in a layout field: every one is
// bounded as it is read, so the report is laid out without an overflow (the
// sanitizers' build stops on one) and within the bounds the designers give.
TEST_F(Horario, ValoresDeDisenoEnormesDeUnArchivoSeAcotan) {
    ConstructorDocumento d = Profesores();
    Cargar(d);
    const int enteros[] = {0,   4,   8,   12,  16,  172, 176, 180, 184, 332, 336, 340,
                           344, 652, 656, 672, 676, 680, 692, 796, 800, 804, 808};
    const int reales[] = {684, 688, 696, 700, 704, 708};
    const int modelo = ModeloCelda[0];
    const RegConfCelda sano = ConfCeldaDe(1, modelo);
    auto probar = [&](int pos, const unsigned char* valor, const std::string& nombre) {
        SCOPED_TRACE(nombre + " en " + std::to_string(pos));
        unsigned char img[TamanoImagenConfCelda];
        EscribirImagenConfCelda(sano, img);
        std::memcpy(img + pos, valor, 4);
        RegConfCelda& reg = ConfCeldaDe(1, modelo);
        LeerImagenConfCelda(reg, img);
        EXPECT_LE(reg.AnchoLinea, LimiteAnchoLinea);
        EXPECT_LE(reg.AltoLinea, LimiteAltoLinea);
        EXPECT_LE(reg.AnchoCabecera, LimiteCabecera);
        EXPECT_TRUE(std::isfinite(reg.AnchoPapel) && std::isfinite(reg.MargenIzq));
        const DocumentoImpreso doc = Informe(1);
        EXPECT_FALSE(doc.paginas.empty());
        reg = sano;
    };
    for (int pos : enteros)
        for (const int32_t v : {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}) {
            unsigned char b[4];
            std::memcpy(b, &v, 4);
            probar(pos, b, std::to_string(v));
        }
    for (int pos : reales)
        for (const float v :
             {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), -3e38f, 3e38f}) {
            unsigned char b[4];
            std::memcpy(b, &v, 4);
            probar(pos, b, std::to_string(v));
        }
}

} // namespace
