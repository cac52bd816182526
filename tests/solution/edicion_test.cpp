/*
 * Exercises editing a timetable by hand: cutting, pasting, dragging, fixing, marking and undoing
 * on a small school held in memory. A test creates rings of sessions, places them, calls a command
 * with a view (entity list and index), a day and a half period, and then checks positions and
 * state bits in ListaSesiones. The commands share global state, such as EdicionEnCurso,
 * SesionActual and SesionEditada, which SetUp resets for each test. A move that displaces other
 * sessions goes through the DialogoVerCambios hook; the fixture answers it with `respuesta`,
 * counts the calls and keeps the last data for inspection.
 */
#include "engine/cambios.h"
#include "engine/combinaciones.h"
#include "engine/ganchos.h"
#include "engine/motor_prueba.h"
#include "model/cadenas.h"
#include "platform/texto.h"
#include "solution/comandos.h"
#include "solution/deshacer.h"
#include "solution/edicion.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A small school: two groups, three teachers; the change review answers from `respuestas`.
class Edicion : public testing::Test {
protected:
    void SetUp() override {
        MotorVacio();
        g1 = NuevoGrupo("1A");
        g2 = NuevoGrupo("1B");
        p1 = Profesor("P1");
        p2 = Profesor("P2");
        p3 = Profesor("P3");
        mat = Linea("MAT", "1A", "P1");
        len = Linea("LEN", "1B", "P2");
        his = Linea("HIS", "1A", "P3");
        // UltimaSesion is the index of the last session, not a count, so -1 stands for an empty
        // list.
        UltimaSesion = -1;
        // The lambda captures the fixture, so TearDown has to clear the hook before this object is
        // gone.
        GanchosDeMotor().DialogoVerCambios = [this](DatosVerCambios& d) {
            revisado = d;
            ++revisiones;
            int r = respuesta;
            return r;
        };
        // PegarEnCelda receives only a day and a half period; the entity whose timetable is edited
        // comes from this context.
        EdicionEnCurso = ContextoEdicion{ListaProfesores, p1, 0, 1};
        SesionActual = SesionEditada = TextoLibreEditado = -1;
    }
    void TearDown() override {
        GanchosDeMotor().DialogoVerCambios = nullptr;
        LiberarMotor();
    }
    // Creates a ring of `partes` consecutive sessions and moves UltimaSesion to its last member: a
    // two-part ring starting at 4 ends at 5. Returns the first index.
    int NuevaCadena(int linea, int partes = 1, int duracion = 2) {
        int s = Cadena(linea, partes, duracion);
        UltimaSesion = s + partes - 1;
        return s;
    }
    // Slots count half periods through the week. With six periods a day, Slot(1, 4) is 1 * 6 * 2 +
    // 4 = 16.
    static int Slot(int dia, int franja) { return dia * nHoras * 2 + franja; }
    std::vector<std::string> Mensajes() const {
        std::vector<std::string> v;
        for (int i = 0; i < revisado.NumMensajes; ++i)
            v.push_back(Utf8DeLatin1(revisado.Mensajes[i]));
        return v;
    }

    int g1 = 0, g2 = 0, p1 = 0, p2 = 0, p3 = 0, mat = 0, len = 0, his = 0;
    int respuesta = 1; // "&Poner"
    int revisiones = 0;
    DatosVerCambios revisado;
};

TEST_F(Edicion, CortarYPegarSeDeshacenYRehacenPasoAPaso) {
    int s = NuevaCadena(mat);
    Colocar(s, Slot(0, 0));
    CortarCelda(ListaProfesores, p1, 0, 0);
    EXPECT_EQ(ListaSesiones[s].posicion, -1);
    SesionActual = -1;
    EXPECT_EQ(PegarEnCelda(1, 4), 0);
    EXPECT_EQ(ListaSesiones[s].posicion, Slot(1, 4));
    EXPECT_EQ(revisiones, 0) << "a free cell is taken without review";

    // The cut and the paste are separate steps: the first undo leaves the session unplaced, the
    // second returns it to slot 0, and redo walks the same path forward.
    ASSERT_TRUE(Deshacer());
    EXPECT_EQ(ListaSesiones[s].posicion, -1);
    ASSERT_TRUE(Deshacer());
    EXPECT_EQ(ListaSesiones[s].posicion, Slot(0, 0));
    EXPECT_FALSE(PuedeDeshacer());
    ASSERT_TRUE(Rehacer());
    EXPECT_EQ(ListaSesiones[s].posicion, -1);
    ASSERT_TRUE(Rehacer());
    EXPECT_EQ(ListaSesiones[s].posicion, Slot(1, 4));
    EXPECT_FALSE(PuedeRehacer());
    std::string error;
    EXPECT_TRUE(RejillasCoherentes(error)) << error;
}

TEST_F(Edicion, UnPegadoQueDesplazaDosCadenasEsUnSoloPaso) {
    // MAT (1A, P1) goes to Monday 1, where 1A has HIS and P1 has... a second ring of P1 with 1B.
    int mover = NuevaCadena(mat);
    int h = NuevaCadena(his);
    int otra = NuevaCadena(Linea("FIS", "1B", "P1"));
    // HIS (1A, P3) and FIS (1B, P1) share neither group nor teacher, so both can stand at slot 0,
    // while MAT (1A, P1) clashes with each of them.
    Colocar(h, Slot(0, 0));
    Colocar(otra, Slot(0, 0));
    Colocar(mover, Slot(2, 2));
    CortarCelda(ListaProfesores, p1, 2, 2);
    SesionActual = -1;
    EXPECT_EQ(PegarEnCelda(0, 0), 0);
    EXPECT_EQ(revisiones, 1);
    EXPECT_EQ(ListaSesiones[mover].posicion, Slot(0, 0));
    EXPECT_EQ(ListaSesiones[h].posicion, -1);
    EXPECT_EQ(ListaSesiones[otra].posicion, -1);

    ASSERT_TRUE(Deshacer()); // the paste, whole
    // MAT goes back to unplaced rather than to Slot(2, 2), because the cut that lifted it is an
    // earlier step of its own.
    EXPECT_EQ(ListaSesiones[mover].posicion, -1);
    EXPECT_EQ(ListaSesiones[h].posicion, Slot(0, 0));
    EXPECT_EQ(ListaSesiones[otra].posicion, Slot(0, 0));
    ASSERT_TRUE(Rehacer());
    EXPECT_EQ(ListaSesiones[mover].posicion, Slot(0, 0));
    EXPECT_EQ(ListaSesiones[h].posicion, -1);
    EXPECT_EQ(ListaSesiones[otra].posicion, -1);
    std::string error;
    EXPECT_TRUE(RejillasCoherentes(error)) << error;
}

TEST_F(Edicion, UnCorteNuevoDescartaLoDeshecho) {
    int a = NuevaCadena(mat);
    int b = NuevaCadena(len);
    Colocar(a, Slot(0, 0));
    Colocar(b, Slot(1, 0));
    CortarCelda(ListaProfesores, p1, 0, 0);
    ASSERT_TRUE(Deshacer());
    EXPECT_TRUE(PuedeRehacer());
    SesionActual = -1;
    // The second cut acts on the timetable of P2, so the context must name that teacher too.
    EdicionEnCurso.entidad = p2;
    CortarCelda(ListaProfesores, p2, 1, 0);
    EXPECT_FALSE(PuedeRehacer());
    EXPECT_EQ(ListaSesiones[a].posicion, Slot(0, 0));
    // One undo restores LEN and empties the history: the step for MAT had been taken back and was
    // dropped by the new cut.
    ASSERT_TRUE(Deshacer());
    EXPECT_EQ(ListaSesiones[b].posicion, Slot(1, 0));
    EXPECT_FALSE(PuedeDeshacer()) << "the step taken back is gone";
}

TEST_F(Edicion, LaEntradaMilYUnaNoSeRegistra) {
    int s = NuevaCadena(mat);
    // Records one step more than the history holds. The positions alternate between unplaced and
    // slot 0, so each step starts where the previous one ended.
    for (int i = 0; i < MaxDeshacer + 1; ++i) {
        RegistrarPasoDeshacer(s, -1, i % 2 ? Slot(0, 0) : -1, i % 2 ? -1 : Slot(0, 0));
        CerrarPasoDeshacer();
    }
    // Steps are numbered from 0, so the last entry holds MaxDeshacer - 1 and the extra step finds
    // no room; Deshacer then succeeds exactly MaxDeshacer times.
    EXPECT_EQ(HistorialDeshacer[MaxDeshacer - 1].paso, MaxDeshacer - 1);
    int pasos = 0;
    while (Deshacer())
        ++pasos;
    EXPECT_EQ(pasos, MaxDeshacer);
}

TEST_F(Edicion, FijarYMarcarSeExcluyen) {
    int s = NuevaCadena(mat, 2);
    Colocar(s, Slot(0, 0));
    // The sequence covers each change: marking, fixing over a mark, marking over a fix, and each
    // command repeated to clear its own bit.
    struct Paso {
        void (*orden)(RegEntidad*, int, int, int);
        unsigned char estado;
    } const pasos[] = {
        {CambiarMarcadaCadena, ESTADO_MARCADA}, {CambiarFijadaCadena, ESTADO_FIJA},
        {CambiarMarcadaCadena, ESTADO_MARCADA}, {CambiarMarcadaCadena, 0},
        {CambiarFijadaCadena, ESTADO_FIJA},     {CambiarFijadaCadena, 0},
    };
    for (const Paso& p : pasos) {
        p.orden(ListaProfesores, p1, 0, 0);
        EXPECT_EQ(ListaSesiones[s].estado, p.estado);
        EXPECT_EQ(ListaSesiones[s + 1].estado, p.estado) << "the whole ring";
    }
    // ESTADO_TRABAJO is set as well, to prove that the command clears the mark without touching
    // other bits of the state.
    ListaSesiones[s].estado = ListaSesiones[s + 1].estado = ESTADO_MARCADA | ESTADO_TRABAJO;
    FijarHorarioEntidad(ListaProfesores, p1, 0, 0);
    EXPECT_EQ(ListaSesiones[s].estado, ESTADO_TRABAJO) << "an unmarked, unfixed clicked session unfixes all";
}

// The fixed and marked bits are saved: changing them makes the solution modified, so leaving the document asks.
TEST_F(Edicion, FijarYMarcarModificanLaSolucion) {
    int s = NuevaCadena(mat, 2);
    Colocar(s, Slot(0, 0));
    void (*const ordenes[])(RegEntidad*, int, int, int) = {CambiarFijadaCadena, CambiarMarcadaCadena,
                                                           FijarHorarioEntidad, MarcarHorarioEntidad, FijarSolucion};
    for (auto orden : ordenes) {
        // Reset for each command, so the flag seen below was raised by that command and not by the
        // one before.
        SolucionModificada = 0;
        orden(ListaProfesores, p1, 1, 0);
        EXPECT_EQ(SolucionModificada, 0) << "an empty cell changes nothing";
        orden(ListaProfesores, p1, 0, 0);
        EXPECT_EQ(SolucionModificada, 1);
    }
}

TEST_F(Edicion, QuitarDeCeldaConservaLaFijacion) {
    int s = NuevaCadena(mat);
    Colocar(s, Slot(0, 2));
    CambiarFijadaCadena(ListaProfesores, p1, 0, 2);
    // A chosen room belongs to the placement, so lifting the session must clear it, whereas the
    // fixed bit survives.
    ListaSesiones[s].aulaElegida = 3;
    QuitarDeCelda(ListaProfesores, p1, 0, 2, -1);
    EXPECT_EQ(ListaSesiones[s].posicion, -1);
    EXPECT_EQ(ListaSesiones[s].estado, ESTADO_FIJA);
    EXPECT_EQ(ListaSesiones[s].aulaElegida, NINGUNO);
}

// A free text is saved with the solution: taking it out of its cell asks before the document is left.
TEST_F(Edicion, QuitarUnTextoLibreModificaLaSolucion) {
    RegTextoLibre& t = ListaTextosLibres[0];
    t.franja = static_cast<int16_t>(Slot(0, 3));
    t.profesor = ListaProfesores[p1].id;
    t.grupo = t.aula = NINGUNO;
    CopiarTexto(t.lineas[0], "Guardia");
    NumTextosLibres = 1;
    SolucionModificada = 0;
    // Half periods 2 and 3 belong to the same period, yet a text stored at 3 is not found from 2:
    // the match is on the exact half period.
    QuitarDeCelda(ListaProfesores, p1, 0, 2, -1);
    EXPECT_EQ(SolucionModificada, 0) << "an empty cell changes nothing";
    QuitarDeCelda(ListaProfesores, p1, 0, 3, -1);
    EXPECT_EQ(t.franja, -1);
    EXPECT_EQ(SolucionModificada, 1);
}

TEST_F(Edicion, PegarUnaSesionColocadaPoneLaPrimeraSinColocarDeSuLinea) {
    int a = NuevaCadena(mat);
    int b = NuevaCadena(mat);
    int c = NuevaCadena(mat);
    Colocar(a, Slot(0, 0));
    CopiarCelda(ListaProfesores, p1, 0, 0);
    EXPECT_EQ(SesionEditada, a);
    // The copied session is already placed, so pasting takes the first unplaced session of the
    // same line: b here, then c.
    EXPECT_EQ(PegarEnCelda(1, 0), 0);
    EXPECT_EQ(ListaSesiones[b].posicion, Slot(1, 0));
    EXPECT_EQ(ListaSesiones[c].posicion, -1);
    EXPECT_EQ(PegarEnCelda(2, 0), 0);
    EXPECT_EQ(ListaSesiones[c].posicion, Slot(2, 0));

    // With a, b and c all placed there is nothing left to paste: the user is told, the call still
    // returns 0 and a stays where it was.
    InterfazDePrueba().Esperar("Todas las sesiones idénticas a la editada");
    EXPECT_EQ(PegarEnCelda(3, 0), 0);
    EXPECT_EQ(ListaSesiones[a].posicion, Slot(0, 0));
}

TEST_F(Edicion, UnMovimientoSobreUnProfesorOcupadoSeAnaliza) {
    int mover = NuevaCadena(mat);
    int ocupa = NuevaCadena(Linea("FIS", "1B", "P1"));
    Colocar(ocupa, Slot(0, 2));
    EdicionSesion.Sesion = mover;
    ReiniciarTablaCombinaciones(1);
    // AnalizarMovimiento writes the sessions to displace into this list, and -1 marks its unused
    // places. It must be refilled before the second analysis.
    int lista[80];
    for (int& v : lista)
        v = -1;
    DatosVerCambios d;
    int imposible = 0, aviso = 0;
    AnalizarMovimiento(d, Slot(0, 2), imposible, aviso, lista);
    EXPECT_EQ(imposible, 0);
    EXPECT_EQ(aviso, 1);
    EXPECT_EQ(lista[0], ocupa);
    EXPECT_EQ(lista[1], -1);
    ASSERT_EQ(d.NumMensajes, 3);
    // rfind with position 0 is a prefix test: it can match only at the very start of the message.
    EXPECT_EQ(Utf8DeLatin1(d.Mensajes[0]).rfind("Para poner MAT", 0), 0u) << d.Mensajes[0];
    EXPECT_NE(std::string(d.Mensajes[0]).find(" -> "), std::string::npos);
    EXPECT_NE(std::string(d.Mensajes[0]).find("(2.0)"), std::string::npos);
    EXPECT_EQ(std::string(d.Mensajes[1]), "Es necesario desplazar: ");
    EXPECT_EQ(std::string(d.Mensajes[2]).rfind(" - FIS", 0), 0u) << d.Mensajes[2];
    const RegCombinacion& c = TablaCombinaciones[COMB_APLICAR];
    // The combination holds the whole change: first the session being placed, then the occupant
    // leaving its slot.
    ASSERT_EQ(c.numMovimientos, 2);
    EXPECT_EQ(c.movimientos[0].destino, Slot(0, 2));
    EXPECT_EQ(c.movimientos[1].sesion, ocupa);
    EXPECT_EQ(c.movimientos[1].origen, Slot(0, 2));

    // A fixed occupant makes the move impossible, with its description.
    ListaSesiones[ocupa].estado = ESTADO_FIJA;
    ReiniciarTablaCombinaciones(1);
    for (int& v : lista)
        v = -1;
    DatosVerCambios f;
    imposible = aviso = 0;
    AnalizarMovimiento(f, Slot(0, 2), imposible, aviso, lista);
    EXPECT_EQ(imposible, 1);
    EXPECT_EQ(f.Imposible, 1);
    ASSERT_GE(f.NumMensajes, 2);
    EXPECT_EQ(Utf8DeLatin1(f.Mensajes[1]).rfind("Es necesario desplazar una sesión fija: (FIS", 0), 0u)
        << f.Mensajes[1];
}

TEST_F(Edicion, UnaSoltadaRechazadaLoDejaTodoComoEstaba) {
    int mover = NuevaCadena(mat);
    int ocupa = NuevaCadena(his);
    Colocar(mover, Slot(1, 0));
    Colocar(ocupa, Slot(0, 0));
    ListaSesiones[mover].estado = ESTADO_MARCADA;
    Instantanea antes = Tomar();
    // The answer of the review becomes the return value of SoltarEnCelda; a refusal must leave
    // neither a changed position nor an undo step.
    respuesta = 2; // "&No poner"
    EXPECT_EQ(SoltarEnCelda(ListaProfesores, p1, 1, 0, 0, 0), 2);
    EXPECT_EQ(revisiones, 1);
    EXPECT_TRUE(Tomar() == antes);
    EXPECT_FALSE(PuedeDeshacer());

    respuesta = 1;
    EXPECT_EQ(SoltarEnCelda(ListaProfesores, p1, 1, 0, 0, 0), 0);
    EXPECT_EQ(ListaSesiones[mover].posicion, Slot(0, 0));
    EXPECT_EQ(ListaSesiones[ocupa].posicion, -1);
    // The accepted drop moved MAT and displaced HIS, and a single undo puts both back.
    ASSERT_TRUE(Deshacer());
    EXPECT_EQ(ListaSesiones[mover].posicion, Slot(1, 0));
    EXPECT_EQ(ListaSesiones[ocupa].posicion, Slot(0, 0));
}

TEST_F(Edicion, SoltarLaSegundaParteMantieneElBloqueBajoElRaton) {
    int s = NuevaCadena(mat, 2);
    Colocar(s, Slot(0, 0));
    // The second part at Monday 3-4 is dragged to Tuesday 4 (half period 6).
    struct Caso {
        // The part under the mouse is the second, two half periods after the start, so dropping it
        // at 6 starts the ring at 4. Dropping it at 0 would give -2, and the start is held at 0.
        int franja, inicio;
    } const casos[] = {{6, 4}, {0, 0}};
    for (const Caso& c : casos) {
        int origen = ListaSesiones[s].posicion;
        // A day has 12 half periods here. On the second pass the ring starts at 16, which is day
        // 1, half period 4, and its second part is picked up at 6.
        ASSERT_EQ(SoltarEnCelda(ListaProfesores, p1, origen / 12, origen % 12 + 2, 1, c.franja), 0);
        EXPECT_EQ(ListaSesiones[s].posicion, Slot(1, c.inicio)) << c.franja;
    }
}

} // namespace
