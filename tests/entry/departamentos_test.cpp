// Department lines: from the grid into the model and the document, subject
// lines made from them (with the checks that cancel everything), and
// department lines gathered from subject lines.
#include "marco_prueba.h"

#include "checks/error.h"
#include "checks/tablasdocumento.h"
#include "entry/departamentos.h"
#include "model/modelo.h"
#include "model/servicios.h"
#include "platform/archivos.h"
#include "platform/tabladatos.h"
#include "platform/texto.h"
#include "shell/documento.h"
#include "support/interfaz_prueba.h"

#include <cstring>
#include <functional>

namespace {

// Three teachers of MATES, groups A, B and C of 1ESO course 1 and one group of 2ESO.
ConstructorDocumento EscuelaDepart() {
    // Groups take model indexes in the order they are added: 1A is 0, 1B is 1, 1C is 2 and 2A is
    // 3. The group list test compares against these numbers, so a new group belongs at the end.
    // ANA and LUIS are of MATES and EVA is of LENGUA, which decides whose lines the rebuild test
    // gathers.
    ConstructorDocumento d;
    d.NombreAsig("MAT", "Matem\xE1ticas");
    d.NombreAsig("LEN", "Lengua");
    d.Profesor("ANA", "Ana Ruiz", "MATES");
    d.Profesor("LUIS", "Luis G\xF3mez", "MATES");
    d.Profesor("EVA", "Eva Sol", "LENGUA");
    d.Grupo("1A", "ESO", "1", "A");
    d.Grupo("1B", "ESO", "1", "B");
    d.Grupo("1C", "ESO", "1", "C");
    d.Grupo("2A", "ESO", "2", "A");
    return d;
}

// The worked example: MAT for the three groups, ANA takes B, LUIS two more.
RegAsigDepart LineaEjemplo() {
    // GRUPOS is left unset, and the line still stands for the three groups of the course. Tests
    // that want a narrower line set GRUPOS and NGRUPOS together.
    RegAsigDepart r;
    VaciarAsigDepart(r);
    r.MARCA = 1;
    CopiarTexto(r.DEPART, "MATES");
    CopiarTexto(r.ASIG, "MAT");
    CopiarTexto(r.NIVEL, "ESO");
    CopiarTexto(r.CURSO, "1");
    CopiarTexto(r.NHORAS, "4");
    // Four one-hour sessions add up to the 4 in NHORAS. The checks refuse a line where the two
    // differ, so change both or neither.
    CopiarTexto(r.SESI, "1111");
    r.NGRUPOS = 3;
    CopiarTexto(r.PR[0], "ANA");
    r.NGR[0] = 1;
    CopiarTexto(r.GR[0], "B");
    CopiarTexto(r.PR[1], "LUIS");
    // LUIS names no groups, so he receives what ANA leaves: A and C. The shares 1 + 2 must equal
    // the 3 in NGRUPOS.
    r.NGR[1] = 2;
    return r;
}

// Shared ground for the department tests: it puts lines straight into the model, builds the core
// over them, and reads subject lines and fault rows back as plain strings that compare in one
// expression.
class Departamentos : public PruebaMarco {
protected:
    // The school with department lines `lineas` in slots 0.. and the window on the department tab.
    void AbrirCon(const std::vector<RegAsigDepart>& lineas, ConstructorDocumento d = EscuelaDepart()) {
        // The model is filled before the core is built, because the core writes its working tables
        // from the model.
        d.CargarEnModelo();
        for (std::size_t i = 0; i < lineas.size(); ++i) {
            ListaAsigDepart[i] = lineas[i];
            // A slot is live when its id equals its own index, the same rule Lineas() applies to
            // subject lines; a freed slot holds NINGUNO.
            ListaAsigDepart[i].id = static_cast<int>(i);
        }
        NumAsigDepart = static_cast<int>(lineas.size());
        DatosCargados = 1;
        marco_ = std::make_unique<NucleoMarcoDatos>(0);
        // The departments as the teachers tab records them.
        TablaDatos& dep = DataMod->TablaDepart;
        // The table is opened only if the core has not done so already. The ASSERT macros in this
        // helper leave the helper and not the test that called it.
        ASSERT_TRUE(dep.Abierta() || dep.Abrir());
        for (const char* nombre : {"LENGUA", "MATES"}) {
            ASSERT_TRUE(dep.Anadir());
            dep.Campo("DEP").PonerTexto(nombre);
            ASSERT_TRUE(dep.Grabar());
        }
        marco_->CambiarPagina(TabDepart);
        // Leaves the cursor on MATES, the department that the button, the totals and the marking
        // commands then act on.
        IrADepartamento("MATES");
    }
    void IrADepartamento(const char* dep) {
        ASSERT_TRUE(DataMod->TablaDepart.Localizar("DEP", dep)) << dep;
        // Moving the cursor of TablaDepart must be enough to change the current department, with
        // no further call to the core.
        ASSERT_EQ(marco_->DepartamentoActual(), dep);
    }
    // Live subject lines as "ASIG GRUP PROF NHORAS SESI", in slot order.
    static std::vector<std::string> Lineas() {
        // Slot order matters to the callers: new lines follow existing ones, so the result also
        // shows the order in which lines were created.
        std::vector<std::string> r;
        for (int i = 0; i < NumAsignaturas; ++i) {
            const RegAsignatura& a = ListaAsignaturas[i];
            if (a.id == i)
                r.push_back(std::string(a.ASIG) + " " + a.GRUP + " " + a.PROF + " " + a.NHORAS + " " + a.SESI);
        }
        return r;
    }
    // Each fault becomes "TABLA|LINEA|ITEM|TEXTO". The text is converted to UTF-8, so expected
    // faults are written with two-byte letters, while the interface messages in these tests are
    // compared in Latin-1.
    static std::vector<std::string> Errores() {
        std::vector<std::string> r;
        for (const RegError& e : LeerErrores())
            r.push_back(e.TABLA + "|" + std::to_string(e.LINEA) + "|" + std::to_string(e.ITEM) + "|" +
                        Utf8DeLatin1(e.TEXTO));
        return r;
    }
};

TEST_F(Departamentos, ElEjemploDaTresLineasEnSuOrden) {
    AbrirCon({LineaEjemplo()});
    EXPECT_EQ(marco_->TextoProfDepart, "2");
    // 4 hours for each of 3 groups make 12.
    EXPECT_EQ(marco_->TextoHorasDepart, "12");
    // The expected message is registered before the click, since the click itself raises it.
    InterfazDePrueba().Esperar("Proceso terminado");
    EXPECT_EQ(marco_->BCrearAsignaturasClick(), 3);
    // The order follows the teachers and not the groups: ANA's B comes first, then A and C for
    // LUIS.
    EXPECT_EQ(Lineas(), (std::vector<std::string>{"MAT 1B ANA 4 1111", "MAT 1A LUIS 4 1111", "MAT 1C LUIS 4 1111"}));
    EXPECT_EQ(Filas("Asig", {"ASIG", "GRUP", "PROF"}),
              (std::vector<std::string>{"MAT|1B|ANA", "MAT|1A|LUIS", "MAT|1C|LUIS"}));
    ASSERT_FALSE(InterfazDePrueba().Mensajes().empty());
    EXPECT_EQ(InterfazDePrueba().Mensajes().back().texto,
              "Proceso terminado\nL\xEDneas de asignatura nuevas: 3\nL\xEDneas que ya exist\xED"
              "an y cambian de profesor: 0\nL\xEDneas que ya exist\xED"
              "an sin cambios: 0");
    // The department line itself stays as it was.
    EXPECT_EQ(Filas("AsigDepart", {"ASIG", "NGRUPOS", "PR1", "GR1", "PR2"}),
              (std::vector<std::string>{"MAT|3|ANA|B|LUIS"}));
}

TEST_F(Departamentos, UnaLineaExistenteSoloCambiaDeProfesor) {
    ConstructorDocumento d = EscuelaDepart();
    // The line already there differs from the department line in teacher, hours and sessions, so
    // the test can tell which of the three are overwritten.
    const int l = d.Linea("MAT", "1A", "EVA", "", "3", "21");
    AbrirCon({LineaEjemplo()}, d);
    InterfazDePrueba().Esperar("Proceso terminado");
    // The count returned covers lines changed as well as lines made: here one changed and two new.
    ASSERT_EQ(marco_->BCrearAsignaturasClick(), 3);
    EXPECT_EQ(ListaAsignaturas[l].PROF, std::string("LUIS"));
    // 1A keeps its 3 hours and sessions "21" although the department line says 4 and "1111". It
    // stays first because it keeps its slot.
    EXPECT_EQ(Lineas(), (std::vector<std::string>{"MAT 1A LUIS 3 21", "MAT 1B ANA 4 1111", "MAT 1C LUIS 4 1111"}));
}

// Group 1B's class split over a two-hour and a one-hour line (ANA and
// LUIS's lines before): a working line lands on the line of its own
// sessions before the one of its own teacher, and the message counts what
// changed.
struct CasoSesiones {
    // Also serves as the name of the generated test, so it may hold only letters and digits, as
    // GoogleTest requires.
    const char* nombre;
    bool conLuis; // LUIS is given 1B's one-hour line too
    // The expected result of Lineas(), in slot order.
    std::vector<std::string> lineas;
    // No line is new in these cases, so the two add up to what the button returns: 1 + 2 = 3, or 2
    // + 2 = 4 with LUIS.
    int cambian, iguales;
};
// GoogleTest finds this overload through the namespace of the type and prints the case name in
// place of the raw bytes of the struct.
void PrintTo(const CasoSesiones& c, std::ostream* os) {
    *os << c.nombre;
}

class DepartSesiones : public Departamentos, public ::testing::WithParamInterface<CasoSesiones> {};

TEST_P(DepartSesiones, CadaLineaVaALaDeSusSesionesAntesQueALaDeSuProfesor) {
    const CasoSesiones& c = GetParam();
    // Builds a department line with a single teacher who takes all n groups, so that the shares
    // and the group count agree.
    auto linea = [](const char* horas, const char* sesiones, const char* grupos, int n, const char* prof) {
        RegAsigDepart r = LineaEjemplo();
        CopiarTexto(r.NHORAS, horas);
        CopiarTexto(r.SESI, sesiones);
        CopiarTexto(r.GRUPOS, grupos);
        r.NGRUPOS = n;
        CopiarTexto(r.PR[0], prof);
        r.NGR[0] = n;
        CopiarTexto(r.GR[0], grupos);
        // The example's second teacher is removed together with his two groups; left in, the
        // shares would come to n + 2.
        r.PR[1][0] = 0;
        r.NGR[1] = 0;
        return r;
    };
    // ANA is given the two-hour class of the three groups, which for 1B is at present the line of
    // LUIS.
    std::vector<RegAsigDepart> depart{linea("2", "11", "A,B,C", 3, "ANA")};
    if (c.conLuis) depart.push_back(linea("1", "1", "B", 1, "LUIS"));
    ConstructorDocumento d = EscuelaDepart();
    d.Linea("MAT", "1A", "ANA", "", "2", "11");
    // 1B has two candidates for ANA's working line: this one matches her sessions "11", the next
    // one matches her name. The sessions must win, so this line passes to her and her one-hour
    // line is left alone.
    d.Linea("MAT", "1B", "LUIS", "", "2", "11");
    d.Linea("MAT", "1B", "ANA", "", "1", "1");
    d.Linea("MAT", "1C", "ANA", "", "2", "11");
    // A failed ASSERT inside AbrirCon returns only from AbrirCon; this wrapper stops the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(AbrirCon(depart, d));
    InterfazDePrueba().Esperar("Proceso terminado");
    // One result per group and department line: three from ANA's line and one more from LUIS's.
    ASSERT_EQ(marco_->BCrearAsignaturasClick(), c.conLuis ? 4 : 3);
    EXPECT_EQ(Lineas(), c.lineas);
    EXPECT_EQ(InterfazDePrueba().Mensajes().back().texto,
              "Proceso terminado\nL\xEDneas de asignatura nuevas: 0\nL\xEDneas que ya exist\xED"
              "an y cambian de profesor: " +
                  std::to_string(c.cambian) + "\nL\xEDneas que ya exist\xED" +
                  "an sin cambios: " + std::to_string(c.iguales));
}

// In the first case only the two-hour line of 1B changes hands, while 1A and 1C stay as they were.
// In the second, the one-hour line of 1B also goes from ANA to LUIS, which makes two changes and
// the same two unchanged.
INSTANTIATE_TEST_SUITE_P(
    Departamentos, DepartSesiones,
    ::testing::Values(CasoSesiones{"AnaTomaLaLineaDeDosHoras",
                                   false,
                                   {"MAT 1A ANA 2 11", "MAT 1B ANA 2 11", "MAT 1B ANA 1 1", "MAT 1C ANA 2 11"},
                                   1,
                                   2},
                      CasoSesiones{"YLuisLaDeUnaHora",
                                   true,
                                   {"MAT 1A ANA 2 11", "MAT 1B ANA 2 11", "MAT 1B LUIS 1 1", "MAT 1C ANA 2 11"},
                                   2,
                                   2}),
    [](const ::testing::TestParamInfo<CasoSesiones>& i) { return std::string(i.param.nombre); });

TEST_F(Departamentos, ConProfesorIndeterminadoLasLineasSonDeAsteriscoYSeAnotanSusProfesores) {
    RegAsigDepart r = LineaEjemplo();
    // With this flag the teachers are not shared out among the lines. Each line gets "*", and the
    // teachers with their group counts go to ListaAsigProf.
    r.PROFINDET = 1;
    AbrirCon({r});
    InterfazDePrueba().Esperar("Proceso terminado");
    ASSERT_EQ(marco_->BCrearAsignaturasClick(), 3);
    EXPECT_EQ(Lineas(), (std::vector<std::string>{"MAT 1B * 4 1111", "MAT 1A * 4 1111", "MAT 1C * 4 1111"}));
    int entradas = 0;
    for (int i = 0; i < NumAsigProf; ++i) {
        const RegAsigProf& p = ListaAsigProf[i];
        // Skips free slots and entries for other subjects, so that only live entries for MAT are
        // counted.
        if (p.id != i || std::strcmp(p.ASIG, "MAT") != 0) continue;
        ++entradas;
        EXPECT_STREQ(p.NIVEL, "ESO");
        EXPECT_STREQ(p.PR[0], "ANA");
        EXPECT_EQ(p.NGR[0], 1);
        EXPECT_STREQ(p.PR[1], "LUIS");
        EXPECT_EQ(p.NGR[1], 2);
    }
    // Three lines are made but the subject gets a single entry, not one per group.
    EXPECT_EQ(entradas, 1);
}

// Each case spoils the worked example one way; the fault rows are those given.
TEST_F(Departamentos, CadaFalloCancelaTodoYDejaSuFila) {
    // A change to apply to the worked example, and the faults that it alone must cause.
    struct Caso {
        std::function<void(RegAsigDepart&)> estropear;
        std::vector<std::string> filas; // "line|item|text" between the header and the last row
    };
    const Caso casos[] = {
        {[](RegAsigDepart& r) { CopiarTexto(r.NIVEL, "BACH"); }, {"1|1|Nivel desconocido en l\xC3\xADnea n\xC2\xBA 2"}},
        {[](RegAsigDepart& r) { CopiarTexto(r.CURSO, "4"); }, {"1|2|Curso desconocido en l\xC3\xADnea n\xC2\xBA 2"}},
        {[](RegAsigDepart& r) { r.NGRUPOS = 2; },
         {"1|7|N\xC2\xBA de grupos err\xC3\xB3neo en l\xC3\xADnea n\xC2\xBA 2"}},
        {[](RegAsigDepart& r) {
             // GRUPOS and NGRUPOS agree on two groups, so that check passes. ANA's C is not among
             // them, and the shares 1 + 2 = 3 do not match 2, hence two rows.
             CopiarTexto(r.GRUPOS, "A,B");
             r.NGRUPOS = 2;
             CopiarTexto(r.GR[0], "C");
         },
         {"1|9|Grupo no existe en un profesor en l\xC3\xADnea n\xC2\xBA 2",
          "1|10|Suma de grupos de profesores distinta de n\xC2\xBA de grupos en l\xC3\xADnea n\xC2\xBA 2"}},
        {[](RegAsigDepart& r) { r.NGR[0] = 2; },
         {"1|10|N\xC2\xBA de grupos err\xC3\xB3neo en un profesor en l\xC3\xADnea n\xC2\xBA 2",
          "1|10|Suma de grupos de profesores distinta de n\xC2\xBA de grupos en l\xC3\xADnea n\xC2\xBA 2"}},
        {[](RegAsigDepart& r) {
             // The sessions add up to 2 + 2 = 4 against 3 hours.
             CopiarTexto(r.NHORAS, "3");
             CopiarTexto(r.SESI, "22");
         },
         {"1|6|Total de sesiones diferente de n\xC2\xBA de horas. L\xC3\xADnea n\xC2\xBA 2"}},
        {[](RegAsigDepart& r) {
             // Three halves do add up to 1\xBD hours, but a half must follow a digit, as in
             // "111\xBD", which is 3\xBD hours. The fault is therefore about the form and not the
             // total.
             CopiarTexto(r.NHORAS, "1\xBD");
             CopiarTexto(r.SESI, "\xBD\xBD\xBD");
         },
         {"1|6|En sesiones. Antes del '\xC2\xBD' debe haber un n\xC3\xBAmero (0,1,2..)"}},
        {[](RegAsigDepart& r) {
             // Fifteen one-hour sessions match the 15 hours, so only the limit of 14 sessions is
             // broken.
             CopiarTexto(r.NHORAS, "15");
             CopiarTexto(r.SESI, "111111111111111");
         },
         {"1|6|Demasiadas sesiones (m\xC3\xA1s de 14) en l\xC3\xADnea n\xC2\xBA 2"}},
        {[](RegAsigDepart& r) { r.TIPO = 'X'; }, {"1|7|Tipo incorrecto (' ' o 'G' o 'B') en l\xC3\xADnea n\xC2\xBA 2"}},
        {[](RegAsigDepart& r) {
             // No sessions and zero hours agree with each other, which leaves the hours themselves
             // as the only fault.
             CopiarTexto(r.NHORAS, "0");
             CopiarTexto(r.SESI, "");
         },
         {"1|5|N\xC2\xBA de horas incorrecto en l\xC3\xADnea n\xC2\xBA 2"}},
    };
    for (const Caso& c : casos) {
        // Tears down and sets up by hand so that each case starts from a fresh state. The calls
        // stay balanced with the framework's own: its first SetUp meets the first TearDown here,
        // and its final TearDown meets the last SetUp.
        TearDown();
        SetUp();
        RegAsigDepart mala = LineaEjemplo();
        c.estropear(mala);
        // A faultless line before the faulty one: nothing is made of it either.
        RegAsigDepart buena = LineaEjemplo();
        // Course 2 has only group A, so the line is cut down to one group: ANA takes it and LUIS
        // keeps his name with no groups, giving 1 + 0 = 1.
        CopiarTexto(buena.ASIG, "LEN");
        CopiarTexto(buena.CURSO, "2");
        buena.NGRUPOS = 1;
        buena.NGR[1] = 0;
        CopiarTexto(buena.GR[0], "A");
        AbrirCon({buena, mala});
        const std::vector<std::string> antes = Lineas();
        const int asigProf = NumAsigProf;
        // -1 marks a cancelled run, distinct from a count of lines.
        EXPECT_EQ(marco_->BCrearAsignaturasClick(), -1);
        EXPECT_EQ(Lineas(), antes);
        EXPECT_EQ(NumAsigProf, asigProf);
        // The heading and the closing row belong to no line or item, so both numbers are -1. The
        // faults of the case come between them in the order found.
        std::vector<std::string> esperadas = {"DEPART|-1|-1|EN DEPARTAMENTOS"};
        for (const std::string& f : c.filas)
            esperadas.push_back("DEPART|" + f);
        esperadas.push_back("DEPART|-1|-1|Hay errores. No se han creado las asignaturas.");
        EXPECT_EQ(Errores(), esperadas) << c.filas.front();
    }
}

TEST_F(Departamentos, LasLineasInactivasYDeOtroDepartamentoNoCuentan) {
    RegAsigDepart inactiva = LineaEjemplo();
    inactiva.MARCA = 0;
    // The unknown level would be a fault if this line were checked, and the button would return
    // -1. A result of 3 shows that the line is skipped before the checks.
    CopiarTexto(inactiva.NIVEL, "BACH");
    // Copied from the inactive line, so it carries the same unknown level; made active, it can be
    // skipped only for its department.
    RegAsigDepart otra = inactiva;
    otra.MARCA = 1;
    CopiarTexto(otra.DEPART, "LENGUA");
    AbrirCon({inactiva, otra, LineaEjemplo()});
    InterfazDePrueba().Esperar("Proceso terminado");
    EXPECT_EQ(marco_->BCrearAsignaturasClick(), 3);
}

TEST_F(Departamentos, LeerListaGruposSigueLasLetras) {
    AbrirCon({});
    // The result holds model indexes of groups: A is 0 and C is 2 in course 1.
    EXPECT_EQ(LeerListaGrupos("ESO", "1", "A,C"), (std::vector<int>{0, 2}));
    // An empty list gives no groups here; it is not read as all the groups of the course.
    EXPECT_EQ(LeerListaGrupos("ESO", "1", ""), std::vector<int>{});
    // The space after the comma keeps B from matching, so only A is found.
    EXPECT_EQ(LeerListaGrupos("ESO", "1", "A, B"), (std::vector<int>{0}));
    // Course 2 has no B: an unknown letter is left out and the rest are still returned.
    EXPECT_EQ(LeerListaGrupos("ESO", "2", "A,B"), (std::vector<int>{3}));
}

// A line typed on the tab is in the model at once, in the tables after the
// general parameters' rewrite, and in the document after save and reopen.
TEST_F(Departamentos, UnaLineaTecleadaLlegaAlModeloYAlDocumento) {
    AbrirCon({});
    TablaDatos& t = DataMod->TablaAsigDepart;
    ASSERT_TRUE(t.Anadir());
    ASSERT_TRUE(t.Editar());
    t.Campo("ASIG").PonerTexto("MAT");
    t.Campo("NIVEL").PonerTexto("ESO");
    t.Campo("CURSO").PonerTexto("1");
    t.Campo("NHORAS").PonerTexto("4");
    t.Campo("NGRUPOS").PonerEntero(3);
    t.Campo("PR1").PonerTexto("ANA");
    t.Campo("NGR1").PonerTexto("3");
    t.Campo("PR2").PonerTexto("NADIE");
    t.Campo("NGR2").PonerTexto("2");
    ASSERT_TRUE(t.Grabar());
    // Called by hand in place of the grid's event; the checks that follow expect the typed row to
    // be in the model after it.
    marco_->DBGridAsigDepartCellChanged();
    // The same checks run after each stage, and `donde` tells in a failure which stage lost the
    // data. DEPART and MARCA are checked though they were never typed: the row takes them from the
    // current department and from the default.
    auto comprobar = [](const char* donde) {
        ASSERT_EQ(NumAsigDepart, 1) << donde;
        const RegAsigDepart& r = ListaAsigDepart[0];
        EXPECT_EQ(r.id, 0) << donde;
        EXPECT_STREQ(r.DEPART, "MATES") << donde;
        EXPECT_EQ(r.MARCA, 1) << donde;
        EXPECT_STREQ(r.ASIG, "MAT") << donde;
        EXPECT_EQ(r.indNombreAsig, 0) << donde;
        EXPECT_EQ(r.NGRUPOS, 3) << donde;
        EXPECT_EQ(r.THORAS, 12) << donde;
        EXPECT_EQ(r.profesores[0], 0) << donde;
        EXPECT_EQ(r.NGR[0], 3) << donde;
        // A teacher that does not exist keeps its text, not its groups.
        EXPECT_STREQ(r.PR[1], "NADIE") << donde;
        EXPECT_EQ(r.profesores[1], NINGUNO) << donde;
        EXPECT_EQ(r.NGR[1], 0) << donde;
    };
    comprobar("modelo");
    EXPECT_EQ(marco_->TextoHorasDepart, "12");

    // "Parametros generales": fresh working databases, the window written again from the model.
    marco_->ConfirmarPestana();
    // The core is destroyed before the working databases are restarted, and a new one is built on
    // the fresh tables.
    marco_.reset();
    ASSERT_TRUE(ReiniciarBasesTrabajo());
    marco_ = std::make_unique<NucleoMarcoDatos>(0);
    marco_->CambiarPagina(TabDepart);
    // MATES is not added by hand this time, so it must be present after the window is written
    // again.
    IrADepartamento("MATES");
    EXPECT_EQ(Filas("AsigDepart", {"ASIG", "DEPART", "PR1"}), (std::vector<std::string>{"MAT|MATES|ANA"}));
    EXPECT_EQ(DataMod->TablaAsigDepart.NumRegistros(), 1);
    comprobar("parametros");

    marco_->ConfirmarPestana();
    marco_.reset();
    const std::string ruta = NuevaCarpetaPrueba("documentos") + "/escuela.dat";
    ASSERT_TRUE(SalvarDocumento(ruta.c_str()));
    // Empties the model first, so that the last round of checks sees only what was read from the
    // document.
    RestablecerModelo();
    ASSERT_TRUE(ReiniciarBasesTrabajo());
    AbrirDocumento(ruta);
    ASSERT_EQ(DatosCargados, 1);
    comprobar("documento");
}

TEST_F(Departamentos, LasFilasSinAsignaturaNoEntranYBorrarLibera) {
    AbrirCon({LineaEjemplo()});
    ASSERT_EQ(NumAsigDepart, 1);
    TablaDatos& t = DataMod->TablaAsigDepart;
    ASSERT_TRUE(t.Anadir());
    // The new row holds its slot at once, with the placeholder subject.
    EXPECT_EQ(NumAsigDepart, 2);
    ASSERT_TRUE(t.Grabar());
    marco_->ConfirmarPestana();
    // Confirming the tab drops the row that never got a real subject, and the count returns to 1.
    EXPECT_EQ(NumAsigDepart, 1);
    marco_->MostrarPagina(TabDepart);
    IrADepartamento("MATES");
    ASSERT_TRUE(t.Localizar("ASIG", "MAT"));
    ASSERT_TRUE(t.Borrar());
    // Deleting the row frees its slot in the model at once, with no confirmation of the tab, and
    // the total falls to zero with it.
    EXPECT_EQ(NumAsigDepart, 0);
    EXPECT_EQ(ListaAsigDepart[0].id, NINGUNO);
    EXPECT_EQ(marco_->TextoHorasDepart, "0");
}

TEST_F(Departamentos, ElTotalDeHorasGuardaLasMedias) {
    RegAsigDepart r = LineaEjemplo();
    CopiarTexto(r.NHORAS, "1\xBD");
    AbrirCon({r});
    // 1\xBD hours for 3 groups make 4.5, shown with a decimal comma.
    EXPECT_EQ(marco_->TextoHorasDepart, "4,5");
    marco_->ConfirmarPestana();
    // The model's total is a whole number and keeps 4, so the text shown cannot be derived from
    // it.
    EXPECT_EQ(ListaAsigDepart[0].THORAS, 4);
}

TEST_F(Departamentos, ActivarYDesactivarTodasLasDelDepartamento) {
    RegAsigDepart otra = LineaEjemplo();
    CopiarTexto(otra.DEPART, "LENGUA");
    AbrirCon({LineaEjemplo(), otra});
    marco_->MarcarLineasDepart(0);
    EXPECT_EQ(ListaAsigDepart[0].MARCA, 0);
    // Slot 1 belongs to LENGUA, so the command given on MATES must leave it active.
    EXPECT_EQ(ListaAsigDepart[1].MARCA, 1);
    marco_->MarcarLineasDepart(1);
    EXPECT_EQ(ListaAsigDepart[0].MARCA, 1);
}

// Two lines of one subject, groups A and B, teachers ANA and LUIS: one
// department line; a different SESI makes another; a second run adds nothing.
TEST_F(Departamentos, ReconstruirReuneLasLineasDeLosProfesores) {
    ConstructorDocumento d = EscuelaDepart();
    // This line and the 1C one share subject, course and sessions "111" and so become one
    // department line. 1B has "111\xBD" and gets its own.
    d.Linea("MAT", "1A", "ANA", "", "3", "111");
    d.Linea("MAT", "1B", "LUIS", "", "3\xBD", "111\xBD");
    d.Linea("MAT", "1C", "LUIS", "", "3", "111");
    // EVA is of LENGUA, so her line must not appear among those gathered for MATES.
    d.Linea("LEN", "1A", "EVA", "", "2", "11");
    AbrirCon({}, d);
    marco_->ReconstruirLineasDepart("");
    // Gathered lines come in inactive, with MARCA 0. The first has 2 groups of 3 hours, 6 in all,
    // with ANA on A and LUIS on C; the second has 1 group of 3.5 hours.
    const std::vector<std::string> esperadas = {"0|MATES|MAT|ESO|1|111|2|6|A,C|ANA|1|A|LUIS|1|C",
                                                "0|MATES|MAT|ESO|1|111\xC2\xBD|1|3.5|B|LUIS|1|B||0|"};
    const std::vector<std::string> columnas = {"MARCA", "DEPART",  "ASIG",   "NIVEL",  "CURSO",
                                               "SESI",  "NGRUPOS", "THORAS", "GRUPOS", "PR1",
                                               "NGR1",  "GR1",     "PR2",    "NGR2",   "GR2"};
    EXPECT_EQ(Filas("AsigDepart", columnas), esperadas);
    // Running it again must recognise the two lines by their content and not add them twice.
    marco_->ReconstruirLineasDepart("");
    EXPECT_EQ(Filas("AsigDepart", columnas), esperadas);
    EXPECT_EQ(NumAsigDepart, 2);
}

TEST_F(Departamentos, EnviarLlevaLasLineasElegidasAlDepartamento) {
    ConstructorDocumento d = EscuelaDepart();
    d.Linea("MAT", "1A", "ANA", "", "3", "111");
    const int len = d.Linea("LEN", "1A", "EVA", "", "2", "11");
    // A line without a teacher, to see whether its group survives the gathering.
    const int sinProf = d.Linea("LEN", "1B", "", "", "2", "11");
    AbrirCon({}, d);
    // With a department and a list of slots, only those lines are taken, and they go to that
    // department whatever the teacher's own is: EVA's line ends up in MATES, while the MAT line,
    // not listed, stays out.
    marco_->ReconstruirLineasDepart("MATES", {len, sinProf});
    // Both lines merge into one with groups A and B. B has no teacher, so it is kept as a second
    // share with a blank name.
    EXPECT_EQ(Filas("AsigDepart", {"DEPART", "ASIG", "GRUPOS", "PR1", "GR1", "PR2", "GR2"}),
              (std::vector<std::string>{"MATES|LEN|A,B|EVA|A||B"}));
}

} // namespace
