/*
 * Checks what ComponerTextoCelda draws for one line of a timetable cell, and how CuadroMarcas
 * turns an entity's marks into a string. SetUp rebuilds the global model lists and fills conf; a
 * test then sets up items with Elemento, wraps conf, the marks and a day's sessions with Contexto,
 * and composes into a ListaDibujo. The tests compare the returned code, the texts in drawing
 * order, and the rectangles and colours. Contexto copies the day's sessions when called, so a test
 * must place its sessions before calling it.
 */
#include "checks/paragen.h"
#include "fixtures/modelo_prueba.h"
#include "model/cadenas.h"
#include "platform/texto.h"
#include "solution/textocelda.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// One teacher reassigned away from another, a group, a room and a two-period
// session of line MAT placed on Tuesday at 09:00 (slots 2 and 4).
class TextoCelda : public testing::Test {
protected:
    RegConfCelda conf{};
    // Indices into the global lists, valid only after SetUp. Tests change the records behind them
    // directly, and the next SetUp starts again from ModeloVacio.
    int ana = 0, bea = 0, grupo = 0, aula = 0, linea = 0, s0 = 0, s1 = 0;
    char marcas[LargoCuadro] = {};

    void SetUp() override {
        ModeloVacio();
        MarcosPorDefecto();
        ana = NuevoProfesor("ANA");
        bea = NuevoProfesor("BEA");
        // The literal is split because a hex escape takes in the hex digits that follow it:
        // written as one piece, the final "a" would be read as part of \xF1. "Matem\xE1ticas"
        // needs no split, since "t" is not a hex digit.
        CopiarTexto(ListaProfesores[bea].NOMBRE, "Beatriz Pe\xF1"
                                                 "a");
        CopiarTexto(ListaProfesores[bea].DEPART, "Ciencias");
        grupo = NuevoGrupo("1ESOA");
        RegEntidad& g = ListaGrupos[grupo];
        CopiarTexto(g.TURNO, "M");
        CopiarTexto(g.NIVEL, "ESO");
        CopiarTexto(g.CURSO, "1");
        CopiarTexto(g.GRUPO, "A");
        CopiarTexto(g.DESCRIP, "Primero A");
        aula = NuevaAula("LAB");
        CopiarTexto(ListaAulas[aula].NOMBRE, "Laboratorio");
        CopiarTexto(ListaAulas[aula].EDIFICIO, "Norte");
        const int n = NuevoNombreAsig("MAT");
        CopiarTexto(ListaNombresAsig[n].ABREV8, "MATEMAT");
        CopiarTexto(ListaNombresAsig[n].NOMBRE, "Matem\xE1ticas");
        ListaNombresAsig[n].COLORFONDO = 0x00FFCC;
        ListaNombresAsig[n].COLORFUENT = 0x800000;
        linea = NuevaLinea("MAT", "1ESOA", "ANA", "LAB");
        ListaAsignaturas[linea].NALUM = 25;
        ListaAsignaturas[linea].NCON = 12;
        s0 = NuevaSesion(linea, 2, 0, 2);
        s1 = NuevaSesion(linea, 2, 1, 2);
        Anillar({s0, s1});
        for (int s : {s0, s1})
            ListaSesiones[s].profesorReasignado = bea;
        // Only s0 is named, yet both periods end up placed, s0 in slot 2 and s1 in slot 4, because
        // Anillar has already joined them. The reassignment is also set by now, and Contexto reads
        // the day from bea's occupation.
        PonerCadena(s0, Pos(1, 2));
        ListaProfesores[bea].CUAD[Pos(1, 2)] = 'p';
        // marcas is a snapshot: it must be taken after the 'p' is stored in CUAD, and a later
        // change to CUAD would not show in it.
        CuadroMarcas(ListaProfesores[bea], marcas);
        conf.NumLineas = 2;
        conf.AltoLinea = 13;
    }
    // The fonts made by Elemento belong to conf and are released here. The loop runs over the full
    // range of items, so tests need not record which ones they used.
    void TearDown() override {
        for (int i = 0; i < NumElementosCelda; ++i)
            LiberarFuenteCelda(conf, i);
    }
    // Days count from 0 and take nHoras * 2 slots, two per period. Tuesday at 09:00 is Pos(1, 2),
    // that is nHoras * 2 + 2, and the next period is two slots further on.
    static int Pos(int dia, int franja) { return dia * nHoras * 2 + franja; }

    // The rectangle is left, top, right, bottom in pixels, measured from the text origin of the
    // line and not from the cell's corner.
    void Elemento(int i, const char* codigo, RectElemento r = {0, 0, 80, 13}) {
        CopiarTexto(conf.CodigoCelda[i], codigo);
        conf.RectCelda[i] = r;
        CrearFuenteCelda(conf, i, FuenteDe("Arial", 8));
    }
    ContextoCelda Contexto(int tipo, int entidad) {
        ContextoCelda c;
        c.conf = &conf;
        c.tipo = tipo;
        c.entidad = entidad;
        c.marcas = marcas;
        // Static so that the pointer kept in the context outlives this call. It is one array
        // shared by the contexts, refilled at each call, and it holds bea's Tuesday whatever tipo
        // and entidad are.
        static int dia[FranjasDia];
        for (int f = 0; f < FranjasDia; ++f)
            dia[f] = ListaProfesores[bea].ocupacion[Pos(1, f)];
        c.sesionesDia = dia;
        return c;
    }
    std::vector<std::string> Textos(const ListaDibujo& l) {
        std::vector<std::string> t;
        for (const ElementoDibujo& e : l.elementos)
            if (e.tipo == TipoElemento::Texto) t.push_back(e.texto);
        return t;
    }
    // Both start at the point (100, 200) and are 92 pixels wide. The line is 13 pixels high, as
    // conf.AltoLinea, and the box 40, so an item can leave its line and still be inside the box.
    const RectPuntos linea0{100, 200, 100 + 92 * PuntosPorPixel, 200 + 13 * PuntosPorPixel};
    const RectPuntos caja{100, 200, 100 + 92 * PuntosPorPixel, 200 + 40 * PuntosPorPixel};
};

TEST_F(TextoCelda, CadaCodigoDeUnaSesionConProfesorReasignado) {
    struct Caso {
        const char* codigo;
        int linea;
        std::string texto; // "" writes nothing
    };
    const Caso casos[] = {
        {"Pref", 0, "p"},
        {"Pref", 1, ""},
        {"Hora", 0, "09:00"},
        {"Hora", 1, ""},
        {"Dura", 0, "[120m]"},
        {"As4", 1, "MAT"},
        {"As8", 0, "MATEMAT"},
        {"As40", 0, "Matem\xE1ticas"},
        {"Pr4", 0, "BEA"},
        {"pr40", 0,
         "Beatriz Pe\xF1"
         "a"},
        {"Dep", 0, "Ciencias"},
        {"Gr", 0, "1ESOA"},
        {"Tur", 0, "M"},
        {"Niv", 0, "ESO"},
        {"Cur", 0, "1"},
        {"Gru", 0, "A"},
        {"Au4", 0, "LAB"},
        {"Au40", 0, "Laboratorio"},
        {"Edif", 0, "N"},
        {"Con", 0, "12"},
        {"NAI", 0, "25"},
        {"DG", 0, "Primero A"},
        {"HorD", 0, "2-2"},
        {"HorD", 1, ""},
        {".", 0, ""},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.codigo) + " line " + std::to_string(k.linea));
        // Clears the codes left by the previous case, so that item 0 is the only one that can
        // write.
        std::memset(conf.CodigoCelda, 0, sizeof conf.CodigoCelda);
        Elemento(0, k.codigo, {5, 1, 60, 12});
        ListaDibujo l;
        // TEXTO_ESCRITO is expected even where no text comes out: it tells that the session
        // belongs to this view, not that an item had something to show.
        EXPECT_EQ(ComponerTextoCelda(l, Contexto(TIPO_PROFESOR, bea), linea0, caja, s0, 1, 2, k.linea), TEXTO_ESCRITO);
        const std::vector<std::string> t = Textos(l);
        if (k.texto.empty()) {
            EXPECT_TRUE(t.empty());
            continue;
        }
        ASSERT_EQ(t, std::vector<std::string>{k.texto});
        const ElementoDibujo& e = l.elementos.back();
        // 20 pixels in from the line's left, then the item's own offset.
        EXPECT_DOUBLE_EQ(e.rect.izq, 100 + 25 * PuntosPorPixel);
        EXPECT_DOUBLE_EQ(e.rect.arriba, 200 + 1 * PuntosPorPixel);
        // Contexto leaves colour off, so the text is black on white although the subject has
        // colours of its own.
        EXPECT_EQ(e.trazo, 0u);
        EXPECT_EQ(e.relleno, 0xFFFFFFu);
    }
}

TEST_F(TextoCelda, EntidadEfectivaDecideSiLaSesionSeEscribe) {
    Elemento(0, "Pr4");
    ListaDibujo l;
    // The session's own teacher no longer teaches it: the line stays free.
    EXPECT_EQ(ComponerTextoCelda(l, Contexto(TIPO_PROFESOR, ana), linea0, caja, s0, 1, 2, 0), TEXTO_AJENO);
    EXPECT_TRUE(l.elementos.empty());
    // A "*" teacher shows the chosen one; a reassigned teacher wins over it.
    for (int s : {s0, s1}) {
        // The teacher shown is the reassigned one if there is one, else the chosen one when
        // profesor is VARIOS, else profesor itself. Here bea is still reassigned, so she wins over
        // ana.
        ListaSesiones[s].profesor = VARIOS;
        ListaSesiones[s].profesorElegido = ana;
    }
    EXPECT_EQ(ComponerTextoCelda(l, Contexto(TIPO_PROFESOR, bea), linea0, caja, s0, 1, 2, 0), TEXTO_ESCRITO);
    // With the reassignment gone from s0, the choice falls through to profesorElegido, and the
    // same session now belongs to ana's view.
    ListaSesiones[s0].profesorReasignado = NINGUNO;
    EXPECT_EQ(ComponerTextoCelda(l, Contexto(TIPO_PROFESOR, ana), linea0, caja, s0, 1, 2, 0), TEXTO_ESCRITO);
    EXPECT_EQ(Textos(l), (std::vector<std::string>{"BEA", "ANA"}));
    // Group and room views test their own kind.
    EXPECT_EQ(ComponerTextoCelda(l, Contexto(TIPO_GRUPO, grupo), linea0, caja, s0, 1, 2, 0), TEXTO_ESCRITO);
    EXPECT_EQ(ComponerTextoCelda(l, Contexto(TIPO_AULA, aula + 1), linea0, caja, s0, 1, 2, 0), TEXTO_AJENO);
}

TEST_F(TextoCelda, GruposAcumuladosEnUnaLinea) {
    // One connection ring of three groups with the same teacher.
    const int b = NuevoGrupo("1ESOB"), c = NuevoGrupo("1ESOC");
    CopiarTexto(ListaGrupos[b].GRUPO, "B");
    CopiarTexto(ListaGrupos[c].GRUPO, "C");
    const int lb = NuevaLinea("MAT", "1ESOB", "ANA", "LAB"), lc = NuevaLinea("MAT", "1ESOC", "ANA", "LAB");
    ListaAsignaturas[lb].NALUM = 20;
    // A line with no pupils adds nothing to the total, 25 + 20 + 0 = 45, and its own NAI item
    // writes no text, as the last check shows.
    ListaAsignaturas[lc].NALUM = 0;
    const int x = NuevaSesion(linea), y = NuevaSesion(lb), z = NuevaSesion(lc);
    Anillar({x, y, z});
    conf.AcumularGrupos = 1;
    Elemento(0, "Gru");
    Elemento(1, "NAI", {60, 0, 80, 13});
    ListaDibujo l;
    // The walk starts at the session given (the drawing gives the ring's lowest member).
    EXPECT_EQ(ComponerTextoCelda(l, Contexto(TIPO_PROFESOR, ana), linea0, caja, x, 0, 0, 0), TEXTO_ESCRITO);
    EXPECT_EQ(ComponerTextoCelda(l, Contexto(TIPO_PROFESOR, ana), linea0, caja, y, 0, 0, 0), TEXTO_ESCRITO);
    // Starting at y turns the order of the groups into B, C, A, but the pupil total stays the same
    // because the full ring is still walked.
    EXPECT_EQ(Textos(l), (std::vector<std::string>{"A,B,C", "45", "B,C,A", "45"}));
    // The other members of the ring get no line of their own.
    EXPECT_EQ(ComponerTextoCelda(l, Contexto(TIPO_PROFESOR, ana), linea0, caja, z, 0, 0, 1), TEXTO_TERMINAR);
    // Without the option each line shows its own group.
    conf.AcumularGrupos = 0;
    l.Vaciar();
    ComponerTextoCelda(l, Contexto(TIPO_PROFESOR, ana), linea0, caja, z, 0, 0, 1);
    EXPECT_EQ(Textos(l), (std::vector<std::string>{"C"}));
}

TEST_F(TextoCelda, ColoresDeAsignaturaYFranjaDeConexion) {
    ListaConexiones[12].COLORFONDO = 0x123456;
    for (int s : {s0, s1})
        ListaSesiones[s].conexion = 12;
    Elemento(0, "As4");
    ContextoCelda c = Contexto(TIPO_PROFESOR, bea);
    c.color = true;
    ListaDibujo l;
    ComponerTextoCelda(l, c, linea0, caja, s0, 1, 2, 0);
    ASSERT_EQ(l.elementos.size(), 2u);
    const ElementoDibujo& franja = l.elementos[0];
    EXPECT_EQ(franja.relleno, 0x123456u);
    // The strip takes pixels 15 to 20 from the line's left edge and so ends exactly where the
    // items' area begins.
    EXPECT_DOUBLE_EQ(franja.rect.izq, 100 + 15 * PuntosPorPixel);
    EXPECT_DOUBLE_EQ(franja.rect.der, 100 + 20 * PuntosPorPixel);
    EXPECT_DOUBLE_EQ(franja.rect.arriba, 200 + 4 * PuntosPorPixel); // first line
    const ElementoDibujo& texto = l.elementos[1];
    EXPECT_EQ(texto.relleno, 0x00FFCCu);
    EXPECT_EQ(texto.trazo, 0x800000u);
    // No flexible connection: no strip at 9 to 14. On paper no strips at all,
    // the line takes the subject's colour.
    c.destino = DestinoCelda::Papel;
    l.Vaciar();
    ComponerTextoCelda(l, c, linea0, caja, s0, 1, 2, 0);
    ASSERT_EQ(l.elementos.size(), 2u);
    EXPECT_EQ(l.elementos[0].rect, linea0);
    EXPECT_EQ(l.elementos[0].relleno, 0x00FFCCu);
    // The items are transparent over it.
    EXPECT_FALSE(l.elementos[1].conRelleno);
    EXPECT_EQ(l.elementos[1].trazo, 0x800000u);
}

TEST_F(TextoCelda, ElementosFueraDeLaCaja) {
    // Screen: cut 4 pixels inside the box; wholly outside, not written.
    // Paper: anything that sticks out below the cell is not written.
    struct Caso {
        RectElemento r;
        DestinoCelda destino;
        bool escrito;
        double der, abajo;
    };
    // On screen the 92 by 40 box leaves 88 by 36 usable. An item with right edge 200 would reach
    // pixel 220 and is cut at 88; one with left edge 100 starts at 120 and is dropped. On paper
    // the margin does not apply: the right edge is cut at the box itself, and a bottom of 60
    // exceeds 40, so that item is dropped.
    const double der = caja.der - 4 * PuntosPorPixel, abajo = caja.abajo - 4 * PuntosPorPixel;
    const Caso casos[] = {
        {{0, 0, 200, 60}, DestinoCelda::Pantalla, true, der, abajo},
        {{100, 0, 140, 13}, DestinoCelda::Pantalla, false, 0, 0},
        {{0, 50, 40, 60}, DestinoCelda::Pantalla, false, 0, 0},
        {{0, 0, 40, 60}, DestinoCelda::Papel, false, 0, 0},
        {{0, 0, 200, 13}, DestinoCelda::Papel, true, caja.der, 200 + 13 * PuntosPorPixel},
    };
    for (const Caso& k : casos) {
        Elemento(0, "As4", k.r);
        ContextoCelda c = Contexto(TIPO_PROFESOR, bea);
        c.destino = k.destino;
        ListaDibujo l;
        ComponerTextoCelda(l, c, linea0, caja, s0, 1, 2, 0);
        const std::vector<std::string> t = Textos(l);
        ASSERT_EQ(t.size(), k.escrito ? 1u : 0u);
        if (!k.escrito) continue;
        EXPECT_DOUBLE_EQ(l.elementos.back().rect.der, k.der);
        EXPECT_DOUBLE_EQ(l.elementos.back().rect.abajo, k.abajo);
    }
}

TEST_F(TextoCelda, HuecoLibreMuestraSoloLaMarca) {
    Elemento(0, "As4");
    Elemento(1, "Pref", {60, 0, 70, 13});
    ListaDibujo l;
    const int libre = Pos(1, 2);
    EXPECT_EQ(marcas[libre], 'p');
    // Session -1 stands for a free slot. As4 then has nothing to write, Pref still shows the mark,
    // and TEXTO_TERMINAR is returned on the first line already.
    EXPECT_EQ(ComponerTextoCelda(l, Contexto(TIPO_PROFESOR, bea), linea0, caja, -1, 1, 2, 0), TEXTO_TERMINAR);
    ASSERT_EQ(Textos(l), std::vector<std::string>{"p"});
    EXPECT_EQ(l.elementos[0].trazo, 0u);
    EXPECT_EQ(l.elementos[0].relleno, 0xFFFFFFu);
    l.Vaciar();
    EXPECT_EQ(ComponerTextoCelda(l, Contexto(TIPO_PROFESOR, bea), linea0, caja, -1, 1, 2, 1), TEXTO_TERMINAR);
    EXPECT_TRUE(l.elementos.empty());
}

TEST_F(TextoCelda, DuracionSeCortaAlCambiarDeSesion) {
    // Three periods of 55 minutes; a different session after the second.
    for (int f : {2, 4, 6})
        PonerDuraMarco(HorasMarco[0][f], "55");
    Elemento(0, "Dura");
    const int otra = NuevaSesion(NuevaLinea("MAT", "1ESOA", "BEA", "LAB"));
    // Placed for bea right after s1, so her day is occupied without a gap from slot 2 to 6. The
    // sum must stop where the session changes: 2 * 55 = 110, not 165.
    PonerCadena(otra, Pos(1, 6));
    ListaDibujo l;
    ComponerTextoCelda(l, Contexto(TIPO_PROFESOR, bea), linea0, caja, s0, 1, 2, 0);
    EXPECT_EQ(Textos(l), std::vector<std::string>{"[110m]"});
}

TEST_F(TextoCelda, MarcasDeLaCondicionYDelCuadro) {
    RegEntidad& p = ListaProfesores[ana];
    p.CUAD[3] = 'x';
    CopiarTexto(p.condicion, "");
    char c[LargoCuadro];
    CuadroMarcas(p, c);
    EXPECT_EQ(c[3], 'x');
    // A slot holding a zero byte comes out as '.', which keeps the string from ending early.
    EXPECT_EQ(c[4], p.CUAD[4] ? p.CUAD[4] : '.');
    // This is why strlen can count the slots: with no zero left among them, the terminator comes
    // just after the last one.
    EXPECT_EQ(std::strlen(c), static_cast<std::size_t>(FranjasPorMarco));
}

} // namespace
