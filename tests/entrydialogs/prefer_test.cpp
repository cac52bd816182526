/*
 * Checks how preferences edited in the grids of teacher, group, room and subject line reach the
 * global model lists and come back to the screen. Cargar empties the model and fills it from a
 * built document; Mostrar then points a NucleoPref at one line and loads its panels. From there
 * the tests type marks with Teclear, pass them on with ConfirmarCelda, enter macros through
 * SalirMacro, and read the result both in the NucleoPref and in the lists. TipoRejilla selects the
 * grid that macros, copying, cutting and pasting act on, so it is set before them. The last two
 * tests work without the fixture, on the hour counts and on the terms the assistant appends.
 */
#include "entrydialogs/prefer.h"
#include "constructor/constructor_documento.h"
#include "entrydialogs/preferasist.h"
#include "fixtures/modelo_prueba.h"
#include "model/condicion.h"
#include "model/cuadros.h"
#include "platform/texto.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Five days of six periods with half periods; a line MAT 1A ANA A1 and
// spare teachers, a group and a room to paste into.
class PruebaPref : public ::testing::Test {
protected:
    void SetUp() override { Cargar(true); }

    void Cargar(bool medias) {
        ModeloVacio();
        ConstructorDocumento d;
        d.Marco(5, 6, medias);
        d.NombreAsig("MAT", "Matem\xE1ticas");
        d.NombreAsig("LEN", "Lengua");
        ana = d.Profesor("ANA", "Ana Ruiz");
        // The order matters: ANA is teacher 0 and these follow as 1 to 4, indices the pasting test
        // uses directly.
        for (const char* p : {"BEA", "CAR", "DAN", "EVA"})
            d.Profesor(p);
        d.Grupo("1A", "ESO", "1", "A");
        d.Grupo("1B", "ESO", "1", "B");
        d.Aula("A1", "Aula uno");
        d.Aula("A2");
        linea = d.Linea("MAT", "1A", "ANA", "A1", "3", "111");
        d.Linea("LEN", "1B", "ANA", "A2", "1\xBD", "1\xBD");
        d.CargarEnModelo();
    }

    // The line is handed over as a pointer into ListaAsignaturas, and the panels are filled only
    // by CargarPreferencias, so the three calls keep this order.
    void Mostrar(int l) {
        p.Reiniciar();
        p.PonerLinea(&ListaAsignaturas[l]);
        p.CargarPreferencias();
    }

    // Limits a comparison to the cells the current frame uses, whatever the rest of the array
    // holds.
    std::string Cuadro(const char* c) const { return std::string(c, NucleoPref::CeldasUsadas()); }

    int ana = 0, linea = 0;
    NucleoPref p;
};

// Gives the stored form of a macro text. The string is built with its full fixed length because a
// code can hold zero bytes, which would cut short a comparison of C strings.
std::string Codigo(const char* texto) {
    CodigoCondicion c;
    TextoACondicion(c, texto);
    return std::string(c, LargoCondicion);
}

TEST_F(PruebaPref, UnaCeldaEsLaFranjaDeSuDiaYSuMedia) {
    // Row 3, column 4 (both from 1): Tuesday, third period, second half.
    EXPECT_EQ(FranjaDeCelda(2, 3), 1 * 12 + 2 * 2 + 1);
    Mostrar(linea);
    // Panels are indexed 0 subject line, 1 teacher, 2 group and 3 room; their grid types are the
    // letters s, p, g and a.
    EXPECT_TRUE(p.PanelVisible[0] && p.PanelVisible[1] && p.PanelVisible[2] && p.PanelVisible[3]);
    EXPECT_EQ(p.Titulo[1], "Profesor:\nANA >> Ana Ruiz");
    EXPECT_EQ(p.Titulo[2], "Grupo:\n1A >>  ESO 1 A");
    EXPECT_EQ(p.Titulo[0], "Asignatura:\nMAT >> Matem\xE1ticas");
}

// What the teacher's grid painted by hand and a macro give the line is what
// the model composes from the stored grid and code.
TEST_F(PruebaPref, RejillaPintadaYMacroDanElCuadroEfectivoDelModelo) {
    for (const char* macro : {"2x(0,2)", "Mz(3,4)", "Lo(0,1),Vp(5,6)"}) {
        SCOPED_TRACE(macro);
        // Each pass needs a fresh model, since the previous one left its marks and macro in the
        // teacher's record.
        Cargar(true);
        Mostrar(linea);
        p.TipoRejilla = 'p';
        for (int c : {1, 2})
            for (int f : {1, 2}) {
                bool avanzar;
                // Teclear counts rows and columns from 1, while FranjaDeCelda counts from 0. Rows
                // 1 and 2 of columns 1 and 2 are therefore slots 0 to 3, both halves of Monday's
                // first two periods, and slot 4 must stay blank.
                ASSERT_EQ(p.Teclear(f, c, 'x', avanzar), 'x');
                p.ConfirmarCelda('p', f, c);
            }
        EXPECT_EQ(p.CeldasAsig[0][0], 'x'); // the line's grid follows its teacher's
        p.SalirMacro(macro);

        const RegEntidad& t = ListaProfesores[ana];
        EXPECT_EQ(std::string(t.condicion, LargoCondicion), Codigo(macro));
        EXPECT_STREQ(p.MacroProf, macro);
        for (int s : {0, 1, 2, 3})
            EXPECT_EQ(t.CUAD[s], 'x') << s;
        EXPECT_EQ(t.CUAD[4], '.');

        char esperado[LargoCuadro];
        std::memset(esperado, '.', FranjasPorMarco);
        esperado[FranjasPorMarco] = 0;
        ComponerCuadroAsig(ListaAsignaturas[linea], esperado, 2);
        EXPECT_EQ(Cuadro(p.CuadroEfectivoAsig), Cuadro(esperado));
        EXPECT_EQ(p.CuadroEfectivoAsig[0], 'x');

        // The teacher's grid shows the macro where it marks, its own marks elsewhere.
        char macroCuadro[LargoCuadro];
        // Starting from a grid of dots, any cell that is no longer a dot afterwards was marked by
        // the macro.
        std::memset(macroCuadro, '.', FranjasPorMarco);
        CondicionACuadro(macroCuadro, t.condicion, true);
        // With Lo(0,1), for instance, the macro covers slots 0 and 1, so only slots 2 and 3 still
        // show the painted x.
        for (int s = 0; s < NucleoPref::CeldasUsadas(); s++)
            EXPECT_EQ(p.CeldasProf[s][0], macroCuadro[s] != '.' ? macroCuadro[s] : t.CUAD[s]) << s;
        char disp[64];
        // CuentaDisponibles counts half periods, hence the division by two to get the periods
        // shown.
        std::snprintf(disp, sizeof disp, "Disp:%3.1f ", CuentaDisponibles(t.CUAD, t.condicion) / 2.0);
        EXPECT_NE(p.Recuento[1].find(disp), std::string::npos) << p.Recuento[1];
    }
}

// The space bar steps to the next mark the grid admits and stays on the cell: after o a room goes
// on to 1, whereas a group returns to blank. Any other key advances, even a refused one such as Q,
// or a digit in a group's grid. Capitals are stored in lower case.
TEST_F(PruebaPref, LasTeclasDanLaMarcaQueLaRejillaAdmite) {
    struct Caso {
        char tipo, antes, tecla, despues;
        bool avanza;
    } casos[] = {
        {'a', '9', ' ', '.', false}, {'g', 'o', ' ', '.', false}, {'p', '3', ' ', '.', false},
        {'a', 'o', ' ', '1', false}, {'p', '.', ' ', 'p', false}, {'p', '.', 'Q', '.', true},
        {'p', '.', 'X', 'x', true},  {'g', '.', '5', '.', true},  {'a', '.', '5', '5', true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(1, c.tipo) + c.antes + c.tecla);
        Mostrar(linea);
        p.TipoRejilla = c.tipo;
        // The former mark is planted in visto instead of being typed. FranjaDeCelda(1, 2) is slot
        // 14, the same cell as row 2, column 3 for Teclear.
        p.De(c.tipo).visto[FranjaDeCelda(1, 2)] = c.antes;
        bool avanzar;
        EXPECT_EQ(p.Teclear(2, 3, c.tecla, avanzar), c.despues);
        EXPECT_EQ(avanzar, c.avanza);
        EXPECT_EQ(p.De(c.tipo).celdas[FranjaDeCelda(1, 2)][0], c.despues);
    }
}

TEST_F(PruebaPref, SinMediasHorasLaMarcaOcupaElPeriodoEntero) {
    Cargar(false);
    Mostrar(linea);
    p.TipoRejilla = 'g';
    bool avanzar;
    p.Teclear(1, 3, 'z', avanzar);
    p.ConfirmarCelda('g', 1, 3);
    // Column 3 is Tuesday's first half, slot 12; its other half, slot 13, has to receive the mark
    // as well.
    EXPECT_EQ(ListaGrupos[0].CUAD[12], 'z');
    EXPECT_EQ(ListaGrupos[0].CUAD[13], 'z');
    int f = 1, c = 3;
    p.Avanzar(f, c);
    EXPECT_EQ(c, 5); // the hidden second-half column is skipped
}

TEST_F(PruebaPref, UnaMarcaSobreLaMacroNoSeGuarda) {
    Mostrar(linea);
    p.TipoRejilla = 'p';
    p.SalirMacro("Lx(0,1)");
    bool avanzar;
    p.Teclear(1, 1, 'p', avanzar);
    p.ConfirmarCelda('p', 1, 1);
    // The macro already marks slot 0, so confirming the cell leaves the teacher's stored grid as
    // it was.
    EXPECT_EQ(ListaProfesores[ana].CUAD[0], '.');
    EXPECT_EQ(p.CeldasProf[0][0], 'p'); // on the screen until the next load
    p.CargarPreferencias();
    EXPECT_EQ(p.CeldasProf[0][0], 'x');
}

// A room loses the term with a digit as its mark, and Alt, in either case, survives only in a
// subject line. Reversed bounds are swapped and 0½ is written ½, so x(2,0½) becomes x(½,2).
TEST_F(PruebaPref, LasMacrosSeNormalizanSegunElTipo) {
    struct Caso {
        char tipo;
        const char *texto, *queda;
    } casos[] = {
        {'a', "L2(1,3),Lx(2,4)", "Lx(2,4)"}, {'g', "Alt,x(0,1)", "x(0,1)"},    {'p', "alt,Mz(1,2)", "Mz(1,2)"},
        {'s', "Alt,x(0,1)", "Alt,x(0,1)"},   {'p', "x(2,0\xBD)", "x(\xBD,2)"}, {'g', "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        Mostrar(linea);
        p.TipoRejilla = c.tipo;
        p.SalirMacro(c.texto);
        EXPECT_STREQ(p.De(c.tipo).texto, c.queda);
        const char* codigo = c.tipo == 's'   ? ListaAsignaturas[linea].condicion
                             : c.tipo == 'p' ? ListaProfesores[ana].condicion
                             : c.tipo == 'g' ? ListaGrupos[0].condicion
                                             : ListaAulas[0].condicion;
        // The code stored is that of the normalized text, not of what was typed.
        EXPECT_EQ(std::string(codigo, LargoCondicion), Codigo(c.queda));
    }
}

TEST_F(PruebaPref, PegarEnTresProfesoresEscribeLoMismoEnCadaUnoYNadaMas) {
    Mostrar(linea);
    p.TipoRejilla = 'p';
    bool avanzar;
    for (int c = 1; c <= 4; c++) {
        p.Teclear(3, c, 'z', avanzar);
        p.ConfirmarCelda('p', 3, c);
    }
    p.SalirMacro("Vx(4,6)");
    ASSERT_TRUE(p.Copiar());
    EXPECT_EQ(p.EstadoPortapapelesPref, 1);

    // Raw copies of the records, so that a change to any field, not just grid or code, would show
    // after pasting.
    const std::string lineaAntes(reinterpret_cast<const char*>(ListaAsignaturas), 2 * sizeof(RegAsignatura));
    const std::string gruposAntes(reinterpret_cast<const char*>(ListaGrupos), 2 * sizeof(RegEntidad));
    const RegEntidad evaAntes = ListaProfesores[4];
    // Cleared here so that the 1 read below comes from the paste and not from the edits before it.
    DatosModificados = 0;
    // NADIE is no teacher of the document: it is passed over and not counted, and the names after
    // it are still pasted.
    EXPECT_EQ(p.PegarEn({"BEA", "NADIE", "CAR", "DAN"}), 3);
    EXPECT_EQ(DatosModificados, 1);
    for (int t : {1, 2, 3}) {
        EXPECT_EQ(Cuadro(ListaProfesores[t].CUAD), Cuadro(ListaProfesores[ana].CUAD)) << t;
        EXPECT_EQ(std::string(ListaProfesores[t].condicion, LargoCondicion), Codigo("Vx(4,6)")) << t;
    }
    EXPECT_EQ(std::memcmp(&ListaProfesores[4], &evaAntes, sizeof(RegEntidad)), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(ListaAsignaturas), 2 * sizeof(RegAsignatura)), lineaAntes);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(ListaGrupos), 2 * sizeof(RegEntidad)), gruposAntes);

    // Not into a subject line.
    p.TipoRejilla = 's';
    EXPECT_EQ(p.PegarEn({"BEA"}), 0);
}

TEST_F(PruebaPref, CortarVaciaLaRejillaEnElModeloYPegarLaLlevaAUnaLinea) {
    Mostrar(linea);
    p.TipoRejilla = 'g';
    bool avanzar;
    p.Teclear(2, 2, 'x', avanzar);
    p.ConfirmarCelda('g', 2, 2);
    p.SalirMacro("Jz(0,1)");
    // Row 2, column 2 is slot 3: Monday, second period, second half.
    ASSERT_EQ(ListaGrupos[0].CUAD[FranjaDeCelda(1, 1)], 'x');
    ASSERT_TRUE(p.Cortar());
    EXPECT_EQ(Cuadro(ListaGrupos[0].CUAD), std::string(NucleoPref::CeldasUsadas(), '.'));
    EXPECT_EQ(ListaGrupos[0].condicion[0], 0);
    EXPECT_STREQ(p.MacroGrup, "");

    // The group's pair pasted into the line: its own grid and code.
    p.TipoRejilla = 's';
    ASSERT_TRUE(p.Pegar());
    const RegAsignatura& a = ListaAsignaturas[linea];
    EXPECT_EQ(a.CUAD[FranjaDeCelda(1, 1)], 'x');
    EXPECT_EQ(std::string(a.condicion, LargoCondicion), Codigo("Jz(0,1)"));
    // The cut left the group blank, so both marks can only come from the line's own grid and code.
    // Slot 36 is the start of Thursday, where Jz(0,1) begins.
    EXPECT_EQ(p.CuadroEfectivoAsig[FranjaDeCelda(1, 1)], 'x');
    EXPECT_EQ(p.CuadroEfectivoAsig[3 * 12], 'z');
}

// Tot adds the teacher's share of an indeterminate-teacher subject to the
// hours of the lines that name the teacher.
TEST(RecuentoPref, UnProfesorConParteDelAsteriscoSumaComoAMano) {
    ModeloVacio();
    ConstructorDocumento d;
    d.Marco(5, 6, true);
    d.NombreAsig("MAT");
    d.NombreAsig("LEN");
    d.NombreAsig("MUS");
    d.Profesor("ANA", "Ana");
    d.Grupo("1A", "ESO", "1", "A");
    d.Aula("A1");
    d.Linea("MAT", "1A", "ANA", "A1", "3", "111");
    d.Linea("LEN", "1A", "ANA", "A1", "1\xBD", "1\xBD");
    d.Linea("MUS", "1A", "*", "A1", "2", "11");
    d.CargarEnModelo();
    usarProfIndet = 1;
    RegAsigProf& r = ListaAsigProf[0];
    std::memset(&r, 0, sizeof r);
    r.id = 0;
    CopiarTexto(r.ASIG, "MUS");
    CopiarTexto(r.NIVEL, "ESO");
    CopiarTexto(r.CURSO, "1");
    // PR and NGR go together by index: ANA takes MUS in two groups of ESO 1, although the MUS line
    // itself names only the asterisk.
    CopiarTexto(r.PR[1], "ANA");
    r.NGR[1] = 2;
    NumAsigProf = 1;

    NucleoPref p;
    p.Reiniciar();
    p.PonerEntidad('p', "ANA");
    p.CargarPreferencias();
    // (3 + 1.5) periods of lines, and 2 periods x 2 groups of MUS.
    EXPECT_EQ(p.Recuento[1], "Tot:8.5 Real:8.5 Disp:30.0 ");
    EXPECT_EQ(p.AnchoLeyenda, 82);
    EXPECT_FALSE(p.PanelVisible[0]);

    p.Reiniciar();
    p.PonerEntidad('a', "A1");
    p.CargarPreferencias();
    EXPECT_EQ(p.AnchoLeyenda, 186);
    // The room counts the hours of its three lines, 3 + 1.5 + 2, without multiplying MUS by the
    // teacher's groups.
    EXPECT_EQ(p.Recuento[3].substr(0, 8), "Tot:6.5 ");

    p.Reiniciar();
    p.CargarPreferencias();
    EXPECT_EQ(p.AnchoLeyenda, 0);
    for (int k = 0; k < 4; k++)
        EXPECT_TRUE(p.Titulo[k].empty() && p.Recuento[k].empty() && !p.PanelVisible[k]);
}

TEST(AsistentePref, LosTerminosSeAnadenYSeNormalizan) {
    ModeloVacio();
    ConstructorDocumento d;
    d.Marco(5, 6, true);
    d.CargarEnModelo();
    EleccionAsistente e;
    // With the other fields at their defaults the term has mark x, starts at 0 and names no day,
    // which means all of them.
    e.hasta = "6";
    std::string t = AnadirTerminos("", e);
    EXPECT_EQ(t, "x(0,6)");
    e = {};
    e.tipo = 'o';
    e.desde = "2";
    e.hasta = "4";
    e.todosLosDias = false;
    // Days 0 and 2 are Monday and Wednesday; each chosen day yields a term of its own, L and X.
    e.dia[0] = e.dia[2] = true;
    t = AnadirTerminos(t, e);
    EXPECT_EQ(t, "x(0,6),Lo(2,4),Xo(2,4)");
    e = {};
    e.tipo = 'z';
    e.hasta = "3";
    e.todosLosDias = false;
    // A number of days goes before the mark in a single term, 2z, instead of one term per day.
    e.numeroDeDias = true;
    e.dias = "2";
    EXPECT_EQ(AnadirTerminos(t, e), "x(0,6),Lo(2,4),Xo(2,4)\r\n2z(0,3)");
    e = {};
    e.hasta = "3\xBD";
    EXPECT_EQ(AnadirTerminos("", e), "x(0,3\xBD)");
    e.hasta = "0\xBD";
    EXPECT_EQ(AnadirTerminos("", e), "x(0,\xBD)");
    e.todosLosDias = false; // nothing chosen: nothing appended
    EXPECT_EQ(AnadirTerminos("x(1,2)", e), "x(1,2)");
}

} // namespace
