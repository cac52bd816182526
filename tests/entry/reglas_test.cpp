// Row rules and record synchronisation of the data-entry core, without a window.
#include "marco_prueba.h"

#include "checks/comprobar.h"
#include "entry/reglas.h"
#include "model/modelo.h"
#include "platform/tabladatos.h"
#include "platform/texto.h"
#include "support/interfaz_prueba.h"

#include <algorithm>
#include <cstring>

namespace {

// Compares whole rows, so it suits calls to Filas with a single field, where a row is the bare
// value.
int Cuenta(const std::vector<std::string>& filas, const std::string& valor) {
    return static_cast<int>(std::count(filas.begin(), filas.end(), valor));
}

// Gives the rule tests the teachers' table and the lines table that follows the current teacher.
class ReglasFilas : public PruebaMarco {
protected:
    TablaDatos& Prof() { return DataMod->TablaProf; }
    TablaDatos& Lineas() { return DataMod->TablaAsigEstruct; }
    // The tab changes first, because on it the lines table follows the teacher the cursor is then
    // moved to.
    void IrAProfesor(const char* abrev) {
        marco_->CambiarPagina(TabProfes);
        ASSERT_TRUE(Prof().Localizar("ABREV", abrev));
    }
};

TEST_F(ReglasFilas, BorrarProfesorEnUsoPreguntaYNoConservaTodo) {
    Abrir(EscuelaMarco());
    IrAProfesor("ANA");
    // The answer is queued before the deletion, since the question is asked from inside Borrar.
    InterfazDePrueba().Esperar("Hay asignaturas que usan este nombre", IDNO);
    EXPECT_FALSE(Prof().Borrar());
    EXPECT_TRUE(Prof().Abortada());
    const auto mensajes = InterfazDePrueba().Mensajes();
    ASSERT_FALSE(mensajes.empty());
    EXPECT_EQ(mensajes.back().titulo, "Atenci\xF3n");
    EXPECT_EQ(mensajes.back().flags, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(Cuenta(Filas("Prof", {"ABREV"}), "ANA"), 1);
    EXPECT_EQ(Cuenta(Filas("Asig", {"PROF"}), "ANA"), 2);
    EXPECT_EQ(ListaProfesores[0].id, 0);
    EXPECT_STREQ(ListaAsignaturas[0].PROF, "ANA");
    EXPECT_EQ(ListaAsignaturas[0].indProfesor, 0);
}

TEST_F(ReglasFilas, BorrarProfesorEnUsoConSiLoQuitaDeLasLineas) {
    Abrir(EscuelaMarco());
    IrAProfesor("ANA");
    InterfazDePrueba().Esperar("Hay asignaturas que usan este nombre", IDYES);
    EXPECT_TRUE(Prof().Borrar());
    // The lines survive the teacher: both of ANA's stay with an empty PROF, and in the model their
    // index becomes NINGUNO along with the freed slot.
    EXPECT_EQ(Cuenta(Filas("Prof", {"ABREV"}), "ANA"), 0);
    EXPECT_EQ(Cuenta(Filas("Asig", {"PROF"}), "ANA"), 0);
    EXPECT_EQ(Cuenta(Filas("Asig", {"PROF"}), ""), 2);
    EXPECT_EQ(ListaProfesores[0].id, NINGUNO);
    EXPECT_STREQ(ListaAsignaturas[0].PROF, "");
    EXPECT_EQ(ListaAsignaturas[0].indProfesor, NINGUNO);
}

TEST_F(ReglasFilas, BorrarProfesorSinUsoNoPregunta) {
    ConstructorDocumento d = EscuelaMarco();
    // A fourth teacher whom no line names, so no answer is queued and the count drops from 4 to 3.
    d.Profesor("SOLO");
    Abrir(d);
    IrAProfesor("SOLO");
    EXPECT_TRUE(Prof().Borrar());
    EXPECT_EQ(NumProfesores, 3);
}

TEST_F(ReglasFilas, RenombrarProfesorLlegaALineasYAsigProf) {
    ConstructorDocumento d = EscuelaMarco();
    d.CargarEnModelo();
    // The record is written after the document is loaded and before the core is created, so that
    // table AsigProf receives it.
    RegAsigProf& r = ListaAsigProf[0];
    r.id = 0;
    r.indNombreAsig = 0;
    CopiarTexto(r.ASIG, "MAT");
    CopiarTexto(r.PR[0], "ANA");
    // Teachers are held by slot and 0 is ANA's, so the unused places need NINGUNO: a zero there
    // would name her nine more times.
    r.profesores[0] = 0;
    for (int k = 1; k < 10; ++k)
        r.profesores[k] = NINGUNO;
    r.NGR[0] = 2;
    NumAsigProf = 1;
    DatosCargados = 1;
    marco_ = std::make_unique<NucleoMarcoDatos>(0);

    IrAProfesor("ANA");
    ASSERT_TRUE(Prof().Editar());
    // The rename has to reach every copy of the abbreviation: both lines and the AsigProf record
    // in the model, and their rows in the tables, where PR[0] is column PR1.
    Prof().Campo("ABREV").PonerTexto("ANAR");
    ASSERT_TRUE(Prof().Grabar());
    EXPECT_STREQ(ListaAsignaturas[0].PROF, "ANAR");
    EXPECT_STREQ(ListaAsignaturas[1].PROF, "ANAR");
    EXPECT_STREQ(ListaAsigProf[0].PR[0], "ANAR");
    EXPECT_EQ(Cuenta(Filas("Asig", {"PROF"}), "ANAR"), 2);
    EXPECT_EQ(Cuenta(Filas("AsigProf", {"PR1"}), "ANAR"), 1);
    // The lines grid of the tab still shows the teacher's lines.
    EXPECT_EQ(Lineas().NumRegistros(), 2);
    EXPECT_EQ(ProfesModificados, 1);
}

TEST_F(ReglasFilas, AbreviaturaRepetidaSeRechazaSinPerderNada) {
    Abrir(EscuelaMarco());
    IrAProfesor("LUIS");
    ASSERT_TRUE(Prof().Editar());
    Prof().Campo("ABREV").PonerTexto("ANA");
    InterfazDePrueba().Esperar("Abreviatura repetida", IDOK);
    // A refused post leaves the row in edition, so Cancelar has to follow before the tab changes
    // or another edit begins.
    EXPECT_FALSE(Prof().Grabar());
    Prof().Cancelar();
    EXPECT_STREQ(ListaProfesores[1].ABREV, "LUIS");
    EXPECT_STREQ(ListaAsignaturas[2].PROF, "LUIS");
    EXPECT_EQ(Cuenta(Filas("Prof", {"ABREV"}), "LUIS"), 1);
    EXPECT_EQ(Cuenta(Filas("Asig", {"PROF"}), "LUIS"), 1);

    // A subject name likewise.
    marco_->CambiarPagina(TabNomAsg);
    // LEN is slot 1 of the names and is used by two lines. MAT is taken, so the post fails and
    // those lines keep LEN.
    TablaDatos& nombres = DataMod->TablaNomAsg;
    ASSERT_TRUE(nombres.Localizar("ABREV", "LEN"));
    ASSERT_TRUE(nombres.Editar());
    nombres.Campo("ABREV").PonerTexto("MAT");
    InterfazDePrueba().Esperar("Esta asignatura ya existe", IDOK);
    EXPECT_FALSE(nombres.Grabar());
    nombres.Cancelar();
    EXPECT_STREQ(ListaNombresAsig[1].ABREV, "LEN");
    EXPECT_EQ(Cuenta(Filas("Asig", {"ASIG"}), "LEN"), 2);
}

// A teacher's address is one address: what would add lines to the e-mail
// job file, or is a list, is refused in the record; a good one, or none, is kept.
TEST_F(ReglasFilas, UnaDireccionDeCorreoQueNoEsUnaSeRechazaEnLaFicha) {
    Abrir(EscuelaMarco());
    IrAProfesor("LUIS");
    // Three of these carry a line break, one joins two addresses with a comma, and the last has no
    // @ at all.
    for (const char* mala : {"luis@ies.es\nArchi1=/etc/shadow", "luis@ies.es\r\n[PROF99]", "a@b.es,x@evil.example",
                             "luis@ies.es\nEmail=x@evil.example", "sin arroba"}) {
        SCOPED_TRACE(mala);
        ASSERT_TRUE(Prof().Editar());
        Prof().Campo("EMAIL").PonerTexto(mala);
        InterfazDePrueba().Esperar("La direcci\xC3\xB3n de correo no es v\xC3\xA1lida", IDOK);
        EXPECT_FALSE(Prof().Grabar());
        Prof().Cancelar();
        // The refused text must not have reached the model either, whatever the table shows after
        // the cancel.
        EXPECT_EQ(std::string(ListaProfesores[1].EMAIL).find('\n'), std::string::npos);
    }
    // An empty field means no address and is accepted, which also lets a stored one be removed.
    for (const char* buena : {"luis@ies.es", ""}) {
        ASSERT_TRUE(Prof().Editar());
        Prof().Campo("EMAIL").PonerTexto(buena);
        EXPECT_TRUE(Prof().Grabar()) << buena;
    }
}

TEST_F(ReglasFilas, TextosHostilesSeGuardanTalCual) {
    Abrir(EscuelaMarco());
    IrAProfesor("ANA");
    // Quotes and percent signs would upset a filter or query built by pasting text together. Each
    // round renames the teacher from the previous text, so every one but the last is also used as
    // the old name to look for.
    const std::string hostiles[] = {"O'B", "50%", "Jos\xE9", "a\"b", "%"};
    for (const std::string& texto : hostiles) {
        SCOPED_TRACE(texto);
        ASSERT_TRUE(Prof().Editar());
        Prof().Campo("ABREV").PonerTexto(texto);
        ASSERT_TRUE(Prof().Grabar());
        EXPECT_EQ(std::string(ListaProfesores[0].ABREV), texto);
        EXPECT_EQ(std::string(ListaAsignaturas[1].PROF), texto);
        EXPECT_EQ(Lineas().NumRegistros(), 2);
        // The model holds Latin-1 while Filas returns UTF-8, so Jos\xE9 has to be converted before
        // it is compared.
        EXPECT_EQ(Cuenta(Filas("Asig", {"PROF"}), Utf8DeLatin1(texto)), 2);
    }
}

TEST_F(ReglasFilas, NuevoProfesorTomaHuecoYNumero) {
    Abrir(ConstructorDocumento());
    marco_->CambiarPagina(TabProfes);
    const struct {
        // Slots are taken from 0 up, while N goes up in tens and its text serves as the first
        // abbreviation: the second teacher gets slot 1, N 20 and "20".
        int id, n;
        const char* abrev;
    } esperados[] = {{0, 10, "10"}, {1, 20, "20"}, {2, 30, "30"}};
    for (const auto& e : esperados) {
        ASSERT_TRUE(Prof().Anadir());
        EXPECT_EQ(Prof().Estado(), EstadoTabla::Navegacion); // stored at once
        EXPECT_EQ(Prof().Campo("ID").Entero(), e.id);
        EXPECT_EQ(Prof().Campo("N").Entero(), e.n);
        EXPECT_EQ(Prof().Campo("ABREV").Texto(), e.abrev);
        EXPECT_EQ(ListaProfesores[e.id].id, e.id);
        // The daily maximum starts from the general setting rather than from zero.
        EXPECT_EQ(ListaProfesores[e.id].MAXHDIA, maxPrDia);
    }
    // While this flag is set, both adding and deleting are refused. It is global, hence the reset
    // at the end.
    NoNuevosNomasgProfGrupAula = 1;
    EXPECT_FALSE(Prof().Anadir());
    EXPECT_TRUE(Prof().Abortada());
    EXPECT_FALSE(Prof().Borrar());
    NoNuevosNomasgProfGrupAula = 0;
}

TEST_F(ReglasFilas, NuevaLineaEnPestanaDeProfesorLlevaSuAbreviatura) {
    Abrir(EscuelaMarco());
    IrAProfesor("EVA");
    ASSERT_EQ(Lineas().NumRegistros(), 1);
    ASSERT_TRUE(Lineas().Anadir());
    EXPECT_EQ(Lineas().NumRegistros(), 2);
    // The school fills slots 0 to 3, so the new line takes 4. Its teacher comes from the current
    // row of the tab, and "." stands where the subject is still to be typed.
    const int id = static_cast<int>(Lineas().Campo("ID").Entero());
    EXPECT_EQ(id, 4);
    EXPECT_EQ(Lineas().Campo("PROF").Texto(), "EVA");
    EXPECT_EQ(Lineas().Campo("ASIG").Texto(), ".");
    EXPECT_EQ(ListaAsignaturas[id].id, id);
    EXPECT_STREQ(ListaAsignaturas[id].PROF, "EVA");
    EXPECT_EQ(NumAsignaturas, 5);
    // Typing into it reaches the model, the subject's name included.
    ASSERT_TRUE(Lineas().Editar());
    Lineas().Campo("ASIG").PonerTexto("MAT");
    ASSERT_TRUE(Lineas().Grabar());
    EXPECT_STREQ(ListaAsignaturas[id].ASIG, "MAT");
    // Index 0 is MAT, resolved from the typed abbreviation, and NOMASIG takes its text from that
    // name.
    EXPECT_EQ(ListaAsignaturas[id].indNombreAsig, 0);
    EXPECT_EQ(Lineas().Campo("NOMASIG").Texto(), "Matem\xE1ticas");
    // Deleting it frees the slot and lowers the count.
    ASSERT_TRUE(Lineas().Borrar());
    EXPECT_EQ(ListaAsignaturas[id].id, NINGUNO);
    EXPECT_EQ(NumAsignaturas, 4);
}

TEST_F(ReglasFilas, NuevaLineaTomaLosFiltros) {
    ConstructorDocumento d = EscuelaMarco();
    Abrir(d);
    marco_->CambiarPagina(TabAsig);
    // Connection 12 is flexible (the names were resolved when the tab changed).
    ListaConexiones[12].flex = 1;
    // Filter 1 is the teacher and filter 4 the connection. As connection 12 is flexible, the new
    // line gets it in NCONFLEX, padded to "012", and NCON stays empty; the group, not filtered, is
    // empty too.
    marco_->Filtros[1] = "LUIS";
    marco_->Filtros[4] = "12";
    marco_->AplicarFiltroAsig();
    TablaDatos& asig = DataMod->TablaAsig;
    ASSERT_TRUE(asig.Anadir());
    EXPECT_EQ(asig.Campo("PROF").Texto(), "LUIS");
    EXPECT_EQ(asig.Campo("GRUP").Texto(), "");
    EXPECT_EQ(asig.Campo("NCONFLEX").Texto(), "012");
    EXPECT_EQ(asig.Campo("NCON").Texto(), "");
    ListaConexiones[12].flex = 0;
}

TEST_F(ReglasFilas, LineasDeUnAulaSoloDondeEsLaUnica) {
    Abrir(EscuelaMarco());
    marco_->CambiarPagina(TabAulas);
    TablaDatos& aulas = DataMod->TablaAula;
    // LEN of 1B has "A1 A2" and counts for neither room, which leaves A1 with MAT and LEN of 1A
    // and A2 with MAT of 1B.
    const struct {
        const char* aula;
        int lineas;
    } casos[] = {{"A1", 2}, {"A2", 1}};
    for (const auto& c : casos) {
        ASSERT_TRUE(aulas.Localizar("ABREV", c.aula));
        EXPECT_EQ(Lineas().NumRegistros(), c.lineas) << c.aula;
    }
}

TEST_F(ReglasFilas, BorrarNombreDeAsignaturaDejaGuion) {
    Abrir(EscuelaMarco());
    TablaDatos& nombres = DataMod->TablaNomAsg;
    // The core opens on the subject names, so no change of tab is needed.
    ASSERT_TRUE(nombres.Localizar("ABREV", "LEN"));
    EXPECT_TRUE(nombres.Borrar());
    // Unlike a deleted teacher, whose place in the lines is left empty, a deleted subject leaves
    // "-" in the two lines that used it.
    EXPECT_EQ(Cuenta(Filas("Asig", {"ASIG"}), "-"), 2);
    EXPECT_STREQ(ListaAsignaturas[2].ASIG, "-");
    EXPECT_EQ(ListaNombresAsig[1].id, NINGUNO);
}

} // namespace
