// The printed lists: the columns of the data-grid list by table kind, the
// removed-sessions list and the pages of a list.

#include "fixtures/impresion_prueba.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/tabladatos.h"
#include "printing/listas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr double W = 8; // pixels of "O": a column of c characters is c * 6 wide

const ColumnaListado* Columna(const Listado& l, const std::string& titulo) {
    for (const ColumnaListado& c : l.columnas)
        if (c.titulo == titulo) return &c;
    return nullptr;
}

std::vector<std::string> Titulos(const Listado& l) {
    std::vector<std::string> t;
    for (const ColumnaListado& c : l.columnas)
        t.push_back(c.titulo);
    return t;
}

TEST(ListadoTabla, ColumnasPorClaseDeTabla) {
    InstitutoColocado escuela;
    ASSERT_TRUE(escuela.Abierto());
    TDataMod& dm = *DataMod;
    for (TablaDatos* t : {&dm.TablaProf, &dm.TablaGrup, &dm.TablaAsig, &dm.TablaNomAsg})
        if (!t->Abierta()) ASSERT_TRUE(t->Abrir());

    // Teachers: the abbreviation 12 characters wide whatever its preset says;
    // ID, N, CUAD and PREF left out; columns follow each other from x = 5.
    const Listado prof = ListadoTabla(dm.TablaProf, TablaListada::Prof, false, W);
    EXPECT_EQ(prof.titulo, "Lista de profesores");
    ASSERT_FALSE(prof.columnas.empty());
    EXPECT_EQ(prof.columnas[0].titulo, "Abrev");
    EXPECT_DOUBLE_EQ(prof.columnas[0].x, 5);
    EXPECT_DOUBLE_EQ(prof.columnas[0].ancho, 12 * 6);
    EXPECT_DOUBLE_EQ(prof.columnas[1].x, 5 + 12 * 6);
    ASSERT_TRUE(Columna(prof, "Nombre"));
    EXPECT_DOUBLE_EQ(Columna(prof, "Nombre")->ancho, 40 * 6);
    for (const char* fuera : {"ID", "N", "CUAD", "PREF", "N\xBA", "Preferencias"})
        EXPECT_FALSE(Columna(prof, fuera)) << fuera;
    ASSERT_EQ(prof.filas.size(), static_cast<std::size_t>(dm.TablaProf.NumRegistros()));
    dm.TablaProf.Primero();
    EXPECT_EQ(prof.filas[0][0], dm.TablaProf.Campo("ABREV").Texto());

    // Groups: NIVEL 7 characters.
    const Listado grup = ListadoTabla(dm.TablaGrup, TablaListada::Grup, false, W);
    ASSERT_TRUE(Columna(grup, "Nivel"));
    EXPECT_DOUBLE_EQ(Columna(grup, "Nivel")->ancho, 7 * 6);

    // Lines: the rooms past the first only with alternative rooms; a field
    // narrower than 3 characters printed 3 wide.
    dm.TablaAsig.Campo("EDIFICIO").FijarAncho(1);
    for (int alternativas : {0, 1}) {
        usarAulasAlter = alternativas;
        const Listado asig = ListadoTabla(dm.TablaAsig, TablaListada::Asig, false, W);
        EXPECT_TRUE(Columna(asig, "Aula1"));
        EXPECT_EQ(Columna(asig, "Aula5") != nullptr, alternativas == 1);
        EXPECT_EQ(Columna(asig, "Aula2") != nullptr, alternativas == 1);
        ASSERT_TRUE(Columna(asig, "Edif"));
        EXPECT_DOUBLE_EQ(Columna(asig, "Edif")->ancho, 3 * 6);
        EXPECT_FALSE(Columna(asig, "PREF"));
    }
    usarAulasAlter = 0;

    // Captions: a display label's "~" taken out; a rule replaces the label.
    dm.TablaAsig.Campo("NALUM").FijarEtiqueta("N\xBA~Alum");
    dm.TablaAsig.Campo("MARCA").FijarEtiqueta("Mar~ca");
    const Listado asig = ListadoTabla(dm.TablaAsig, TablaListada::Asig, false, W);
    EXPECT_TRUE(Columna(asig, "Alum"));
    EXPECT_TRUE(Columna(asig, "Marca"));
    EXPECT_TRUE(Columna(asig, "Sesiones") && Columna(asig, "SesionesCon") && Columna(asig, "NivelConFlex"));

    const Listado nombres = ListadoTabla(dm.TablaNomAsg, TablaListada::NomAsg, false, W);
    for (const std::string& t : Titulos(nombres))
        EXPECT_TRUE(t != "COLORFUENT" && t != "ID" && t != "N2" && t != "ESTILOFOND") << t;
}

TEST(ListadoTabla, LasIncidenciasSinNumeroYElCursorQuieto) {
    InstitutoColocado escuela;
    ASSERT_TRUE(escuela.Abierto());
    TablaDatos& t = DataMod->TablaIncidencias;
    ASSERT_TRUE(t.Abrir());
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(t.Anadir());
        t.Campo("NASIG").PonerEntero(i);
        t.Campo("TEXTO").PonerTexto("aviso " + std::to_string(i));
        ASSERT_TRUE(t.Grabar());
    }
    ASSERT_TRUE(t.IrAFila(2));
    const Listado l = ListadoTabla(t, TablaListada::Incidencias, true, W);
    EXPECT_EQ(l.titulo, "Lista de incidencias");
    ASSERT_EQ(l.columnas.size(), 1u);
    ASSERT_EQ(l.filas.size(), 3u);
    EXPECT_EQ(l.filas[0][0], "aviso 0");
    EXPECT_EQ(t.NumFila(), 2);
}

TEST(ListadoQuitadas, NumeradasSinVaciasAlFinalYHastaCientoUna) {
    const struct {
        std::vector<std::string> lineas;
        std::vector<std::string> esperadas; // empty: only the count matters
        std::size_t cuenta;
    } casos[] = {
        {{"a", "b", "c"}, {"1 - a", "2 - b", "3 - c"}, 3},
        {{"a", "", "c", "", ""}, {"1 - a", "2 - ", "3 - c"}, 3},
        {{"", ""}, {}, 0},
        {std::vector<std::string>(150, "x"), {}, 101},
    };
    for (const auto& c : casos) {
        const Listado l = ListadoQuitadas("Asig. Grupo", c.lineas);
        EXPECT_EQ(l.titulo, "Lista de sesiones quitadas");
        ASSERT_EQ(l.columnas.size(), 1u);
        EXPECT_EQ(l.columnas[0].titulo, "Asig. Grupo");
        ASSERT_EQ(l.filas.size(), c.cuenta);
        for (std::size_t i = 0; i < c.esperadas.size(); ++i)
            EXPECT_EQ(l.filas[i][0], c.esperadas[i]);
        if (c.cuenta == 101) EXPECT_EQ(l.filas.back()[0], "101 - x");
    }
}

TEST(InformeListado, PapelColumnasCortadasYSinFilasSinPaginas) {
    MedidorFijo medidor;
    Listado l;
    l.titulo = "T";
    l.columnas = {{"A", 5, 100}, {"B", 105, 2000}, {"C", 3000, 50}};
    EXPECT_TRUE(InformeListado(l, {}, medidor).paginas.empty());
    for (int i = 0; i < 200; ++i)
        l.filas.push_back({"a" + std::to_string(i), "b", "c"});
    const struct {
        OpcionesListado opciones;
        double ancho, alto; // mm
    } casos[] = {{{false, false}, 210, 297}, {{true, false}, 297, 420}, {{false, true}, 297, 210}};
    for (const auto& c : casos) {
        const DocumentoImpreso doc = InformeListado(l, c.opciones, medidor);
        ASSERT_GT(doc.paginas.size(), 1u);
        EXPECT_NEAR(doc.paginas[0].ancho, c.ancho * 72 / 25.4, 0.01);
        EXPECT_NEAR(doc.paginas[0].alto, c.alto * 72 / 25.4, 0.01);
        // Nothing reaches past the printable width; the column past it is gone.
        for (const PaginaImpresa& p : doc.paginas)
            for (const ElementoDibujo& e : p.lista.elementos) {
                EXPECT_LE(e.rect.der, p.ancho - 10 * 72 / 25.4 + 0.01);
                if (e.tipo == TipoElemento::Texto) EXPECT_NE(e.texto, "c");
            }
    }
}

} // namespace
