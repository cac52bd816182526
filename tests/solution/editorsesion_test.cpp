/*
 * Exercises the session editor: reassigning teacher, group and room, breaking rings apart, finding
 * sessions, drawing a line's distribution and storing free texts. Tests build rings from single
 * sessions or with Cadena, call one editor function and check the session, connection or free-text
 * records it changed. The description being edited lives in the global EdicionSesion and the
 * chosen session in SesionEditada, so SetUp resets both. Questions and messages go to
 * InterfazDePrueba, where the expected text and its answer must be queued before the call that
 * raises them.
 */
#include "engine/motor_prueba.h"
#include "model/cadenas.h"
#include "model/modulo.h"
#include "platform/texto.h"
#include "solution/edicion.h"
#include "solution/editorsesion.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Two groups, three teachers, two rooms; rings built by hand.
class EditorSesion : public testing::Test {
protected:
    void SetUp() override {
        MotorVacio();
        g1 = NuevoGrupo("1A");
        g2 = NuevoGrupo("1B");
        p1 = Profesor("P1");
        p2 = Profesor("P2");
        p3 = Profesor("P3");
        a1 = NuevaAula("A1");
        a2 = NuevaAula("A2");
        mat = Linea("MAT", "1A", "P1");
        his = Linea("HIS", "1A", "P3");
        // FIS shares teacher P1 with MAT but belongs to the other group, so tests can tell
        // matching by teacher from matching by group.
        fis = Linea("FIS", "1B", "P1");
        UltimaSesion = -1;
        SesionActual = SesionEditada = TextoLibreEditado = TextoLibreActual = -1;
        EdicionSesion = RegEdicionSesion{};
        // Index 0 is a real session, so having none is written explicitly as -1.
        EdicionSesion.Sesion = -1;
    }
    void TearDown() override { LiberarMotor(); }
    // A block of two MAT sessions (block 7) and a HIS session of another block in one ring.
    void AnilloMixto() {
        m0 = NuevaSesion(mat, 2, 0, 2);
        m1 = NuevaSesion(mat, 2, 1, 2);
        h = NuevaSesion(his);
        ListaSesiones[m0].bloque = ListaSesiones[m1].bloque = 7;
        // HIS is put between the two MAT sessions, so code that follows the ring has to pass a
        // foreign block to reach the second member of block 7.
        Anillar({m0, h, m1});
    }
    // The label values describe the MAT line as it stands, and the first three fields hold what
    // the user typed. An empty string asks for no reassignment of that field.
    static PeticionReasignacion Peticion(std::string prof, std::string grup = "1A", std::string aula = "") {
        PeticionReasignacion p;
        p.prof = prof;
        p.grup = grup;
        p.aula = aula;
        p.labProf = "P1";
        p.labGrup = "1A";
        p.labAula = "";
        p.labTipo = "G ";
        return p;
    }

    int g1 = 0, g2 = 0, p1 = 0, p2 = 0, p3 = 0, a1 = 0, a2 = 0, mat = 0, his = 0, fis = 0;
    int m0 = -1, m1 = -1, h = -1;
};

TEST_F(EditorSesion, ElProfesorReasignadoLlegaATodoElBloqueYPreguntaPorCadaSesionEnConflicto) {
    AnilloMixto();
    // P3 already teaches HIS in this ring, the only session in conflict, so exactly one question
    // is expected.
    InterfazDePrueba().Esperar("El profesor reasignado tiene HIS del grupo 1A", IDYES);
    AplicarReasignacion(m0, Peticion("P3"));
    EXPECT_EQ(InterfazDePrueba().Pendientes(), 0u);
    EXPECT_EQ(ListaSesiones[m0].profesorReasignado, p3);
    EXPECT_EQ(ListaSesiones[m1].profesorReasignado, p3);
    EXPECT_EQ(ListaSesiones[h].profesorReasignado, NINGUNO) << "another block of the ring";
    EXPECT_EQ(SolucionModificada, 1);
    // The request carries "G " with a trailing blank, which must be gone from the stored type.
    EXPECT_STREQ(EdicionSesion.Tipo, "G");
}

TEST_F(EditorSesion, NoDejaLaSesionSinReasignarYSaltaGrupoYAula) {
    AnilloMixto();
    // An earlier reassignment shows that answering no does not bring the old teacher back: the
    // session ends with none.
    ListaSesiones[m0].profesorReasignado = p2;
    InterfazDePrueba().Esperar("El profesor reasignado tiene HIS", IDNO);
    AplicarReasignacion(m0, Peticion("P3", "1B", "A2"));
    EXPECT_EQ(ListaSesiones[m0].profesorReasignado, NINGUNO);
    EXPECT_EQ(ListaSesiones[m1].profesorReasignado, NINGUNO);
    // Group 1B and room A2 were requested too, but the refusal ends the whole request before they
    // are applied.
    EXPECT_EQ(ListaSesiones[m0].grupoReasignado, NINGUNO);
    EXPECT_EQ(ListaSesiones[m0].aulaReasignada, NINGUNO);
}

TEST_F(EditorSesion, VaciarLaCajaQuitaLaReasignacionDelBloqueSinPreguntar) {
    AnilloMixto();
    for (int s : {m0, m1})
        ListaSesiones[s].profesorReasignado = p2;
    AplicarReasignacion(m0, Peticion(""));
    EXPECT_TRUE(InterfazDePrueba().Mensajes().empty());
    EXPECT_EQ(ListaSesiones[m0].profesorReasignado, NINGUNO);
    EXPECT_EQ(ListaSesiones[m1].profesorReasignado, NINGUNO);
}

TEST_F(EditorSesion, UnaSesionColocadaNoSeReasigna) {
    AnilloMixto();
    // Placing one member is enough to block the request: none of the three fields changes in any
    // session of the ring.
    Colocar(m0, 0);
    AplicarReasignacion(m0, Peticion("P2", "1B", "A1"));
    for (int s : {m0, m1, h}) {
        EXPECT_EQ(ListaSesiones[s].profesorReasignado, NINGUNO);
        EXPECT_EQ(ListaSesiones[s].grupoReasignado, NINGUNO);
        EXPECT_EQ(ListaSesiones[s].aulaReasignada, NINGUNO);
    }
}

TEST_F(EditorSesion, ElGrupoYElAulaReasignados) {
    // MAT block of 1A and P1, FIS of 1B and P1 (another block), HIS of 1A and P3.
    m0 = NuevaSesion(mat, 2, 0, 2);
    m1 = NuevaSesion(mat, 2, 1, 2);
    const int f = NuevaSesion(fis);
    h = NuevaSesion(his);
    ListaSesiones[m0].bloque = ListaSesiones[m1].bloque = 7;
    Anillar({m0, f, m1, h});
    // 1B is the group of FIS: asked, with FIS's teacher.
    InterfazDePrueba().Esperar("El grupo reasignado tiene FIS del profesor P1", IDYES);
    // A2 is in nobody's session: no question; the room goes to the block and to FIS (same teacher).
    AplicarReasignacion(m0, Peticion("", "1B", "A2"));
    EXPECT_EQ(InterfazDePrueba().Pendientes(), 0u);
    EXPECT_EQ(ListaSesiones[m0].grupoReasignado, g2);
    EXPECT_EQ(ListaSesiones[m1].grupoReasignado, g2);
    EXPECT_EQ(ListaSesiones[f].grupoReasignado, NINGUNO);
    EXPECT_EQ(ListaSesiones[m0].aulaReasignada, a2);
    EXPECT_EQ(ListaSesiones[m1].aulaReasignada, a2);
    EXPECT_EQ(ListaSesiones[f].aulaReasignada, a2);
    // HIS shares the group of the MAT block but not its teacher, so the room does not reach it.
    EXPECT_EQ(ListaSesiones[h].aulaReasignada, NINGUNO);
}

TEST_F(EditorSesion, DisgregarFueraDeConexionesGuardaElBloqueYSeOfreceSoloConVariasPartes) {
    const int s = Cadena(mat, 3);
    for (int k = 0; k < 3; ++k)
        ListaSesiones[s + k].bloque = 4;
    const int solo = Cadena(his);
    EXPECT_TRUE(PuedeDisgregarEditor(s));
    EXPECT_FALSE(PuedeDisgregarEditor(solo));
    ListaSesiones[s].conexionFlex = 3;
    EXPECT_FALSE(PuedeDisgregarEditor(s)) << "not with a flexible connection";
    ListaSesiones[s].conexionFlex = NINGUNO;

    // Called on the middle member, to show that the whole ring breaks up whichever session the
    // editor is on.
    DisgregarSesionEditor(s + 1);
    for (int k = 0; k < 3; ++k) {
        const RegSesion& q = ListaSesiones[s + k];
        // A session on its own is a ring of one, linked to itself, with one part numbered 0.
        EXPECT_EQ(q.siguiente, s + k);
        EXPECT_EQ(q.partes, 1);
        EXPECT_EQ(q.parte, 0);
        EXPECT_EQ(q.disgregada, 1);
        EXPECT_EQ(q.bloque, 4) << "the block can be joined again";
    }
    EstablecerSesionEditada(s);
    EXPECT_EQ(Utf8DeLatin1(TextoDuracionSesion(s)), "Sesi\u00f3n actual disgregada - Duraci\u00f3n : 1");
}

TEST_F(EditorSesion, DisgregarEnUnaConexionDejaUnAnilloPorColumna) {
    // Connection 5: two rows, two columns, built column by column as the preparation does.
    const int c = 5;
    RegConexion& cx = ListaConexiones[c];
    ASSERT_TRUE(ReservarLineasConex(cx));
    cx.filas = 2;
    cx.columnas = 2;
    // The cell array has one row more than the connection has lines: (2 + 1) * 2 = 6 cells here.
    ASSERT_TRUE(ReservarCeldasConex(cx, (cx.filas + 1) * cx.columnas));
    int s[4];
    for (int k = 0; k < 4; ++k) {
        // k runs down each column: 0 and 1 are MAT and HIS of column 0, 2 and 3 those of column 1.
        // The column is also the part number.
        s[k] = NuevaSesion(k % 2 ? his : mat, 2, k / 2, 2);
        RegSesion& q = ListaSesiones[s[k]];
        q.conexion = c;
        q.fila = static_cast<unsigned char>(k % 2);
        q.columna = static_cast<unsigned char>(k / 2);
        q.bloque = 2;
        CeldaConexion* celda = PtrCeldaConex(c, q.fila, q.columna);
        celda->linea = q.linea;
        celda->parte = q.parte;
        celda->partes = 2;
    }
    // The starting ring crosses the columns (0, 3, 2, 1), so the expected pairs 0-1 and 2-3 cannot
    // be reached by keeping the old links.
    Anillar({s[0], s[3], s[2], s[1]});
    DisgregarSesionEditor(s[0]);
    EXPECT_EQ(ListaSesiones[s[0]].siguiente, s[1]);
    EXPECT_EQ(ListaSesiones[s[1]].siguiente, s[0]);
    EXPECT_EQ(ListaSesiones[s[2]].siguiente, s[3]);
    EXPECT_EQ(ListaSesiones[s[3]].siguiente, s[2]);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(ListaSesiones[s[k]].partes, 1);
        // The connection's cells repeat the part data of the sessions, so both copies have to
        // change together.
        EXPECT_EQ(PtrCeldaConex(c, k % 2, k / 2)->partes, 1);
        EXPECT_EQ(PtrCeldaConex(c, k % 2, k / 2)->parte, 0);
    }
    EXPECT_EQ(SolucionModificada, 1);
}

TEST_F(EditorSesion, OtraSesionRecorreLasSesionesDeLaLineaYVuelveALaPrimera) {
    const int s0 = Cadena(mat), s1 = Cadena(his), s2 = Cadena(mat), s3 = Cadena(mat);
    (void)s1;
    EstablecerSesionEditada(s0);
    // The search skips s1, which is of another line, and goes s0, s2, s3 and back to s0 without
    // any message.
    int d = OtraSesionEdicion(s0);
    EXPECT_EQ(d, s2);
    EXPECT_EQ(SesionEditada, s2);
    d = OtraSesionEdicion(d);
    EXPECT_EQ(d, s3);
    EXPECT_EQ(OtraSesionEdicion(d), s0);
    EXPECT_TRUE(InterfazDePrueba().Mensajes().empty());
}

TEST_F(EditorSesion, LaBusquedaSinResultadoConservaLaSesion) {
    const int s0 = Cadena(mat, 2);
    std::strcpy(EdicionSesion.Asig, "MAT");
    std::strcpy(EdicionSesion.Grup, "1B");
    InterfazDePrueba().Esperar("Esta sesi\u00f3n no existe");
    EXPECT_EQ(BuscarSesionCriterios(s0), s0);
    // With a fitting description: the session, then the next member of its ring.
    std::strcpy(EdicionSesion.Grup, "1A");
    // Starting from no session, the search finds s0 and then moves on, so the result is the ring's
    // second member and not s0 itself.
    EXPECT_EQ(BuscarSesionCriterios(-1), ListaSesiones[s0].siguiente);
    // Closing without a description looks for nothing and says nothing.
    EdicionSesion = RegEdicionSesion{};
    EXPECT_EQ(CerrarEdicionSesion(-1), -1);
    EXPECT_TRUE(InterfazDePrueba().Pendientes() == 0);
}

TEST_F(EditorSesion, LaFilaDeLaRejillaEligeLaSesionSinColocarDeEsaLinea) {
    const int colocada = Cadena(mat);
    const int libre = Cadena(mat);
    // The type is one of the criteria, so both sessions must carry the 'G' that is passed below.
    ListaSesiones[colocada].tipo = ListaSesiones[libre].tipo = 'G';
    Colocar(colocada, 0);
    // The placed session comes first in the list but is passed over, because the grid row stands
    // for what is still to be placed.
    EXPECT_EQ(SesionDeFilaAsig("MAT", "P1", "1A", "", "1", "G"), libre);
    EXPECT_EQ(SesionEditada, libre);
    EXPECT_STREQ(EdicionSesion.Duracion, "1");
}

TEST_F(EditorSesion, DistribucionDeUnaLineaSinConexion) {
    std::strcpy(ListaAsignaturas[mat].NHORAS, "3");
    ListaNombresAsig[ListaAsignaturas[mat].indNombreAsig].COLORFONDO = 0x00FF8040;
    const int b = Cadena(mat, 2);
    Cadena(mat);
    Distribucion d = CalcularDistribucion(b, NINGUNO, "3");
    // Three columns for three periods: two for the parts of the double and one for the single
    // session.
    ASSERT_EQ(d.columnas, 3);
    EXPECT_EQ(d.filas, 1);
    EXPECT_EQ(d.alto0, 9);
    // A column widens into the next one only when the same session continues there: part 0 of the
    // double does, its last part and the single do not.
    const bool ensanchar[3] = {true, false, false};
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(d.Celda(c, 0).color, 0x00FF8040u) << c;
        EXPECT_EQ(d.Celda(c, 0).ensanchar, ensanchar[c]) << c;
    }
    // Without a session everything stays white.
    d = CalcularDistribucion(-1, NINGUNO, "3");
    for (const CeldaDistribucion& c : d.celdas)
        EXPECT_EQ(c.color, 0xFFFFFFu);
    // With half periods the columns are half periods.
    usarMediasHoras = 1;
    // \xBD is the Latin-1 one-half sign, so 1½ periods make three half-period columns. The global
    // flag is put back afterwards for the tests that follow.
    EXPECT_EQ(CalcularDistribucion(b, NINGUNO, "1\xBD").columnas, 3);
    usarMediasHoras = 0;
}

TEST_F(EditorSesion, DistribucionDeUnaConexionConSusBloquesDeColumnas) {
    const int c = 6;
    RegConexion& cx = ListaConexiones[c];
    ASSERT_TRUE(ReservarLineasConex(cx));
    cx.filas = 1;
    cx.columnas = 4;
    ASSERT_TRUE(ReservarCeldasConex(cx, 2 * cx.columnas));
    ListaNombresAsig[ListaAsignaturas[mat].indNombreAsig].COLORFONDO = 0x000000FF;
    // Columns 0 and 1 hold one block of MAT (block 3), column 2 a part of block 4 without line, column 3 nothing.
    for (int j = 0; j < 2; ++j) {
        CeldaConexion* e = PtrCeldaConex(c, 0, j);
        e->linea = mat;
        e->parte = static_cast<int16_t>(j);
        e->partes = 2;
    }
    const unsigned char bloques[4] = {3, 3, 4, 255};
    for (int j = 0; j < 4; ++j)
        PtrCeldaConex(c, 1, j)->duracion = bloques[j];
    const int s = Cadena(mat);
    const Distribucion d = CalcularDistribucion(s, c, "2");
    EXPECT_EQ(d.columnas, 2) << "up to the last column with a line";
    // The drawing has the row of blocks on top, then the single line of the connection.
    EXPECT_EQ(d.filas, 2);
    EXPECT_EQ(d.alto0, 3);
    EXPECT_EQ(d.Celda(0, 0).color, 0xFFFFFFu) << "odd block: white";
    // Columns 0 and 1 are both block 3, so the first joins the second; column 2 is block 4, which
    // ends the joining at column 1.
    EXPECT_TRUE(d.Celda(0, 0).ensanchar);
    EXPECT_FALSE(d.Celda(1, 0).ensanchar) << "the next column is another block";
    EXPECT_EQ(d.Celda(0, 1).color, 0x000000FFu);
    EXPECT_TRUE(d.Celda(0, 1).ensanchar);
    EXPECT_FALSE(d.Celda(1, 1).ensanchar);
}

TEST_F(EditorSesion, ElTextoLibreSeGuardaSeBorraYRechazaNombresDesconocidos) {
    // The size of the week is set here because the stored slot depends on it: day 1, half period 3
    // gives 1 * 6 * 2 + 3 = 15.
    nDias = 5;
    nHoras = 6;
    ASSERT_EQ(TextoLibreEditor(), 0) << "a record is reserved";
    TextoLibreDialogo d = LeerTextoLibreEditor(0, ListaGrupos, g2);
    EXPECT_EQ(d.grup, "1B") << "the view's group";
    EXPECT_TRUE(d.prof.empty());
    // \xED is í in Latin-1. The literal is split because the following a is a hexadecimal digit
    // and would be read as part of the escape.
    d.lineas[0] = "Tutor\xED"
                  "a";
    d.lineas[4] = std::string(30, 'x');
    d.prof = "P2";
    ASSERT_TRUE(GuardarTextoLibreEditor(d, 1, 3));
    const RegTextoLibre& t = ListaTextosLibres[0];
    EXPECT_EQ(t.franja, 1 * 6 * 2 + 3);
    EXPECT_EQ(t.grupo, g2);
    EXPECT_EQ(t.profesor, p2);
    EXPECT_EQ(t.aula, NINGUNO);
    EXPECT_STREQ(t.lineas[0], "Tutor\xED"
                              "a");
    // Thirty characters are cut to 25. strnlen stops at 25, so the check does not rely on a
    // terminator after a full line.
    EXPECT_EQ(std::string(t.lineas[4], strnlen(t.lineas[4], 25)), std::string(25, 'x'));
    EXPECT_EQ(SolucionModificada, 1);
    EXPECT_EQ(BuscarTextoEnCelda(1, 3, ListaGrupos, g2), 0);

    // An unknown group stores nothing.
    TextoLibreDialogo otro = d;
    otro.grup = "9Z";
    otro.lineas[0] = "Otra";
    InterfazDePrueba().Esperar("Grupo desconocido");
    EXPECT_FALSE(GuardarTextoLibreEditor(otro, 2, 0));
    EXPECT_STREQ(t.lineas[0], "Tutor\xED"
                              "a");
    EXPECT_EQ(t.franja, 1 * 6 * 2 + 3);

    // No teacher, group or room: the free text is deleted.
    TextoLibreDialogo nadie;
    // Deleting counts as success. The record stays in the list with its slot at -1, and the cell
    // search no longer finds it.
    ASSERT_TRUE(GuardarTextoLibreEditor(nadie, 1, 3));
    EXPECT_EQ(t.franja, -1);
    EXPECT_EQ(BuscarTextoEnCelda(1, 3, ListaGrupos, g2), -1);
}

} // namespace
