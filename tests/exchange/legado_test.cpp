// Legacy binary documents and solution files. The files are written here,
// field by field, from the byte layouts of each version, without the
// reader's code; then read back, refused when damaged, and mutated.

#include "exchange/generador_legado.h"
#include "exchange/legado.h"
#include "exchange/programa_prueba.h"
#include "model/confcelda.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "model/servicios.h"
#include "platform/archivos.h"
#include "platform/interfaz.h"
#include "platform/medidas.h"
#include "printing/horario.h"
#include "printing/impresion.h"
#include "platform/texto.h"
#include "shell/documento.h"
#include "support/interfaz_prueba.h"
#include "support/plazo_prueba.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The fixture runs a test as a round trip: generated bytes go to a file through Escribir, Leer
// loads that path into the global model, and the test then inspects the model's counters and
// lists. The model is global, so a second Leer in the same test starts from what the first one
// left. Several tests rely on this to show that nothing of an earlier document survives. Answers
// and expected messages are queued on the test interface before the call that consumes them.
class Legado : public ::testing::Test {
protected:
    // A fatal failure in Preparar ends SetUp here, before the folder exists, and GoogleTest then
    // skips the test body. TearDown still runs in that case, so Terminar is also reached after an
    // incomplete preparation.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(programa_.Preparar());
        carpeta_ = NuevaCarpetaPrueba("datos");
    }
    void TearDown() override { programa_.Terminar(); }
    // The stream is a temporary, destroyed at the end of its statement, so the bytes are flushed
    // and the file closed before the path is returned to a reader. Binary mode keeps line ends and
    // control bytes as given. Writing the same name again replaces the earlier contents.
    std::string Escribir(const std::string& nombre, const std::string& contenido) {
        const std::string ruta = UnirRuta(carpeta_, nombre);
        std::ofstream(ruta, std::ios::binary) << contenido;
        return ruta;
    }
    // The model a refusal leaves.
    void ModeloVacio() {
        EXPECT_FALSE(DatosCargados);
        EXPECT_FALSE(HaySolucion);
        EXPECT_EQ(NumGrupos + NumProfesores + NumAulas + NumAsignaturas + NumNombresAsig, 0);
        // Days and periods are not expected to be zero after a refusal, just within 1 and their
        // maximum, unlike the entity counts above.
        EXPECT_GE(nDias, 1);
        EXPECT_LE(nDias, MaxDias);
        EXPECT_GE(nHoras, 1);
        EXPECT_LE(nHoras, MaxHoras);
    }

    ProgramaPrueba programa_;
    std::string carpeta_;
};

// Turns a fixed character array of the model into a string, so that EXPECT_EQ compares contents
// and not addresses. The argument must be non-null and end in a zero byte.
std::string Texto(const char* t) {
    return t;
}

TEST_F(Legado, CadaVersionHastaGLeeSusRegistros) {
    for (const std::string firma : {"ZARVIS-V2.00", "ZARVIS-V5.00", "ZARVIS-V5.10", "ZARVIS-V8.00", "ZARVIS-V9.00",
                                    "ZARVIS-VA.00", "ZARVIS-VB.00", "ZARVIS-VC.00", "ZARVIS-VD.00", "ZARVIS-VG.00"}) {
        SCOPED_TRACE(firma);
        // The character after "ZARVIS-V" is the version. The comparisons below rest on character
        // order, where digits come before letters, so '9' < 'A' and v <= '8' leaves out every
        // lettered version.
        const char v = firma[8];
        // An ASSERT leaves the whole test, not just this turn of the loop, so the versions after a
        // failing one are not tried. The trace above names the signature that failed.
        ASSERT_EQ(Leer(Escribir("CENTRO.DAT", DocumentoHastaG(firma)).c_str()), 1);
        EXPECT_TRUE(DatosCargados);
        EXPECT_FALSE(HaySolucion);
        EXPECT_EQ(Texto(VersionDocumento), firma);
        EXPECT_EQ(nDias, 5);
        EXPECT_EQ(nHoras, 6);
        EXPECT_EQ(Corte1, 3);
        EXPECT_EQ(Corte5, 2);
        EXPECT_EQ(Corte2, 5);
        ASSERT_EQ(NumNombresAsig, 2);
        ASSERT_EQ(NumGrupos, 2);
        ASSERT_EQ(NumProfesores, 2);
        ASSERT_EQ(NumAulas, 1);
        ASSERT_EQ(NumAsignaturas, 1);
        // Subject names: POND 1 before 5; texts of versions before B from the DOS code page.
        EXPECT_EQ(Texto(ListaNombresAsig[0].ABREV), "MAT");
        EXPECT_EQ(ListaNombresAsig[0].POND, v <= '4' ? 1 : 3);
        // In the DOS code page á is byte A0, which becomes E1 in the Windows one. From B on no
        // conversion is expected, so A0 comes through as it stands.
        EXPECT_EQ(Texto(ListaNombresAsig[0].NOMBRE), v < 'B' ? "Matem\xE1ticas" : "Matem\xA0ticas");
        EXPECT_EQ(Texto(ListaNombresAsig[0].ABREV8), v >= 'C' ? "MATEMAT" : "");
        // Versions without a stored colour get the one ColorConexion gives for the entry's own
        // index, here 1.
        EXPECT_EQ(ListaNombresAsig[1].COLORFONDO, v >= 'D' ? 0x00FF00 : ColorConexion(1));
        // Groups: short names give level, course and letter from the abbreviation.
        const RegEntidad& g0 = ListaGrupos[0];
        EXPECT_EQ(Texto(g0.NIVEL), "1");
        EXPECT_EQ(Texto(g0.CURSO), "B");
        EXPECT_EQ(Texto(g0.GRUPO), "A");
        EXPECT_EQ(Texto(g0.TURNO), "");
        EXPECT_EQ(g0.MAXALUM, 30);
        const RegEntidad& g1 = ListaGrupos[1];
        // The three values are 2ESA cut from its end: the last character is the letter A, the one
        // before it the course S, and what remains, 2E, the level. Group 0 follows the same cut
        // with level 1, course B and letter A.
        if (v <= '8') {
            EXPECT_EQ(Texto(g1.NIVEL), "2E");
            EXPECT_EQ(Texto(g1.CURSO), "S");
            EXPECT_EQ(Texto(g1.GRUPO), "A");
        } else if (v == '9') {
            EXPECT_EQ(Texto(g1.NIVEL), "ESO2A");
            EXPECT_EQ(Texto(g1.CURSO), "ABC");
            EXPECT_EQ(Texto(g1.GRUPO), "A");
        } else {
            EXPECT_EQ(Texto(g1.TURNO), "M");
            EXPECT_EQ(Texto(g1.NIVEL), "ESO");
            EXPECT_EQ(Texto(g1.TUTOR), "Tutor");
        }
        EXPECT_EQ(Texto(ListaGrupos[0].DESCRIP), v >= 'C' ? "Primero" : "");
        // Teachers: the limit pair, the first term of the code from C on, N.
        const RegEntidad& p = ListaProfesores[0];
        EXPECT_EQ(Texto(p.ABREV), "PGA");
        // Version 2 gives the widest pair for a 6-period day, from 1 to 6. The later versions
        // tried here give 2 to 5.
        EXPECT_EQ(p.MAXHDIA, v == '2' ? 6 : 5);
        EXPECT_EQ(p.MINHDIA, v == '2' ? 1 : 2);
        EXPECT_EQ(p.N, v >= 'C' ? 7 : 10);
        // The literal is split because a hexadecimal escape takes in as many hex digits as follow
        // it: "\xEDa" would be read as one escape that does not fit a char. "Matem\xE1ticas" needs
        // no split, since t is not a hex digit.
        EXPECT_EQ(Texto(p.NOMBRE), v < 'B' ? "Garc\xED"
                                             "a"
                                           : "Garc\xA1"
                                             "a");
        EXPECT_EQ(Texto(p.DEPART), v >= 'C' ? "Ciencias" : "-");
        EXPECT_EQ(p.condicion[0], v >= 'A' ? 'A' : '\0');
        EXPECT_EQ(UsarMacrosPref, v >= '9' ? 1 : 0); // the line's code of 9 and A, the teacher's from A
        // Grids: day 1, period 2 is half periods 16 and 17.
        EXPECT_EQ(p.CUAD[16], 'x');
        // Day and period count from 0 and a day takes 12 half periods here, so the period starts
        // at 1 * 12 + 2 * 2 = 16 and fills 16 and 17. Slot 15, the half before it, must stay
        // unmarked.
        EXPECT_EQ(p.CUAD[17], 'x');
        EXPECT_EQ(p.CUAD[15], '.');
        EXPECT_EQ(ListaAulas[0].CUAD[0], '2');
        EXPECT_EQ(Texto(ListaAulas[0].EDIFICIO), v >= 'C' ? "B" : "");
        // The line, its names resolved.
        const RegAsignatura& a = ListaAsignaturas[0];
        EXPECT_EQ(Texto(a.NHORAS), "3");
        // One digit per session: the three ones add up to the 3 of NHORAS.
        EXPECT_EQ(Texto(a.SESI), "111");
        EXPECT_EQ(a.NALUM, 25);
        EXPECT_EQ(a.indNombreAsig, 0);
        EXPECT_EQ(a.indGrupo, 0);
        EXPECT_EQ(a.indProfesor, 0);
        EXPECT_EQ(a.indAula, 0);
        // The same connection number, 12, lands in one of two fields: version D puts it in
        // NCONFLEX and turns usarConexFlex on, the other versions put it in NCON. The field not
        // used holds kNinguno.
        EXPECT_EQ(a.NCON, v == 'D' ? kNinguno : 12);
        EXPECT_EQ(a.NCONFLEX, v == 'D' ? 12 : kNinguno);
        EXPECT_EQ(usarConexFlex, v == 'D' ? 1 : 0);
        EXPECT_EQ(a.NIVELCON, v >= 'D' ? 2 : kNinguno);
        if (v == '9' || v == 'A') {
            // Version 9 named the day of every term by a digit; from A a digit counts days.
            EXPECT_EQ(a.condicion[0], v == '9' ? 'A' : '1');
            // The two terms checked start at positions 0 and 4. For version 9 the day digits turn
            // into letters, 1 into A and 3 into C, while from A on they stay digits. The x at
            // position 5 shows that the character after the digit is left alone.
            EXPECT_EQ(a.condicion[4], v == '9' ? 'C' : '3');
            EXPECT_EQ(a.condicion[5], 'x');
        }
        // Teacher subjects, comment and connection colours.
        EXPECT_EQ(NumAsigProf, v >= 'A' ? 1 : 0);
        // Before A the list is expected to be empty, so its first entry is examined just for the
        // versions that fill it.
        if (v >= 'A') {
            EXPECT_EQ(ListaAsigProf[0].indNombreAsig, 0);
            EXPECT_EQ(ListaAsigProf[0].profesores[0], 0);
            EXPECT_EQ(ListaAsigProf[0].NGR[0], 2);
        }
        EXPECT_EQ(Texto(ComentarioDatos), v >= '4' ? "Comentario" : "");
        // The list is indexed by the connection number itself, so the line's connection 12 is
        // entry 12. Its fallback colour is computed from that same number.
        EXPECT_EQ(ListaConexiones[12].COLORFONDO, v >= 'D' ? 0x123456 : ColorConexion(12));
    }
}

// From H on one file carries both the data and the solution: a single Leer must set HaySolucion
// with no second file opened.
TEST_F(Legado, CadaVersionDesdeHTraeSuSolucion) {
    for (const std::string firma : {"ZARVIS-VH.00", "ZARVIS-VK.00", "ZARVIS-VM.00", "ZARVIS-VO.00", "ZARVIS-VR.00",
                                    "ZARVIS-VS.00", "ZARVIS-VT.00", "ZARVIS-VX.00"}) {
        SCOPED_TRACE(firma);
        const char v = firma[8];
        ASSERT_EQ(Leer(Escribir("CENTRO.DAT", DocumentoDesdeH(firma)).c_str()), 1);
        EXPECT_TRUE(DatosCargados);
        EXPECT_TRUE(HaySolucion);
        // Loading fills the whole model, yet it must not count as an edit by the user.
        EXPECT_FALSE(DatosModificados);
        EXPECT_EQ(NumNombresAsig, 2);
        // Cuts 3 and 5 of a 6-period day: three intervals.
        EXPECT_EQ(NumIntervalos, 3);
        // Limits are in half periods, so the cuts double: 3 gives 6, 5 gives 10, and the end of
        // the 6-period day gives 12. The intervals are 0 to 6, 6 to 10 and 10 to 12, and -1 closes
        // the list.
        EXPECT_EQ(std::vector<int>(LimitesIntervalos, LimitesIntervalos + 5), (std::vector<int>{0, 6, 10, 12, -1}));
        // Some thresholds fall between the versions tried: of this list R is the first to reach
        // 'P', and M the first to reach 'L' further down.
        EXPECT_EQ(Texto(ListaNombresAsig[0].DENIVEL), v >= 'P' ? "ESO" : "");
        EXPECT_EQ(Texto(ListaProfesores[0].NOMBRE), "Garc\xED"
                                                    "a");
        EXPECT_EQ(ListaProfesores[0].MAXHDIA, 5);
        EXPECT_EQ(ListaProfesores[0].MINHDIA, 2);
        EXPECT_EQ(Texto(ListaProfesores[0].EMAIL), v >= 'S' ? "pga@instituto.es" : "");
        EXPECT_EQ(ListaProfesores[0].CUAD[5], 'p');
        EXPECT_EQ(ListaProfesores[0].CUAD[6], '.');
        EXPECT_EQ(ListaGrupos[1].marco, v >= 'K' ? 1 : 0);
        // The line without a subject is freed; three rooms make alternative rooms.
        EXPECT_EQ(ListaAsignaturas[1].id, kNinguno);
        // From M on the field no longer holds a position in the room list but the value that
        // stands for a set of alternative rooms, and usarAulasAlter goes on with it. Before M it
        // is the plain index 0.
        EXPECT_EQ(ListaAsignaturas[0].indAula, v >= 'M' ? 29998 : 0);
        EXPECT_EQ(usarAulasAlter, v >= 'M' ? 1 : 0);
        EXPECT_EQ(NumAsigProf, 1);
        EXPECT_EQ(NumAsigDepart, v >= 'L' ? 1 : 0);
        EXPECT_EQ(NumConciertos, v >= 'T' ? 1 : 0);
        EXPECT_EQ(usarBandas, v >= 'T' ? 1 : 0);
        EXPECT_EQ(usarConcierto, v >= 'T' ? 1 : 0);
        EXPECT_EQ(usarNombresAsig, 0);
        // The connection's cell table has a whole week of columns.
        const RegConexion& c = ListaConexiones[12];
        EXPECT_EQ(c.COLORFONDO, 0x123456);
        EXPECT_EQ(c.filas, 1);
        // 5 days of 6 periods make 30 columns.
        EXPECT_EQ(c.columnas, 30);
        // The solution: two sessions in the grids, one unplaced.
        EXPECT_EQ(UltimaSesion, 2);
        // An occupancy slot holds the index of the session that fills it. Session 0 takes half
        // periods 2 and 3, the second period of the first day. Session 1 is in slot 14, which is
        // 12 + 2, the same period one day later. UltimaSesion is the last index, so 2 means three
        // sessions.
        EXPECT_EQ(ListaGrupos[0].ocupacion[2], 0);
        EXPECT_EQ(ListaGrupos[0].ocupacion[3], 0);
        EXPECT_EQ(ListaProfesores[0].ocupacion[14], 1);
        // A session without a place stays in the list with position -1, and is not dropped.
        EXPECT_EQ(ListaSesiones[2].posicion, -1);
        EXPECT_EQ(ListaSesiones[2].estado, 0);
        EXPECT_EQ(Texto(ComentarioSolucion), "Soluci\xF3n");
        // The free text: an unknown teacher of version H keeps none.
        EXPECT_EQ(ListaTextosLibres[0].franja, 4);
        EXPECT_EQ(ListaTextosLibres[0].profesor, v == 'H' ? kNinguno : 0);
        EXPECT_EQ(ListaTextosLibres[0].grupo, 0);
        EXPECT_EQ(Texto(ListaTextosLibres[0].lineas[0]), "Recreo");
        EXPECT_EQ(ListaComentarios[0].tipo, 'P');
        EXPECT_EQ(Texto(ListaComentarios[0].texto), "Jefe de estudios");
        // An entry whose entity is kNinguno is unused, which is how the end of the comments is
        // recognised here.
        EXPECT_EQ(ListaComentarios[1].entidad, kNinguno);
    }
}

TEST_F(Legado, UnDocumentoHSeAbreConSuSolucionYSeImprime) {
    // Through the opener, which asks for no solution file from version H on.
    InstalarLectorLegado();
    // The reader has to be installed first, because AbrirDocumento is the general opener and not
    // the Leer used by most of these tests.
    AbrirDocumento(Escribir("CENTRO.DAT", DocumentoDesdeH("ZARVIS-VH.00")));
    ASSERT_TRUE(DatosCargados);
    EXPECT_TRUE(HaySolucion);
    EXPECT_TRUE(InterfazDePrueba().Elecciones().empty());
    // The report needs a cell configuration for the model and view it prints, so defaults are set
    // for every pair. Models count from 0, views from 1.
    for (int m = 0; m < NumModelos; ++m)
        for (int v = 1; v <= NumVistas; ++v)
            PonerConfCeldaDefecto(v, m, 0);
    MedidorFijo medidor;
    const DocumentoImpreso doc = InformeHorarios(1, EleccionImpresion{}, EstadoVistaImpresion{}, medidor);
    ASSERT_FALSE(doc.paginas.empty());
    // Both placed sessions of the teacher print their subject in a cell.
    int celdas = 0;
    // The condition adds 1 for a text element that is exactly MAT and 0 otherwise. The check below
    // asks for at least 2 rather than exactly 2, leaving room for the name to appear elsewhere on
    // the page.
    for (const PaginaImpresa& p : doc.paginas)
        for (const ElementoDibujo& q : p.lista.elementos)
            celdas += q.tipo == TipoElemento::Texto && q.texto == "MAT";
    EXPECT_GE(celdas, 2);
    LiberarFuentesConfCeldas();
}

// The half periods of the week are numbered 0 to 59. A session of two halves starting at 58 fills
// 58 and 59 and fits; starting at 59 it would need slot 60, past the week. The document is still
// accepted then, and just that session is left unplaced.
TEST_F(Legado, LaUltimaMediaHoraDelDiaSeColocaYLaSiguienteNo) {
    OpcionesH o;
    o.posicion0 = 58; // 5 x 6 periods: 60 half periods
    ASSERT_EQ(Leer(Escribir("A.DAT", DocumentoDesdeH("ZARVIS-VT.00", o)).c_str()), 1);
    EXPECT_EQ(ListaSesiones[0].posicion, 58);
    EXPECT_EQ(ListaGrupos[0].ocupacion[59], 0);
    o.posicion0 = 59;
    ASSERT_EQ(Leer(Escribir("A.DAT", DocumentoDesdeH("ZARVIS-VT.00", o)).c_str()), 1);
    EXPECT_EQ(ListaSesiones[0].posicion, -1);
    // Slot 59 held session 0 after the previous reading. Finding -1 shows both that the old
    // solution was cleared and that the failed placement left no half session behind.
    EXPECT_EQ(ListaGrupos[0].ocupacion[59], -1);
}

// A room's occupancy is laid out in rows of FranjasPorMarco slots, one row for each session
// sharing the same time. At half period 2, session 0 goes to row 0 and session 1 to row 1. Session
// 2 finds the room full and loses its place, so the order of the sessions decides which one is
// lifted.
TEST_F(Legado, UnAulaQueAdmiteDosLevantaLaTerceraSesion) {
    OpcionesH o;
    o.tresEnAula = true;
    ASSERT_EQ(Leer(Escribir("A.DAT", DocumentoDesdeH("ZARVIS-VT.00", o)).c_str()), 1);
    EXPECT_EQ(ListaSesiones[0].posicion, 2);
    EXPECT_EQ(ListaSesiones[1].posicion, 2);
    EXPECT_EQ(ListaSesiones[2].posicion, -1);
    EXPECT_EQ(ListaAulas[0].ocupacion[2], 0);
    EXPECT_EQ(ListaAulas[0].ocupacion[FranjasPorMarco + 2], 1);
    EXPECT_EQ(ListaAulas[0].ocupacion[2 * FranjasPorMarco + 2], -1);
}

TEST_F(Legado, LosComentariosDelArchivoCompaneroHastaUnTipoDesconocido) {
    OpcionesH o;
    o.sinComentarios = true;
    // The companion file is 14 bytes of heading followed by records of 316 bytes, with the type at
    // byte 0, the entity's short name at 1 and the text at 6. The last record has a known type and
    // a known teacher, so its absence from the model shows that reading stops at the X and does
    // not skip over it.
    const std::string companero = std::string(14, 'c') + Reg(316).B(0, 'G').T(1, "2ESA").T(6, "Grupo bilingue").b +
                                  Reg(316).B(0, 'X').T(1, "PGA").T(6, "Otro").b +
                                  Reg(316).B(0, 'P').T(1, "PGA").T(6, "Tras el desconocido").b;
    // It shares the base name of the document and must be on disk before Leer, which picks it up
    // while reading CENTRO.DAT.
    Escribir("CENTRO.ZOM", companero);
    ASSERT_EQ(Leer(Escribir("CENTRO.DAT", DocumentoDesdeH("ZARVIS-VK.00", o)).c_str()), 1);
    EXPECT_EQ(ListaComentarios[0].tipo, 'G');
    // The short name 2ESA has been resolved to the index of the second group.
    EXPECT_EQ(ListaComentarios[0].entidad, 1);
    EXPECT_EQ(Texto(ListaComentarios[0].texto), "Grupo bilingue");
    EXPECT_EQ(ListaComentarios[1].entidad, kNinguno);
    EXPECT_EQ(ListaComentarios[2].entidad, kNinguno);
}

TEST_F(Legado, LosArchivosDanadosSeRechazanYDejanElModeloVacio) {
    const std::string g = DocumentoHastaG("ZARVIS-VG.00");
    OpcionesH ocho, roto, sesiones, conciertos, sesionesNegativas;
    ocho.dias = 8;
    // The solution has sessions 0 to 2, so a link to 99 leads outside the ring.
    roto.siguiente0 = 99;
    // Header counts any int may hold: refused without an overflow on the way.
    sesiones.cabecera = {{8, 2147483647}};
    conciertos.cabecera = {{27, 2147483647}};
    // Written as a subtraction because 2147483648 does not fit an int, and the minus sign is
    // applied after the literal has its type.
    sesionesNegativas.cabecera = {{8, -2147483647 - 1}};
    // Two kinds of refusal are told apart by the message: a count above what the model can hold
    // "no cabe", while an impossible value, a broken link or a truncated file is "defectuoso". The
    // signature takes 12 bytes, so g.substr(12) keeps a valid body behind a bad signature and
    // nothing else can cause the refusal.
    const struct {
        const char* caso;
        std::string contenido;
        const char* mensaje;
    } casos[] = {
        {"firma", "ZARVIZ-VG.00" + g.substr(12), "incompatible"},
        {"version 1", "ZARVIS-V1.00" + g.substr(12), "incompatible"},
        {"demasiados grupos", DocumentoHastaG("ZARVIS-VG.00", 5, 1001), "no cabe"},
        {"grupos negativos", DocumentoHastaG("ZARVIS-VG.00", 5, -1), "defectuoso"},
        {"ocho dias", DocumentoHastaG("ZARVIS-VG.00", 8), "defectuoso"},
        {"ocho dias H", DocumentoDesdeH("ZARVIS-VT.00", ocho), "defectuoso"},
        {"cortado", g.substr(0, g.size() - 10), "defectuoso"},
        {"cortado H", DocumentoDesdeH("ZARVIS-VT.00").substr(0, 4000), "defectuoso"},
        {"anillo roto", DocumentoDesdeH("ZARVIS-VT.00", roto), "defectuoso"},
        {"sesiones enormes T", DocumentoDesdeH("ZARVIS-VT.00", sesiones), "no cabe"},
        {"conciertos enormes T", DocumentoDesdeH("ZARVIS-VT.00", conciertos), "no cabe"},
        {"sesiones negativas T", DocumentoDesdeH("ZARVIS-VT.00", sesionesNegativas), "defectuoso"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // A document read before: the refusal leaves nothing of either.
        ASSERT_EQ(Leer(Escribir("BIEN.DAT", g).c_str()), 1);
        // The expected fragment has to be announced before Leer, which shows the message during
        // the call.
        InterfazDePrueba().Esperar(c.mensaje);
        EXPECT_EQ(Leer(Escribir("MAL.DAT", c.contenido).c_str()), 0);
        ModeloVacio();
    }
    // A file that cannot be opened has a message of its own, distinct from those for bad contents.
    InterfazDePrueba().Esperar("Imposible abrir");
    EXPECT_EQ(Leer(UnirRuta(carpeta_, "NOEXISTE.DAT").c_str()), 0);
}

// The examination before an open reads the file in the reader program,
// started apart through exec: its verdict comes back as the reason, the
// model of this process untouched.
TEST_F(Legado, ElExamenLeeElArchivoEnElLectorAparte) {
    OpcionesH sesiones;
    sesiones.cabecera = {{8, 2147483647}};
    const std::string g = DocumentoHastaG("ZARVIS-VG.00");
    // An unknown version or a count too large for the model gives a reason but no damage. Damage
    // is kept for contents that break the format or end too soon.
    const struct {
        const char* caso;
        std::string contenido;
        const char* motivo; // empty when it reads whole
        bool danado;
    } casos[] = {
        {"entero G", g, "", false},
        {"entero T", DocumentoDesdeH("ZARVIS-VT.00"), "", false},
        {"version 1", "ZARVIS-V1.00" + g.substr(12), "Archivo incompatible.", false},
        {"demasiados grupos", DocumentoHastaG("ZARVIS-VG.00", 5, 1001), "no cabe", false},
        {"sesiones enormes T", DocumentoDesdeH("ZARVIS-VT.00", sesiones), "no cabe", false},
        {"ocho dias", DocumentoHastaG("ZARVIS-VG.00", 8), "fuera de su formato", true},
        {"cortado H", DocumentoDesdeH("ZARVIS-VT.00").substr(0, 4000), "cortado", true},
    };
    // A marker value that no reading here would leave: the sound G document has 2 groups and a
    // refusal sets 0. If 7 is still there at the end, the files were not read into this process.
    NumGrupos = 7;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Starts as the opposite of the expected result, so the check passes only if
        // ExaminarLegado writes the flag itself.
        bool danado = !c.danado;
        const std::string motivo = ExaminarLegado(Escribir("EXAMEN.DAT", c.contenido), danado);
        // The empty reason needs an exact comparison, since searching for an empty string succeeds
        // in any text.
        if (*c.motivo) {
            EXPECT_NE(motivo.find(c.motivo), std::string::npos) << motivo;
        } else {
            EXPECT_EQ(motivo, "");
        }
        EXPECT_EQ(danado, c.danado);
    }
    EXPECT_EQ(NumGrupos, 7);
}

// A file whose reader never returns is damage, told within the wait; so is
// a reader that crashes on it. A reader that cannot be started is no damage.
// The reader that never ends is cut at a short wait, which the message
// names; the others end on their own, and are given the bound of a wait
// however long a busy machine takes to start them.
TEST_F(Legado, UnLectorQueNoTerminaOSeCaeEsArchivoDefectuoso) {
    const std::string doc = Escribir("CENTRO.DAT", DocumentoHastaG("ZARVIS-VG.00"));
    // Writes a shell script that takes the reader's place and makes it executable, since a newly
    // written file is not. The script for the endless case uses exec, so sleep replaces the shell
    // and ending that one process leaves no child running.
    auto lector = [this](const std::string& nombre, const std::string& guion) {
        const std::string ruta = Escribir(nombre, "#!/bin/sh\n" + guion + "\n");
        std::filesystem::permissions(ruta, std::filesystem::perms::owner_all);
        return ruta;
    };
    // SegundosEspera is in seconds and EsperaLectorLegado in milliseconds. In the same way, the
    // 2000 of the first case appears in its message as 2 seconds.
    const int propia = SegundosEspera * 1000;
    const struct {
        const char* caso;
        std::string programa;
        int espera;
        const char* motivo;
        bool danado;
    } casos[] = {
        {"sin fin", lector("sinfin.sh", "exec sleep 600"), 2000, "no ha terminado en 2 segundos", true},
        {"caido", lector("caido.sh", "kill -SEGV $$"), propia, "fuera de su formato", true},
        {"codigo ajeno", lector("ajeno.sh", "exit 1"), propia, "fuera de su formato", true},
        {"ausente", UnirRuta(carpeta_, "no-existe"), propia, "No se puede ejecutar el lector", false},
    };
    // The three damaged cases end differently: stopped at the limit, killed by a signal, and
    // finished normally with an exit code that is no verdict. In the last case nothing ran at all,
    // which says nothing about the file, so the flag must be false.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        ProgramaLectorLegado = c.programa;
        EsperaLectorLegado = c.espera;
        bool danado = !c.danado;
        const std::string motivo = ExaminarLegado(doc, danado);
        EXPECT_NE(motivo.find(c.motivo), std::string::npos) << motivo;
        EXPECT_EQ(danado, c.danado);
    }
}

// The reader is awaited on the GUI thread: the hourglass shows for the whole
// wait, and the windows are looked after at every step of it.
TEST_F(Legado, LaEsperaDelLectorMuestraElRelojYAtiendeLasVentanas) {
    // The pause of 0.3 seconds makes the wait last long enough to go through its steps. The exit
    // code 1 then yields a non-empty reason, as in the previous test.
    const std::string lector = Escribir("lento.sh", "#!/bin/sh\nsleep 0.3\nexit 1\n");
    std::filesystem::permissions(lector, std::filesystem::perms::owner_all);
    ProgramaLectorLegado = lector;
    bool danado = false;
    EXPECT_NE(ExaminarLegado(Escribir("CENTRO.DAT", DocumentoHastaG("ZARVIS-VG.00")), danado), "");
    const std::vector<int> relojes = InterfazDePrueba().RelojEnEsperas();
    EXPECT_FALSE(relojes.empty()) << "the wait never let the windows be painted";
    // One value is recorded at each step of the wait, and a 0 means the hourglass was off at that
    // moment. The last check, on RelojActivo, asks that it be taken down again once the wait is
    // over.
    EXPECT_EQ(std::count(relojes.begin(), relojes.end(), 0), 0) << "steps of the wait without the hourglass";
    EXPECT_EQ(InterfazDePrueba().RelojActivo(), 0);
}

// Up to G the solution and its free texts live in files beside the document. R07 and T07 belong
// together by their number, so choosing the first brings in the second without another question.
TEST_F(Legado, LaSolucionDeVersionGYSusTextos) {
    const std::string doc = Escribir("CENTRO.DAT", DocumentoHastaG("ZARVIS-VG.00"));
    const std::string sol = Escribir("CENTRO.R07", SolucionHastaG("ZARVIS-VG.00"));
    Escribir("CENTRO.T07", TextosHastaG("ZARVIS-VG.00", 2));
    ASSERT_EQ(Leer(doc.c_str()), 1);
    CarpetaDatos = carpeta_;
    // The answer is queued before the click, which asks for the file at once. The filter checked
    // below is built from the open document's name, so solutions of other documents are not
    // offered.
    InterfazDePrueba().ResponderArchivo(sol);
    ASSERT_TRUE(MAbrirSolClick());
    ASSERT_FALSE(InterfazDePrueba().Elecciones().empty());
    EXPECT_NE(InterfazDePrueba().Elecciones().back().filtro.find("CENTRO.R??"), std::string::npos);
    EXPECT_TRUE(HaySolucion);
    EXPECT_EQ(UltimaSesion, 1);
    const RegSesion& s = ListaSesiones[0];
    EXPECT_EQ(s.linea, 0);
    EXPECT_EQ(s.grupo, 0); // stored with trailing blanks
    EXPECT_EQ(s.profesor, 0);
    // 26 is 2 * 12 + 2: third day, second period. The 40 of the other session is 3 * 12 + 4:
    // fourth day, third period.
    EXPECT_EQ(s.posicion, 26);
    EXPECT_EQ(ListaGrupos[0].ocupacion[26], 0);
    EXPECT_EQ(ListaAulas[0].ocupacion[40], 1);
    EXPECT_EQ(NumTextosLibres, 2);
    EXPECT_EQ(ListaTextosLibres[0].franja, 6);
    EXPECT_EQ(ListaTextosLibres[0].profesor, 0);
    EXPECT_EQ(Texto(ListaTextosLibres[1].lineas[0]), "Patio");
}

TEST_F(Legado, LosTextosLibresAntesDeBVienenDeDosYSeLimitanA3000) {
    // The document and the solution are version G in all three cases, so what decides the
    // conversion is the signature of the texts file itself. The byte A1 becomes ED for A and stays
    // A1 for G. The 4000 texts of the last case are cut to MaxTextosLibres.
    const struct {
        const char* firma;
        int n;
        const char* linea;
    } casos[] = {
        {"ZARVIS-VA.00", 2,
         "Ca\xED"
         "da"},
        {"ZARVIS-VG.00", 2,
         "Ca\xA1"
         "da"},
        {"ZARVIS-VG.00", 4000,
         "Ca\xA1"
         "da"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.firma) + " " + std::to_string(c.n));
        ASSERT_EQ(Leer(Escribir("CENTRO.DAT", DocumentoHastaG("ZARVIS-VG.00")).c_str()), 1);
        Escribir("CENTRO.T01", TextosHastaG(c.firma, c.n,
                                            "Ca\xA1"
                                            "da"));
        ASSERT_TRUE(LeerSolucion(Escribir("CENTRO.R01", SolucionHastaG("ZARVIS-VG.00")).c_str()));
        ASSERT_EQ(NumTextosLibres, std::min(c.n, MaxTextosLibres));
        // Looks at the last text kept, so the conversion is checked at the far end of the list
        // and, in the long case, right at the limit.
        EXPECT_EQ(Texto(ListaTextosLibres[NumTextosLibres - 1].lineas[0]), c.linea);
        // The converted line, once, in the cell texts.
        SentenciaSQL s = DataMod->FDConnectionTemp.Preparar("SELECT COUNT(*) FROM TextoCelda WHERE TEXTO = ?1");
        s.VincularTexto(1, c.linea);
        ASSERT_TRUE(s.Siguiente());
        // Every text of the file has the same line, and the table keeps it once even for thousands
        // of them.
        EXPECT_EQ(s.Entero(0), 1);
    }
}

TEST_F(Legado, LaSolucionDeVersion6EnPeriodosEnteros) {
    ASSERT_EQ(Leer(Escribir("CENTRO.DAT", DocumentoHastaG("ZARVIS-V6.00")).c_str()), 1);
    ASSERT_TRUE(LeerSolucion(Escribir("CENTRO.R01", SolucionHastaG("ZARVIS-V6.00")).c_str()));
    // The file counts whole periods and the model half periods: period 7 of the week, counting
    // from 0, becomes 14, and a length of one period becomes 2.
    EXPECT_EQ(ListaSesiones[0].posicion, 14);
    EXPECT_EQ(ListaSesiones[0].duracion, 2);
    EXPECT_EQ(ListaSesiones[0].conexion, 12); // from its line
    EXPECT_EQ(ListaSesiones[1].posicion, -1);
    EXPECT_EQ(Texto(ComentarioSolucion), "Soluci\xF3n");
    // This test writes no T01 file next to the solution. The solution opens all the same, with no
    // free texts.
    EXPECT_EQ(NumTextosLibres, 0);
}

// The choice is refused for three separate reasons: another base name, an extension that does not
// begin with R, and a signature of a version that cannot be read. After the three refusals the
// document is still loaded and without a solution.
TEST_F(Legado, LaEleccionDeSolucionExigeElNombreYLaR) {
    ASSERT_EQ(Leer(Escribir("CENTRO.DAT", DocumentoHastaG("ZARVIS-VG.00")).c_str()), 1);
    InterfazDePrueba().ResponderArchivo(Escribir("OTRO.R01", SolucionHastaG("ZARVIS-VG.00")));
    InterfazDePrueba().Esperar("debe ser el mismo");
    EXPECT_FALSE(MAbrirSolClick());
    InterfazDePrueba().ResponderArchivo(Escribir("CENTRO.X01", SolucionHastaG("ZARVIS-VG.00")));
    InterfazDePrueba().Esperar("debe ser 'R'");
    EXPECT_FALSE(MAbrirSolClick());
    InterfazDePrueba().ResponderArchivo(Escribir("CENTRO.R02", "ZARVIS-V3.00 1\n"));
    InterfazDePrueba().Esperar("incompatible");
    EXPECT_FALSE(MAbrirSolClick());
    EXPECT_FALSE(HaySolucion);
    EXPECT_TRUE(DatosCargados);
}

// The counterpart of the version H case: for G the opener also asks for a solution file, so the
// answer must be queued before AbrirDocumento.
TEST_F(Legado, ElAbridorLeeElDocumentoYPideLaSolucion) {
    InstalarLectorLegado();
    const std::string doc = Escribir("CENTRO.DAT", DocumentoHastaG("ZARVIS-VG.00"));
    InterfazDePrueba().ResponderArchivo(Escribir("CENTRO.R01", SolucionHastaG("ZARVIS-VG.00")));
    AbrirDocumento(doc);
    EXPECT_TRUE(DatosCargados);
    EXPECT_TRUE(HaySolucion);
    EXPECT_EQ(Texto(VersionDocumento), "ZARVIS-VG.00");
    EXPECT_EQ(ListaGrupos[0].ocupacion[26], 0);
    // The tables of the working copy follow the model.
    SentenciaSQL s = DataMod->FDConnection.Preparar("SELECT COUNT(*) FROM Prof");
    ASSERT_TRUE(s.Siguiente());
    // The document has two teachers; the check is a lower bound, so further rows in the table do
    // not break it.
    EXPECT_GE(s.Entero(0), 2);
}

// Silent answers for the mutated files, whose message is not known beforehand.
class InterfazMuda : public InterfazUsuario {
public:
    // Answers OK without showing or checking the text, so a refusal never stops the run. The count
    // is the evidence that messages were raised.
    int Mensaje(const std::string&, const std::string&, int) override {
        ++mensajes;
        return IDOK;
    }
    int mensajes = 0;
};

TEST_F(Legado, CopiasMutadasNoSalenDeLasListas) {
    const std::string bases[] = {DocumentoHastaG("ZARVIS-V8.00"), DocumentoHastaG("ZARVIS-VG.00"),
                                 DocumentoDesdeH("ZARVIS-VH.00"), DocumentoDesdeH("ZARVIS-VT.00")};
    InterfazMuda muda;
    FijarInterfaz(&muda);
    // The seed is fixed and the numbers are taken with the remainder alone. The standard defines
    // the sequence of mt19937 but not that of its distributions, so the same mutated files come
    // out on any platform.
    std::mt19937 azar(20240601);
    const std::string ruta = UnirRuta(carpeta_, "MUTADO.DAT");
    int leidos = 0;
    for (int k = 0; k < 400; ++k) {
        // The copies take turns among the four bases, 100 each, two with the layout up to G and
        // two from H on.
        std::string d = bases[k % 4];
        // Mostly the header and the first records, where counts and lengths live.
        const int cambios = 1 + static_cast<int>(azar() % 6);
        for (int c = 0; c < cambios; ++c) {
            // One change in three may fall anywhere in the file; the others stay within the first
            // 400 bytes.
            const std::size_t zona = azar() % 3 == 0 ? d.size() : std::min<std::size_t>(d.size(), 400);
            const std::size_t p = azar() % zona;
            // Half of the changes write any byte. The other half pick one of 13 characters, the
            // ten digits, minus, blank and line end, which keep a numeric field readable, so that
            // wrong but well-formed counts get past the parsing and reach the range checks.
            if (azar() % 2 == 0)
                d[p] = static_cast<char>(azar() % 256);
            else
                d[p] = "0123456789- \n"[azar() % 13];
        }
        // One copy in five is also cut, to any length from 0 up to one byte short, so an empty
        // file is possible.
        if (azar() % 5 == 0) d.resize(azar() % d.size());
        std::ofstream(ruta, std::ios::binary | std::ios::trunc) << d;
        // A mutated file may be accepted or refused; either is right as long as the model agrees.
        // Once accepted, the counts may equal their maximum, but UltimaSesion is an index and must
        // stay below MaxSesiones. Once refused, the model must be empty.
        if (Leer(ruta.c_str()) == 1) {
            ++leidos;
            ASSERT_TRUE(DatosCargados);
            ASSERT_LE(NumGrupos, MaxGrupos);
            ASSERT_LE(NumAsignaturas, MaxAsignaturas);
            ASSERT_LT(UltimaSesion, MaxSesiones);
            ASSERT_TRUE(nDias >= 1 && nDias <= MaxDias && nHoras >= 1 && nHoras <= MaxHoras);
        } else {
            ASSERT_FALSE(DatosCargados);
            ASSERT_EQ(NumGrupos, 0);
        }
    }
    FijarInterfaz(&InterfazDePrueba());
    // Both results must have occurred. If every copy were refused, or none, half of the checks in
    // the loop would never have run.
    EXPECT_GT(leidos, 0);
    EXPECT_GT(muda.mensajes, 0);
}

} // namespace
