#include "checks/paragen.h"
#include "fixtures/modelo_prueba.h"
#include "model/cadenas.h"
#include "platform/texto.h"
#include "solution/rejilla.h"
#include "solution/resumen.h"
#include "solution/textocelda.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Five days of six periods from 08:00; the third period lasts 10 minutes.
// Frame 1 runs half an hour later in 60-minute periods. A line is 15 pixels
// and a cell two lines, so a minute is half a pixel.
class Rejilla : public testing::Test {
protected:
    RegConfCelda conf{};
    GeometriaRejilla g;
    MedidorFijo medidor;
    int prof = 0, grupo = 0, aula = 0, linea = 0;

    void SetUp() override {
        ModeloVacio();
        MarcosPorDefecto();
        nDias = 5;
        nHoras = 6;
        const int inicio0[] = {480, 540, 600, 610, 670, 730};
        for (int k = 0; k < 6; ++k) {
            Franja(0, 2 * k, inicio0[k], k == 2 ? 10 : 60);
            Franja(1, 2 * k, 510 + 60 * k, 60);
        }
        MarcoEnUso[0] = 1;
        prof = NuevoProfesor("ANA");
        CopiarTexto(ListaProfesores[prof].NOMBRE, "Ana Mu\xF1oz");
        grupo = NuevoGrupo("1A");
        aula = NuevaAula("LAB");
        NuevoNombreAsig("MAT");
        linea = NuevaLinea("MAT", "1A", "ANA", "LAB");
        conf.NumLineas = 2;
        conf.AltoLinea = 15;
        conf.AnchoLinea = 100;
        conf.HoraDesde = 1;
        conf.HoraHasta = 9; // lowered to nHoras
        std::strcpy(conf.CodigoCelda[0], "As4");
        conf.RectCelda[0] = {0, 0, 60, 13};
        CrearFuenteCelda(conf, 0, FuenteDe("Arial", 8));
        CrearFuenteCelda(conf, RanuraTextos, FuenteDe("Arial", 9));
        for (int i = 1; i < NumElementosCelda; ++i)
            std::strcpy(conf.CodigoCelda[i], ".");
    }
    void TearDown() override {
        LiberarFuenteCelda(conf, 0);
        LiberarFuenteCelda(conf, RanuraTextos);
    }
    static void Franja(int m, int s, int inicio, int dura) {
        RegHoraMarco& h = HorasMarco[m][s];
        char t[16];
        std::snprintf(t, sizeof t, "%02d:%02d", inicio / 60, inicio % 60);
        PonerHoraMarco(h, t);
        PonerDuraMarco(h, std::to_string(dura));
        h.inicioMinutos = inicio;
        h.duracionMinutos = dura;
    }
    static int Pos(int dia, int franja) { return dia * nHoras * 2 + franja; }
    // A session of `partes` parts in one ring, placed at (dia, franja).
    int Colocar(int dia, int franja, int partes = 1) {
        std::vector<int> s;
        for (int k = 0; k < partes; ++k)
            s.push_back(NuevaSesion(linea, 2, k, partes));
        for (std::size_t k = 0; k < s.size(); ++k)
            ListaSesiones[s[k]].siguiente = s[(k + 1) % s.size()];
        PonerCadena(s[0], Pos(dia, franja));
        return s[0];
    }
    ParametrosDibujo Parametros(int entidad = 0) {
        ParametrosDibujo p;
        p.conf = &conf;
        p.entidad = entidad;
        p.anchoVisible = 2000;
        p.altoVisible = 2000;
        return p;
    }
    ListaDibujo Dibujar(int vista, const ParametrosDibujo& p) {
        DisponerRejilla(g, vista, conf, NumFilasCuadro, medidor);
        ListaDibujo l;
        DibujarRejilla(l, g, p);
        return l;
    }
    // Boxes filled with a colour and outlined.
    static std::vector<RectPuntos> Cajas(const ListaDibujo& l, ColorRGB relleno, ColorRGB trazo) {
        std::vector<RectPuntos> r;
        for (const ElementoDibujo& e : l.elementos)
            if (e.tipo == TipoElemento::Caja && e.conRelleno && e.relleno == relleno && e.grosor > 0 &&
                e.trazo == trazo)
                r.push_back(e.Exterior());
        return r;
    }
    static std::vector<const ElementoDibujo*> Contornos(const ListaDibujo& l, ColorRGB trazo) {
        std::vector<const ElementoDibujo*> r;
        for (const ElementoDibujo& e : l.elementos)
            if (e.tipo == TipoElemento::Caja && !e.conRelleno && e.trazo == trazo) r.push_back(&e);
        return r;
    }
    static int Cuenta(const ListaDibujo& l, const std::string& texto) {
        int n = 0;
        for (const ElementoDibujo& e : l.elementos)
            n += e.tipo == TipoElemento::Texto && e.texto == texto;
        return n;
    }
    static double P(int px) { return px * PuntosPorPixel; }
};

TEST_F(Rejilla, UnaFranjaCortaOcupaUnaLineaYEmpujaLasSiguientes) {
    for (int bandas : {0, 1}) {
        SCOPED_TRACE(bandas);
        usarBandas = bandas;
        MarcoEnUso[1] = bandas;
        DisponerRejilla(g, VISTA_PROF, conf, 0, medidor);
        EXPECT_EQ(conf.HoraHasta, 6);
        EXPECT_EQ(g.numHorasVista, 6);
        EXPECT_EQ(g.numColumnas, 6);
        EXPECT_EQ(g.numFilas, 7);
        const std::vector<int> pos0 = {240, 270, 300, 315, 345, 375}, tam0 = {30, 30, 15, 30, 30, 30};
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(g.posicionFranja[0][2 * k], pos0[k]) << k;
            EXPECT_EQ(g.tamanoFranja[0][2 * k], tam0[k]) << k;
            // Frame 1 comes after frame 0 and inherits its push.
            EXPECT_EQ(g.posicionFranja[1][2 * k], bandas ? 255 + 30 * k + 10 : -1) << k;
        }
        EXPECT_EQ(g.posicionFranja[0][1], -1); // half periods are not in use
        // Rows follow the slots of frame 0; with frame 1 the last row reaches its end.
        EXPECT_EQ(g.altos, (std::vector<int>{AltoFilaDefecto, 30, 30, 15, 30, 30, bandas ? 70 : 30}));
        EXPECT_EQ(g.anchos[1], 119);
        EXPECT_EQ(g.altoLineaFuente, 12); // 9 points at 96 dpi
    }
}

TEST_F(Rejilla, ElCuadroColocaLasFranjasPorLaHoraYSeparaLosDias) {
    DisponerRejilla(g, VISTA_PROFES, conf, 3, medidor);
    EXPECT_EQ(g.numColumnas, 31);
    EXPECT_EQ(g.numFilas, 4);
    // Two pixels a minute from 08:00; Tuesday starts 10 minutes after Monday's end.
    const std::vector<int> lunes = {0, 120, 240, 260, 380, 500};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(g.posicionFranja[0][2 * k], lunes[k]) << k;
    EXPECT_EQ(g.tamanoFranja[0][4], 20);
    EXPECT_EQ(g.posicionFranja[0][12], 640);
    EXPECT_EQ(g.anchos[0], 12 * 15);
    EXPECT_EQ(g.altos[0], 24);
    EXPECT_EQ(g.altos[1], 29);
}

TEST_F(Rejilla, SesionDeDosPeriodosEnUnaCajaYDosSesionesEnDos) {
    const int s = Colocar(0, 0, 2); // one session over slots 0 and 2
    Colocar(1, 0);                  // two separate sessions on Tuesday
    Colocar(1, 2);
    const ListaDibujo l = Dibujar(VISTA_PROF, Parametros(prof));
    const std::vector<RectPuntos> cajas = Cajas(l, ColorCaraBoton, ColorTextoGris);
    ASSERT_EQ(cajas.size(), 3u);
    // Monday's box reaches from the first slot to the end of the second.
    const RectPixeles celda = RectCelda(g, Parametros(prof), 1, 1);
    EXPECT_DOUBLE_EQ(cajas[0].arriba, P(celda.arriba));
    EXPECT_DOUBLE_EQ(cajas[0].abajo, P(celda.arriba + 60 - 1));
    EXPECT_DOUBLE_EQ(cajas[0].izq, P(celda.izq));
    EXPECT_DOUBLE_EQ(cajas[1].abajo, P(celda.arriba + 30 - 1));
    EXPECT_EQ(Cuenta(l, "MAT"), 3);
    (void)s;
    // Writing in every cell gives the session a box per slot.
    conf.RepetirEnCadaCelda = 1;
    EXPECT_EQ(Cajas(Dibujar(VISTA_PROF, Parametros(prof)), ColorCaraBoton, ColorTextoGris).size(), 4u);
}

TEST_F(Rejilla, ContinuacionOcultaSiSuPrimeraParteNoSeVe) {
    Colocar(0, 0, 2);
    ParametrosDibujo p = Parametros(prof);
    p.filaSuperior = 2; // the first period scrolled away
    const ListaDibujo l = Dibujar(VISTA_PROF, p);
    EXPECT_TRUE(Cajas(l, ColorCaraBoton, ColorTextoGris).empty());
    EXPECT_EQ(Cuenta(l, "MAT"), 0);
}

TEST_F(Rejilla, ContornosDeSeleccionFijasYMarcadas) {
    const int fija = Colocar(0, 0);
    const int marcada = Colocar(0, 4);
    const int otra = Colocar(2, 6);
    ListaSesiones[fija].estado = ESTADO_FIJA;
    ListaSesiones[marcada].estado = ESTADO_MARCADA;
    // The selected cell: Wednesday 10:10 of this teacher, with its session.
    conf.CeldaEntidad = prof;
    conf.CeldaDia = 2;
    conf.CeldaFranja = 6;
    conf.CeldaSesion = otra;
    conf.CeldaMarco = 0;
    const ListaDibujo l = Dibujar(VISTA_PROF, Parametros(prof));
    const auto rojos = Contornos(l, ColorRojo), lima = Contornos(l, ColorLima), agua = Contornos(l, ColorAguamarina);
    ASSERT_EQ(rojos.size(), 1u);
    ASSERT_EQ(lima.size(), 1u);
    ASSERT_EQ(agua.size(), 1u);
    EXPECT_DOUBLE_EQ(rojos[0]->grosor, P(3));
    // Sessions of the same line as the selected one are outlined in maroon, the selected one too.
    EXPECT_EQ(Contornos(l, ColorGranate).size(), 3u);
    const std::vector<RectPuntos> cajas = Cajas(l, ColorCaraBoton, ColorTextoGris);
    ASSERT_EQ(cajas.size(), 3u);
    EXPECT_DOUBLE_EQ(lima[0]->Exterior().izq, cajas[0].izq + P(2));
    EXPECT_DOUBLE_EQ(lima[0]->Exterior().abajo, cajas[0].abajo - P(2));
    EXPECT_DOUBLE_EQ(agua[0]->Exterior().arriba, cajas[1].arriba + P(2));
    EXPECT_EQ(rojos[0]->Exterior(), cajas[2]);
}

// A frame typed out of order, its last period at dawn: a session over the
// last two periods keeps its box on its own slot instead of turning it over
// the day's column and header (or, in the overview, over the days before).
TEST_F(Rejilla, UnaHoraFueraDeOrdenNoVuelcaLaCaja) {
    Franja(0, 10, 360, 60);
    ConstruirEntidadDeFila(TIPO_PROFESOR, {{prof, "ANA"}});
    Colocar(1, 8, 2);
    for (int vista : {VISTA_PROF, VISTA_PROFES}) {
        SCOPED_TRACE(vista);
        const ParametrosDibujo p = Parametros(vista == VISTA_PROF ? prof : 0);
        const std::vector<RectPuntos> cajas = Cajas(Dibujar(vista, p), ColorCaraBoton, ColorTextoGris);
        ASSERT_EQ(cajas.size(), 1u);
        EXPECT_GT(cajas[0].Alto(), 0);
        EXPECT_GT(cajas[0].Ancho(), 0);
        if (vista == VISTA_PROF) {
            EXPECT_GT(cajas[0].arriba, P(g.altos[0]));
        }
    }
}

TEST_F(Rejilla, CajasDelMarco1SoloDondeNoSolapaElMarco0) {
    usarBandas = 1;
    MarcoEnUso[1] = 1;
    // Every frame-1 period overlaps frame 0 but the last.
    for (int a = 0; a < 10; a += 2)
        TablaSuperposicion[1][0][a][a] = 1;
    ParametrosDibujo p = Parametros(prof);
    auto granates = [&] { return Cajas(Dibujar(VISTA_PROF, p), ColorBlanco, ColorGranate).size(); };
    EXPECT_EQ(granates(), 5u * 1);
    p.verMarco[0] = false;
    EXPECT_EQ(granates(), 5u * 6);
    p.verMarco[1] = false;
    p.verMarco[0] = true;
    EXPECT_EQ(granates(), 0u);
}

TEST_F(Rejilla, CuadroDeProfesoresPintaCadaFilaConSuNombre) {
    const int bea = NuevoProfesor("BEA");
    CopiarTexto(ListaProfesores[bea].NOMBRE, "Bea");
    NuevoProfesor("*");
    ConstruirEntidadDeFila(TIPO_PROFESOR, {{bea, "BEA"}, {2, "*"}, {prof, "ANA"}});
    Colocar(1, 0, 2);
    const ListaDibujo l = Dibujar(VISTA_PROFES, Parametros());
    EXPECT_EQ(Cuenta(l, "Ana Mu\xF1oz"), 1);
    EXPECT_EQ(Cuenta(l, "Bea"), 1);
    EXPECT_EQ(Cuenta(l, "MAT"), 1);
    const std::vector<RectPuntos> cajas = Cajas(l, ColorCaraBoton, ColorTextoGris);
    ASSERT_EQ(cajas.size(), 1u);
    // Tuesday's first two periods of Ana's row (the second row): one box over 240 pixels.
    const RectPixeles fila = RectCelda(g, Parametros(), 0, 2);
    EXPECT_DOUBLE_EQ(cajas[0].izq, P(g.anchos[0] + 1 + 640));
    EXPECT_DOUBLE_EQ(cajas[0].der, P(g.anchos[0] + 1 + 640 + 240 - 1));
    EXPECT_DOUBLE_EQ(cajas[0].arriba, P(fila.arriba));
    // The header names every day and labels every period.
    EXPECT_EQ(Cuenta(l, "08:00-09:00"), 5);
}

TEST_F(Rejilla, TextoLibreBajoLaSesionYSoloEnElCuadroSinSesion) {
    Colocar(0, 0);
    for (int k : {0, 1}) {
        RegTextoLibre& t = ListaTextosLibres[k];
        t.franja = static_cast<int16_t>(Pos(0, 2 * k));
        t.profesor = prof;
        t.grupo = t.aula = NINGUNO;
        CopiarTexto(t.lineas[0], k == 0 ? "Guardia" : "Reuni\xF3n");
    }
    const ListaDibujo l = Dibujar(VISTA_PROF, Parametros(prof));
    const ElementoDibujo *sesion = nullptr, *texto = nullptr;
    for (const ElementoDibujo& e : l.elementos) {
        if (e.tipo == TipoElemento::Texto && e.texto == "MAT") sesion = &e;
        if (e.tipo == TipoElemento::Texto && e.texto == "Guardia") texto = &e;
    }
    ASSERT_TRUE(sesion && texto);
    // One session line above it, then 3 pixels of margin.
    EXPECT_DOUBLE_EQ(texto->rect.arriba, sesion->rect.arriba + P(15 + 3));
    EXPECT_EQ(Cuenta(l, "Reuni\xF3n"), 1);
    // The overview shows a free text only where the slot holds no session.
    ConstruirEntidadDeFila(TIPO_PROFESOR, {{prof, "ANA"}});
    const ListaDibujo c = Dibujar(VISTA_PROFES, Parametros());
    EXPECT_EQ(Cuenta(c, "Guardia"), 0);
    EXPECT_EQ(Cuenta(c, "Reuni\xF3n"), 1);
    EXPECT_EQ(Cuenta(c, "MAT"), 1);
}

// The name column of the groups and rooms overviews takes the widest
// abbreviation among its rows (ten characters of 6 pixels here), never less
// than its four line heights; the header and the slot boxes start right of it.
TEST_F(Rejilla, LaColumnaDeAbreviaturasCabeLaMasAnchaYLaRejillaLaSigue) {
    const std::string ancha(sizeof ListaGrupos[0].ABREV - 1, 'W');
    CopiarTexto(ListaGrupos[grupo].ABREV, ancha);
    CopiarTexto(ListaAulas[aula].ABREV, ancha);
    Colocar(0, 0);
    struct Caso {
        int vista, tipo, entidad;
        double anchoLetra; // of the font's size
        int columna;
    };
    const Caso casos[] = {
        {VISTA_GRUPOS, TIPO_GRUPO, grupo, 0.5, 10 * 6 + 10},
        {VISTA_AULAS, TIPO_AULA, aula, 0.5, 10 * 6 + 10},
        {VISTA_GRUPOS, TIPO_GRUPO, grupo, 0.1, 12 * 4}, // narrow letters: four line heights stay
        {VISTA_PROFES, TIPO_PROFESOR, prof, 0.5, 12 * 15},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << "vista " << c.vista << ", letra " << c.anchoLetra);
        const MedidorFijo medidorCaso(c.anchoLetra);
        ConstruirEntidadDeFila(c.tipo, {{c.entidad, "X"}});
        DisponerRejilla(g, c.vista, conf, NumFilasCuadro, medidorCaso);
        EXPECT_EQ(g.anchos[0], c.columna);
        ListaDibujo l;
        DibujarRejilla(l, g, Parametros());
        const std::string nombre = c.tipo == TIPO_PROFESOR ? "Ana Mu\xF1oz" : ancha;
        const ElementoDibujo* texto = nullptr;
        for (const ElementoDibujo& e : l.elementos)
            if (e.tipo == TipoElemento::Texto && e.texto == nombre) texto = &e;
        ASSERT_NE(texto, nullptr);
        EXPECT_GE(texto->rect.Ancho(), medidorCaso.AnchoTexto(FuenteDeRanura(conf, RanuraTextos), nombre));
        EXPECT_DOUBLE_EQ(texto->rect.der, P(g.anchos[0]));
        // Monday's first period: its header label and its session box both start right of the column.
        const std::vector<RectPuntos> cajas = Cajas(l, ColorCaraBoton, ColorTextoGris);
        ASSERT_EQ(cajas.size(), 1u);
        EXPECT_DOUBLE_EQ(cajas[0].izq, P(g.anchos[0] + 1));
        bool cabecera = false;
        for (const ElementoDibujo& e : l.elementos)
            cabecera |=
                e.tipo == TipoElemento::Texto && e.texto == "08:00-09:00" && e.rect.izq == P(g.anchos[0] + 1 + 2);
        EXPECT_TRUE(cabecera);
    }
}

TEST(FilasCuadro, SinAsteriscoNiIdentificadoresFueraDeLaLista) {
    ConstruirEntidadDeFila(TIPO_PROFESOR, {{4, "ZOE"}, {0, "*"}, {2, "ANA"}, {1000, "X"}, {7, "LUIS"}});
    EXPECT_EQ(NumFilasCuadro, 3);
    EXPECT_EQ(std::vector<int>(EntidadDeFila, EntidadDeFila + 4), (std::vector<int>{4, 2, 7, -1}));
    // Groups have no "*" row of their own.
    ConstruirEntidadDeFila(TIPO_GRUPO, {{3, "*"}, {1, "1A"}, {1200, "2B"}});
    EXPECT_EQ(NumFilasCuadro, 2);
    EXPECT_EQ(EntidadDeFila[2], -1);
}

TEST_F(Rejilla, EstadisticasYResumenDelProfesor) {
    nHoras = 7;
    CopiarTexto(ListaAsignaturas[linea].NHORAS, "6");
    // Monday: half periods 0-1 and 5-12 taken, 2-4 free between them.
    int* o = ListaProfesores[prof].ocupacion;
    for (int j : {0, 1, 5, 6, 7, 8, 9, 10, 11, 12})
        o[j] = 0;
    const int r = NuevaSesion(linea);
    ListaSesiones[r].profesorReasignado = prof; // reassigned away from its own teacher
    EstadisticasEntidad e;
    CalcularEstadisticas(TIPO_PROFESOR, prof, e);
    EXPECT_EQ(e.puestas, 10);
    EXPECT_EQ(e.huecos, 3);
    EXPECT_EQ(e.permanencia, 13);
    EXPECT_EQ(e.sinPoner, 2);
    // A cut at the third period splits the day: the free half periods between the bands are no gap.
    Corte1 = 2;
    CalcularEstadisticas(TIPO_PROFESOR, prof, e);
    EXPECT_EQ(e.permanencia, 2 + 8);
    EXPECT_EQ(e.huecos, 0);
    Corte1 = 0;
    int actual = -1;
    EXPECT_EQ(TextoResumen(1, prof, actual), "Profesor: Ana Mu\xF1oz\nPuestas: 5.0    Sin poner: 1.0 \n"
                                             "Huecos: 1.5    Reasig : 1.0 \nPermanencia: 6.5 ");
    EXPECT_EQ(actual, r);
    EXPECT_EQ(TextoResumen(4, prof, actual), "Profesor: Ana Mu\xF1oz\nPuestas: 5.0    Sin poner :1.0 \n"
                                             "Huecos: 1.5    Reasig : 1.0 Permanencia :6.5 \n");
    EXPECT_EQ(TextoResumen(2, grupo, actual), "Grupo: 1A\nPuestas: 0.0 \nSin poner: 6.0 \nReasig: 0.0 ");
    EXPECT_EQ(TextoResumen(6, aula, actual), "Aula: LAB\nPuestas: 0.0 \nSin poner: 6.0 \nReasig: 0.0 ");
    // A "%" in a name is text, not a conversion.
    CopiarTexto(ListaProfesores[prof].NOMBRE, "Ana %d %s");
    EXPECT_EQ(TextoResumen(1, prof, actual).substr(0, 20), "Profesor: Ana %d %s\n");
}

} // namespace
