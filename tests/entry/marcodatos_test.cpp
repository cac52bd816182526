// Tabs, confirmation, sorting, renumbering and the error jump of the data-entry core.
#include "marco_prueba.h"

#include "checks/comprobar.h"
#include "checks/error.h"
#include "model/modelo.h"
#include "model/servicios.h"
#include "platform/tabladatos.h"
#include "platform/texto.h"
#include "support/interfaz_prueba.h"

#include <string>

namespace {

using MarcoDatos = PruebaMarco;

TEST_F(MarcoDatos, ModoCeroEscribeLasTablasDesdeElModelo) {
    Abrir(EscuelaMarco());
    EXPECT_EQ(Filas("Prof", {"ABREV"}), (std::vector<std::string>{"ANA", "LUIS", "EVA"}));
    // Rows come out in the order the document added them, not sorted: LUIS stays ahead of EVA.
    EXPECT_EQ(Filas("Asig", {"ASIG", "GRUP", "PROF"}),
              (std::vector<std::string>{"MAT|1A|ANA", "MAT|1B|ANA", "LEN|1A|LUIS", "LEN|1B|EVA"}));
    // A new core starts on the subject names, with TablaActual already pointing at their table.
    EXPECT_EQ(marco_->Pagina, TabNomAsg);
    EXPECT_EQ(marco_->TablaActual, &DataMod->TablaNomAsg);
}

TEST_F(MarcoDatos, ModoDosNoTocaNada) {
    EscuelaMarco().CargarEnModelo();
    // The model is full, yet mode 2 neither writes the tables nor registers itself. The object is
    // still alive during the checks, so the null pointer is not the result of its destructor.
    NucleoMarcoDatos temporal(2);
    EXPECT_EQ(MarcoDatosActual, nullptr);
    EXPECT_TRUE(Filas("Prof", {"ABREV"}).empty());
}

TEST_F(MarcoDatos, OrdenarPorTituloAlternaAbreviaturaYNumero) {
    Abrir(EscuelaMarco());
    marco_->CambiarPagina(TabAsig);
    // Each click on the same title swaps the key between PROF and PROFN. Three clicks end on PROF
    // again, which the row check after the loop needs: by abbreviation EVA comes before LUIS,
    // while by loading order she comes after him.
    const struct {
        const char* orden;
        const char* titulo;
    } pasos[] = {{"PROF", "Prof.~(abr)"}, {"PROFN", "Prof.~(num)"}, {"PROF", "Prof.~(abr)"}};
    for (const auto& p : pasos) {
        ASSERT_TRUE(marco_->OrdenarPorTitulo("PROF"));
        EXPECT_EQ(CamposOrden[2], p.orden);
        EXPECT_EQ(marco_->TituloLineas("PROF"), p.titulo);
        EXPECT_TRUE(marco_->EsCampoOrden("PROF"));
        EXPECT_FALSE(marco_->EsCampoOrden("GRUP"));
    }
    // N follows the new order, 1..n.
    EXPECT_EQ(Filas("Asig", {"PROF"}), (std::vector<std::string>{"ANA", "ANA", "EVA", "LUIS"}));
    // N is the result of the sorting, so its title is refused as a key.
    EXPECT_FALSE(marco_->OrdenarPorTitulo("N"));
    // The room title depends on this global option. It is put back because other tests in the same
    // process read it too.
    usarAulasAlter = 1;
    EXPECT_EQ(marco_->TituloLineas("AULA0"), "Aula1");
    usarAulasAlter = 0;
}

TEST_F(MarcoDatos, RenumerarTablaSoloLasFilasDelFiltro) {
    Abrir(EscuelaMarco());
    marco_->CambiarPagina(TabProfes);
    // Moving the teachers' cursor to ANA narrows the lines table to the two of the four lines that
    // are hers.
    ASSERT_TRUE(DataMod->TablaProf.Localizar("ABREV", "ANA"));
    TablaDatos& l = DataMod->TablaAsigEstruct;
    ASSERT_EQ(l.NumRegistros(), 2);
    int n = 0;
    for (l.Primero(); !l.Fin(); l.Siguiente())
        EXPECT_EQ(l.Campo("N").Entero(), ++n);
}

TEST_F(MarcoDatos, ConexionesUsadas) {
    Abrir(EscuelaMarco());
    // A number used in both fields of a line is listed once, and the order is numeric: 12, 3 and
    // 700 give "3 12 700 ", where a text sort would put 12 first. Each number is followed by a
    // blank, the last one included.
    const struct {
        std::vector<std::pair<int, int>> conexiones; // NCON, NCONFLEX per line
        const char* lista;
    } casos[] = {
        {{}, ""},
        {{{5, 5}}, "5 "},
        {{{12, NINGUNO}, {3, NINGUNO}, {700, NINGUNO}}, "3 12 700 "},
    };
    for (const auto& c : casos) {
        // All four lines are emptied first, since a case fills just the lines it lists and would
        // otherwise inherit numbers from the one before.
        for (int i = 0; i < 4; ++i)
            ListaAsignaturas[i].NCON = ListaAsignaturas[i].NCONFLEX = static_cast<int16_t>(NINGUNO);
        for (std::size_t i = 0; i < c.conexiones.size(); ++i) {
            ListaAsignaturas[i].NCON = static_cast<int16_t>(c.conexiones[i].first);
            ListaAsignaturas[i].NCONFLEX = static_cast<int16_t>(c.conexiones[i].second);
        }
        EXPECT_EQ(ListarConexionesUsadas(), c.lista);
    }
}

TEST_F(MarcoDatos, SaltoAErrorLlevaAPestanaFilaYColumna) {
    Abrir(EscuelaMarco());
    const struct {
        const char* tabla;
        int linea, item;
        int pagina;
        int fila;
        const char* columna;
    } casos[] = {
        {"ASIG", 2, 2, TabAsig, 3, "PROF"},
        {"NOMASG", 1, 0, TabNomAsg, 2, "ABREV"},
        {"PROFES", 2, -1, TabProfes, 3, ""},
        {"ASIG", -1, -1, TabAsig, 1, "N"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabla);
        std::string columna;
        ASSERT_TRUE(marco_->IrAError(c.tabla, c.linea, c.item, columna));
        EXPECT_EQ(marco_->Pagina, c.pagina);
        // On the teachers' tab the row is read from TablaProf itself, on the other tabs through
        // TablaActual.
        TablaDatos* t = c.pagina == TabProfes ? &DataMod->TablaProf : marco_->TablaActual;
        EXPECT_EQ(t->NumFila(), c.fila);
        EXPECT_EQ(columna, c.columna);
    }
    std::string columna;
    // For these two names the jump returns false instead of choosing a tab.
    EXPECT_FALSE(marco_->IrAError("MARCOSHORARIOS", 0, 0, columna));
    EXPECT_FALSE(marco_->IrAError("OTRA", 0, 0, columna));
}

TEST_F(MarcoDatos, ConfirmarComentarioGuardaComoMucho1190) {
    Abrir(EscuelaMarco());
    marco_->CambiarPagina(TabComent);
    marco_->Comentario = std::string(1300, 'x');
    // Leaving the tab is what confirms the comment: the 1300 characters are cut to 1190 on their
    // way into ComentarioDatos. Measuring it as a C string also shows that the terminator is in
    // place.
    marco_->CambiarPagina(TabNomAsg);
    EXPECT_EQ(std::string(ComentarioDatos).size(), 1190u);
}

TEST_F(MarcoDatos, AsigProfSinNombresMuestraNombres) {
    Abrir(ConstructorDocumento());
    // The empty document has no subject names to assign, so the request ends on the tab where they
    // are entered.
    marco_->CambiarPagina(TabAsigProf);
    EXPECT_EQ(marco_->Pagina, TabNomAsg);
}

TEST_F(MarcoDatos, ComprobarTodoSinErroresLimpiaCambios) {
    Abrir(EscuelaMarco());
    // The two flags are set by hand to opposite ends: the check has to clear the first and leave
    // the second as it was.
    CambiosSinConfirmar = 1;
    DatosModificados = 0;
    EXPECT_EQ(marco_->ComprobarTodo(), 0);
    EXPECT_EQ(CambiosSinConfirmar, 0);
    // A check is no change: nothing to save.
    EXPECT_EQ(DatosModificados, 0);
}

TEST_F(MarcoDatos, ComprobarTodoVeLaLineaRecienEditada) {
    Abrir(EscuelaMarco());
    marco_->CambiarPagina(TabAsig);
    EXPECT_EQ(marco_->ComprobarTodo(), 0);
    TablaDatos& asig = DataMod->TablaAsig;
    // The cursor stays on this row through both steps, even after its teacher is no longer EVA.
    ASSERT_TRUE(asig.Localizar("PROF", "EVA"));
    // ZZ is no teacher of the school and counts as one error; LUIS is one, so the same row then
    // passes. The check sees the posted row without a change of tab in between.
    const struct {
        const char* prof;
        int errores;
    } pasos[] = {{"ZZ", 1}, {"LUIS", 0}};
    for (const auto& p : pasos) {
        ASSERT_TRUE(asig.Editar());
        asig.Campo("PROF").PonerTexto(p.prof);
        ASSERT_TRUE(asig.Grabar());
        EXPECT_EQ(marco_->ComprobarTodo(), p.errores) << p.prof;
        // An edited line leaves the sessions out of date, and a check without errors does not mark
        // them as current.
        EXPECT_EQ(SesionesAlDia, 0);
    }
}

TEST_F(MarcoDatos, ColumnasOpcionalesSeOcultanYNoVuelven) {
    Abrir(EscuelaMarco());
    usarAulasAlter = 0;
    usarConexFlex = 1;
    // With these options AULA1 is hidden and NCONFLEX stays.
    marco_->OcultarColumnasOpcionales();
    EXPECT_FALSE(DataMod->TablaAsig.Campo("AULA1").Visible());
    EXPECT_TRUE(DataMod->TablaAsig.Campo("NCONFLEX").Visible());
    // Turning the option on again and repeating the call does not bring the column back: the
    // method hides but does not show.
    usarAulasAlter = 1;
    marco_->OcultarColumnasOpcionales();
    EXPECT_FALSE(DataMod->TablaAsig.Campo("AULA1").Visible());
    usarAulasAlter = 0;
    usarConexFlex = 0;
}

TEST_F(MarcoDatos, ListaAsigProfIndetDelProfesor) {
    ConstructorDocumento d = EscuelaMarco();
    d.CargarEnModelo();
    // NGR[k] is the number of groups for the teacher in PR[k]. ANA stands in places 0 and 2 with a
    // gap between them, so her list must have two entries and must not stop at the empty place.
    RegAsigProf& r = ListaAsigProf[0];
    r.id = 0;
    CopiarTexto(r.ASIG, "MAT");
    CopiarTexto(r.NIVEL, "1ESO");
    CopiarTexto(r.CURSO, "1");
    CopiarTexto(r.PR[0], "ANA");
    CopiarTexto(r.PR[2], "ANA");
    r.NGR[0] = 2;
    r.NGR[2] = 1;
    NumAsigProf = 1;
    // Abrir would load the document again, so its last steps are repeated here, after the record
    // is in place and before the core writes the tables from it.
    DatosCargados = 1;
    marco_ = std::make_unique<NucleoMarcoDatos>(0);
    marco_->CambiarPagina(TabProfes);
    ASSERT_TRUE(DataMod->TablaProf.Localizar("ABREV", "ANA"));
    const auto lista = marco_->ListaAsigProfIndet();
    ASSERT_EQ(lista.size(), 2u);
    // The expected text is exactly 30 characters long; whatever follows it in the entry is left
    // unchecked.
    EXPECT_EQ(lista[0].substr(0, 30), "2 grups de MAT niv 1ESO cur 1 ");
}

TEST(SesionesPorDefecto, UnaSesionPorHoraYDeDosDesdeCatorceYMedia) {
    // \xBD is the Latin-1 half sign. Up to 14 whole hours give one "1" each. From 14\xBD on, hours
    // are paired: 15 is seven "2" and a "1", and 28 is fourteen "2". Blanks around the number are
    // ignored, while zero, plain text and anything from 28\xBD up give an empty result.
    const struct {
        const char* horas;
        const char* sesiones;
    } casos[] = {
        {"", ""},
        {"0", ""},
        {"x", ""},
        {"\xBD", "\xBD"},
        {"1", "1"},
        {"2", "11"},
        {"3", "111"},
        {" 3 ", "111"},
        {"3\xBD", "111\xBD"},
        {"14", "11111111111111"},
        {"14\xBD", "2222222\xBD"},
        {"15", "22222221"},
        {"15\xBD", "22222221\xBD"},
        {"16", "22222222"},
        {"28", "22222222222222"},
        {"28\xBD", ""},
        {"40", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(NucleoMarcoDatos::SesionesPorDefecto(c.horas), c.sesiones) << c.horas;
}

// Moving the cursor of the lines grid completes its current row: "." as the
// subject becomes "-" first, then hours without sessions get them; sessions
// already typed stay, and bulk writes are left alone.
TEST_F(MarcoDatos, LaCeldaCambiadaCompletaLaLinea) {
    Abrir(EscuelaMarco());
    marco_->CambiarPagina(TabAsig);
    TablaDatos& asig = DataMod->TablaAsig;
    ASSERT_TRUE(asig.Localizar("PROF", "EVA"));
    // The slot is kept so that the model's copy of the row can be compared with the table's after
    // each step.
    const int id = static_cast<int>(asig.Campo("ID").Entero());
    // The "." and "-" cases show the order: a move that turns "." into "-" adds no sessions yet,
    // and the next move, finding "-" with 4 hours, writes "1111". Hours "5" with "32" typed keep
    // "32", and empty hours give no sessions.
    const struct {
        const char* asig;
        const char* nhoras;
        const char* sesi;
        int cargaMasiva;
        const char* asigDespues;
        const char* sesiDespues;
    } casos[] = {
        {"LEN", "3", "", 0, "LEN", "111"}, {"LEN", "5", "32", 0, "LEN", "32"}, {"LEN", "", "", 0, "LEN", ""},
        {".", "4", "", 0, "-", ""},        {"-", "4", "", 0, "-", "1111"},     {".", "4", "", 1, ".", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.asig) + " " + c.nhoras + " " + c.sesi);
        ASSERT_TRUE(asig.Editar());
        asig.Campo("ASIG").PonerTexto(c.asig);
        asig.Campo("NHORAS").PonerTexto(c.nhoras);
        asig.Campo("SESI").PonerTexto(c.sesi);
        ASSERT_TRUE(asig.Grabar());
        // The flag is raised just around the call, so the post above still runs its normal rules.
        DataMod->CargaMasiva = c.cargaMasiva;
        marco_->DBGridAsigCellChanged();
        DataMod->CargaMasiva = 0;
        EXPECT_EQ(asig.Campo("ASIG").Texto(), c.asigDespues);
        EXPECT_EQ(asig.Campo("SESI").Texto(), c.sesiDespues);
        EXPECT_EQ(std::string(PtrAsig(id)->SESI), c.sesiDespues) << "the model has the row as posted";
    }
    EXPECT_EQ(DataMod->NNuevo, asig.Campo("N").Entero()) << "the next new row follows the current one";
}

TEST_F(MarcoDatos, ActividadEnUsoNoSeDesactiva) {
    Abrir(EscuelaMarco());
    marco_->CambiarPagina(TabNomAsg);
    TablaDatos& n = DataMod->TablaNomAsg;
    ASSERT_TRUE(n.Localizar("ABREV", "LEN"));
    const int len = static_cast<int>(n.Campo("ID").Entero());
    // ASSERT_TRUE returns from the function it stands in, here the lambda: a failure is recorded,
    // but the test body goes on.
    auto activ = [&n](int valor) {
        ASSERT_TRUE(n.Editar());
        n.Campo("ACTIV").PonerEntero(valor);
        ASSERT_TRUE(n.Grabar());
    };
    activ(1);
    ASSERT_EQ(ListaNombresAsig[len].ACTIV, 1);
    ListaAsignaturas[0].indActividad = len;
    InterfazDePrueba().Esperar("Actividad usada, no se puede desactivar");
    // The post itself succeeds; the refusal shows in the value, which is back at 1 in both the
    // table and the model.
    activ(0);
    EXPECT_EQ(n.Campo("ACTIV").Entero(), 1);
    EXPECT_EQ(ListaNombresAsig[len].ACTIV, 1);
    // A name no line takes as its activity is switched off without a word.
    ListaAsignaturas[0].indActividad = NINGUNO;
    activ(0);
    EXPECT_EQ(n.Campo("ACTIV").Entero(), 0);
}

TEST_F(MarcoDatos, LaLineaConGrupoTomaElMarcoDelGrupoYLaSinGrupoElSuyo) {
    Abrir(EscuelaMarco());
    usarBandas = 1;
    marco_->CambiarPagina(TabAsig);
    TablaDatos& asig = DataMod->TablaAsig;
    ASSERT_TRUE(asig.LocalizarCampos({"ASIG", "GRUP"}, {"MAT", "1A"}));
    const int id = static_cast<int>(asig.Campo("ID").Entero());
    ASSERT_TRUE(asig.Editar());
    // This line belongs to group 1A, so a value typed here does not stay: the field returns to
    // blank and the line is not marked as having a frame of its own.
    asig.Campo("BANDAH").PonerTexto("1");
    ASSERT_TRUE(asig.Grabar());
    EXPECT_EQ(asig.Campo("BANDAH").Texto(), " ");
    EXPECT_EQ(ListaAsignaturas[id].marcoCambiado, 0);
    // Reset here so that the final 1 comes from the edits below.
    ClavesPendientes = 0;
    // Each cell typed is posted on its own, as the grid does.
    ASSERT_TRUE(asig.Editar());
    // Without a group the line keeps what is typed, so the group must be emptied and posted before
    // BANDAH is written.
    asig.Campo("GRUP").PonerTexto("");
    ASSERT_TRUE(asig.Grabar());
    ASSERT_TRUE(asig.Editar());
    asig.Campo("BANDAH").PonerTexto("1");
    ASSERT_TRUE(asig.Grabar());
    EXPECT_EQ(ListaAsignaturas[id].BANDAH, 1);
    EXPECT_EQ(ListaAsignaturas[id].marcoCambiado, 1);
    EXPECT_EQ(ClavesPendientes, 1);
    usarBandas = 0;
}

} // namespace
