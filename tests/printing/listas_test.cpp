// The printed lists: the columns of the data-grid list by table kind, the
// removed-sessions list and the pages of a list.

#include "fixtures/impresion_prueba.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/tabladatos.h"
#include "entry/tablapga.h"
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
        if (!t->Abierta()) {
            ASSERT_TRUE(t->Abrir());
        }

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
        if (c.cuenta == 101) {
            EXPECT_EQ(l.filas.back()[0], "101 - x");
        }
    }
}

// Sets fields of the first line of table Asig whose `campo` is `valor`.
void CambiarLinea(TablaDatos& asig, const char* campo, const std::string& valor,
                  std::initializer_list<std::pair<const char*, const char*>> cambios) {
    ASSERT_TRUE(asig.Localizar(campo, valor));
    ASSERT_TRUE(asig.Editar());
    for (const auto& [c, v] : cambios)
        asig.Campo(c).PonerTexto(v);
    ASSERT_TRUE(asig.Grabar());
}

const GrupoListado* GrupoDe(const Listado& l, const std::string& primerTexto) {
    for (const GrupoListado& g : l.grupos)
        if (!g.cabecera.empty() && (g.cabecera[0].texto == primerTexto || g.cabecera[1].texto == primerTexto))
            return &g;
    return nullptr;
}

// Connections from the working copy: a flexible one lists its lines by
// NCONFLEX under its own heading, a normal one by NCON.
TEST(ListadoConexiones, NormalYFlexibleConSusLineas) {
    InstitutoColocado escuela;
    ASSERT_TRUE(escuela.Abierto());
    ConexionSQLite& con = DataMod->FDConnection;
    {
        TablaDatos conex(con, "Conex");
        ASSERT_TRUE(conex.Abrir());
        for (const char* n : {"001", "002", "099"}) {
            if (conex.Localizar("ABREV", n)) continue;
            ASSERT_TRUE(conex.Anadir());
            conex.Campo("ABREV").PonerTexto(n);
            ASSERT_TRUE(conex.Grabar());
        }
        TablaDatos asig(con, "Asig");
        ASSERT_TRUE(asig.Abrir());
        CambiarLinea(asig, "NCON", "001", {{"NCON", ""}, {"NCONFLEX", "002"}});
    }
    ListaConexiones[2].flex = 1;
    const Listado l = ListadoConexiones(con);
    ListaConexiones[2].flex = 0;
    EXPECT_EQ(l.titulo, "Conexi\xF3nes");
    ASSERT_EQ(l.columnas.size(), 13u);
    EXPECT_TRUE(l.columnas[0].derecha);
    const GrupoListado* normal = GrupoDe(l, "001");
    const GrupoListado* flexible = GrupoDe(l, "002");
    const GrupoListado* vacia = GrupoDe(l, "099");
    ASSERT_TRUE(normal && flexible && vacia);
    EXPECT_EQ(normal->cabecera[0].texto, "Conexi\xF3n n\xBA:");
    EXPECT_EQ(flexible->cabecera[0].texto, "Conexi\xF3n flexible n\xBA:");
    ASSERT_EQ(flexible->filas.size(), 1u);
    EXPECT_EQ(flexible->filas[0][10], "002");
    ASSERT_FALSE(normal->filas.empty());
    for (const auto& f : normal->filas)
        EXPECT_EQ(f[9], "001");
    // A connection without lines: its heading only (the column heads go with every heading).
    EXPECT_TRUE(vacia->filas.empty());
    EXPECT_EQ(vacia->cabecera.size(), 2u);
    EXPECT_GE(l.yTitulosGrupo, 0);
    MedidorFijo medidor;
    EXPECT_FALSE(InformeListado(l, {}, medidor).paginas.empty());
}

// Teachers, groups and rooms with their lines: the subject's full name, the
// rooms one blank apart, the room's lines by AULA0 only.
TEST(ListadoEstructura, EntidadesConSusLineas) {
    InstitutoColocado escuela;
    ASSERT_TRUE(escuela.Abierto());
    ConexionSQLite& con = DataMod->FDConnection;
    TablaDatos asig(con, "Asig"), prof(con, "Prof"), nombres(con, "NomAsg");
    ASSERT_TRUE(asig.Abrir() && prof.Abrir() && nombres.Abrir());
    asig.Primero();
    const std::string profesor = asig.Campo("PROF").Texto(), materia = asig.Campo("ASIG").Texto();
    const std::string primeraAula = asig.Campo("AULA0").Texto();
    ASSERT_TRUE(nombres.Localizar("ABREV", materia));
    const std::string nombreMateria = nombres.Campo("NOMBRE").Texto();
    CambiarLinea(asig, "N", asig.Campo("N").Texto(), {{"AULA1", "ZZ1"}});

    const Listado l = ListadoEstructura(con, TablaListada::Prof, "ABREV");
    EXPECT_EQ(l.titulo, "Lista de profesores");
    EXPECT_EQ(l.producto, "ZarviWin Plus V1");
    ASSERT_EQ(l.grupos.size(), static_cast<std::size_t>(prof.NumRegistros()));
    const GrupoListado* g = GrupoDe(l, profesor);
    ASSERT_TRUE(g);
    ASSERT_TRUE(prof.Localizar("ABREV", profesor));
    EXPECT_EQ(g->cabecera[1].texto, prof.Campo("NOMBRE").Texto());
    bool vista = false;
    for (const auto& f : g->filas) {
        EXPECT_EQ(f[2], profesor);
        if (f[0] == nombreMateria && f[3] == primeraAula + " ZZ1") vista = true;
    }
    EXPECT_TRUE(vista);
    // Entities in the order asked for.
    for (std::size_t i = 1; i < l.grupos.size(); ++i)
        EXPECT_LE(l.grupos[i - 1].cabecera[0].texto, l.grupos[i].cabecera[0].texto);

    // Groups: shift, level, course and group two blanks apart.
    const Listado grupos = ListadoEstructura(con, TablaListada::Grup, "");
    TablaDatos grup(con, "Grup");
    ASSERT_TRUE(grup.Abrir());
    ASSERT_FALSE(grupos.grupos.empty());
    EXPECT_EQ(grupos.grupos[0].cabecera[1].texto, grup.Campo("TURNO").Texto() + "  " + grup.Campo("NIVEL").Texto() +
                                                      "  " + grup.Campo("CURSO").Texto() + "  " +
                                                      grup.Campo("GRUPO").Texto());
    // A room lists the lines whose first room it is, not those where it is second.
    const Listado aulas = ListadoEstructura(con, TablaListada::Aula, "");
    EXPECT_FALSE(GrupoDe(aulas, "ZZ1"));
    for (const GrupoListado& a : aulas.grupos)
        for (const auto& f : a.filas)
            EXPECT_EQ(f[3].substr(0, a.cabecera[0].texto.size()), a.cabecera[0].texto);
}

// The summary grid copied: a column per visible grid column at its width (at
// least 3), a hidden one (no width) left off with its cells, rows down to the
// last with a first cell, empty ones in the middle kept.
TEST(ListadoRecuentoPref, CopiaLaRejillaHastaLaUltimaFilaConTitulo) {
    std::vector<std::vector<std::string>> celdas = {
        {"", "Lunes", "", "Martes", ""}, {"Hora", "P", "X", "P", "X"}, {"", "", "", "", ""},
        {" 1", "3", "0", "2", "1"},      {" 2", "1", "1", "0", "0"},   {"", "", "", "", ""},
    };
    const Listado l = ListadoRecuentoPref(celdas, {40, 30, 0, 30, 2});
    EXPECT_EQ(l.titulo, "Recuento de preferencias");
    ASSERT_EQ(l.columnas.size(), 4u);
    EXPECT_EQ(l.columnas[1].titulo, "Lunes");
    EXPECT_EQ(l.columnas[2].titulo, "Martes");
    EXPECT_DOUBLE_EQ(l.columnas[0].x, 5);
    EXPECT_DOUBLE_EQ(l.columnas[2].x, 5 + 40 + 30);
    EXPECT_DOUBLE_EQ(l.columnas[3].ancho, 3);
    ASSERT_EQ(l.filas.size(), 4u);
    EXPECT_EQ(l.filas[0], (std::vector<std::string>{"Hora", "P", "P", "X"}));
    EXPECT_EQ(l.filas[1][0], "");
    EXPECT_EQ(l.filas[3], (std::vector<std::string>{" 2", "1", "0", "0"}));
    EXPECT_TRUE(ListadoRecuentoPref({{"a"}, {""}}, {10}).filas.empty());
}

// The cross table: rows and columns by the axes' kinds, each cell the third
// entity; the title follows the kinds.
TEST(ListadoCuadroPGA, FilasColumnasYCeldasPorTipos) {
    InstitutoColocado escuela;
    ASSERT_TRUE(escuela.Abierto());
    NucleoPGA t;
    t.MostrarPGA();
    const Listado l = ListadoCuadroPGA(t, W);
    EXPECT_EQ(l.titulo, "Cuadro de asignaturas por profesor y grupo");
    ASSERT_EQ(l.filas.size(), static_cast<std::size_t>(t.FilasPGA()));
    ASSERT_EQ(l.columnas.size(), static_cast<std::size_t>(t.ColumnasPGA() + 1));
    EXPECT_DOUBLE_EQ(l.columnas[1].x, 5 * W);
    EXPECT_DOUBLE_EQ(l.columnas[2].x - l.columnas[1].x, 4 * W);
    EXPECT_EQ(l.columnas[1].titulo, t.TituloColumnaPGA(1));
    EXPECT_EQ(l.filas[0][0], t.TituloFilaPGA(1));
    bool llena = false, vacia = false;
    for (int f = 1; f <= t.FilasPGA(); ++f)
        for (int c = 1; c <= t.ColumnasPGA(); ++c) {
            EXPECT_EQ(l.filas[f - 1][c], t.TextoCeldaPGA(f, c));
            (t.LineaCeldaPGA(f, c) == NINGUNO ? vacia : llena) = true;
        }
    EXPECT_TRUE(llena && vacia);

    // Subject names by teachers: the cells show groups.
    ASSERT_TRUE(t.ElegirFilasPGA('A'));
    ASSERT_TRUE(t.ElegirColumnasPGA('P'));
    const Listado a = ListadoCuadroPGA(t, W);
    EXPECT_EQ(a.titulo, "Cuadro de grupos por asignatura y profesor");
    ASSERT_EQ(a.filas.size(), static_cast<std::size_t>(t.FilasPGA()));
    for (int f = 1; f <= t.FilasPGA(); ++f)
        for (int c = 1; c <= t.ColumnasPGA(); ++c)
            if (const int linea = t.LineaCeldaPGA(f, c); linea != NINGUNO) {
                EXPECT_EQ(a.filas[f - 1][c], std::string(ListaAsignaturas[linea].GRUP));
            }
}

// The paper chosen; a list reaching past it printed smaller, whole: its last
// column there, nothing past the printable width; no rows, no pages.
TEST(InformeListado, PapelColumnasReducidasYSinFilasSinPaginas) {
    MedidorFijo medidor;
    Listado l;
    l.titulo = "T";
    l.columnas = {{"A", 5, 100}, {"B", 105, 2000}, {"C", 3000, 50}};
    EXPECT_TRUE(InformeListado(l, {}, medidor).paginas.empty());
    for (int i = 0; i < 400; ++i)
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
        int ces = 0;
        for (const PaginaImpresa& p : doc.paginas)
            for (const ElementoDibujo& e : p.lista.elementos) {
                EXPECT_LE(e.rect.der, p.ancho - 10 * 72 / 25.4 + 0.01);
                ces += e.tipo == TipoElemento::Texto && e.texto == "c";
            }
        EXPECT_EQ(ces, 400);
    }
}

} // namespace
