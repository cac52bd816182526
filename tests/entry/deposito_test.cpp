// The line clipboard of the data-entry core: selection, cut, copy, paste,
// suppression and recovery, duplication and replication, without a window.
#include "marco_prueba.h"

#include "model/modelo.h"
#include "platform/tabladatos.h"
#include "support/interfaz_prueba.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {

// Records the editing commands' states as the core sets them.
class NucleoConComandos : public NucleoMarcoDatos {
public:
    using NucleoMarcoDatos::NucleoMarcoDatos;
    // Holds the last state set for each command. Reading a name that was never set yields false,
    // so a test that expects false cannot tell "disabled" from "not touched".
    std::map<std::string, bool> Comandos;
    void HabilitarEdicion(const char* comando, bool activo) override { Comandos[comando] = activo; }
};

// Opens the small school on a core that records its commands. The tests compare the working tables
// with the model after each operation, since every edit has to reach both.
class Deposito : public PruebaMarco {
protected:
    void SetUp() override {
        PruebaMarco::SetUp();
        EscuelaMarco().CargarEnModelo();
        DatosCargados = 1;
        auto* n = new NucleoConComandos(0);
        // marco_ owns the core; nucleo_ points to the same object under its derived type to reach
        // Comandos, and is valid only while marco_ holds it.
        marco_.reset(n);
        nucleo_ = n;
    }
    TablaDatos& Asig() { return DataMod->TablaAsig; }
    // Ctrl+click on the lines tab's rows with these N.
    void Elegir(std::initializer_list<int> numeros) {
        for (int n : numeros) {
            // The click acts on the row under the cursor, so the cursor is moved there first. The
            // two flags stand for Ctrl and Shift.
            ASSERT_TRUE(Asig().Localizar("N", std::to_string(n)));
            nucleo_->SeleccionarConRaton(true, false);
        }
    }
    // The lines of the working table as "ASIG|GRUP|PROF|AULA0|NHORAS|SESI".
    std::vector<std::string> Lineas() {
        auto f = Filas("Asig", {"ASIG", "GRUP", "PROF", "AULA0", "NHORAS", "SESI"});
        // Sorted, so that comparisons do not depend on where pasted or recovered rows land in the
        // table.
        std::sort(f.begin(), f.end());
        return f;
    }
    // Lines of the model as the same texts, each with its ID's record live.
    std::vector<std::string> LineasModelo() {
        std::vector<std::string> r;
        // The count is capped at the capacity of the array, so the loop cannot read past its end.
        for (int i = 0; i < std::min(NumAsignaturas, MaxAsignaturas); ++i) {
            const RegAsignatura& a = ListaAsignaturas[i];
            if (a.id == i) r.push_back(std::string(a.ASIG) + "|" + a.GRUP + "|" + a.PROF);
        }
        std::sort(r.begin(), r.end());
        return r;
    }
    NucleoConComandos* nucleo_ = nullptr;
};

TEST_F(Deposito, CortarTresLineasYPegarlasEnOtroGrupoConservaSusCamposYTomanElGrupo) {
    nucleo_->CambiarPagina(TabAsig);
    Elegir({1, 2, 3});
    ASSERT_EQ(nucleo_->Seleccion.size(), 3u);
    EXPECT_TRUE(nucleo_->Comandos["MCortar"]);
    // Taken before the cut, so it holds all four lines, including the one that is not selected.
    const auto antes = Lineas();
    nucleo_->Cortar();
    EXPECT_TRUE(nucleo_->Seleccion.empty());
    EXPECT_EQ(Asig().NumRegistros(), 1);
    EXPECT_EQ(DataMod->TablaDeposito.NumRegistros(), 3);
    EXPECT_TRUE(nucleo_->Comandos["MPegar"]);
    EXPECT_FALSE(nucleo_->Comandos["MCortar"]);
    // The cut also frees the slots in the model, not just the rows in the table.
    EXPECT_EQ(LineasModelo().size(), 1u);

    // Into the lines of group 1B: each line becomes 1B's, its other fields as they were.
    nucleo_->CambiarPagina(TabGrupos);
    ASSERT_TRUE(DataMod->TablaGrup.Localizar("ABREV", "1B"));
    // The tab is entered again after the cursor has moved, so that the lines shown, and the target
    // of the paste, are those of 1B.
    nucleo_->CambiarPagina(TabGrupos);
    nucleo_->Pegar();
    const auto despues = Lineas();
    EXPECT_EQ(despues.size(), 4u);
    for (const std::string& l : antes) {
        std::string en1B = l;
        // Replaces the second field. In "MAT|1A|ANA" the bars are at 3 and 6, so 6 - 3 - 1 = 2
        // characters are replaced from position 4.
        en1B.replace(l.find('|') + 1, l.find('|', l.find('|') + 1) - l.find('|') - 1, "1B");
        EXPECT_NE(std::find(despues.begin(), despues.end(), en1B), despues.end()) << en1B;
    }
    // Read into the model under new slots.
    const auto modelo = LineasModelo();
    // One line left by the cut plus three pasted. All four must be of 1B, which means that the
    // line left behind already was.
    EXPECT_EQ(modelo.size(), 4u);
    EXPECT_EQ(std::count_if(modelo.begin(), modelo.end(),
                            [](const std::string& s) { return s.find("|1B|") != std::string::npos; }),
              4);
    EXPECT_EQ(DatosModificados, 1);
}

TEST_F(Deposito, CopiarYPegarEnLaMismaPestanaDuplicaConElNDeLaFilaDelCursor) {
    nucleo_->CambiarPagina(TabAsig);
    Elegir({1, 3});
    nucleo_->Copiar();
    EXPECT_EQ(Asig().NumRegistros(), 4);
    // The cursor row decides the N of the pasted lines, so it is placed on a row that was not
    // copied.
    ASSERT_TRUE(Asig().Localizar("N", "2"));
    nucleo_->Pegar();
    EXPECT_EQ(Asig().NumRegistros(), 6);
    // Both copies take the 2 of the cursor row and the other rows are not renumbered.
    EXPECT_EQ(Filas("Asig", {"N"}), (std::vector<std::string>{"1", "2", "2", "2", "3", "4"}));
    EXPECT_EQ(LineasModelo().size(), 6u);
    // A deposit of lines is not pasted among teacher subjects.
    nucleo_->CambiarPagina(TabAsigProf);
    const int asigProf = DataMod->TablaAsigProf.NumRegistros();
    nucleo_->Pegar();
    EXPECT_EQ(DataMod->TablaAsigProf.NumRegistros(), asigProf);
}

TEST_F(Deposito, SuprimirLineaYRecuperarlaConSusCamposYSusPreferencias) {
    nucleo_->CambiarPagina(TabAsig);
    ASSERT_TRUE(Asig().Localizar("N", "2"));
    // The ID of a row is its slot in the model, which gives access to the data that the table does
    // not show.
    const int id = static_cast<int>(Asig().Campo("ID").Entero());
    // The grid is changed in the model alone, so it can only come back if the suppression keeps
    // the model's record as well as the row.
    std::memset(ListaAsignaturas[id].CUAD, '.', FranjasPorMarco);
    ListaAsignaturas[id].CUAD[5] = 'X';
    const auto antes = Lineas();
    nucleo_->SuprimirLinea(1);
    EXPECT_EQ(Asig().NumRegistros(), 3);
    EXPECT_EQ(ListaAsignaturas[id].id, NINGUNO);
    EXPECT_TRUE(nucleo_->Comandos["MRecuperarLinea"]);
    nucleo_->RecuperarLinea();
    EXPECT_EQ(Lineas(), antes);
    EXPECT_EQ(LineasModelo().size(), 4u);
    // The availability grid the model held comes back with the line.
    const int nuevo = static_cast<int>(Asig().Campo("ID").Entero());
    EXPECT_EQ(ListaAsignaturas[nuevo].CUAD[5], 'X');
}

TEST_F(Deposito, SuprimirNombreEnUsoPreguntaYNoLoConserva) {
    nucleo_->CambiarPagina(TabNomAsg);
    TablaDatos& n = DataMod->TablaNomAsg;
    ASSERT_TRUE(n.Localizar("ABREV", "MAT"));
    // The question is answered No first: the name must stay, and the table keeps its 2 rows. Only
    // the Yes below removes it.
    InterfazDePrueba().Esperar("Hay asignaturas que usan este nombre", IDNO);
    nucleo_->SuprimirLinea(1);
    EXPECT_EQ(n.NumRegistros(), 2);
    InterfazDePrueba().Esperar("Hay asignaturas que usan este nombre", IDYES);
    nucleo_->SuprimirLinea(1);
    EXPECT_EQ(n.NumRegistros(), 1);
    // A subject name is not recovered.
    EXPECT_FALSE(nucleo_->Comandos["MRecuperarLinea"]);
}

TEST_F(Deposito, ReplicarEnTodosLosGruposYProfesoresSaltaElPropio) {
    nucleo_->CambiarPagina(TabAsig);
    ASSERT_TRUE(Asig().LocalizarCampos({"ASIG", "GRUP"}, {"MAT", "1A"}));
    // 2 replicates over the groups and 1, further down, over the teachers. Here only 1B gets a
    // copy, so the lines go from 4 to 5.
    nucleo_->ReplicarLinea(2);
    auto l = Lineas();
    EXPECT_EQ(std::count(l.begin(), l.end(), "MAT|1B|ANA|A1|3|111"), 1);
    EXPECT_EQ(std::count(l.begin(), l.end(), "MAT|1A|ANA|A1|3|111"), 1);
    EXPECT_EQ(l.size(), 5u);
    // The cursor is put back on the original line, since it is the row under it that is
    // replicated.
    ASSERT_TRUE(Asig().LocalizarCampos({"ASIG", "GRUP"}, {"MAT", "1A"}));
    nucleo_->ReplicarLinea(1);
    l = Lineas();
    for (const char* p : {"LUIS", "EVA"})
        EXPECT_EQ(std::count(l.begin(), l.end(), std::string("MAT|1A|") + p + "|A1|3|111"), 1) << p;
    // The two teachers other than ANA add two lines: 5 + 2 = 7.
    EXPECT_EQ(l.size(), 7u);
    EXPECT_EQ(LineasModelo().size(), 7u);
}

TEST_F(Deposito, DuplicarEnLasLineasDeUnProfesorVaAlFinal) {
    nucleo_->CambiarPagina(TabProfes);
    ASSERT_TRUE(DataMod->TablaProf.Localizar("ABREV", "ANA"));
    // Entering the tab again after moving the cursor brings up ANA's lines.
    nucleo_->CambiarPagina(TabProfes);
    TablaDatos& l = DataMod->TablaAsigEstruct;
    ASSERT_EQ(l.NumRegistros(), 2);
    nucleo_->DuplicarLinea();
    EXPECT_EQ(l.NumRegistros(), 3);
    // ANA had two lines, so the copy is numbered 3. The search also places the cursor for the
    // check of PROF below.
    EXPECT_TRUE(l.Localizar("N", "3"));
    EXPECT_EQ(l.Campo("PROF").Texto(), "ANA");
    EXPECT_EQ(LineasModelo().size(), 5u);
}

TEST_F(Deposito, SeleccionConMayusculasPorNumeroYNingunaEnLasLineasDeUnProfesor) {
    nucleo_->CambiarPagina(TabAsig);
    // Rows picked with Ctrl, then the row clicked with Shift, then the rows that must end up
    // selected.
    struct Caso {
        std::vector<int> elegidas;
        int clic;
        std::vector<int> esperadas;
    };
    // The range runs from the picked row to the clicked one in either direction: 1 to 3, or 4 back
    // to 2. With nothing picked there is no starting row, and the selection stays empty.
    const Caso casos[] = {{{1}, 3, {1, 2, 3}}, {{4}, 2, {2, 3, 4}}, {{}, 3, {}}};
    for (const Caso& c : casos) {
        nucleo_->Seleccion.clear();
        for (int n : c.elegidas) {
            ASSERT_TRUE(Asig().Localizar("N", std::to_string(n)));
            nucleo_->SeleccionarConRaton(true, false);
        }
        ASSERT_TRUE(Asig().Localizar("N", std::to_string(c.clic)));
        nucleo_->SeleccionarConRaton(false, true);
        std::vector<int> numeros;
        for (auto m : nucleo_->Seleccion) {
            // Visiting the marks moves the cursor. The check after the loop therefore also
            // requires the clicked row to be the last in the selection, except when it is empty
            // and the cursor has not moved.
            ASSERT_TRUE(Asig().IrAMarcador(m));
            numeros.push_back(static_cast<int>(Asig().Campo("N").Entero()));
        }
        std::sort(numeros.begin(), numeros.end());
        EXPECT_EQ(numeros, c.esperadas) << "clic en " << c.clic;
        EXPECT_EQ(Asig().Campo("N").Entero(), c.clic);
    }
    // A plain click, with neither key, drops the selection.
    nucleo_->SeleccionarConRaton(false, false);
    EXPECT_TRUE(nucleo_->Seleccion.empty());
    nucleo_->CambiarPagina(TabProfes);
    nucleo_->SeleccionarConRaton(true, false);
    EXPECT_TRUE(nucleo_->Seleccion.empty());
    EXPECT_FALSE(nucleo_->Comandos["MCortar"]);
}

TEST_F(Deposito, ComandosDeCadaPestana) {
    // The names in each list must be in alphabetical order, because the recorded commands come out
    // of a map sorted by name.
    const std::map<int, std::vector<std::string>> activos = {
        {TabNomAsg, {"MInsertar", "MSuprimirLinea"}},
        {TabAsig, {"MDuplicarLinea", "MInsertar", "MReplicarLinea", "MSuprimirLinea"}},
        {TabAsigProf, {"MDuplicarLinea", "MInsertar", "MSuprimirLinea"}},
        {TabProfes, {}},
    };
    for (const auto& [pagina, esperados] : activos) {
        nucleo_->CambiarPagina(pagina);
        // Cleared after the page change, so that only what the next call enables is compared.
        nucleo_->Comandos.clear();
        nucleo_->HabilitarEdicionPagina();
        std::vector<std::string> on;
        for (const auto& [c, activo] : nucleo_->Comandos)
            if (activo) on.push_back(c);
        EXPECT_EQ(on, esperados) << pagina;
    }
}

} // namespace

namespace {

// A key released on a lines grid sets cut, copy, delete and "send to a
// department" by the selection, whatever changed it.
TEST_F(Deposito, SoltarUnaTeclaSigueALaSeleccion) {
    nucleo_->CambiarPagina(TabAsig);
    Elegir({1});
    // States left by the selection itself are discarded, so the four commands can only be on if
    // the key release set them.
    nucleo_->Comandos.clear();
    nucleo_->DBGridKeyUp();
    for (const char* c : {"MCortar", "MCopiar", "MBorrar", "MEnviaraDepart"})
        EXPECT_TRUE(nucleo_->Comandos[c]) << c;
    // Emptied directly, without a command of the core, so the next key release has to look at the
    // selection afresh.
    nucleo_->Seleccion.clear();
    nucleo_->DBGridKeyUp();
    for (const char* c : {"MCortar", "MCopiar", "MBorrar", "MEnviaraDepart"})
        EXPECT_FALSE(nucleo_->Comandos[c]) << c;
}

} // namespace
