/*
 * Checks how the model's global lists are written to the document's SQLite tables and read back,
 * and what the readers make of unusual rows. TablasTest opens its own table objects over a fresh
 * copy of the reference database, while ReescrituraTest goes through the data module. LlenarModelo
 * supplies the data for most tests in both. The round trip copies the lists, writes them, empties
 * the model and reads in document order, with the lines after the names, teachers, groups and
 * rooms they cite.
 */
#include "checks/tablasdocumento.h"

#include "model/condicion.h"
#include "model/modelo.h"
#include "model/modulo.h"
#include "platform/archivos.h"
#include "platform/conexion.h"
#include "platform/tabladatos.h"
#include "platform/texto.h"
#include "support/interfaz_prueba.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using Columnas = std::vector<std::pair<const char*, const char*>>;

// A fresh working copy made from the empty reference database, with one
// table object per entity table.
class TablasTest : public testing::Test {
protected:
    void SetUp() override {
        RestablecerModelo();
        // The counter gives each test its own folder, so no test sees rows left by another.
        static int n = 0;
        const std::string ruta = NuevaCarpetaPrueba("tablas" + std::to_string(++n)) + "/zarvis.db";
        ASSERT_TRUE(CopiarArchivo(CarpetaSuministrada() + "/dbrefer/zarvis.db", ruta));
        con_ = std::make_unique<ConexionSQLite>(ruta);
        ASSERT_TRUE(con_->Abrir());
        nomasg_ = Tabla("NomAsg", "N");
        concierto_ = Tabla("Concierto", "CODCONC");
        prof_ = Tabla("Prof", "ABREV");
        grup_ = Tabla("Grup", "ABREV");
        aula_ = Tabla("Aula", "ABREV");
        asig_ = Tabla("Asig", "N");
        asigprof_ = Tabla("AsigProf", "N");
        conex_ = Tabla("Conex", "ABREV");
    }
    void TearDown() override {
        // The tables work over *con_, so they are released before the connection is.
        for (auto* t : {&nomasg_, &concierto_, &prof_, &grup_, &aula_, &asig_, &asigprof_, &conex_})
            t->reset();
        con_.reset();
    }
    std::unique_ptr<TablaDatos> Tabla(const char* nombre, const char* indice) {
        auto t = std::make_unique<TablaDatos>(*con_, nombre, indice);
        // ASSERT needs a function that returns void, so a failed opening is only reported here and
        // the object is still returned.
        EXPECT_TRUE(t->Abrir()) << nombre << ": " << t->UltimoError();
        return t;
    }
    void EscribirTodo() {
        EscribirTablaNomAsg(*nomasg_);
        EscribirTablaConcierto(*concierto_);
        EscribirTablaProf(*prof_);
        EscribirTablaGrup(*grup_);
        EscribirTablaAula(*aula_);
        EscribirTablaAsig(*asig_);
        EscribirTablaAsigProf(*asigprof_);
        // Conex is written but has no counterpart in LeerTodo; the tests look at its rows
        // directly.
        EscribirTablaConex(*conex_);
    }
    // In the order a document is read.
    void LeerTodo() {
        LeerTablaNomAsg(*nomasg_);
        LeerTablaConcierto(*concierto_);
        LeerTablaProf(*prof_);
        LeerTablaGrup(*grup_);
        LeerTablaAula(*aula_);
        LeerTablaAsig(*asig_);
        LeerTablaAsigProf(*asigprof_);
    }
    // Appends a row of Asig with the given texts.
    void FilaAsig(int id, const Columnas& columnas) {
        ASSERT_TRUE(asig_->Anadir());
        // ID is the line's slot in ListaAsignaturas, while N is its place in the table's order.
        // The two part ways as soon as a slot is free.
        asig_->Campo("ID").PonerEntero(id);
        asig_->Campo("N").PonerEntero(asig_->NumRegistros() + 1);
        for (const auto& [c, v] : columnas)
            ASSERT_TRUE(asig_->Campo(c).PonerTexto(v)) << c;
        ASSERT_TRUE(asig_->Grabar()) << asig_->UltimoError();
    }
    // Goes to the row of Asig with that ID.
    bool IrAsig(int id) { return asig_->Localizar("ID", std::to_string(id)); }

    std::unique_ptr<ConexionSQLite> con_;
    std::unique_ptr<TablaDatos> nomasg_, concierto_, prof_, grup_, aula_, asig_, asigprof_, conex_;
};

// ---------------------------------------------------------------------------
// A model filled by code, with Latin-1 letters, half periods, the
// indeterminate teacher and rooms, and connections.

#define PONER(campo, texto) CopiarTexto(campo, texto)

// Sets only some fields of each record, so the model must have been emptied first or old values
// remain. Group slot 1 and line slot 2 are left free, which makes the tests cover gaps in the
// lists.
void LlenarModelo() {
    nDias = 5;
    nHoras = 6;
    usarProfIndet = 1;
    usarAulaIndet = 1;
    usarAulasAlter = 1;
    // The last name uses an octal escape because a hexadecimal one would take the following "a" as
    // a further digit. \355 is the same byte as \xED.
    const char* nombres[][2] = {{"MAT", "Matem\xE1ticas"}, {"ESP", "Espa\xF1ol"}, {"TUT", "Tutor\355a"}};
    for (int i = 0; i < 3; ++i) {
        RegNombreAsig& n = ListaNombresAsig[i];
        n.id = i;
        PONER(n.ABREV, nombres[i][0]);
        PONER(n.NOMBRE, nombres[i][1]);
        PONER(n.ABREV8, "larga");
        n.POND = static_cast<unsigned char>(i + 1);
        n.DENIVEL[0] = 'E';
        PONER(n.DECURSO, "1\xBA");
        n.COLORFONDO = 0x123456 + i;
        n.ESTILOFOND = i;
        n.COLORFUENT = 0xFF;
        n.ACTIV = i == 2; // TUT is some line's activity
    }
    NumNombresAsig = 3;
    ListaConciertos[0].id = 0;
    PONER(ListaConciertos[0].CODCONC, "C1");
    PONER(ListaConciertos[0].DESCONC, "Concierto \xFAnico");
    NumConciertos = 1;

    const char* profes[] = {"JOS\xC9", "ANA"};
    for (int i = 0; i < 2; ++i) {
        RegEntidad& p = ListaProfesores[i];
        p.id = i;
        p.N = 10 * (i + 1);
        PONER(p.ABREV, profes[i]);
        PONER(p.NOMBRE, "Jos\xE9 Mar\355a P\xE9rez");
        p.MAXHDIA = 5;
        p.MINHDIA = 1;
        PONER(p.DEPART, "Ciencias");
        PONER(p.EMAIL, "jose@ejemplo.es");
        // The second teacher gets -1 and not 0, because a teacher's 0 comes back from the table as
        // -1 and the comparison would fail.
        p.marco = i == 0 ? 1 : -1;
        // The grid is a fixed block of cells, not a text: six are set without a terminator and the
        // others keep their value. Cell 59 is the last of a week of 5 x 12.
        std::memcpy(p.CUAD, "xx..pp", 6);
        p.CUAD[59] = 'z';
    }
    NumProfesores = 2;
    // Groups in slots 0 and 2; slot 1 free.
    for (int i : {0, 2}) {
        RegEntidad& g = ListaGrupos[i];
        g.id = i;
        g.N = 10 + i;
        PONER(g.ABREV, i == 0 ? "1A" : "2\xD1");
        PONER(g.TURNO, "M");
        PONER(g.NIVEL, "ESO");
        PONER(g.CURSO, i == 0 ? "1" : "2");
        PONER(g.GRUPO, "A");
        PONER(g.TUTOR, "ANA");
        g.MAXALUM = 30;
        PONER(g.DESCRIP, "Grupo peque\xF1o");
        g.marco = i == 2 ? 1 : 0;
        g.CUAD[3] = 'x';
    }
    // The count is the highest used slot plus one, so it includes the free slot 1.
    NumGrupos = 3;
    const char* aulas[] = {"A1", "LAB"};
    for (int i = 0; i < 2; ++i) {
        RegEntidad& a = ListaAulas[i];
        a.id = i;
        a.N = 20 + i;
        PONER(a.ABREV, aulas[i]);
        PONER(a.NOMBRE, "Aula de m\xFAsica");
        PONER(a.EDIFICIO, "B");
        a.MAXALUM = 25;
        a.CUAD[0] = '2';
    }
    NumAulas = 2;
    TextoACondicion(ListaProfesores[0].condicion, "L.(1,3)");
    ListaProfesores[1].marco = -1;

    // In the three numbers 0 means none and is turned into NINGUNO when the record is filled.
    struct Linea {
        const char *asig, *grup, *prof, *aula0, *aula1, *activ, *horas, *sesi;
        int ncon, nconflex, nivel;
    };
    const Linea lineas[] = {
        {"MAT", "1A", "JOS\xC9", "A1", "", "", "4", "2,1,1", 0, 0, 0},
        {"ESP", "2\xD1", "*", "A1", "LAB", "", "2\xBD", "1\xBD,1", 7, 0, 0},
        {"MAT", "1A", "ANA", "*", "", "TUT", "1", "1", 0, 12, 3},
        {"ESP", "", "ANA", "", "", "", "3", "3", 7, 0, 0},
    };
    int slot = 0;
    for (const Linea& l : lineas) {
        if (slot == 2) ++slot; // slot 2 stays free
        RegAsignatura& a = ListaAsignaturas[slot];
        a.id = slot;
        PONER(a.ASIG, l.asig);
        PONER(a.GRUP, l.grup);
        PONER(a.PROF, l.prof);
        PONER(a.AULA0, l.aula0);
        PONER(a.AULA1, l.aula1);
        PONER(a.ACTIV, l.activ);
        PONER(a.NHORAS, l.horas);
        PONER(a.SESI, l.sesi);
        PONER(a.SESICON, l.ncon ? "1" : "");
        PONER(a.CCONCIERTO, "C1");
        a.EDIFICIO = 'B';
        a.TIPO = 'G';
        a.NALUM = static_cast<int16_t>(20 + slot);
        a.NCON = static_cast<int16_t>(l.ncon ? l.ncon : NINGUNO);
        a.NCONFLEX = static_cast<int16_t>(l.nconflex ? l.nconflex : NINGUNO);
        a.NIVELCON = static_cast<int16_t>(l.nivel ? l.nivel : NINGUNO);
        a.MARCA = slot % 2;
        a.BANDAH = l.grup[0] ? 255 : 1; // the group's frame applies to lines with a group
        a.CUAD[slot] = 'p';
        TextoACondicion(a.condicion, "M.(2,3),x(1,1\xBD)");
        ++slot;
    }
    // Four lines give 5 here, because the skipped slot counts as well.
    NumAsignaturas = slot;
    // The names as the reader resolves them.
    const int indices[][5] = {{0, 0, 0, 0, NINGUNO},
                              {1, 2, VARIOS, VARIOS, NINGUNO},
                              {},
                              {0, 0, 1, VARIOS, 2},
                              {1, NINGUNO, 1, NINGUNO, NINGUNO}};
    for (int i : {0, 1, 3, 4}) {
        RegAsignatura& a = ListaAsignaturas[i];
        a.indNombreAsig = indices[i][0];
        a.indGrupo = indices[i][1];
        a.indProfesor = indices[i][2];
        a.indAula = indices[i][3];
        a.indActividad = indices[i][4];
    }

    RegAsigProf& p = ListaAsigProf[0];
    p.id = 0;
    p.indNombreAsig = 1;
    PONER(p.ASIG, "ESP");
    PONER(p.NIVEL, "ESO");
    PONER(p.CURSO, "2");
    PONER(p.PR[0], "ANA");
    // Index, abbreviation and group count in the same position belong together: ANA is teacher
    // slot 1 and has 2 groups.
    p.profesores[0] = 1;
    p.NGR[0] = 2;
    PONER(p.PR[1], "JOS\xC9");
    p.profesores[1] = 0;
    p.NGR[1] = 1;
    NumAsigProf = 1;

    for (int n : {7, 12}) {
        // These are the numbers the lines use, 7 in NCON and 12 in NCONFLEX. A failure here leaves
        // only LlenarModelo; the calling test goes on.
        ASSERT_TRUE(ReservarLineasConex(ListaConexiones[n]));
        // Adding the number makes each colour its own, so connection 7 can be recognised by
        // 0x00FF07.
        ListaConexiones[n].COLORFONDO = 0x00FF00 + n;
        ListaConexiones[n].ESTILOFOND = 3;
    }
}

template <typename T> void CopiarLista(std::vector<T>& copia, const T* lista, int n) {
    // A real copy is needed, because the global list is emptied and filled again before it is
    // compared.
    copia.assign(lista, lista + n);
}

// Both macros expect two records named a and b where they are used. This one compares up to the
// terminator, so bytes left after it do not matter.
#define IGUAL_TEXTO(campo) EXPECT_STREQ(a.campo, b.campo) << #campo
#define IGUAL(campo) EXPECT_EQ(a.campo, b.campo) << #campo

void CompararLinea(const RegAsignatura& a, const RegAsignatura& b) {
    IGUAL(id);
    IGUAL_TEXTO(ASIG);
    IGUAL_TEXTO(GRUP);
    IGUAL_TEXTO(PROF);
    IGUAL_TEXTO(AULA0);
    IGUAL_TEXTO(AULA1);
    IGUAL_TEXTO(AULA2);
    IGUAL_TEXTO(AULA3);
    IGUAL_TEXTO(AULA4);
    IGUAL_TEXTO(ACTIV);
    IGUAL(indNombreAsig);
    IGUAL(indGrupo);
    IGUAL(indProfesor);
    IGUAL(indAula);
    IGUAL(indActividad);
    IGUAL(EDIFICIO);
    IGUAL_TEXTO(NHORAS);
    IGUAL_TEXTO(SESI);
    IGUAL(NALUM);
    IGUAL(TIPO);
    IGUAL(NCON);
    IGUAL(NCONFLEX);
    IGUAL(NIVELCON);
    IGUAL_TEXTO(SESICON);
    // Compared over the full width, since a NUL inside these blocks does not end them.
    EXPECT_EQ(std::memcmp(a.condicion, b.condicion, sizeof a.condicion), 0);
    EXPECT_EQ(std::memcmp(a.CUAD, b.CUAD, sizeof a.CUAD), 0);
    IGUAL(MARCA);
    IGUAL_TEXTO(CCONCIERTO);
    IGUAL(BANDAH);
}

void CompararEntidad(const RegEntidad& a, const RegEntidad& b) {
    IGUAL(id);
    IGUAL(N);
    // Unlike ABREV, this field is compared to its last byte, so whatever follows the terminator
    // has to match too.
    EXPECT_EQ(std::memcmp(a.NOMBRE, b.NOMBRE, sizeof a.NOMBRE), 0);
    IGUAL_TEXTO(ABREV);
    IGUAL(MAXHDIA);
    IGUAL(MINHDIA);
    EXPECT_EQ(std::memcmp(a.DEPART, b.DEPART, sizeof a.DEPART), 0);
    EXPECT_EQ(std::memcmp(a.condicion, b.condicion, sizeof a.condicion), 0);
    EXPECT_EQ(std::memcmp(a.CUAD, b.CUAD, sizeof a.CUAD), 0);
    IGUAL(marco);
    IGUAL_TEXTO(EMAIL);
}

void CompararNombre(const RegNombreAsig& a, const RegNombreAsig& b) {
    IGUAL(id);
    IGUAL_TEXTO(NOMBRE);
    IGUAL_TEXTO(ABREV);
    IGUAL_TEXTO(ABREV8);
    IGUAL(POND);
    IGUAL_TEXTO(DENIVEL);
    IGUAL_TEXTO(DECURSO);
    IGUAL(COLORFONDO);
    IGUAL(ESTILOFOND);
    IGUAL(COLORFUENT);
    IGUAL(ACTIV);
}

void CompararAsigProf(const RegAsigProf& a, const RegAsigProf& b) {
    IGUAL(id);
    IGUAL(indNombreAsig);
    IGUAL_TEXTO(ASIG);
    IGUAL_TEXTO(NIVEL);
    IGUAL_TEXTO(CURSO);
    for (int k = 0; k < 10; ++k) {
        IGUAL(profesores[k]);
        IGUAL_TEXTO(PR[k]);
        IGUAL(NGR[k]);
    }
}

TEST_F(TablasTest, ModeloEscritoYLeidoEsElMismo) {
    LlenarModelo();
    std::vector<RegNombreAsig> nombres;
    std::vector<RegEntidad> profes, grupos, aulas;
    std::vector<RegAsignatura> lineas;
    std::vector<RegAsigProf> asigProf;
    std::vector<RegConcierto> conciertos;
    // The copies are taken before writing, since the writers can change the model themselves:
    // quotes in a department and certain colours are replaced there.
    CopiarLista(nombres, ListaNombresAsig, NumNombresAsig);
    CopiarLista(profes, ListaProfesores, NumProfesores);
    CopiarLista(grupos, ListaGrupos, NumGrupos);
    CopiarLista(aulas, ListaAulas, NumAulas);
    CopiarLista(lineas, ListaAsignaturas, NumAsignaturas);
    CopiarLista(asigProf, ListaAsigProf, NumAsigProf);
    CopiarLista(conciertos, ListaConciertos, NumConciertos);

    EscribirTodo();
    // The "*" rows of Prof and Aula, and one Conex row per connection with lines.
    EXPECT_EQ(prof_->NumRegistros(), 3);
    EXPECT_EQ(aula_->NumRegistros(), 3);
    ASSERT_TRUE(prof_->Localizar("ABREV", "*"));
    // The indeterminate row carries VARIOS as its ID and does not become a teacher when read, so
    // the count is 2 again afterwards.
    EXPECT_EQ(prof_->Campo("ID").Entero(), VARIOS);
    EXPECT_EQ(prof_->Campo("NOMBRE").Texto(), "***Asig. con Prof. indeterminado***");
    ASSERT_EQ(conex_->NumRegistros(), 2);
    conex_->Primero();
    // The number is padded to three digits, so the text order of ABREV agrees with the numeric
    // one: 007 comes before 012.
    EXPECT_EQ(conex_->Campo("ABREV").Texto(), "007");
    EXPECT_EQ(conex_->Campo("COLORFONDO").Entero(), 0x00FF07);
    // Latin-1 text is stored as proper text.
    ASSERT_TRUE(nomasg_->Localizar("ABREV", "ESP"));
    EXPECT_EQ(nomasg_->Campo("NOMBRE").TextoUtf8(), "Espa\xC3\xB1ol");

    // With the model emptied, everything compared below has to come from the tables.
    InicializarDatos();
    LeerTodo();

    ASSERT_EQ(NumNombresAsig, 3);
    for (int i = 0; i < 3; ++i)
        CompararNombre(ListaNombresAsig[i], nombres[i]);
    ASSERT_EQ(NumConciertos, 1);
    EXPECT_STREQ(ListaConciertos[0].DESCONC, conciertos[0].DESCONC);
    ASSERT_EQ(NumProfesores, 2);
    for (int i = 0; i < 2; ++i)
        CompararEntidad(ListaProfesores[i], profes[i]);
    // Three again although only two groups were used: the highest ID is 2, and the free slot 1 is
    // compared as an empty record.
    ASSERT_EQ(NumGrupos, 3);
    for (int i = 0; i < 3; ++i)
        CompararEntidad(ListaGrupos[i], grupos[i]);
    ASSERT_EQ(NumAulas, 2);
    for (int i = 0; i < 2; ++i)
        CompararEntidad(ListaAulas[i], aulas[i]);
    ASSERT_EQ(NumAsignaturas, 5);
    for (int i : {0, 1, 3, 4}) {
        SCOPED_TRACE("linea " + std::to_string(i));
        CompararLinea(ListaAsignaturas[i], lineas[i]);
    }
    EXPECT_EQ(ListaAsignaturas[2].id, NINGUNO);
    ASSERT_EQ(NumAsigProf, 1);
    CompararAsigProf(ListaAsigProf[0], asigProf[0]);
    // Teachers, groups and rooms are numbered in the table's order (ABREV), the others by N.
    EXPECT_EQ(LineaProf[1], 1);
    EXPECT_EQ(LineaProf[0], 2);
    EXPECT_EQ(LineaGrup[2], 2);
    EXPECT_EQ(LineaNomAsg[2], 3);
}

// ---------------------------------------------------------------------------
// Table Asig

TEST_F(TablasTest, AsigNumeraSinHuecosYConservaLosHuecos) {
    LlenarModelo();
    EscribirTablaAsig(*asig_);
    int esperado = 0;
    // The rows are numbered 1 to 4 while the IDs keep the gap at 2; slots therefore stay the same
    // after a round trip.
    const int ids[] = {0, 1, 3, 4};
    for (asig_->Primero(); !asig_->Fin(); asig_->Siguiente()) {
        EXPECT_EQ(asig_->Campo("N").Entero(), esperado + 1);
        EXPECT_EQ(asig_->Campo("ID").Entero(), ids[esperado]);
        ++esperado;
    }
    EXPECT_EQ(esperado, 4);
    ASSERT_TRUE(IrAsig(1));
    EXPECT_EQ(asig_->Campo("NCON").Texto(), "007");
    EXPECT_EQ(asig_->Campo("NHORAS").Texto(), "2\xBD");
    EXPECT_EQ(asig_->Campo("PROFN").Entero(), VARIOS);
    EXPECT_EQ(asig_->Campo("AULAN").Entero(), VARIOS);
    // GRUPN holds the group's own N, 10 + 2, and not its slot 2. PROFN works the same way for ANA
    // further down, with 20.
    EXPECT_EQ(asig_->Campo("GRUPN").Entero(), 12);
    // 255 in the model, which means that the group's frame applies, is stored as a blank. The line
    // without a group stores its own "1".
    EXPECT_EQ(asig_->Campo("BANDAH").Texto(), " ");
    EXPECT_EQ(asig_->Campo("NOMASIG").Texto(), "Espa\xF1ol");
    ASSERT_TRUE(IrAsig(4));
    EXPECT_EQ(asig_->Campo("BANDAH").Texto(), "1");
    EXPECT_EQ(asig_->Campo("GRUPN").Entero(), NINGUNO);
    ASSERT_TRUE(IrAsig(3));
    EXPECT_EQ(asig_->Campo("NIVELCON").Texto(), "3");
    // Connection numbers are padded to three digits, but the level above is stored as it is.
    EXPECT_EQ(asig_->Campo("NCONFLEX").Texto(), "012");
    EXPECT_EQ(asig_->Campo("PROFN").Entero(), 20);

    // Rows with an ID outside the capacity are skipped; of two rows with one ID the last read wins.
    FilaAsig(-1, {{"ASIG", "MAT"}});
    // Valid IDs end at MaxAsignaturas - 1. Neither this row nor the one with -1 may raise the
    // count, which stays at 5.
    FilaAsig(MaxAsignaturas, {{"ASIG", "MAT"}});
    FilaAsig(4, {{"ASIG", "TUT"}});
    InicializarDatos();
    // The names, teachers, groups and rooms must be in the model again, as the lines are resolved
    // against them.
    LlenarModelo();
    LeerTablaAsig(*asig_);
    EXPECT_EQ(NumAsignaturas, 5);
    EXPECT_EQ(ListaAsignaturas[2].id, NINGUNO);
    EXPECT_STREQ(ListaAsignaturas[4].ASIG, "TUT");
}

// Read over a model that held more lines: the lines the table no longer has
// are emptied, up to the highest count the model has had.
TEST_F(TablasTest, AsigLecturaVaciaLasLineasQueYaNoEstan) {
    LlenarModelo();
    EscribirTablaAsig(*asig_);
    for (int id : {3, 4}) {
        ASSERT_TRUE(IrAsig(id));
        ASSERT_TRUE(asig_->Borrar());
    }
    // Notes a count of 5. Without it the reader would start from the 0 set next and could not tell
    // that slots 3 and 4 were in use.
    AnotarCuentasModelo();
    NumAsignaturas = 0; // lowered after it was noted
    LeerTablaAsig(*asig_);
    // The highest ID left is 1, so the count drops to 2.
    EXPECT_EQ(NumAsignaturas, 2);
    // Slots 3 and 4 lost their rows, 2 was free from the start and 5 lies beyond the noted count.
    for (int i : {2, 3, 4, 5}) {
        const RegAsignatura& a = ListaAsignaturas[i];
        EXPECT_EQ(a.id, NINGUNO) << i;
        EXPECT_EQ(a.indActividad, NINGUNO) << i;
        EXPECT_EQ(a.ASIG[0], 0) << i;
    }
}

struct CasoFilaAsig {
    const char* nombre;
    Columnas columnas;
    // What the line and the row hold after reading.
    int indProfesor, indAula;
    const char *aula0, *aula1, *aula2;
    const char *ncon, *nconEnFila;
    int nivelcon;
    int aulanEnFila;
};

TEST_F(TablasTest, AsigLecturaDeUnaFila) {
    LlenarModelo();
    // Two rooms or a room with "*" give VARIOS. A teacher such as "ANA*" is not treated so and
    // stays unresolved, like the unknown room ZZ. Level 20 is accepted and 21 is read as none. The
    // last number of each case is the AULAN stored in the row, the room's N: LAB has 20 + 1 = 21.
    const CasoFilaAsig casos[] = {
        {"salas en AULA1 y AULA3 se compactan",
         {{"PROF", "ANA"}, {"AULA1", "A1"}, {"AULA3", "LAB"}},
         1,
         VARIOS,
         "A1",
         "LAB",
         "",
         "",
         "",
         NINGUNO,
         VARIOS},
        {"una sala con asterisco",
         {{"PROF", "*"}, {"AULA0", "A*"}},
         VARIOS,
         VARIOS,
         "A*",
         "",
         "",
         "",
         "",
         NINGUNO,
         VARIOS},
        {"una sala que no existe",
         {{"PROF", "ANA*"}, {"AULA0", "ZZ"}},
         NINGUNO,
         NINGUNO,
         "ZZ",
         "",
         "",
         "",
         "",
         NINGUNO,
         NINGUNO},
        {"conexion tecleada como 7",
         {{"PROF", "ANA"}, {"AULA0", "LAB"}, {"NCON", "7"}, {"NIVELCON", "21"}},
         1,
         1,
         "LAB",
         "",
         "",
         "7",
         "007",
         NINGUNO,
         21},
        {"conexion 0 se queda como esta",
         {{"NCON", "0"}, {"NIVELCON", "20"}},
         NINGUNO,
         NINGUNO,
         "",
         "",
         "",
         "0",
         "0",
         20,
         NINGUNO},
    };
    // Starts far above the slots LlenarModelo uses, so each case reads into a slot that is still
    // empty.
    int id = 100;
    for (const CasoFilaAsig& c : casos) {
        SCOPED_TRACE(c.nombre);
        FilaAsig(id, c.columnas);
        ASSERT_TRUE(IrAsig(id));
        // Reads the row the table stands on into the slot given apart, which is why the row has to
        // be located first.
        LeerFilaAsig(*asig_, id);
        const RegAsignatura& a = ListaAsignaturas[id];
        EXPECT_EQ(a.indProfesor, c.indProfesor);
        EXPECT_EQ(a.indAula, c.indAula);
        EXPECT_STREQ(a.AULA0, c.aula0);
        EXPECT_STREQ(a.AULA1, c.aula1);
        EXPECT_STREQ(a.AULA2, c.aula2);
        EXPECT_EQ(a.NIVELCON, c.nivelcon);
        // Reading a single row also raises the count so that it covers the slot.
        EXPECT_EQ(NumAsignaturas, id + 1);
        // Written back into the row.
        ASSERT_TRUE(IrAsig(id));
        // The reader stores its result as well: rooms typed in AULA1 and AULA3 end up in AULA0 and
        // AULA1, and AULA3 is emptied.
        EXPECT_EQ(asig_->Campo("AULA0").Texto(), c.aula0);
        EXPECT_EQ(asig_->Campo("AULA1").Texto(), c.aula1);
        EXPECT_EQ(asig_->Campo("AULA3").Texto(), "");
        EXPECT_EQ(asig_->Campo("NCON").Texto(), c.nconEnFila);
        EXPECT_EQ(asig_->Campo("AULAN").Entero(), c.aulanEnFila);
        ++id;
    }
    // NIVELCON 21 was read as none and the next bulk write leaves it empty.
    EscribirTablaAsig(*asig_);
    ASSERT_TRUE(IrAsig(103));
    EXPECT_EQ(asig_->Campo("NIVELCON").Texto(), "");
    // A student number that was never given is written as an empty text, not as a number.
    EXPECT_EQ(asig_->Campo("NALUM").Texto(), "");
}

TEST_F(TablasTest, AsigTextosLargosYRejillas) {
    LlenarModelo();
    nDias = 7;
    // 7 days x 40 half periods use 280 cells, fewer than the 400 characters of the text below.
    nHoras = 20;
    const std::string cuad(400, 'x');
    // The temporary texts behind c_str() live until this call ends, so the pairs must be used
    // within it and not kept.
    FilaAsig(7, {{"ASIG", "ABCDEFGHIJKLMNOP"},
                 {"SESI", std::string(60, '1').c_str()},
                 {"CUAD", cuad.c_str()},
                 {"CCONCIERTO", "C1"},
                 {"MARCA", "1"},
                 {"GRUP", "1A"},
                 {"BANDAH", "1"}});
    ASSERT_TRUE(IrAsig(7));
    LeerFilaAsig(*asig_, 7);
    const RegAsignatura& a = ListaAsignaturas[7];
    // Cut at the field's width, never past it.
    EXPECT_STREQ(a.ASIG, "ABCDEFGHIJ");
    // 60 characters go in and 28 remain.
    EXPECT_EQ(std::strlen(a.SESI), 28u);
    EXPECT_EQ(std::string(a.CUAD, 280), std::string(280, 'x'));
    // The grid stops at the 280 cells in use, with a NUL right behind them.
    EXPECT_EQ(a.CUAD[280], 0);
    EXPECT_EQ(a.MARCA, 1);
    EXPECT_STREQ(a.CCONCIERTO, "C1");
    // A line with a group takes the group's frame.
    EXPECT_EQ(a.BANDAH, 255);

    // A short grid ends with a NUL after its last character; the cells after it keep their values.
    nDias = 5;
    nHoras = 6;
    // Cell 10 lies beyond the three characters written next, so it shows whether the reader
    // touches the rest. The reference a still points to this slot.
    ListaAsignaturas[7].CUAD[10] = 'q';
    ASSERT_TRUE(IrAsig(7));
    ASSERT_TRUE(asig_->Editar());
    asig_->Campo("CUAD").PonerTexto("ppp");
    ASSERT_TRUE(asig_->Grabar());
    LeerFilaAsig(*asig_, 7);
    EXPECT_EQ(std::string(a.CUAD, 3), "ppp");
    EXPECT_EQ(a.CUAD[3], 0);
    EXPECT_EQ(a.CUAD[10], 'q');
}

TEST_F(TablasTest, AsigLecturaConservaFiltroYFila) {
    LlenarModelo();
    EscribirTablaAsig(*asig_);
    ASSERT_TRUE(asig_->FijarFiltro(FiltroDatos::Igual("ASIG", "ESP")));
    ASSERT_TRUE(asig_->FijarFiltrado(true));
    ASSERT_EQ(asig_->NumRegistros(), 2);
    // Of the two ESP lines, slots 1 and 4, the last is chosen, so a reader that merely returned to
    // the first row would be noticed.
    asig_->Ultimo();
    const std::int64_t id = asig_->Campo("ID").Entero();
    InicializarDatos();
    LlenarModelo();
    LeerTablaAsig(*asig_);
    // Every line is read, whatever the filter shows.
    EXPECT_EQ(NumAsignaturas, 5);
    EXPECT_STREQ(ListaAsignaturas[0].ASIG, "MAT");
    // The filter, the two visible rows and the current row are all as they were before reading.
    EXPECT_TRUE(asig_->Filtrado());
    EXPECT_EQ(asig_->NumRegistros(), 2);
    EXPECT_EQ(asig_->Campo("ID").Entero(), id);
}

TEST_F(TablasTest, AsigVaciaConservaElModelo) {
    LlenarModelo();
    // A table without rows does not count as a document without lines: nothing is emptied. Lines
    // are cleared only when others remain in the table.
    LeerTablaAsig(*asig_);
    EXPECT_EQ(NumAsignaturas, 5);
    EXPECT_STREQ(ListaAsignaturas[4].ASIG, "ESP");
}

TEST_F(TablasTest, AsigProfIndeterminadoSeDerivaDeLasLineas) {
    LlenarModelo();
    // Line 1: ESP, group 2Ñ (ESO 2), teacher "*": already there. A second one for 1A.
    RegAsignatura& a = ListaAsignaturas[0];
    PONER(a.PROF, "*");
    // Text and index are set together, because no reader runs here to resolve "*" into VARIOS.
    a.indProfesor = VARIOS;
    SincronizarAsigProfIndet();
    ASSERT_EQ(NumAsigProf, 2);
    EXPECT_STREQ(ListaAsigProf[1].ASIG, "MAT");
    // Level and course come from the line's group: 1A is ESO 1.
    EXPECT_STREQ(ListaAsigProf[1].NIVEL, "ESO");
    EXPECT_STREQ(ListaAsigProf[1].CURSO, "1");
    EXPECT_EQ(ListaAsigProf[1].indNombreAsig, 0);
    // A second call finds both combinations already present and adds nothing.
    SincronizarAsigProfIndet();
    EXPECT_EQ(NumAsigProf, 2);
}

// ---------------------------------------------------------------------------
// The other entity tables

TEST_F(TablasTest, ProfesorMarcoYFilaIndeterminada) {
    LlenarModelo();
    // A teacher's frame 0 is stored as a blank, and a blank is read as -1.
    ListaProfesores[1].marco = 0;
    ListaProfesores[1].MAXHDIA = 9;
    PONER(ListaProfesores[1].DEPART, "Lengua \"y\" l'otra");
    EscribirTablaProf(*prof_);
    // Writing changes the model too: each single or double quote becomes one space, so the text
    // keeps its length.
    EXPECT_STREQ(ListaProfesores[1].DEPART, "Lengua  y  l otra");
    ASSERT_TRUE(prof_->Localizar("ABREV", "ANA"));
    EXPECT_EQ(prof_->Campo("BANDAH").Texto(), " ");
    LeerTablaProf(*prof_);
    EXPECT_EQ(ListaProfesores[1].marco, -1);
    EXPECT_EQ(ListaProfesores[0].marco, 1);
    EXPECT_EQ(NumProfesores, 2);

    // Deleting the last teacher's row lowers the count; the slot keeps its record.
    ASSERT_TRUE(prof_->Localizar("ABREV", "ANA"));
    ASSERT_TRUE(prof_->Borrar());
    LeerTablaProf(*prof_);
    EXPECT_EQ(NumProfesores, 1);
    // Unlike the lines, a teacher beyond the count is not emptied. Code that walks the list must
    // go by NumProfesores and not by what a slot contains.
    EXPECT_EQ(ListaProfesores[1].MAXHDIA, 9);
}

TEST_F(TablasTest, GruposVaciosConservanElModelo) {
    LlenarModelo();
    // As with the lines, an empty table leaves the list untouched.
    LeerTablaGrup(*grup_);
    EXPECT_EQ(NumGrupos, 3);
    EXPECT_STREQ(ListaGrupos[2].ABREV, "2\xD1");
}

TEST_F(TablasTest, NombresColoresYActividad) {
    LlenarModelo();
    ListaNombresAsig[1].COLORFONDO = 16777215;
    ListaNombresAsig[1].ESTILOFOND = 9;
    ListaNombresAsig[1].COLORFUENT = 16777216;
    ListaNombresAsig[0].ACTIV = 0;
    EscribirTablaNomAsg(*nomasg_);
    // The writer corrects the record in the model as well as in the table. The background 0xFFFFFF
    // gives way to the colour for index 1; style 9 and text colour 0x1000000 become 0.
    EXPECT_EQ(ListaNombresAsig[1].COLORFONDO, ColorConexion(1));
    EXPECT_EQ(ListaNombresAsig[1].ESTILOFOND, 0);
    EXPECT_EQ(ListaNombresAsig[1].COLORFUENT, 0);
    // A name that some line uses as its activity reads as one.
    ListaAsignaturas[0].indActividad = 0;
    LeerTablaNomAsg(*nomasg_);
    EXPECT_EQ(ListaNombresAsig[0].ACTIV, 1);
    EXPECT_EQ(ListaNombresAsig[1].ACTIV, 0);
}

TEST_F(TablasTest, AsigProfFilasSinAsignaturaYProfesorAsterisco) {
    LlenarModelo();
    EscribirTablaAsigProf(*asigprof_);
    ASSERT_TRUE(asigprof_->Anadir());
    asigprof_->Campo("ID").PonerEntero(1);
    asigprof_->Campo("N").PonerEntero(2);
    // A row whose subject is "-" does not become a record: the count stays at 1 and slot 1 stays
    // free.
    asigprof_->Campo("ASIG").PonerTexto("-");
    ASSERT_TRUE(asigprof_->Grabar());
    asigprof_->Primero();
    ASSERT_TRUE(asigprof_->Editar());
    // The columns count from 1 and the arrays from 0, so PR1 is PR[0] and NGR3 is NGR[2].
    asigprof_->Campo("PR1").PonerTexto("*");
    asigprof_->Campo("PR3").PonerTexto("NADIE");
    asigprof_->Campo("NGR3").PonerTexto("4");
    ASSERT_TRUE(asigprof_->Grabar());
    LeerTablaAsigProf(*asigprof_);
    EXPECT_EQ(NumAsigProf, 1);
    EXPECT_EQ(ListaAsigProf[1].id, NINGUNO);
    const RegAsigProf& p = ListaAsigProf[0];
    EXPECT_STREQ(p.PR[0], "");
    EXPECT_EQ(p.profesores[0], NINGUNO);
    // A "*" teacher is dropped together with its group count, which was 2.
    EXPECT_EQ(p.NGR[0], 0);
    EXPECT_STREQ(p.PR[2], "NADIE");
    // An unknown teacher keeps its text but loses its count, here the 4 typed in the row. The
    // second teacher, untouched, keeps index and count.
    EXPECT_EQ(p.NGR[2], 0);
    EXPECT_EQ(p.profesores[1], 0);
    EXPECT_EQ(p.NGR[1], 1);
}

TEST_F(TablasTest, NivelesYCursosDeLosGrupos) {
    // The object may be made before its table exists; only Abrir needs it.
    auto nivcur = std::make_unique<TablaDatos>(*con_, "NivCur", "N");
    // NivCur lives in the scratch database; a table of the same shape serves here.
    ASSERT_TRUE(con_->Ejecutar("CREATE TABLE NivCur (N INTEGER, NIVEL TEXT(5), CURSO TEXT(3))"));
    ASSERT_TRUE(nivcur->Abrir());
    for (auto [abrev, nivel, curso] : {std::tuple{"A", "ESO", "1"}, {"B", "BACH", ""}}) {
        ASSERT_TRUE(grup_->Anadir());
        grup_->Campo("ABREV").PonerTexto(abrev);
        grup_->Campo("NIVEL").PonerTexto(nivel);
        grup_->Campo("CURSO").PonerTexto(curso);
        ASSERT_TRUE(grup_->Grabar());
    }
    ConstruirTablaNivCur(*nivcur, *grup_, 1);
    // An empty row first, then each level alone and with its course. BACH has no course and gives
    // a single row. ESO comes first because its group, A, sorts before B.
    const std::pair<const char*, const char*> esperado[] = {{"", ""}, {"ESO", ""}, {"ESO", "1"}, {"BACH", ""}};
    ASSERT_EQ(nivcur->NumRegistros(), 4);
    int i = 0;
    for (nivcur->Primero(); !nivcur->Fin(); nivcur->Siguiente(), ++i) {
        EXPECT_EQ(nivcur->Campo("N").Entero(), i + 1);
        EXPECT_EQ(nivcur->Campo("NIVEL").Texto(), esperado[i].first);
        EXPECT_EQ(nivcur->Campo("CURSO").Texto(), esperado[i].second);
    }
    // The table is rebuilt and not added to: 3 rows, not 7.
    ConstruirTablaNivCur(*nivcur, *grup_, 2);
    EXPECT_EQ(nivcur->NumRegistros(), 3);
}

// ---------------------------------------------------------------------------
// The rewrite of every entity table through the data module

class ReescrituraTest : public testing::Test {
protected:
    void SetUp() override {
        RestablecerModelo();
        static int n = 0;
        carpeta_ = NuevaCarpetaPrueba("reescritura" + std::to_string(++n));
        for (const char* base : {"zarvis.db", "zarvistemp.db"})
            ASSERT_TRUE(CopiarArchivo(CarpetaSuministrada() + "/dbrefer/" + base, carpeta_ + "/" + base));
        dm_ = std::make_unique<TDataMod>(carpeta_);
        // The constructor sets the global DataMod, through which the functions under test reach
        // the tables.
        ASSERT_EQ(DataMod, dm_.get());
    }
    void TearDown() override {
        dm_.reset();
        // The rewrite leaves this at 1; without the reset it would carry over into the next test.
        ComprobacionActiva = 0;
    }
    int Filas(TablaDatos& t) {
        t.Abrir();
        // Opening alone may not be enough if the table was already open, so the rows are fetched
        // again before they are counted.
        t.Refrescar();
        return t.NumRegistros();
    }
    std::string carpeta_;
    std::unique_ptr<TDataMod> dm_;
};

TEST_F(ReescrituraTest, ModoCeroEscribeModoUnoLeeModoDosNada) {
    LlenarModelo();
    // Blanks alone count as no department, which the reading in mode 1 shows below.
    PONER(ListaProfesores[1].DEPART, "  ");
    ASSERT_TRUE(ReescribirTablasEntidades(0));
    EXPECT_EQ(Filas(dm_->TablaNomAsg), 3);
    // Two teachers and the "*" row. Groups give only 2 because the free slot has no row.
    EXPECT_EQ(Filas(dm_->TablaProf), 3);
    EXPECT_EQ(Filas(dm_->TablaGrup), 2);
    EXPECT_EQ(Filas(dm_->TablaAula), 3);
    EXPECT_EQ(Filas(dm_->TablaAsig), 4);
    EXPECT_EQ(Filas(dm_->TablaAsigProf), 1);
    EXPECT_EQ(Filas(dm_->TablaConex), 2);
    EXPECT_EQ(Filas(dm_->TablaConcierto), 1);
    // The bulk flag must be down again after the rewrite, or later edits would still be treated as
    // part of it.
    EXPECT_EQ(dm_->CargaMasiva, 0);
    EXPECT_EQ(ComprobacionActiva, 1);

    // Mode 2 touches neither the tables nor the model.
    InicializarDatos();
    ASSERT_TRUE(ReescribirTablasEntidades(2));
    // The model was emptied just before, so 0 shows that mode 2 read nothing, and the 4 rows below
    // that it wrote nothing.
    EXPECT_EQ(NumAsignaturas, 0);
    EXPECT_EQ(Filas(dm_->TablaAsig), 4);

    // Mode 1 reads them back; a teacher without department gets "-".
    ASSERT_TRUE(ReescribirTablasEntidades(1));
    EXPECT_EQ(NumNombresAsig, 3);
    EXPECT_EQ(NumProfesores, 2);
    EXPECT_EQ(NumGrupos, 3);
    EXPECT_EQ(NumAulas, 2);
    EXPECT_EQ(NumAsignaturas, 5);
    EXPECT_EQ(NumConciertos, 1);
    EXPECT_STREQ(ListaProfesores[1].DEPART, "-");
    EXPECT_EQ(ListaAsignaturas[1].indProfesor, VARIOS);
    EXPECT_EQ(ListaNombresAsig[2].ACTIV, 1);
    TablaDatos& depart = dm_->TablaDepart;
    ASSERT_TRUE(depart.Abrir());
    // Depart is filled from the teachers' departments: "Ciencias" and the "-" that stands for
    // none.
    EXPECT_TRUE(depart.Localizar("DEP", "-"));
    EXPECT_TRUE(depart.Localizar("DEP", "Ciencias"));
    EXPECT_EQ(depart.NumRegistros(), 2);
}

TEST_F(ReescrituraTest, EscrituraMasivaNoDisparaLasReglas) {
    LlenarModelo();
    int nuevas = 0, avisos = 0;
    dm_->TablaAsig.AlNuevoRegistro = [&](TablaDatos&) { ++nuevas; };
    ASSERT_TRUE(dm_->TablaAsig.Abrir());
    // Observing starts once the table is open, so the opening itself is not counted as a notice.
    const int observador = dm_->TablaAsig.ObservarCambios([&](const CampoDatos*) { ++avisos; });
    // Without an argument the function writes to the data module's own table.
    EscribirTablaAsig();
    // No rule per row, and the window hears of the rebuilt table once.
    EXPECT_EQ(nuevas, 0);
    EXPECT_LE(avisos, 1);
    EXPECT_EQ(dm_->TablaAsig.NumRegistros(), 4);
    EXPECT_EQ(dm_->CargaMasiva, 0);
    // The structure view is left closed for its tab to open.
    EXPECT_FALSE(dm_->TablaAsigEstruct.Abierta());
    // The observer refers to the local counters, so it has to be removed before they go out of
    // scope.
    dm_->TablaAsig.DejarDeObservar(observador);
}

} // namespace

TEST_F(ReescrituraTest, ModoCeroEscribeLasLineasDeDepartamento) {
    LlenarModelo();
    // Slots 0 and 3 in use, 1 and 2 free.
    for (int i : {0, 3}) {
        RegAsigDepart& r = ListaAsigDepart[i];
        r.id = i;
        r.MARCA = i == 0;
        PONER(r.DEPART, "Matem\xE1ticas");
        PONER(r.ASIG, i == 0 ? "MAT" : "FIS");
        PONER(r.NIVEL, "1ESO");
        PONER(r.NHORAS, "3\xBD");
        // 0 stands for no type and is stored as an empty text; 'G' is stored as it is.
        r.TIPO = i == 0 ? 0 : 'G';
        r.NGRUPOS = 2;
        r.THORAS = 7;
        PONER(r.PR[1], "ANA");
        // Position 1 of PR, NGR and GR is stored in PR2, NGR2 and GR2. Position 0 stays unset, so
        // PR1 must come out empty.
        r.NGR[1] = 2;
        PONER(r.GR[1], "A,B");
    }
    // The count reaches past slot 3, the last one used, and takes in the two free slots, which
    // must give no rows.
    NumAsigDepart = 4;
    ASSERT_TRUE(ReescribirTablasEntidades(0));
    TablaDatos& t = dm_->TablaAsigDepart;
    ASSERT_EQ(Filas(t), 2);
    const struct {
        int id;
        const char *asig, *tipo;
        int marca;
    } filas[] = {{0, "MAT", "", 1}, {3, "FIS", "G", 0}};
    t.Primero();
    for (int k = 0; k < 2; ++k, t.Siguiente()) {
        SCOPED_TRACE(k);
        // N runs on without gaps while ID keeps the slot, so the second row has N 2 and ID 3.
        EXPECT_EQ(t.Campo("N").Entero(), k + 1);
        EXPECT_EQ(t.Campo("ID").Entero(), filas[k].id);
        EXPECT_EQ(t.Campo("ASIG").Texto(), filas[k].asig);
        EXPECT_EQ(t.Campo("TIPO").Texto(), filas[k].tipo);
        EXPECT_EQ(t.Campo("MARCA").Entero(), filas[k].marca);
        EXPECT_EQ(t.Campo("DEPART").Texto(), "Matem\xE1ticas");
        EXPECT_EQ(t.Campo("NHORAS").Texto(), "3\xBD");
        EXPECT_EQ(t.Campo("THORAS").Entero(), 7);
        EXPECT_EQ(t.Campo("PR2").Texto(), "ANA");
        EXPECT_EQ(t.Campo("NGR2").Entero(), 2);
        EXPECT_EQ(t.Campo("GR2").Texto(), "A,B");
        EXPECT_EQ(t.Campo("PR1").Texto(), "");
    }
}
